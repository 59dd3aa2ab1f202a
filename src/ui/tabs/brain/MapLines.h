// The connection lines on the map: their draw order and strength levels, whether new lines keep the
// old shapes, and their geometry against the lobe placements (ends, widths, self loops, the fan-out
// of parallel lobe-level lines, arrowheads and label boxes).
#pragma once

#include "ui/tabs/brain/BrainMapTypes.h"

#include <vector>

struct EngineSnapshot;

namespace BrainView {

// A line's strength graded 0..15: highlighted lines 7..15, ordinary ones 5..15, and ordinary ones
// 2..6 under emphasis. A NaN strength counts as 0.
int LineDrawLevel(const BrainMapLine& line, bool emphasisMode);

// Strict weak order: ordinary before highlighted, then faint before strong, then dendrites before
// perception copies, then positive before negative.
bool LineDrawOrder(const BrainMapLine& x, const BrainMapLine& y, bool emphasisMode);
void SortLinesForDrawing(std::vector<BrainMapLine>& lines, bool emphasisMode);

// True when both lists have the same length and every pair agrees in all but strength, sign and the
// perception-copy flag, so the old geometry still fits the new lines.
bool SameLineShapes(const std::vector<BrainMapLine>& a, const std::vector<BrainMapLine>& b);

// Computes line geometry for one set of lines against any number of placements: the fan-out ranks
// and the label extents depend on the lines alone and are worked out once, so a layout that tries
// several cell sizes measures each label only once.
class LineGeometryBuilder {
public:
    LineGeometryBuilder(const std::vector<BrainMapLine>& lines, const MapMeasure& measure);

    // One entry per line; entries whose ends do not resolve stay invalid.
    std::vector<LineGeometry> Build(const EngineSnapshot* brain,
                                    const std::vector<LobePlacement>& placements) const;

private:
    const std::vector<BrainMapLine>& lines_;
    const MapMeasure& measure_;
    std::vector<std::int32_t> rank_;
    std::vector<std::int32_t> groupSize_;
    std::vector<wxSize> labelExtent_;
};

// The union of the valid lines' bounds and label boxes; empty when there is none.
wxRect LinesExtent(const std::vector<LineGeometry>& geometry);

// Placement index per lobe (-1 for none), for lobes inside the brain's lobe list.
std::vector<std::int32_t> PlacementIndexByLobe(std::size_t lobeCount,
                                               const std::vector<LobePlacement>& placements);

} // namespace BrainView
