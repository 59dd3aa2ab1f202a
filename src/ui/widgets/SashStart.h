// The first position of a split view's sash: a share of the splitter's width, placed as soon as the
// splitter first has a width, while a position the user chose afterwards stays (the sash gravity then
// shares later size changes). A tab calls it from its splitter's size handler.
#pragma once

class wxSizeEvent;
class wxSplitterWindow;

namespace InspectorUi {

// While the sash is not beyond the minimum pane size (not placed yet), moves it to percent of the
// width once the splitter has handled this size change: its own handling applies the gravity to the
// whole first width and would push a sash placed now to the far end. Skips the event.
void PlaceSashAtFirstWidth(wxSplitterWindow& splitter, wxSizeEvent& event, int percent);

} // namespace InspectorUi
