// The map's small font: the control's font at 0.85 times its fractional point size. Cells, cell texts,
// lobe titles and line labels use it.
#pragma once

#include <wx/font.h>
#include <wx/window.h>

namespace BrainView {

inline wxFont SmallFont(const wxWindow* window) {
    wxFont font = window->GetFont();
    font.SetFractionalPointSize(font.GetFractionalPointSize() * 0.85);
    return font;
}

} // namespace BrainView
