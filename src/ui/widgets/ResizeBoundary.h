// Keeps a window's own size changes from re-laying out and redrawing its ancestors.
#pragma once

class wxWindow;

namespace InspectorUi {

// A list whose row count or scroll position changes asks GTK for a new size; GTK passes the request up
// to the top window, and the notebook on the way re-allocates and redraws its whole page, every window
// on it, at every reading. The program lays its windows out itself, so a page never needs GTK's size
// requests passed above it: this makes `page` the place where they stop, and the page allocates its
// children again in place. Returns whether the toolkit allows it (GTK 3); elsewhere nothing changes.
bool StopResizesAt(wxWindow* page);

// The same for every page of every notebook inside `root`, the notebooks inside pages included.
void StopResizesInBooks(wxWindow* root);

} // namespace InspectorUi
