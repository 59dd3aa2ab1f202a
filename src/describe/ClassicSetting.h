// What the Creatures 1 and 2 texts read beside an event's capture: the engine's build and the
// Perception lobe's layout, which a snapshot holds for the brain it read rather than the capture.
#pragma once

#include <cstdint>
#include <optional>

#include "labels/GameLabels.h"

struct EngineSnapshot;

namespace Describe {

struct ClassicSetting {
    std::int64_t engineBuild = 0;
    std::optional<std::int32_t> perceptionWidth;        // cells of the Perception lobe's rows
    std::optional<PerceptionSources> perceptionSources; // one entry per Perception cell
};

// The snapshot's engine build, and the width and perception map of its brain's lobe 0.
ClassicSetting ClassicSettingOf(const EngineSnapshot& snapshot);

} // namespace Describe
