/*
 * Builds and runs a simulated game world: scenery and creatures with drives, chemicals, brains and
 * memories, filled from one seeded generator. The constructor places scenery before creatures,
 * because a new creature's memory is filled from the scenery already in the object map. Tick then
 * drives everything that changes by itself: it advances the world clock, ages and drifts each
 * living creature and, while the monitor is on, queues event lines. The order of random draws is
 * part of the behaviour, so an added or moved draw gives a different world for the same seed. The
 * remaining methods look objects up by unid or apply sudden changes to the selected creature or
 * the whole world.
 */
#include "standin/classic/ClassicWorld.h"

#include "standin/classic/C2Life.h"

#include <algorithm>

namespace Standin::Classic {
namespace {

// Both users index this list modulo 8, so a change in its length needs the same change in the
// constructor and in ReplaceSelected.
const char* const names[] = {"Alba", "Bruin", "Cassia", "Dorin", "Elsie", "Fenwick", "Greta", "Hollis"};

// Saturates instead of wrapping: 254 with step 16 gives 255, and 3 with step -16 gives 0. The sum
// is made as an int, so it can't overflow a byte before the clamp.
std::uint8_t Drift(std::uint8_t value, int step) {
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value) + step, 0, 255));
}

} // namespace

// The first lobe in list order whose box holds the cell decides, even where later lobes overlap
// it. A match without a neuron at that index gives null and does not fall through to the next
// lobe. The pointer refers into the lobe's own vector, so it must not be kept across BuildBrain.
Neuron* NeuronAtGridCell(Creature& creature, std::int32_t column, std::int32_t row) {
    for (Lobe& lobe : creature.lobes) {
        // The subtraction is done in 64 bits because the column and row may be any 32-bit value.
        const std::int64_t across = static_cast<std::int64_t>(column) - lobe.x;
        const std::int64_t down = static_cast<std::int64_t>(row) - lobe.y;
        // Only the first 256 columns and rows of a lobe can be reached, so part of a wider lobe
        // has no cell here.
        if (across < 0 || across >= std::min(lobe.width, 256) || down < 0 ||
            down >= std::min(lobe.height, 256))
            continue;
        // Neurons lie row by row, and the stride is the full width even where the reachable
        // columns were cut to 256. In a lobe 16 wide, 3 across and 2 down is neuron 3 + 16 * 2 =
        // 35.
        const std::int64_t at = across + static_cast<std::int64_t>(lobe.width) * down;
        return at < static_cast<std::int64_t>(lobe.neurons.size())
                   ? &lobe.neurons[static_cast<std::size_t>(at)]
                   : nullptr;
    }
    return nullptr;
}

// The source numbers are positions in this same list and -1 means no dendrites of that type, so
// lobes may be appended but not reordered or inserted. The nine lobes hold 937 neurons together.
std::vector<LobeShape> C2NornBrain() {
    // Perception, drive, source, verb, noun, general sense, decision, attention and concept, as the
    // genome's lobe genes order them; decision and attention read from concept, concept from perception.
    return {
        {0, 0, 16, 7, 0, {-1, -1}, {0, 0}, false},   {20, 0, 17, 1, 0, {-1, -1}, {0, 0}, true},
        {20, 2, 40, 1, 0, {-1, -1}, {0, 0}, false},  {20, 4, 16, 1, 1, {-1, -1}, {0, 0}, true},
        {20, 6, 40, 1, 1, {-1, -1}, {0, 0}, true},   {20, 8, 16, 1, 0, {-1, -1}, {0, 0}, true},
        {40, 10, 16, 1, 1, {8, 8}, {64, 64}, false}, {40, 12, 40, 1, 1, {8, 8}, {16, 16}, false},
        {0, 16, 40, 16, 0, {0, 0}, {2, 2}, false},
    };
}

