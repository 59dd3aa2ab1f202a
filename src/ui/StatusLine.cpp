#include "ui/StatusLine.h"

StatusLine::StatusLine(wxWindow* parent, const wxString& name)
    : wxStatusBar(parent, wxID_ANY, wxSTB_DEFAULT_STYLE, name) {}

void StatusLine::DoUpdateStatusText(int field) {
    // The field is marked for drawing, as the toolkit's own status bar does, but not drawn here and now.
    if (wxRect rect; GetFieldRect(field, rect))
        RefreshRect(rect);
}
