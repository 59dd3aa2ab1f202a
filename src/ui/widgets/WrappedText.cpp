/*
 * Everything turns on Rewrap, which the constructor, SetText and size events call: it breaks the
 * text for the current width, stores the result, and derives the minimum height from it. Painting
 * draws the stored lines and never wraps. Because a new height can make the parent lay out and
 * resize this control, Rewrap has to cope with being reached from within itself.
 */
#include "ui/widgets/WrappedText.h"

#include "ui/widgets/FactLayout.h"
#include "ui/widgets/PinnedFont.h"
#include "ui/widgets/WindowTextMeasure.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>

#include <algorithm>

namespace InspectorUi {

WrappedText::WrappedText(wxWindow* parent, const wxString& text)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), text_(text) {
    // wxAutoBufferedPaintDC in OnPaint needs this style; the handler then has to clear the
    // background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    InspectorUi::PinDefaultFont(*this);
    SetMinSize(wxSize(0, GetCharHeight()));
    Bind(wxEVT_PAINT, &WrappedText::OnPaint, this);
    Bind(wxEVT_SIZE, &WrappedText::OnSize, this);
    Rewrap();
}

WrappedText::~WrappedText() = default;

wxString WrappedText::GetLabel() const {
    // Labels treat "&" as a mnemonic mark, so "Q&A" is returned as "Q&&A".
    return EscapeMnemonics(wrapped_);
}

void WrappedText::SetText(const wxString& text) {
    if (text == text_)
        return;
    text_ = text;
    Rewrap();
}

void WrappedText::Rewrap() {
    // A size event raised by the parent's layout below must not start another wrap.
    if (rewrapping_)
        return;
    rewrapping_ = true;
    ++rewraps_;
    const int width = GetClientSize().GetWidth();
    const std::vector<wxString> lines = WindowTextMeasure(this).Wrap(text_, width);
    wxString wrapped;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            wrapped += '\n';
        wrapped += lines[i];
    }
    wrapped_ = wrapped;
    SetToolTip(text_);

    wxClientDC dc(this);
    dc.SetFont(GetFont());
    wxCoord textWidth = 0;
    wxCoord textHeight = 0;
    dc.GetMultiLineTextExtent(wrapped_, &textWidth, &textHeight);
    // Empty text still takes one line. Three lines of 16 pixels need 48 + 2 = 50 at normal
    // scaling.
    const int needed = std::max<int>(textHeight, GetCharHeight()) + FromDIP(2);
    const int before = GetMinSize().GetHeight();
    // The zero width lets a sizer make the control narrower than its text.
    SetMinSize(wxSize(0, needed));
    if (needed != before) {
        if (wxWindow* parent = GetParent(); parent != nullptr && parent->GetSizer() != nullptr)
            parent->Layout();
    }
    Refresh();
    rewrapping_ = false;

    // The parent's layout may have settled on another width: wrap once more when it is known, after
    // the current event, with at most one such call queued.
    if (GetClientSize().GetWidth() != width && !rewrapPosted_) {
        rewrapPosted_ = true;
        CallAfter([this] {
            rewrapPosted_ = false;
            Rewrap();
        });
    }
}

void WrappedText::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    // The -1 means that no character is underlined as an accelerator.
    dc.DrawLabel(wrapped_, wxRect(wxPoint(0, 0), GetClientSize()), wxALIGN_LEFT | wxALIGN_TOP, -1);
}

void WrappedText::OnSize(wxSizeEvent& event) {
    Rewrap();
    event.Skip();
}

wxVisualAttributes WrappedText::GetDefaultAttributes() const {
    return look_.Get([this] { return wxControl::GetDefaultAttributes(); });
}

} // namespace InspectorUi
