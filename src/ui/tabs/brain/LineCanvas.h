// An opaque picture of part of the map that the paint pass draws its background, cells and neuron
// lines into in memory and then puts on the screen in one piece.
//
// Why: cairo, behind every GTK drawing context, is slow for thousands of long lines (the norn brain
// with 5,600 dendrite lines takes about 50 ms per line as opaque, unsmoothed strokes and over 250 ms
// smoothed, whether stroked one by one or as one path) while a 60 Hz frame lasts 16.7 ms. Drawing the
// same unsmoothed lines here takes a few milliseconds. Lines are stepped along their longer axis from
// their own end points, so a part of the map repainted alone shows exactly the pixels a full repaint
// shows.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <vector>

class wxBitmap;

namespace BrainView {

class LineCanvas {
public:
    // Covers `area` (logical coordinates), filled with the background colour.
    void Reset(const wxRect& area, const wxColour& background);
    const wxRect& Area() const { return area_; }

    void FillRect(const wxRect& rect, const wxColour& colour);
    // A straight line of `width` pixels from (x0, y0) to (x1, y1), logical coordinates; dashed lines are
    // drawn in dashes of 9 and gaps of 6 times their width.
    void DrawLine(double x0, double y0, double x1, double y1, int width, const wxColour& colour, bool dashed);

    wxColour Pixel(int x, int y) const; // logical coordinates inside the area
    // Copies the picture into a 24-bit bitmap of the area's size (made anew when the size differs).
    void CopyTo(wxBitmap& bitmap) const;

private:
    wxRect area_;
    std::vector<std::uint32_t> pixels_; // rows of red, green, blue and a spare byte, in memory order
};

} // namespace BrainView
