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
    if (wxRect rect;
        GetFieldRect(field, rect) && !painting_.IsEmpty() && painting_.Contains(rect) == wxOutRegion)
        return;
    ++drawnFields_;
    wxStatusBar::DrawField(dc, field, textHeight);
}
