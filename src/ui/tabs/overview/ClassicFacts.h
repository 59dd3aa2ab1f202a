// The Overview's facts of a Creatures 1 or Creatures 2 creature: which record feeds each row for each
// engine build, and the instinct queue of the detail capture. Part of BuildOverviewFacts.
#pragma once

#include "ui/tabs/overview/OverviewFacts.h"

struct CreatureSnapshot;
struct EngineSnapshot;
namespace C2Monitor {
struct Snapshot;
}
namespace C2Details {
struct Capture;
}

namespace Overview {

// The snapshot's game is Creatures 2 (or Creatures 1) and its creature part is valid.
void AddCreatures2Facts(OverviewFacts& facts, const EngineSnapshot& snapshot);
void AddCreatures1Facts(OverviewFacts& facts, const EngineSnapshot& snapshot);

// What the engine's own monitor record tells (Creatures 2 from build 45, Creatures 1 from build 6):
// the action card, target, reach, expression, facing, reflex, instincts, learning signals and the
// instinct queue. The detail capture may be null.
void UpdateClassicDetails(OverviewFacts& facts, const CreatureSnapshot& creature,
                          const C2Monitor::Snapshot& monitor, const C2Details::Capture* details);

} // namespace Overview
