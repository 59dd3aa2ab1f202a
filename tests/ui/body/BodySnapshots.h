// Snapshots of the three games as the Body tab sees them: a creature with a few chemicals, and what each
// game adds (organs and a locus reading, organ slots, injections, a chemical ledger).
#pragma once

#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C3MonitorCapture.h"
#include "engine/model/EngineSnapshot.h"

#include <memory>

namespace BodyTest {

// Creature "Alba" (agent 42, moniker 001-alba) of world Albia at tick 100, chemicals 1 (0.25),
// 12 (0.000123), 35 (0.5) and 112 (1), the catalogue naming 35 "ATP" and 12 "Glycogen".
std::shared_ptr<EngineSnapshot> Creature(GameKind game, std::int32_t build = 0);

// Creatures 3 / Docking Station answering a body request: organs 0, 1 and 2 at tick 99 and, when given,
// the locus it read.
std::shared_ptr<EngineSnapshot> C3WithOrgans(std::optional<LocusQuery> locus = std::nullopt,
                                             std::optional<float> locusValue = std::nullopt);

// Creatures 2 of a build with three organ slots (the second empty), answering a body request.
std::shared_ptr<EngineSnapshot> C2WithSlots(std::int32_t build = 46);

// Creatures 1 (build 6) or 2 (build 46) with two injections of chemical 35 and a missed poll.
std::shared_ptr<EngineSnapshot> WithInjections(GameKind game);

// Creatures 3 with the monitor, recording, and a ledger of chemical 35: sample at tick 1000 with
// previous at 900.
std::shared_ptr<EngineSnapshot> WithLedger();

// A snapshot with a changed copy of one of these.
inline std::shared_ptr<EngineSnapshot> Copy(const EngineSnapshot& snapshot) {
    return std::make_shared<EngineSnapshot>(snapshot);
}

} // namespace BodyTest