// Appends lobes to the standard brain until the total is met. For 10000 neurons, 9063 are missing:
// two full lobes take 8192, and the last 871 become a grid of 67 by 13. At least one neuron is
// added, so a request of 937 or fewer gives 938.
std::vector<LobeShape> C2NornBrainOfSize(std::int32_t neurons) {
    std::vector<LobeShape> shapes = C2NornBrain();
    std::int32_t norn = 0;
    for (const LobeShape& shape : shapes) {
        norn += shape.width * shape.height;
    }
    // Full lobes of 64 by 64, the most a lobe holds, then one for the rest: of exactly the rest when a grid
    // of at most 64 rows of at most 1024 holds it, else the nearest above.
    std::int32_t extra = std::max(1, neurons - norn);
    std::int32_t x = 100;
    while (extra > 4096) {
        shapes.push_back({x, 20, 64, 64, 0, {-1, -1}, {0, 0}, false});
        extra -= 4096;
        // Extra lobes are 64 wide but only 10 apart, so their grids overlap, and from x 255 on
        // they share one position.
        x = std::min(x + 10, 255);
    }
    std::int32_t height = 64;
    // Looks for the tallest grid that divides the rest exactly. It stops at height 1 at the
    // latest, which fits only if the rest is at most 1024.
    while (height > 1 && (extra % height != 0 || extra / height > 1024)) {
        --height;
    }
    // No exact grid exists, as for a rest of 1031, a prime above 1024. With 64 rows the width
    // rounds up to 17, which gives 1088 neurons.
    if (extra % height != 0 || extra / height > 1024) {
        height = 64;
    }
    const std::int32_t width = std::clamp<std::int32_t>((extra + height - 1) / height, 1, 1024);
    shapes.push_back({x, 20, width, height, 0, {-1, -1}, {0, 0}, false});
    return shapes;
}

// Both sides round up, so the lobe can be slightly larger than asked: 1000 gives 16 by 63, which
// is 1008. The limits cap it at 1024 by 64.
std::vector<LobeShape> C2NornBrainWithLargeLobe(std::int32_t neurons) {
    std::vector<LobeShape> shapes = C2NornBrain();
    const std::int32_t width = std::clamp<std::int32_t>((neurons + 63) / 64, 1, 1024);
    const std::int32_t height = std::clamp<std::int32_t>((neurons + width - 1) / width, 1, 64);
    shapes.push_back({100, 20, width, height, 0, {-1, -1}, {0, 0}, false});
    return shapes;
}

// An empty brain in the configuration stands for the standard one, and it must be filled in before
// the first AddCreature, which builds from it.
World::World(WorldConfig config) : config_(std::move(config)), random_(config_.seed) {
    if (config_.brain.empty()) {
        config_.brain = C2NornBrain();
    }
    tick = config_.startTick;
    paused = config_.paused;
    worldName = config_.worldName;
    // Some scenery first, so that creatures' unids are not the smallest.
    for (int i = 0; i < config_.objects; ++i) {
        AddObject(2 + i % 2, 5 + i % 11, 1 + i % 3);
    }
    // Genus, sex and stage follow from the index rather than from the seed, so a test knows them
    // in advance. The first creature has genus 1, sex 2 and stage 2.
    for (int i = 0; i < config_.creatures; ++i) {
        AddCreature(i == 0 && !config_.firstName.empty() ? config_.firstName : names[i % 8],
                    i % 3 == 2 ? 2 : 1, i % 2 == 0 ? 2 : 1, 2 + i % 3);
    }
    // This has to come after the loop, since AddCreature selects its creature whenever nothing is
    // selected.
    if (config_.noSelection) {
        selected = 0;
    }
}

// Each unid is 1 to 7 above the one before, so unids are never reused and the map's order is also
// the order of creation.
std::int32_t World::NewUnid() {
    // Unids grow with gaps, as the games hand them out.
    nextUnid_ += 1 + static_cast<std::int32_t>(random_() % 7);
    return 1000 + nextUnid_;
}

// Draws again until the value is neither 0 nor the moniker of a creature in the world. The top bit
// depends on creaturesMade_, which callers raise only after the call.
std::uint32_t World::NewMoniker() {
    for (;;) {
        // Every other moniker has its top bit set, so that it reads as a negative number in the game.
        const std::uint32_t value =
            static_cast<std::uint32_t>(random_()) | (creaturesMade_ % 2 == 1 ? 0x80000000u : 0u);
        bool taken = value == 0;
        for (const auto& [unid, object] : objects) {
            taken = taken || (object.creature && object.creature->moniker == value);
        }
        if (!taken) {
            return value;
        }
    }
}

