// The main window's status line: a status bar whose changed texts are drawn with the rest of the
// window, in the toolkit's next frame, rather than at once.
//
// wxWidgets draws a status bar's new text at once, and with it everything of the window waiting to be
// drawn, synchronously with the X server. Right after the notebook's pages were rebuilt, that draws
// the new tabs before GTK has given them a size ("Drawing a gadget with negative dimensions"), and on
// every poll it costs a round trip to the display.
#pragma once

#include <wx/statusbr.h>

class StatusLine : public wxStatusBar {
public:
    StatusLine(wxWindow* parent, const wxString& name);

protected:
    void DoUpdateStatusText(int field) override;
};
