#pragma once
// What the stand-in's world offers the reader's extra reads: tracts whose dendrites migrate, the rooms
// of the two metarooms with their properties, what a creature remembers and sees of other agents, its
// organs and their loci. Everything but the migration is derived from the world as it stands, so that
// the world keeps no second copy of it.

#include "standin/caos/CaosScript.h"
#include "standin/world/World.h"

#include <cstdint>

namespace Standin::Inspection {

// A tract migrates when it feeds the combination lobe ("comb"), as in a norn's brain; the others keep
// their dendrites in place.
void MarkMigratingTracts(StandinDumps::Brain& brain);

// Each world tick moves a few dendrites of every migrating tract to another destination neuron.
void MigrateDendrites(Creature& creature, std::int32_t tick);
constexpr int kMovesPerTractAndTick = 8;

// The room holding a point: rooms of 1000 by 2400 across each metaroom; -1 outside both.
std::int32_t RoomAt(const World& world, float x, float y);

// The organs every creature has.
constexpr std::int32_t kOrganCount = 4;

// room, rtyp, prop, seen, seee, orgn, orgi, orgf and loci.
void AddInspectionCommands(Caos::Dialect& dialect);

} // namespace Standin::Inspection
