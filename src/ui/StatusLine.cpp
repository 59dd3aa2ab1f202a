#include "ui/StatusLine.h"

#include "ui/widgets/PinnedFont.h"

#include <wx/dc.h>
#include <wx/graphics.h>

namespace {

// The room the toolkit's status bar leaves between a field's edge and its text.
constexpr int kTextMargin = 2;

} // namespace

StatusLine::StatusLine(wxWindow* parent, const wxString& name)
    : wxStatusBar(parent, wxID_ANY, wxSTB_DEFAULT_STYLE, name) {
    // Its texts are measured and drawn on every poll.
    InspectorUi::PinDefaultFont(*this);
    // Runs before the status bar's own paint, which draws the fields.
    Bind(wxEVT_PAINT, &StatusLine::OnPaint, this);
}

void StatusLine::DoUpdateStatusText(int field) {
    // The field is marked for drawing, as the toolkit's own status bar does, but not drawn here and now.
    if (wxRect rect; GetFieldRect(field, rect))
        RefreshRect(rect);
}

void StatusLine::OnPaint(wxPaintEvent& event) {
    painting_ = GetUpdateRegion();
    event.Skip();
}

void StatusLine::DrawField(wxDC& dc, int field, int textHeight) {
    if (wxRect rect; GetFieldRect(field, rect) && !StatusFieldInPaint(painting_, rect))
        return;
    if (field >= 0) {
        if (drawn_.size() <= static_cast<std::size_t>(field))
            drawn_.resize(static_cast<std::size_t>(field) + 1, 0);
        ++drawn_[static_cast<std::size_t>(field)];
    }
    wxStatusBar::DrawField(dc, field, textHeight);
}

void StatusLine::SetKnownWidth(int field, const wxString& text, int width) {
    if (field < 0)
        return;
    if (known_.size() <= static_cast<std::size_t>(field))
        known_.resize(static_cast<std::size_t>(field) + 1);
    known_[static_cast<std::size_t>(field)] = KnownWidth{text, width};
}

void StatusLine::DrawFieldText(wxDC& dc, const wxRect& rect, int field, int textHeight) {
    // The toolkit's own drawing measures the text twice more at each paint, to shorten it with an
    // ellipsis where it does not fit and to extend the area it reports drawn to; a text whose width
    // is known to fit is drawn as it would draw it, at the same place, without either.
    const wxString text = GetStatusText(field);
    const KnownWidth* known = field >= 0 && static_cast<std::size_t>(field) < known_.size()
                                  ? &known_[static_cast<std::size_t>(field)]
                                  : nullptr;
    int room = rect.width - 2 * kTextMargin;
    if (ShowsSizeGrip() && GetLayoutDirection() != wxLayout_RightToLeft &&
        field == static_cast<int>(GetFieldsCount()) - 1)
        room -= GetSizeGripRect().width;
    if (text.empty() || known == nullptr || known->width < 0 || known->text != text || known->width > room ||
        GetLayoutDirection() == wxLayout_RightToLeft) {
        wxStatusBar::DrawFieldText(dc, rect, field, textHeight);
        return;
    }
    SetEllipsizedFlag(field, false);
    // GTK's status bar sets its text one pixel right and down of the margin.
    const int x = rect.x + kTextMargin + 1;
    const int y = (rect.height - textHeight) / 2 + rect.y + 1;
    ++drawnKnown_;
    if (wxGraphicsContext* gc = dc.GetGraphicsContext(); gc != nullptr && text.find('\n') == wxString::npos)
        gc->DrawText(text, x, y);
    else
        dc.DrawText(text, x, y);
}

wxVisualAttributes StatusLine::GetDefaultAttributes() const {
    return look_.Get([this] { return wxStatusBar::GetDefaultAttributes(); });
}

int StatusLine::DrawnField(int field) const {
    return field >= 0 && static_cast<std::size_t>(field) < drawn_.size()
               ? drawn_[static_cast<std::size_t>(field)]
               : 0;
}

bool StatusFieldInPaint(const wxRegion& painting, const wxRect& field) {
    return painting.IsEmpty() || painting.Contains(field) != wxOutRegion;
}
