// Device-independent pixels to pixels, for code that has no window of its own yet (the Brain Scan
// window's initial size).
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

namespace InspectorUi {

// With a window, the toolkit's conversion for that window; without one, a process-wide scale taken
// once from the first display.
wxSize FromDIP(const wxSize& size, const wxWindow* window);

// The scale without a window: the display's scale factor when above 0, else its horizontal
// resolution over 96 when above 0, else 1.
double DisplayDipScale(double scaleFactor, int dotsPerInchX);
// Each component becomes the integer part of (component * scale + 0.5).
wxSize ScaleDipSize(const wxSize& size, double scale);

} // namespace InspectorUi
