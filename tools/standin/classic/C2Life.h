#pragma once
// What a Creatures 2 creature of the stand-in does over a day, so that the tabs that follow its sleep,
// eating and learning have something true to show: it grows hungry and eats, which lowers its hunger,
// rewards it (chemical 52) and teaches it; it is punished (chemical 53) now and then; it tires, goes to
// rest (script 41) or naps (script 69), is woken early at times and wakes when rested; and its goal
// table moves with what it learns. The monitor's events of all this go to the creature's event ring.

#include <random>

namespace Standin::Classic {

struct Creature;
class World;

// One tick of the creature's life; the world has already moved its age on. With recordEvents its events
// wait in the creature's lifeEvents.
void LiveC2Tick(World& world, Creature& creature, std::mt19937& random, bool recordEvents);
// Moves the oldest waiting event of its life into the creature's event ring; false when none waits.
bool RecordLifeEvent(Creature& creature);

} // namespace Standin::Classic