std::int32_t World::AddObject(std::int32_t family, std::int32_t genus, std::int32_t species) {
    Object object;
    object.unid = NewUnid();
    object.family = family;
    object.genus = genus;
    object.species = species;
    object.x = static_cast<std::int32_t>(random_() % 8000);
    object.y = static_cast<std::int32_t>(random_() % 1200);
    const std::int32_t unid = object.unid;
    objects.emplace(unid, std::move(object));
    return unid;
}

// Adds a plain object first and then turns it into a creature. The reference to it stays good
// because later insertions don't move the map's elements.
std::int32_t World::AddCreature(const std::string& name, std::int32_t genus, std::int32_t sex,
                                std::int32_t stage) {
    const std::int32_t unid = AddObject(4, genus, 1);
    Object& object = objects.at(unid);
    // For a creature, species carries the sex; the 1 given to AddObject is only a placeholder.
    object.species = sex;
    Creature creature;
    creature.moniker = NewMoniker();
    ++creaturesMade_;
    creature.name = name;
    creature.genus = genus;
    creature.sex = sex;
    creature.stage = stage;
    creature.ageTicks = 6000 * (1 + stage) + static_cast<std::int32_t>(random_() % 600);
    creature.drives.assign(config_.game == 1 ? 16 : 17, 0);
    for (std::uint8_t& drive : creature.drives) {
        drive = static_cast<std::uint8_t>(random_() % 200);
    }
    // Chemical 0 is left out here and in TickCreature, so neither touches its level. Of the
    // others, only each fifth starts with a random level.
    for (std::size_t c = 1; c < creature.chemicals.size(); ++c) {
        creature.chemicals[c] = static_cast<std::uint8_t>(c % 5 == 0 ? random_() % 256 : 0);
    }
    creature.action = static_cast<std::int32_t>(random_() % 16);
    creature.expression = static_cast<std::int32_t>(random_() % 6);
    creature.direction = static_cast<std::int32_t>(random_() % 4);
    for (int i = 0; i < 3; ++i) {
        QueuedInstinct instinct;
        instinct.lobes = {2, 5, 0};
        instinct.neurons = {static_cast<std::int32_t>(random_() % 40),
                            static_cast<std::int32_t>(random_() % 16), 0};
        instinct.motor = static_cast<std::int32_t>(random_() % 16);
        instinct.reinforcer = 49;
        instinct.amount = static_cast<std::int32_t>(random_() % 256);
        instinct.phase = i;
        creature.queue.push_back(instinct);
    }
    // This count repeats the size of the queue, so code that changes one has to keep the other in
    // step.
    creature.instincts = static_cast<std::int32_t>(creature.queue.size());
    for (auto& row : creature.goals) {
        for (std::uint32_t& cell : row) {
            cell = static_cast<std::uint32_t>(random_() % 1000);
        }
    }
    for (int i = 0; i < 6; ++i) {
        creature.organs.push_back(
            Organ{i, true, static_cast<std::int32_t>(200 + random_() % 56), i % 2 == 0});
    }
    creature.organs.push_back(Organ{});
    creature.lastDebugMessage = "stand-in creature";
    BuildBrain(creature);
    object.creature = std::move(creature);
    // The creature must already be stored in its object here. FillMemory takes every object
    // without a creature for scenery, and would otherwise let the creature remember itself.
    FillMemory(*object.creature);
    if (selected == 0) {
        selected = unid;
    }
    return unid;
}

