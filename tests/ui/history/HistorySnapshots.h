// Snapshots as the readers of the three games hand them to the History tab, for the history tests.
#pragma once

#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/EngineSnapshot.h"
#include "engine/model/Vocabulary.h"

#include <cstdint>
#include <memory>
#include <string>

namespace HistoryTest {

// A Creatures 3 / Docking Station creature "Alice" in world "Albia", pinned and captured, at the
// given world tick; capture time 1 ms per tick.
inline EngineSnapshot C3Snapshot(std::uint64_t sequence, std::int32_t tick) {
    // A reader hands out the catalogue it loaded once, not a new one with every snapshot.
    static const std::shared_ptr<const Catalogue> catalogue = std::make_shared<const Catalogue>();
    EngineSnapshot s;
    s.catalogue = catalogue;
    s.status = SnapshotStatus::CreatureData;
    s.game = GameKind::Creatures3;
    s.sequence = sequence;
    s.generation = 1;
    s.capturedAt = 5'000'000'000 + std::int64_t{tick} * 1'000'000;
    s.worldName = "Albia";
    const CreatureIdentity identity{"Albia", "001-alic-abcde-fghij-klmno-pqrst", 1001};
    s.pinned = identity;
    s.captured = identity;
    CreatureSnapshot& c = s.creature;
    c.valid = true;
    c.game = s.game;
    c.name = "Alice";
    c.moniker = identity.moniker;
    c.worldName = identity.worldName;
    c.uniqueId = identity.uniqueId;
    c.worldTick = tick;
    c.sex = 2;
    c.ageStage = 2;
    c.ageTicks = 4000 + tick;
    c.hasTarget = true;
    c.targetText = "Ball (2 21 8)";
    c.targetAgent = 77;
    c.carriedText = "Nothing";
    c.attention = 3;
    c.decision = 1;
    c.highestDrive = 5;
    c.brainAttention = 4;
    c.brainDecision = 1;
    c.scriptFamily = 4;
    c.scriptGenus = 1;
    c.scriptSpecies = 0;
    c.scriptEvent = 64;
    for (std::size_t i = 0; i < c.drives.size(); ++i)
        c.drives[i] = static_cast<float>(i) / 40.0f;
    for (std::size_t i = 0; i < c.chemicals.size(); ++i)
        c.chemicals[i] = static_cast<float>(i % 16) / 16.0f;
    return s;
}

inline std::shared_ptr<const EngineSnapshot> Shared(EngineSnapshot snapshot) {
    return std::make_shared<const EngineSnapshot>(std::move(snapshot));
}

// A Creatures 1 or 2 creature with its native record; `ageMinutes` gives Creatures 2 an age in minutes.
inline EngineSnapshot ClassicSnapshot(GameKind game, std::uint64_t sequence, std::int32_t tick,
                                      bool ageMinutes, bool context) {
    EngineSnapshot s = C3Snapshot(sequence, tick);
    s.game = game;
    s.creature.game = s.game;
    auto record = std::make_shared<C2Monitor::Snapshot>();
    record->game = s.game;
    record->counter = 90000u + static_cast<std::uint32_t>(tick);
    record->hasAgeMinutes = ageMinutes;
    record->ageMinutes = 75;
    if (context)
        record->context = C2Monitor::C2CreatureContext{};
    s.creatureRecord = record;
    if (game == GameKind::Creatures1 || ageMinutes)
        s.creature.ageMinutes = 75;
    return s;
}

} // namespace HistoryTest
