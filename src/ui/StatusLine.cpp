#include "ui/StatusLine.h"

#include "ui/widgets/PinnedFont.h"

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

int StatusLine::DrawnField(int field) const {
    return field >= 0 && static_cast<std::size_t>(field) < drawn_.size()
               ? drawn_[static_cast<std::size_t>(field)]
               : 0;
}

bool StatusFieldInPaint(const wxRegion& painting, const wxRect& field) {
    return painting.IsEmpty() || painting.Contains(field) != wxOutRegion;
}
