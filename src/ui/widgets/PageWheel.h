// The mouse wheel over a list inside a scrolling page.
#pragma once

class wxWindow;

namespace InspectorUi {

// A list scrolls itself with the wheel while it can; at its top or bottom in the wheel's direction,
// or when all of it shows, the wheel scrolls the page around it instead (the nearest scrolled window
// that holds the list), so that a page of lists can be scrolled with the pointer anywhere on it. For a
// report list (its items window and its header), any window that scrolls itself, or a choice (which
// has nothing to scroll, so the page always scrolls rather than the choice's item changing); call it
// once per window. The handler goes with the window.
void PassWheelToPageAtEnds(wxWindow* list);

// Whether a window at scroll position `position` of `range`, showing `thumb` of it, can scroll further
// in the wheel's direction (rotation above 0 is towards the top).
bool CanScrollFurther(int position, int thumb, int range, int rotation);

} // namespace InspectorUi
