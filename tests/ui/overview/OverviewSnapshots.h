// Hand-built snapshots of one creature in each game and build the Overview tells apart: Creatures 1
// builds 5 and 6, Creatures 2 builds 44 and 45, Creatures 3 / Docking Station.
#pragma once

#include "engine/model/EngineSnapshot.h"

#include <memory>

namespace OverviewTest {

// A Docking Station norn attending to a ball (agent 77) while its brain attends to neuron 4.
EngineSnapshot Creatures3Snapshot();
// A Creatures 2 norn on an engine that answers the monitor commands (build 45), with a detail
// capture holding two queued instincts.
EngineSnapshot Creatures2Snapshot(int build);
// A Creatures 1 norn; from build 6 with its monitor record.
EngineSnapshot Creatures1Snapshot(int build);

std::shared_ptr<const EngineSnapshot> Shared(EngineSnapshot snapshot);

} // namespace OverviewTest
