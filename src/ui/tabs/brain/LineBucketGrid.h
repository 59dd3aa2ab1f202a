// The bucket grid that lists, for each square of the virtual area, the lines that may paint on it, so
// that a repaint visits only the lines near the repainted area.
#pragma once

#include "ui/tabs/brain/BrainMapTypes.h"

#include <cstddef>
#include <vector>

namespace BrainView {

// Buckets of at least 96 DIP, at most about 128 along the longer side of the virtual area. A line is
// sampled every half bucket along its length and listed at most once per bucket; self loops and
// label boxes are listed by their rectangles. No geometry gives an empty grid.
LineBuckets BuildLineBuckets(const std::vector<LineGeometry>& geometry, const wxSize& virtualSize,
                             const MapMeasure& measure);

// The indices, ascending, of the lines listed in the buckets that meet the area (logical
// coordinates): all lines when the grid is empty or when those buckets list at least as many entries
// as there are lines.
std::vector<std::int32_t> LinesNear(const LineBuckets& buckets, std::size_t lineCount, const wxRect& area);

} // namespace BrainView
