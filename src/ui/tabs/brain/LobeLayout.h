// Where the lobes go on the map: at the game's own grid positions when every lobe reports a sound,
// non-overlapping one (native placement), otherwise flowed in rows like words (flow placement). The
// cell size follows the window at zoom 1 and the zoom otherwise; the virtual area also holds every
// connection line.
#pragma once

#include "ui/tabs/brain/BrainMapTypes.h"

#include <vector>

struct EngineSnapshot;

namespace BrainView {

struct MapLayout {
    std::vector<LobePlacement> placements;
    bool nativePlacement = false;
    std::int32_t cellSize = 1;
    wxSize virtualSize;
};

// Native placement needs every lobe placed, at least one cell wide and high, width times height equal
// to its neuron count, and no two lobes' grid rectangles overlapping. A brain whose grid spans more
// than kMaxNativeSpan cells is flowed instead: its pixel coordinates would not fit.
inline constexpr std::int64_t kMaxNativeSpan = 4096;
bool UsesNativePlacement(const EngineSnapshot& brain);

// previousCell is kept as the cell size when there is nothing to lay out.
MapLayout LayOutLobes(const EngineSnapshot* brain, const std::vector<BrainMapLine>& lines,
                      const wxSize& client, double zoom, std::int32_t previousCell,
                      const MapMeasure& measure);

} // namespace BrainView