// Categories are filled in unid order until either the slots or the scenery run out. With three
// scenery objects, categories 0 to 2 are filled, and 0 and 2 are visible. Without scenery the
// attention fields keep their values.
void World::FillMemory(Creature& creature) {
    // One remembered object per category while the world has objects to remember; the attention target
    // is the first of them.
    std::vector<const Object*> scenery;
    for (const auto& [unid, object] : objects) {
        if (!object.creature) {
            scenery.push_back(&object);
        }
    }
    creature.known = {};
    for (std::size_t category = 0; category < creature.known.size() && category < scenery.size();
         ++category) {
        KnownObject& slot = creature.known[category];
        slot.agent = scenery[category]->unid;
        slot.lastEvent = static_cast<std::int32_t>(random_() % 16);
        slot.magnitude = static_cast<std::int32_t>(random_() % 256);
        slot.x = scenery[category]->x;
        slot.y = scenery[category]->y;
        slot.visible = category % 2 == 0;
        slot.seen = true;
    }
    if (!scenery.empty()) {
        creature.attentionCategory = 0;
        creature.attentionTarget = static_cast<std::uint32_t>(scenery[0]->unid);
    }
}

// Call this after the level has changed, because the entry stores the current level beside the
// change. A change of 0 leaves no entry, and the trace keeps the latest 40 entries of each
// chemical.
void World::NoteInjection(Creature& creature, std::int32_t chemical, std::int32_t change, std::int32_t source,
                          std::int32_t detail1, std::int32_t detail2) {
    if (change == 0) {
        return;
    }
    std::vector<Injection>& trace = creature.injections[chemical];
    trace.push_back(Injection{static_cast<std::uint32_t>(creature.ageTicks), static_cast<std::uint32_t>(tick),
                              std::clamp(change, -32768, 32767),
                              creature.chemicals[static_cast<std::size_t>(chemical)], source, detail1,
                              detail2});
    if (trace.size() > 40) {
        trace.erase(trace.begin());
    }
}

// Replaces all lobes with new random ones. Source sizes are read from the shapes and not from the
// finished lobes, because a lobe may read from one further down the list, as decision does from
// concept.
void World::BuildBrain(Creature& creature) {
    const std::vector<LobeShape>& shapes = config_.brain;
    creature.lobes.clear();
    for (const LobeShape& shape : shapes) {
        Lobe lobe;
        lobe.x = shape.x;
        lobe.y = shape.y;
        lobe.width = shape.width;
        lobe.height = shape.height;
        lobe.flags = shape.flags;
        lobe.leakage = static_cast<std::int32_t>(random_() % 8);
        lobe.perceptible = shape.perceptible ? 1 : 0;
        lobe.neurons.resize(static_cast<std::size_t>(shape.width) * static_cast<std::size_t>(shape.height));
        for (int type = 0; type < 2; ++type) {
            // A missing source of -1 is reported as lobe 0, with a dendrite count of 0.
            lobe.dendriteGeometry[type] = {std::max(shape.sourceLobe[type], 0),
                                           shape.dendritesPerNeuron[type], shape.dendritesPerNeuron[type]};
        }
        for (Neuron& neuron : lobe.neurons) {
            neuron.output = static_cast<std::uint8_t>(random_() % 256);
            neuron.state = static_cast<std::uint8_t>(random_() % 256);
            for (std::int32_t& value : neuron.more) {
                value = static_cast<std::int32_t>(random_() % 65026);
            }
            for (int type = 0; type < 2; ++type) {
                const std::int32_t source = shape.sourceLobe[type];
                if (source < 0 || static_cast<std::size_t>(source) >= shapes.size()) {
                    continue;
                }
                const LobeShape& from = shapes[static_cast<std::size_t>(source)];
                const std::int32_t sourceCount = from.width * from.height;
                for (std::int32_t d = 0; d < shape.dendritesPerNeuron[type]; ++d) {
                    Dendrite dendrite;
                    // About one dendrite in 16 stays unattached and keeps the default source
                    // fields.
                    if (sourceCount > 0 && random_() % 16 != 0) {
                        dendrite.sourceLobe = source;
                        dendrite.sourceNeuron = static_cast<std::int32_t>(random_() % sourceCount);
                        // Turns the neuron index back into a grid position: neuron 85 of a lobe 40
                        // wide is column 5, row 2.
                        dendrite.column = std::min(dendrite.sourceNeuron % from.width, 255);
                        dendrite.row = std::min(dendrite.sourceNeuron / from.width, 255);
                    }
                    dendrite.life = static_cast<std::int32_t>(random_() % 1000);
                    // Some dendrites have no strength yet, as fresh ones in the games.
                    dendrite.strength =
                        random_() % 10 == 0 ? 0 : static_cast<std::int32_t>(1 + random_() % 255);
                    dendrite.shortTerm = static_cast<std::int32_t>(random_() % 256);
                    dendrite.longTerm = static_cast<std::int32_t>(random_() % 256);
                    dendrite.susceptibility = static_cast<std::int32_t>(random_() % 256);
                    neuron.dendrites[type].push_back(dendrite);
                }
            }
        }
        creature.lobes.push_back(std::move(lobe));
    }
}

