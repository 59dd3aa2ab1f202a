// Hand-built Creatures 1 and 2 snapshots for the Learning tab's tests: a creature record with its
// reward and punishment levels and a detail capture that tests fill with learning records, goal
// scores, goal changes, injections and instincts.
#pragma once

#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/EngineSnapshot.h"

#include <cstdint>
#include <memory>

namespace LearningTest {

struct Parts {
    std::shared_ptr<C2Monitor::Snapshot> record;
    std::shared_ptr<C2Details::Capture> capture; // null: no detail capture
};

// A creature of the game (Creatures 2 build 45, Creatures 1 build 6) whose chemical 49/52 is at 120
// and 50/53 at 7; with `capture`, an empty detail capture.
Parts MakeParts(GameKind game, bool capture = true);
std::shared_ptr<const EngineSnapshot> Snapshot(GameKind game, const Parts& parts);

// A learning record of the decision lobe's neuron `neuron` at `tick`.
C2Details::EventPtr LearningEvent(std::uint32_t sequence, std::uint32_t tick, std::int32_t neuron,
                                  std::int32_t oldStw, std::int32_t newStw);

} // namespace LearningTest
