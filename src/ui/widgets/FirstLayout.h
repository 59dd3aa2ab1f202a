// The first layout of a page that has not been shown yet.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

namespace InspectorUi {

// A window is born 20 by 20 pixels and lays its children out at that size until its parent gives it a
// real one; a notebook page the user has not opened yet keeps it until then. Below their least sizes
// GTK's entries, check boxes, scroll bars and notebooks are given negative sizes (and say so on the
// terminal). This lays the page's children out at `area` (at least the page's least size) without
// changing the page's own size, which its notebook sets when it shows it (a hidden page given a size
// would make its notebook ask for that much when the window shrinks), and does the same for the pages
// of the notebooks inside it, each at its notebook's page area.
void LayOutPageAt(wxWindow* page, wxSize area);

// Lays a window out again after its controls changed. One its parent has not given a size yet (a page
// not yet shown, a tab built before its window) would lay its children out at its birth size and
// squeeze them below their least sizes: it is laid out as a first layout instead, at its notebook's page
// area, or at least at its least size.
void LayOutAgain(wxWindow* window);

} // namespace InspectorUi