void World::Tick() {
    ++tick;
    for (auto& [unid, object] : objects) {
        // Dead creatures stay in the world but no longer age, drift or record events.
        if (object.creature && !object.creature->dead) {
            TickCreature(*object.creature);
        }
    }
}

void World::TickCreature(Creature& creature) {
    ++creature.ageTicks;
    // One step from -2 to 2 moves the drive, the chemical and the neurons of this tick. At 0 the
    // draws are still made, but these values stay as they are.
    const int step = static_cast<int>(random_() % 5) - 2;
    const std::size_t drive = random_() % creature.drives.size();
    creature.drives[drive] = Drift(creature.drives[drive], step);
    const std::size_t chemical = 1 + random_() % 255;
    const std::uint8_t before = creature.chemicals[chemical];
    creature.chemicals[chemical] = Drift(before, step);
    // Passes the change that really happened, not the step: a level of 254 with step 2 reaches 255
    // and is noted as 1.
    NoteInjection(creature, static_cast<std::int32_t>(chemical), creature.chemicals[chemical] - before, 1);
    if (creature.dreaming > 0) {
        --creature.dreaming;
    }
    // A few neurons a tick, so that a brain changes over seconds without costing the ticker much.
    for (int i = 0; i < 16 && !creature.lobes.empty(); ++i) {
        Lobe& lobe = creature.lobes[random_() % creature.lobes.size()];
        if (lobe.neurons.empty()) {
            continue;
        }
        Neuron& neuron = lobe.neurons[random_() % lobe.neurons.size()];
        neuron.output = Drift(neuron.output, step * 8);
        neuron.state = Drift(neuron.state, -step * 8);
    }
    if (config_.game == 2) {
        LiveC2Tick(*this, creature, random_, monitorOn);
    }
    // One event a tick: one of its life when one waits, else one of the game's own.
    if (monitorOn && !RecordLifeEvent(creature)) {
        RecordEvent(creature);
    }
}

// Remembers the latest sequence number of the S, A and T kinds, which later R lines quote. Other
// kinds leave no mark.
void NoteRecorded(Creature& creature, char kind, std::uint32_t sequence) {
    switch (kind) {
    case 'S':
        creature.lastStimulusSequence = sequence;
        break;
    case 'A':
        creature.lastActionSequence = sequence;
        break;
    case 'T':
        creature.lastAttentionSequence = sequence;
        break;
    default:
        break;
    }
}

