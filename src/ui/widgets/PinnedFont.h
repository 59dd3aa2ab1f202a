// Custom-drawn controls measure and draw text on every update. A window without a font of its own asks
// the toolkit for its default font whenever the font is needed (each text extent, each device context
// made on it), and on GTK that goes through the style machinery every time: most of what an attached
// window costs between two readings. Holding the default font as the window's own answers from memory.
#pragma once

#include <wx/window.h>

namespace InspectorUi {

inline void PinDefaultFont(wxWindow& window) {
    window.SetFont(window.GetFont());
}

} // namespace InspectorUi
