#pragma once
// What a Creatures 1 world has beyond the classic world: the game's clock of hours and minutes that
// passes midnight, the norn brain of Creatures 1, monikers of four letters, the creature overview the
// game keeps for its creature list, pregnancies, and the engine's monitor event ring of builds 6 and
// later. The state lives beside the world (World::c1), under the world's lock.
//
// Its options, given after --classic 1:
//   --classic-clock HH:MM     the game clock at start (default 10:00); a game minute is ten world ticks,
//                             so the clock passes midnight as the world runs
//   --classic-empty-lobe N    N (1 or more) lobes of no neurons at the end of the brain
//   --classic-events N        monitor events the engine records every 10 ticks (default 2; 0: none)
//   --classic-big-lobes N     N lobes of 4,096 neurons after the norn brain (a brain whose cells cost more
//                             commands than a macro may hold)
//   --classic-name TEXT       the selected creature's name (a name may hold anything, markers included)

#include "standin/classic/ClassicWorld.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Standin::Classic {

struct C1Options {
    std::int32_t clockStart = 600; // minutes of the day
    std::int32_t emptyLobes = 0;
    std::int32_t eventsPerTenTicks = 2;
    std::int32_t bigLobes = 0;
    std::string name; // empty: the world's own
};

// One record of the engine's monitor event ring, written as the game writes it (without its line end).
struct C1Event {
    std::uint32_t sequence = 0;
    std::int32_t creature = 0; // the creature's unid
    std::string line;
};

struct C1State {
    C1Options options;
    std::int32_t startTick = 0;
    std::map<std::int32_t, std::int32_t> babies; // unid -> the unborn child's moniker number
    // The event ring: filled as the world's ticks pass, drained by `dde: mevt`.
    std::deque<C1Event> events;
    std::int32_t eventsUpTo = 0;                        // the tick up to which events were made
    std::map<std::int32_t, std::uint32_t> nextSequence; // per creature, from 1
};

// True when `name` is one of the options above; `ok` then says whether its value was good.
bool ParseC1Option(const std::string& name, const char* value, C1Options& options, bool& ok);

// The Creatures 1 norn brain: nine lobes (perception, drive, source, verb, noun, general sense,
// decision, attention, concept), and `emptyLobes` lobes without neurons after them.
std::vector<LobeShape> C1NornBrain(std::int32_t emptyLobes = 0);
// A world config's brain and game for Creatures 1; `largeLobe` (when above 0) adds a lobe of about that
// many neurons behind the norn brain.
void ConfigureC1World(WorldConfig& config, const C1Options& options, std::int32_t largeLobe = 0);
// Gives the world its Creatures 1 state: the clock, what the creatures attend to and what carries them,
// a pregnancy.
void PrepareC1World(World& world, const C1Options& options);

// The game clock in minutes of the day, 0 to 1439.
std::int32_t C1MinutesOfDay(const World& world);
// The moniker as the game writes it: four capital letters.
std::string C1MonikerText(std::uint32_t moniker);
// The agent category the game gives an object (`neid`).
std::int32_t C1Category(const Object& object);
// The game's creature overview: one record per creature, separated by "&", of the fields name, moniker,
// sex, age, pregnancy, life force, health, room, x and y separated by "|".
std::string C1Overview(World& world);

// Brings the event ring up to the world's tick and hands out the events of one creature, oldest first,
// as many as fit `maximumBytes` with their line ends; the others stay in the ring.
std::vector<C1Event> DrainC1Events(World& world, std::int32_t creature, std::size_t maximumBytes);

} // namespace Standin::Classic
