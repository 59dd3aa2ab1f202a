// The Overview's theme walk: the palette's window background and text colour on a window and every
// window below it, except that a data table applies its own theme and is not walked into.
#pragma once

class wxWindow;

namespace Overview {

void ApplyThemeToTree(wxWindow* window);

} // namespace Overview