void World::RecordEvent(Creature& creature) {
    // One event a tick, of each kind in turn, as the monitor's ring records them.
    const std::uint32_t sequence = creature.nextEventSequence++;
    const std::string head = "|" + std::to_string(sequence) + "|" +
                             std::to_string(static_cast<std::uint32_t>(creature.ageTicks)) + "|";
    std::string line;
    // The kind follows from the counter after its increase, while the line carries the number
    // before it. In an unbroken run, 4 is an A, 5 a T, 6 an S, and 7 an R that quotes 6, 4 and 5.
    switch (creature.nextEventSequence % 5) {
    case 0: {
        const std::int32_t to = static_cast<std::int32_t>(random_() % 16);
        line = "A" + head + std::to_string(creature.action) + "|" + std::to_string(to);
        for (int i = 0; i < 16; ++i) {
            line += "|" + std::to_string(random_() % 256);
        }
        creature.action = to;
        break;
    }
    case 1:
        line = "T" + head + std::to_string(creature.attentionCategory) + "|0|" +
               std::to_string(creature.attentionTarget) + "|" + std::to_string(creature.attentionTarget);
        break;
    case 2:
        line =
            "S" + head + "0|" + std::to_string(creature.attentionTarget) + "|26|10|20|30|40|37|5|0|0|0|0|0|0";
        break;
    case 3: {
        // Stops at 254 so that the second value, one higher, still fits a byte.
        const std::int32_t before = static_cast<std::int32_t>(random_() % 255);
        line = "R" + head + "8|" + std::to_string(random_() % 640) + "|0|1|" +
               std::to_string(creature.lastStimulusSequence) + "|" +
               std::to_string(creature.lastActionSequence) + "|" +
               std::to_string(creature.lastAttentionSequence) + "|" + std::to_string(creature.action) +
               "|0|" + std::to_string(creature.attentionTarget) + "|||" + "|10|20|5|3|" +
               std::to_string(before) + "|" + std::to_string(before + 1) + "|40|0|0";
        break;
    }
    default:
        line = "I" + head + std::to_string(random_() % 8) + "|" + std::to_string(random_() % 256);
        break;
    }
    // The kind is read from the line's first letter, so this must happen before the line is moved
    // into the queue.
    NoteRecorded(creature, line[0], sequence);
    creature.pendingEvents.push_back(std::move(line));
    // If nobody collects the events, the oldest are dropped. Numbering goes on regardless, so the
    // loss shows as a gap.
    if (creature.pendingEvents.size() > 4096) {
        creature.pendingEvents.erase(creature.pendingEvents.begin());
    }
}

Object* World::Find(std::int32_t unid) {
    const auto found = objects.find(unid);
    return found == objects.end() ? nullptr : &found->second;
}

// Gives null for an unknown unid and for scenery alike. A dead creature is still found.
Creature* World::FindCreature(std::int32_t unid) {
    Object* object = Find(unid);
    return object != nullptr && object->creature ? &*object->creature : nullptr;
}

// If the selected object goes, the creature with the lowest unid is selected, dead or alive, or 0
// when none is left.
void World::Remove(std::int32_t unid) {
    objects.erase(unid);
    if (selected == unid) {
        selected = 0;
        for (const auto& [other, object] : objects) {
            if (object.creature) {
                selected = other;
                break;
            }
        }
    }
    if (cameraTarget == unid) {
        cameraTarget = 0;
    }
}

void World::KillSelected() {
    if (Creature* creature = FindCreature(selected)) {
        creature->dead = true;
    }
}

void World::RemoveSelected() {
    if (selected != 0) {
        // The unid goes by value, so Remove can change the selection and still compare the camera
        // target with the removed object.
        Remove(selected);
    }
}

// Walks upwards from the selected unid and then once more from the start, skipping scenery. With
// creatures 1010, 1014 and 1020 and the last selected, 1010 is next. A lone selected creature
// stays selected.
void World::SelectNext() {
    auto found = objects.upper_bound(selected);
    for (int pass = 0; pass < 2; ++pass) {
        for (; found != objects.end(); ++found) {
            if (found->second.creature && found->first != selected) {
                selected = found->first;
                return;
            }
        }
        found = objects.begin();
    }
}

void World::ReplaceSelected() {
    Creature* creature = FindCreature(selected);
    if (creature == nullptr) {
        return;
    }
    // The same unid, a creature of another life: another moniker, a younger age.
    creature->moniker = NewMoniker();
    ++creaturesMade_;
    creature->name = names[creaturesMade_ % 8];
    creature->ageTicks = 600;
    creature->stage = 0;
    creature->dead = false;
    // Only the brain is built anew; drives, chemicals, instincts and memory carry over.
    BuildBrain(*creature);
}

// Only the clock goes back, as if an older save were loaded: 5000 becomes 3000, and 1500 becomes
// 0. Objects and creature ages stay.
void World::Reload() {
    tick = std::max(0, tick - 2000);
}

// Changes the name and the clock but keeps all objects, so unids and monikers remain the same.
// Each call adds the suffix again.
void World::LoadOtherWorld() {
    worldName += " (other)";
    tick = std::max(0, tick - 3000);
}

} // namespace Standin::Classic
