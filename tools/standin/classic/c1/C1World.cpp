/*
 * Gives a world its Creatures 1 parts and answers questions about them. Parsed options go to
 * ConfigureC1World, which sets the brain, and to PrepareC1World, which attaches a C1State that the
 * clock, overview and event functions read later. Nothing here runs on a timer: the clock is
 * worked out from the tick when asked, and events are made when DrainC1Events is called. Without
 * the state the clock uses defaults and the drain returns nothing.
 */
#include "standin/classic/c1/C1World.h"

#include "standin/classic/ClassicCaos.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace Standin::Classic {
namespace {

constexpr std::int32_t kTicksPerMinute = 10;
constexpr std::int32_t kMinutesPerDay = 1440;
constexpr std::size_t kRingSize = 4096;

// The whole text has to be one number: from_chars takes no leading space or plus sign, and the end
// check refuses a tail, as in "8x". On failure value keeps what it held, so an option keeps its
// default.
bool ParseNumber(const char* text, std::int32_t low, std::int32_t high, std::int32_t& value) {
    const char* end = text + std::strlen(text);
    std::int32_t parsed = 0;
    const auto result = std::from_chars(text, end, parsed);
    if (result.ec != std::errc() || result.ptr != end || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

// "HH:MM", 00:00 to 23:59.
bool ParseClock(const char* text, std::int32_t& minutes) {
    const char* colon = std::strchr(text, ':');
    if (colon == nullptr || colon - text != 2 || std::strlen(colon + 1) != 2)
        return false;
    const std::string hours(text, 2);
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    if (!ParseNumber(hours.c_str(), 0, 23, hour) || !ParseNumber(colon + 1, 0, 59, minute))
        return false;
    minutes = hour * 60 + minute;
    return true;
}

// Rounds towards minus infinity, where plain division rounds towards zero: -1 by 10 gives -((1 +
// 9) / 10) = -1, so the clock steps back as soon as the tick falls below its start. by must be
// positive.
std::int64_t FloorDivide(std::int64_t value, std::int64_t by) {
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

const char* AgeText(std::int32_t stage) {
    static const char* const names[] = {"Baby", "Child", "Adolescent", "Youth", "Adult", "Old", "Senile"};
    return stage >= 0 && stage < 7 ? names[stage] : "Dead";
}

// The events of one stretch of ten ticks for one creature, as the engine's monitor records them.
void AddEvents(C1State& state, World& world, std::int32_t unid, const Creature& creature, std::int32_t tick) {
    const std::uint32_t at = static_cast<std::uint32_t>(tick);
    const std::int32_t kinds = state.options.eventsPerTenTicks;
    for (std::int32_t i = 0; i < kinds; ++i) {
        std::string line;
        std::uint32_t& sequence = state.nextSequence[unid];
        // The map creates a missing counter as 0, so 0 marks a creature without events yet. The
        // header uses the current number; the push below advances it.
        if (sequence == 0)
            sequence = 1;
        const std::string header = Decimal(sequence) + "|" + Decimal(at) + "|";
        // Consecutive events rotate through the four kinds. With two events, tick 100 gives 10 % 4
        // = 2 and then 3, a T and a W line; tick 110 gives 3 and 0, a W and an S line.
        switch ((tick / 10 + i) % 4) {
        case 0: {
            // A stimulus from the attended object: category, source, stimulus, four bytes, four chemicals.
            const Object* source = world.Find(static_cast<std::int32_t>(creature.attentionTarget));
            line = "S|" + header + Decimal(source != nullptr ? C1Category(*source) : -1) + "|" +
                   Decimal(source != nullptr ? source->unid : 0) + "|" + Decimal((tick / 10) % 30) +
                   "|128|3|200|7|37|" + Decimal(10 + i) + "|0|0|0|0|0|0";
            break;
        }
        case 1: {
            const std::int32_t from = creature.action;
            const std::int32_t to = (creature.action + 1 + i) % 16;
            line = "A|" + header + Decimal(from) + "|" + Decimal(to);
            for (std::int32_t n = 0; n < 16; ++n)
                line += "|" + Decimal(n == to ? 250 : (n * 13) % 200);
            break;
        }
        case 2:
            line = "T|" + header + Decimal(creature.attentionCategory) + "|" +
                   Decimal((creature.attentionCategory + 1) % 40) + "|" + Decimal(creature.attentionTarget) +
                   "|" + Decimal(creature.attentionTarget);
            break;
        default:
            line = "W|" + header + Decimal(creature.asleep ? 1 : 0);
            break;
        }
        state.events.push_back(C1Event{sequence++, unid, std::move(line)});
        if (state.events.size() > kRingSize)
            state.events.pop_front();
    }
}

} // namespace

bool ParseC1Option(const std::string& name, const char* value, C1Options& options, bool& ok) {
    if (name == "--classic-clock")
        ok = ParseClock(value, options.clockStart);
    else if (name == "--classic-empty-lobe")
        ok = ParseNumber(value, 1, 8, options.emptyLobes);
    else if (name == "--classic-events")
        ok = ParseNumber(value, 0, 100, options.eventsPerTenTicks);
    else if (name == "--classic-big-lobes")
        ok = ParseNumber(value, 1, 23, options.bigLobes);
    else if (name == "--classic-name")
        options.name = value;
    else
        return false;
    return true;
}

// The order of the rows matters: {8, 8} and {0, 0} are positions in this list, pointing decision
// and attention at concept and concept at perception, so a row inserted among the nine would break
// them. The final flag marks the mirrored lobes, whose 16 + 16 + 40 + 16 cells make the 88. Empty
// lobes go behind and shift nothing.
std::vector<LobeShape> C1NornBrain(std::int32_t emptyLobes) {
    // The perceptible lobes (drive, verb, noun and general sense) are mirrored by the perception lobe's
    // 88 cells; decision and attention read from concept, concept from perception.
    std::vector<LobeShape> shapes = {
        {0, 0, 8, 11, 0, {-1, -1}, {0, 0}, false},   {20, 0, 16, 1, 0, {-1, -1}, {0, 0}, true},
        {20, 2, 40, 1, 0, {-1, -1}, {0, 0}, false},  {20, 4, 16, 1, 1, {-1, -1}, {0, 0}, true},
        {20, 6, 40, 1, 1, {-1, -1}, {0, 0}, true},   {20, 8, 16, 1, 0, {-1, -1}, {0, 0}, true},
        {40, 10, 16, 1, 1, {8, 8}, {32, 32}, false}, {40, 12, 40, 1, 1, {8, 8}, {8, 8}, false},
        {0, 16, 40, 16, 0, {0, 0}, {2, 2}, false},
    };
    for (std::int32_t i = 0; i < emptyLobes; ++i)
        shapes.push_back({60 + 2 * i, 20, 0, 1, 0, {-1, -1}, {0, 0}, false});
    return shapes;
}

void ConfigureC1World(WorldConfig& config, const C1Options& options, std::int32_t largeLobe) {
    config.game = 1;
    config.brain = C1NornBrain(options.emptyLobes);
    for (std::int32_t i = 0; i < options.bigLobes; ++i)
        config.brain.push_back({100 + i % 4, 30 + i, 64, 64, 0, {-1, -1}, {0, 0}, false});
    // Turns a neuron count into a grid of at most 64 rows, rounding up. 5000 gives width 5063 / 64
    // = 79 and height 5078 / 79 = 64, so 5056 neurons; the clamps stop at 1024 * 64.
    if (largeLobe > 0) {
        const std::int32_t width = std::clamp<std::int32_t>((largeLobe + 63) / 64, 1, 1024);
        const std::int32_t height = std::clamp<std::int32_t>((largeLobe + width - 1) / width, 1, 64);
        config.brain.push_back({100, 20, width, height, 0, {-1, -1}, {0, 0}, false});
    }
}

void PrepareC1World(World& world, const C1Options& options) {
    auto state = std::make_shared<C1State>();
    state->options = options;
    // Both marks start at the present tick, so the clock reads clockStart now and no events are
    // made for the time before this call.
    state->startTick = world.tick;
    state->eventsUpTo = world.tick;
    std::vector<std::int32_t> scenery;
    std::vector<std::int32_t> creatures;
    for (const auto& [unid, object] : world.objects)
        (object.creature ? creatures : scenery).push_back(unid);
    for (std::size_t i = 0; i < creatures.size(); ++i) {
        Object& object = world.objects.at(creatures[i]);
        Creature& creature = *object.creature;
        if (!scenery.empty()) {
            const Object& target = world.objects.at(scenery[i % scenery.size()]);
            creature.attentionTarget = static_cast<std::uint32_t>(target.unid);
            creature.attentionCategory = C1Category(target);
        }
        // The second creature rides on a piece of scenery, so that its carrier is known.
        if (i == 1 && scenery.size() > 1)
            creature.carriedBy = static_cast<std::uint32_t>(scenery[1]);
        // The check for an empty map lets the first match alone become pregnant.
        if (creature.sex == 2 && creature.stage >= 2 && state->babies.empty())
            state->babies[object.unid] = 0xAB + static_cast<std::int32_t>(i);
    }
    if (!options.name.empty())
        if (Creature* selected = world.FindCreature(world.selected))
            selected->name = options.name;
    world.c1 = std::move(state);
}

std::int32_t C1MinutesOfDay(const World& world) {
    const C1Options defaults;
    const std::int32_t start = world.c1 ? world.c1->options.clockStart : defaults.clockStart;
    const std::int32_t startTick = world.c1 ? world.c1->startTick : world.Config().startTick;
    // From 10:00, 8400 ticks add 840 minutes; the sum of 1440 leaves remainder 0, midnight. A tick
    // before the start can make the sum negative, and % keeps that sign, hence the day added
    // below.
    const std::int64_t minutes =
        start + FloorDivide(static_cast<std::int64_t>(world.tick) - startTick, kTicksPerMinute);
    const std::int64_t day = minutes % kMinutesPerDay;
    return static_cast<std::int32_t>(day < 0 ? day + kMinutesPerDay : day);
}

std::string C1MonikerText(std::uint32_t moniker) {
    std::string text;
    // The lowest byte comes first, so 1 reads "BAAA". Bytes 0 and 26 both become A, so different
    // monikers can share a text and it does not identify a creature.
    for (int i = 0; i < 4; ++i)
        text.push_back(static_cast<char>('A' + ((moniker >> (8 * i)) & 0xFFu) % 26));
    return text;
}

std::int32_t C1Category(const Object& object) {
    return (object.family * 11 + object.genus * 3 + object.species) % 40;
}

std::string C1Overview(World& world) {
    std::string text;
    for (const auto& [unid, object] : world.objects) {
        if (!object.creature)
            continue;
        const Creature& creature = *object.creature;
        const bool pregnant = world.c1 && world.c1->babies.count(unid) != 0;
        if (!text.empty())
            text += '&';
        // Life force follows from age and cycles from 100 down to 61: ageTicks 45 gives 100 - 5 =
        // 95. Rooms are strips 1000 units wide, so x 2500 lies in room 3.
        text += creature.name + "|" + C1MonikerText(creature.moniker) + "|" + Decimal(creature.sex) + "|" +
                AgeText(creature.dead ? 7 : creature.stage) + "|" + (pregnant ? "Pregnant" : "Not pregnant") +
                "|" + Decimal(100 - creature.ageTicks % 40) + "%|" + (creature.dead ? "Dead" : "Healthy") +
                "|" + Decimal(1 + object.x / 1000) + "|" + Decimal(object.x) + "|" + Decimal(object.y);
    }
    return text;
}

std::vector<C1Event> DrainC1Events(World& world, std::int32_t creature, std::size_t maximumBytes) {
    std::vector<C1Event> drained;
    if (!world.c1)
        return drained;
    C1State& state = *world.c1;
    // Ten ticks at a time, for every living creature; a world that went back in time makes none until
    // its tick passes the last one again. What a long pause made beyond the ring is lost anyway.
    state.eventsUpTo = std::max(state.eventsUpTo, world.tick - 10 * static_cast<std::int32_t>(kRingSize));
    // A remainder below ten ticks waits for a later call: from 1000 to 1025 this handles 1010 and
    // 1020 and leaves eventsUpTo at 1020. The events describe the creature as it is now, not as it
    // was at the tick they carry, and one that is dead by now gets none for the missed span.
    for (std::int32_t tick = state.eventsUpTo + 10; tick <= world.tick; tick += 10) {
        for (const auto& [unid, object] : world.objects) {
            if (object.creature && !object.creature->dead)
                AddEvents(state, world, unid, *object.creature, tick);
        }
        state.eventsUpTo = tick;
    }
    std::size_t bytes = 0;
    for (auto it = state.events.begin(); it != state.events.end();) {
        if (it->creature != creature) {
            ++it;
            continue;
        }
        // The rest waits for the next read, in order.
        if (drained.size() >= kRingSize || bytes + it->line.size() + 1 > maximumBytes)
            break;
        // The size has to be read before the move below takes the line away; the 1 is for the line
        // end. With a limit of 100, lines of 40 bytes count 41 each, so two go out and the third
        // stays.
        bytes += it->line.size() + 1;
        drained.push_back(std::move(*it));
        it = state.events.erase(it);
    }
    return drained;
}

} // namespace Standin::Classic
