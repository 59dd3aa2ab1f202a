#include "ui/StatusLine.h"

#include "ui/widgets/PinnedFont.h"

StatusLine::StatusLine(wxWindow* parent, const wxString& name)
    : wxStatusBar(parent, wxID_ANY, wxSTB_DEFAULT_STYLE, name) {
    // Its texts are measured and drawn on every poll.
    InspectorUi::PinDefaultFont(*this);
}

void StatusLine::DoUpdateStatusText(int field) {
    // The field is marked for drawing, as the toolkit's own status bar does, but not drawn here and now.
    if (wxRect rect; GetFieldRect(field, rect))
        RefreshRect(rect);
}
