// Hand-built snapshots of a creature's senses in each game the Senses tab tells apart: a Docking
// Station norn with its remembered agents and room, and Creatures 1 and 2 norns with their object
// memory, goal table and classified objects.
#pragma once

#include "engine/model/EngineSnapshot.h"

#include <memory>

namespace SensesTest {

// A Docking Station norn in room 12 (type 4, metaroom 1) remembering a ball (category 1, agent 15 at
// 10.5, -3.5, seen now), a named norn (category 2, agent 150) and nothing of category 0 and 3. The
// room's signals are 0, 0.5 and 0. Categories are named "self", "Toy", "creature", "Door"; CA 1 is
// "light".
EngineSnapshot Creatures3Snapshot();
// A Creatures 2 norn (build 45, or the given build) remembering objects in categories 1 (UNID 501 at
// 100, 200, magnitude 5), 2 (UNID 502, position unknown, magnitude 5, last event 7) and 3 (UNID 503 at
// 300, 40, magnitude 2); the other categories are empty. UNID 501 is classified as 2 3 4; the creature
// attends to UNID 501. Drive 1 is at 255, the others at 0, and every category's goal for drive 1 is 512.
EngineSnapshot Creatures2Snapshot(int build = 45);
// The same memory read from Creatures 1 (build 6, or the given build).
EngineSnapshot Creatures1Snapshot(int build = 6);

std::shared_ptr<const EngineSnapshot> Shared(EngineSnapshot snapshot);

} // namespace SensesTest
