/*
 * Draws one line of text in its own paint handler and keeps measuring apart from drawing. The
 * constructor and SetFont store a best size taken from the construction text, while SetLabel only
 * stores the new text and asks for a paint. OnPaint strips the mnemonics, cuts the text to the
 * client width and draws it; ShownText repeats the same cut outside a paint.
 */
#include "ui/tabs/overview/ValueText.h"

#include "ui/widgets/PinnedFont.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

namespace Overview {

ValueText::ValueText(wxWindow* parent, const wxString& text, const wxString& name)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator, name),
      label_(text), sizedFor_(wxControl::RemoveMnemonics(text)) {
    // wxAutoBufferedPaintDC needs this style. The background is then left to OnPaint, which clears
    // the area before it draws.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    InspectorUi::PinDefaultFont(*this);
    MeasureBestSize();
    Bind(wxEVT_PAINT, &ValueText::OnPaint, this);
    // A narrower or wider box cuts the text elsewhere.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh();
        event.Skip();
    });
}

ValueText::~ValueText() = default;

void ValueText::SetLabel(const wxString& label) {
    // An equal label returns before the counter and the repaint, so readings that repeat a value
    // cost no paint.
    if (label == label_)
        return;
    label_ = label;
    ++labelChanges_;
    Refresh();
}

wxString ValueText::GetLabel() const {
    return label_;
}

bool ValueText::SetFont(const wxFont& font) {
    const bool changed = wxControl::SetFont(font);
    MeasureBestSize();
    Refresh();
    return changed;
}

void ValueText::MeasureBestSize() {
    // The height of a line in the font, whatever the text: an empty text takes its line too.
    const int lineHeight = GetTextExtent("Xg").GetHeight();
    const int width = sizedFor_.empty() ? 0 : GetTextExtent(sizedFor_).GetWidth();
    bestSize_ = wxSize(width, lineHeight);
    InvalidateBestSize();
}

wxSize ValueText::DoGetBestClientSize() const {
    return bestSize_;
}

wxString ValueText::ShownText() const {
    const wxString text = wxControl::RemoveMnemonics(label_);
    // wxClientDC takes a non-const window, hence the cast; the device context only measures here.
    wxClientDC dc(const_cast<ValueText*>(this));
    dc.SetFont(GetFont());
    return wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, GetClientSize().GetWidth(),
                                wxELLIPSIZE_FLAGS_NONE);
}

void ValueText::OnPaint(wxPaintEvent&) {
    ++paints_;
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const wxString text = wxControl::RemoveMnemonics(label_);
    if (text.empty())
        return;
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    const wxSize size = GetClientSize();
    const wxString shown =
        wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, size.GetWidth(), wxELLIPSIZE_FLAGS_NONE);
    // Centred on its line as a toolkit label is.
    const int top = (size.GetHeight() - bestSize_.GetHeight()) / 2;
    // A box 20 pixels high with a 16 pixel line puts the text at 2.
    dc.DrawText(shown, 0, top);
}

wxVisualAttributes ValueText::GetDefaultAttributes() const {
    return look_.Get([this] { return wxControl::GetDefaultAttributes(); });
}

} // namespace Overview
