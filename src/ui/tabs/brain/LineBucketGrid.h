// The bucket grid that lists, for each square of the virtual area, the lines that may paint on it, so
// that a repaint visits only the lines near the repainted area.
#pragma once

#include "ui/tabs/brain/BrainMapTypes.h"

#include <cstddef>
#include <vector>

namespace BrainView {

// Buckets of at least 96 DIP, at most about 128 along the longer side of the virtual area. A line is
// listed once in every bucket that its pen and halo may reach, found row by row of buckets, so the
// cost is the buckets it touches; self loops, label boxes and arrowheads are listed by their
// rectangles. No geometry gives an empty grid.
LineBuckets BuildLineBuckets(const std::vector<LineGeometry>& geometry, const wxSize& virtualSize,
                             const MapMeasure& measure);

// The indices, ascending, of the lines listed in the buckets that meet the area (logical
// coordinates): all lines when the grid is empty or when those buckets list at least as many entries
// as there are lines.
std::vector<std::int32_t> LinesNear(const LineBuckets& buckets, std::size_t lineCount, const wxRect& area);

} // namespace BrainView
