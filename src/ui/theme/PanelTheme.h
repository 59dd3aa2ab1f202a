// The base colours of the palette in force (window background and text) on a window and every window
// below it, for tabs made of many plain controls. A data table on the way takes its own palette and
// is not walked into: its list keeps the colours the table gives it.
#pragma once

class wxWindow;

// The window must not be null. Requests no repaint: the caller refreshes the window it passed.
void ApplyPanelTheme(wxWindow* window);
