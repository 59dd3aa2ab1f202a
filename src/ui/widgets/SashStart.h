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

// The second pane of a split view keeps `width` pixels, or `share` percent of the splitter's width
// where that is less (never less than the minimum pane size), until the user drags the sash: the
// splitter's own rule places a sash given from the right end once, at whatever width the splitter has
// then, and with a gravity of 1 the second pane keeps that width for good, the minimum pane size when
// the first width was small, all of the width less the first pane's minimum when it was large. (The
// splitter tells of its own moves of the sash as "changed" too; only a drag is "changing".)
void KeepSecondPaneWidth(wxSplitterWindow& splitter, int width, int share);

} // namespace InspectorUi
