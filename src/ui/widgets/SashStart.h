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
// Where a split view's sash is while the rule still holds it: the position it last gave (or the one
// the split was made with), none before.
struct SashShare {
    int placed = -1;
    bool released = false;
    bool pending = false;
};

// A timeline beside its details: the first pane gets percent of the splitter's width, and in a narrow
// window more, up to firstAtLeast pixels, as far as the second pane keeps the minimum pane size, so
// that the first pane's last columns keep a width to read. The rule follows every size change until
// the sash is found somewhere it did not put it (the user dragged it, or the program set it); from
// then on the position is left to the splitter and its gravity. A tab calls it from its splitter's
// size handler with a state of its own. Skips the event.
void ShareSashWithFirstPaneAtLeast(wxSplitterWindow& splitter, wxSizeEvent& event, SashShare& state,
                                   int percent, int firstAtLeast);

// The first pane's width by that rule, for a splitter of this client width.
int FirstPaneWidth(int total, int percent, int firstAtLeast, int minimumPane, int sashSize);

void KeepSecondPaneWidth(wxSplitterWindow& splitter, int width, int share);

} // namespace InspectorUi
