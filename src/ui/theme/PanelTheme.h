// The base colours of the palette in force (window background and text) on a window and every window
// below it, for tabs made of many plain controls.
#pragma once

class wxWindow;

// The window must not be null. Requests no repaint: the caller refreshes the window it passed.
void ApplyPanelTheme(wxWindow* window);
