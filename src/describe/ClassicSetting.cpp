/*
 * Copies out of a snapshot the few values that the classic texts need, leaving a value unset when
 * the snapshot's brain lacks it.
 */
#include "describe/ClassicSetting.h"

#include "engine/model/EngineSnapshot.h"

namespace Describe {

ClassicSetting ClassicSettingOf(const EngineSnapshot& snapshot) {
    ClassicSetting setting;
    setting.engineBuild = snapshot.engineBuild;
    const BrainModel& brain = snapshot.brain;
    if (!brain.lobes.empty() && brain.lobes.front().hasPlacement)
        setting.perceptionWidth = brain.lobes.front().width;
    if (!brain.perceptionMap.empty()) {
        PerceptionSources& sources = setting.perceptionSources.emplace();
        sources.reserve(brain.perceptionMap.size());
        for (const PerceptionCell& cell : brain.perceptionMap) {
            // An unmapped cell still takes an entry, so that an index in the list remains the
            // number of the Perception cell.
            if (cell.mapped)
                sources.push_back(PerceptionSource{cell.lobe, cell.neuron});
            else
                sources.push_back(std::nullopt);
        }
    }
    return setting;
}

} // namespace Describe
