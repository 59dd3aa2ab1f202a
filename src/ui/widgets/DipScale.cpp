/*
 * Converts device-independent sizes to pixels, through the window when there is one and otherwise
 * through one remembered display scale.
 */
#include "ui/widgets/DipScale.h"

#include <wx/display.h>
#include <wx/window.h>

namespace InspectorUi {

double DisplayDipScale(double scaleFactor, int dotsPerInchX) {
    if (scaleFactor > 0.0)
        return scaleFactor;
    if (dotsPerInchX > 0)
        return dotsPerInchX / 96.0;
    return 1.0;
}

wxSize ScaleDipSize(const wxSize& size, double scale) {
    // Adding 0.5 before the truncating cast rounds to the nearest pixel: 10 at scale 1.25 gives
    // 12.5, then 13.
    return wxSize(static_cast<int>(size.GetWidth() * scale + 0.5),
                  static_cast<int>(size.GetHeight() * scale + 0.5));
}

wxSize FromDIP(const wxSize& size, const wxWindow* window) {
    if (window != nullptr)
        return window->FromDIP(size);
    // Computed at the first call without a window and kept for the process, so a later display
    // change does not alter it.
    static const double scale = [] {
        if (wxDisplay::GetCount() == 0)
            return 1.0;
        const wxDisplay display(0u);
        return DisplayDipScale(display.GetScaleFactor(), display.GetPPI().GetWidth());
    }();
    return ScaleDipSize(size, scale);
}

} // namespace InspectorUi
