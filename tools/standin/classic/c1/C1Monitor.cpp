/*
 * Answers the monitor commands of Creatures 1 by writing the target creature and its world out as
 * numbers split by bars and newlines. A handler registered at the end checks the build and the
 * target, then any lobe, neuron or other index, and passes what it found to one of the formatting
 * functions above it. These return text and change nothing in the world. State changes in three
 * handlers: dde: mmon switches event recording, dde: mevt drains recorded events and fire sets a
 * neuron's output.
 */
#include "standin/classic/c1/C1Monitor.h"

#include "standin/classic/c1/C1World.h"

#include <algorithm>

namespace Standin::Classic {
namespace {

constexpr int kMonitorBuild = 6;
// What one `dde: mevt` hands out at most, as the engine's reply limit for the ring allows.
constexpr std::size_t kEventBytes = 59000;

// The build is checked before the target, so a build that is too old is refused whatever the
// target is.
Creature& Monitored(Machine& m, const char* command) {
    m.RequireBuild(kMonitorBuild, command);
    return m.TargCreature(command);
}

// Reads the argument at position `at` and accepts 0 to count - 1. It throws before the callers
// cast to size_t, and with a count of 0 it refuses every value, so an empty lobe has no neuron to
// ask for.
std::int32_t Argument(Machine& m, const Args& a, std::size_t at, std::int32_t count, const char* what) {
    const std::int32_t value = m.Int(a[at]);
    if (value < 0 || value >= count)
        throw Caos::CaosError(std::string(what) + " out of range");
    return value;
}

// The lobe is argument 0 in every command that names one. The reference points into the creature's
// own vector and holds only while that vector is not resized.
Lobe& LobeOf(Machine& m, Creature& creature, const Args& a, const char* command) {
    return creature.lobes[static_cast<std::size_t>(
        Argument(m, a, 0, static_cast<std::int32_t>(creature.lobes.size()), command))];
}

// Argument 1 is checked against the neurons of the lobe already found, so the lobe has to be
// resolved first.
Neuron& NeuronOf(Machine& m, Lobe& lobe, const Args& a, const char* command) {
    return lobe.neurons[static_cast<std::size_t>(
        Argument(m, a, 1, static_cast<std::int32_t>(lobe.neurons.size()), command))];
}

// Each value is followed by a bar, the last one too: 3 and -1 give "3|-1|". Callers rely on this
// when they append the next field directly.
std::string Fields(std::initializer_list<std::int64_t> values) {
    std::string text;
    for (const std::int64_t value : values)
        text += Decimal(value) + "|";
    return text;
}

// An unescaped bar in a name would shift every field behind it in the snapshot.
std::string Escaped(const std::string& name) {
    std::string text;
    for (const char c : name) {
        if (c == '\\' || c == '|')
            text.push_back('\\');
        text.push_back(c);
    }
    return text;
}

// Wraps into 0 to 255: 300 gives 44 and -1 gives 255. The remainder of a negative number is
// negative in C++, hence the added 256 and the second remainder.
std::int32_t Byte(std::int64_t value) {
    return static_cast<std::int32_t>(((value % 256) + 256) % 256);
}

// The creature's state line, name, drives, chemicals and every lobe's outputs and states, ended by an
// empty field.
std::string Snapshot(World& world, const Creature& creature) {
    // The cast prints the tick as unsigned, so a negative one would show as a large positive
    // number. The instinct count stops at 20, the same cap that Instincts uses for its list.
    std::string text = Fields({static_cast<std::uint32_t>(world.tick), creature.ageTicks, creature.sex,
                               creature.stage, creature.dead ? 1 : 0, creature.asleep ? 1 : 0,
                               creature.dreaming, std::min(creature.instincts, 20), creature.action,
                               creature.reflex, creature.attentionTarget});
    text += Escaped(creature.name) + "|";
    for (const std::uint8_t drive : creature.drives)
        text += Decimal(drive) + "|";
    for (const std::uint8_t chemical : creature.chemicals)
        text += Decimal(chemical) + "|";
    // Lobe and neuron counts go ahead of their values, so a reader knows how many fields follow.
    // The drives and chemicals above carry no count.
    text += Decimal(static_cast<std::int64_t>(creature.lobes.size())) + "|";
    for (const Lobe& lobe : creature.lobes) {
        text += Decimal(static_cast<std::int64_t>(lobe.neurons.size())) + "|";
        // All outputs of the lobe come first and all states after them; one loop over both would
        // interleave the two and change the format.
        for (const Neuron& neuron : lobe.neurons)
            text += Decimal(neuron.output) + "|";
        for (const Neuron& neuron : lobe.neurons)
            text += Decimal(neuron.state) + "|";
    }
    return text + "|";
}

// After the lobe count each lobe takes 13 fields: six of its own, three for each of the two
// dendrite types, and the perceptible value.
std::string Layout(const Creature& creature) {
    std::string text = Decimal(static_cast<std::int64_t>(creature.lobes.size())) + "|";
    for (const Lobe& lobe : creature.lobes) {
        text += Fields({lobe.x, lobe.y, lobe.width, lobe.height, lobe.flags, lobe.leakage});
        for (const auto& geometry : lobe.dendriteGeometry)
            text += Fields({geometry[0], geometry[1], geometry[2]});
        text += Fields({lobe.perceptible});
    }
    return text;
}

std::string Context(World& world, const Creature& creature) {
    const Object* target = world.Find(static_cast<std::int32_t>(creature.attentionTarget));
    const Object* carrier = world.Find(static_cast<std::int32_t>(creature.carriedBy));
    // Asleep gives 0; awake it alternates between 1 and 2 every 600 ticks of age, so an age of 700
    // gives 1 + 1 % 2 = 2.
    const std::int32_t expression =
        creature.asleep ? 0 : 1 + static_cast<std::int32_t>(creature.ageTicks / 600) % 2;
    // The reply keeps its twelve fields without a target or carrier. A missing target has category
    // -1, and the other fields of a missing object are 0.
    return Fields({expression, creature.direction % 4, creature.canReach ? 1 : 0,
                   target != nullptr ? C1Category(*target) : -1, target != nullptr ? target->family : 0,
                   target != nullptr ? target->genus : 0, target != nullptr ? target->species : 0,
                   target != nullptr ? target->unid : 0, carrier != nullptr ? carrier->family : 0,
                   carrier != nullptr ? carrier->genus : 0, carrier != nullptr ? carrier->species : 0,
                   carrier != nullptr ? carrier->unid : 0});
}

// Per object category the object the creature knows of that category, if any.
std::string KnownObjects(World& world) {
    std::string text;
    for (std::int32_t category = 0; category < 40; ++category) {
        const Object* known = nullptr;
        // The map is ordered by unid, so the object with the lowest unid in the category is taken.
        // Creatures are passed over.
        for (const auto& [unid, object] : world.objects) {
            if (!object.creature && C1Category(object) == category) {
                known = &object;
                break;
            }
        }
        // An empty category still gets its line of seven fields, so the line number gives the
        // category. In the other branch the last 1 is added by hand, because Fields would put a
        // bar before the newline.
        if (known == nullptr)
            text += "0|255|0|-1|-1|0|0\n";
        else
            text += Fields({known->unid, category % 8, 20 + category, known->x, known->y, 1}) + "1\n";
    }
    return text + "|";
}

// Writes 40 lines of 16 values, computed from category, drive and unid and not read from the
// creature's goals. Category 2, drive 3 and unid 10 give 34 + 15 + 10 = 59. It takes the Object
// because the unid is kept there.
std::string Goals(const Object& self) {
    std::string text;
    for (std::int32_t category = 0; category < 40; ++category) {
        for (std::int32_t drive = 0; drive < 16; ++drive)
            text += Decimal((category * 17 + drive * 5 + self.unid) % 256) + (drive < 15 ? "|" : "\n");
    }
    return text + "|";
}

std::string Instincts(const Creature& creature) {
    const std::int32_t pending = std::min(creature.instincts, 20);
    std::string text = Decimal(pending) + "|" + Decimal(creature.dreaming) + "\n";
    // Each line has ten fields made from its position in the list, not from the creature's queue:
    // i = 4 gives 3|4|4|5|5|6|4|44|104|4.
    for (std::int32_t i = 0; i < pending; ++i)
        text += Decimal(2 + i % 3) + "|" + Decimal(i) + "|4|" + Decimal(i + 1) + "|5|" + Decimal(i + 2) +
                "|" + Decimal(i % 16) + "|" + Decimal(40 + i) + "|" + Decimal(100 + i) + "|" + Decimal(i) +
                "\n";
    return text + "|";
}

// Counts the dendrites of both types.
std::int64_t DendriteCount(const Lobe& lobe) {
    std::int64_t count = 0;
    for (const Neuron& neuron : lobe.neurons)
        count += static_cast<std::int64_t>(neuron.dendrites[0].size() + neuron.dendrites[1].size());
    return count;
}

std::string LobeProperties(const Lobe& lobe) {
    const auto neurons = static_cast<std::int64_t>(lobe.neurons.size());
    const auto active = std::count_if(lobe.neurons.begin(), lobe.neurons.end(),
                                      [](const Neuron& neuron) { return neuron.output > 0; });
    // The fourth field is the share of firing neurons scaled to 0 to 255: 10 of 40 give 63. The
    // test for an empty lobe avoids a division by zero.
    std::string text = Fields({neurons, DendriteCount(lobe), active, neurons > 0 ? active * 255 / neurons : 0,
                               0, 1, 3, 4, 0, 0, 12, lobe.leakage, 2, lobe.flags});
    // Adds four fields per dendrite type after the fourteen above. Only the source lobe and the
    // minimum are sent; the maximum is left out.
    for (const auto& geometry : lobe.dendriteGeometry)
        text += Fields({geometry[0], 1, geometry[1], 0});
    return text;
}

// The state comes before the output here, the other way round than in Cell. The values in `more`
// can reach 65025 and are sent as their low byte, so 65025 goes out as 1.
std::string NeuronState(const Neuron& neuron) {
    return Fields({neuron.state, neuron.output, Byte(neuron.more[0]), Byte(neuron.more[1]),
                   Byte(neuron.more[2]), 0, 0, 0, 0, static_cast<std::int64_t>(neuron.dendrites[0].size()),
                   static_cast<std::int64_t>(neuron.dendrites[1].size()), 0, 0});
}

// The type indexes an array of two, so the caller must have checked that it is 0 or 1.
std::string Dendrites(const Neuron& neuron, std::int32_t type) {
    const std::vector<Dendrite>& dendrites = neuron.dendrites[static_cast<std::size_t>(type)];
    std::string text = Decimal(static_cast<std::int64_t>(dendrites.size())) + "\n";
    for (const Dendrite& dendrite : dendrites) {
        // Only the age is wrapped to a byte, 300 becoming 44; the weights go out whole. A loose
        // dendrite shows -1 for its source lobe.
        text += Decimal(dendrite.sourceLobe) + "|" + Decimal(dendrite.sourceNeuron) + "|" +
                Decimal(dendrite.column) + "|" + Decimal(dendrite.row) + "|" + Decimal(dendrite.life % 256) +
                "|" + Decimal(dendrite.strength) + "|" + Decimal(dendrite.shortTerm) + "|" +
                Decimal(dendrite.longTerm) + "|" + Decimal(dendrite.susceptibility) + "\n";
    }
    return text + "|";
}

// The chemical's latest changes as the world recorded them, newest first, in the world's ticks.
std::string ChemicalTrace(const Creature& creature, std::int32_t chemical) {
    std::string text;
    // A chemical without recorded changes has no entry, and the reply is then just the closing
    // bar.
    const auto found = creature.injections.find(chemical);
    if (found != creature.injections.end()) {
        int lines = 0;
        // The list holds the newest change last, so it is walked backwards, and the walk stops
        // after 32 lines.
        for (auto it = found->second.rbegin(); it != found->second.rend() && lines < 32; ++it, ++lines)
            text += Decimal(it->worldTick) + "|" + Decimal(chemical) + "|" + Decimal(it->change) + "|" +
                    Decimal(it->concentration) + "|" + Decimal(it->source) + "|" + Decimal(it->detail1) +
                    "|" + Decimal(it->detail2) + "\n";
    }
    return text + "|";
}

// One neuron's output, state and five sums over its type 0 dendrites.
std::string Cell(const Neuron& neuron) {
    std::int64_t susceptibility = 0;
    std::int64_t shortTerm = 0;
    std::int64_t longTerm = 0;
    std::int64_t strength = 0;
    for (const Dendrite& dendrite : neuron.dendrites[0]) {
        susceptibility += dendrite.susceptibility;
        shortTerm += dendrite.shortTerm;
        longTerm += dendrite.longTerm;
        strength += dendrite.strength;
    }
    // Seven fields in all; the sums follow the dendrite count, with susceptibility ahead of the
    // weights and strength last.
    return Fields({neuron.output, neuron.state, static_cast<std::int64_t>(neuron.dendrites[0].size()),
                   susceptibility, shortTerm, longTerm, strength});
}

} // namespace

void AddC1MonitorCommands(Dialect& d) {
    d.Command("dde: mmon", {Type::Int}, [](Machine& m, const Args& a) {
        m.RequireBuild(kMonitorBuild, "dde: mmon");
        // One switch for the whole world, so no target creature is asked for; any number but 0
        // turns it on.
        m.GetWorld().monitorOn = m.Int(a[0]) != 0;
    });
    d.Command("dde: msnp", {},
              [](Machine& m, const Args&) { m.PutText(Snapshot(m.GetWorld(), Monitored(m, "dde: msnp"))); });
    d.Command("dde: mlay", {}, [](Machine& m, const Args&) { m.PutText(Layout(Monitored(m, "dde: mlay"))); });
    d.Command("dde: mcrs", {},
              [](Machine& m, const Args&) { m.PutText(Context(m.GetWorld(), Monitored(m, "dde: mcrs"))); });
    d.Command("dde: mknw", {}, [](Machine& m, const Args&) {
        // Called for its checks of build and target; the text itself is made from the world's
        // objects.
        Monitored(m, "dde: mknw");
        m.PutText(KnownObjects(m.GetWorld()));
    });
    d.Command("dde: mgtb", {}, [](Machine& m, const Args&) {
        Monitored(m, "dde: mgtb");
        m.PutText(Goals(m.TargObject("dde: mgtb")));
    });
    d.Command("dde: minq", {},
              [](Machine& m, const Args&) { m.PutText(Instincts(Monitored(m, "dde: minq"))); });
    d.Command("dde: mlob", {Type::Int}, [](Machine& m, const Args& a) {
        Creature& creature = Monitored(m, "dde: mlob");
        m.PutText(LobeProperties(LobeOf(m, creature, a, "dde: mlob")));
    });
    d.Command("dde: mnrn", {Type::Int, Type::Int}, [](Machine& m, const Args& a) {
        Creature& creature = Monitored(m, "dde: mnrn");
        m.PutText(NeuronState(NeuronOf(m, LobeOf(m, creature, a, "dde: mnrn"), a, "dde: mnrn")));
    });
    d.Command("dde: mden", {Type::Int, Type::Int, Type::Int}, [](Machine& m, const Args& a) {
        Creature& creature = Monitored(m, "dde: mden");
        const Neuron& neuron = NeuronOf(m, LobeOf(m, creature, a, "dde: mden"), a, "dde: mden");
        // The lobe and neuron are resolved above, so a bad one is reported before a bad type,
        // which has its own name in the error.
        m.PutText(Dendrites(neuron, Argument(m, a, 2, 2, "dde: mden type")));
    });
    d.Command("dde: mctx", {Type::Int}, [](Machine& m, const Args& a) {
        Creature& creature = Monitored(m, "dde: mctx");
        m.PutText(ChemicalTrace(creature, Argument(m, a, 0, 256, "dde: mctx")));
    });
    // The engine's events of the target creature since the last read; one value even when there are none,
    // so that the reply keeps its shape.
    d.Command("dde: mevt", {}, [](Machine& m, const Args&) {
        // The creature is not needed here, since the events are drained by the target's unid, up
        // to kEventBytes per read.
        Monitored(m, "dde: mevt");
        std::string lines;
        for (const C1Event& event : DrainC1Events(m.GetWorld(), m.Targ(), kEventBytes))
            lines += event.line + "\n";
        m.Put(lines);
    });
    d.Command("dde: cell", {Type::Int, Type::Int, Type::Int}, [](Machine& m, const Args& a) {
        Creature& creature = Monitored(m, "dde: cell");
        m.PutText(Cell(NeuronOf(m, LobeOf(m, creature, a, "dde: cell"), a, "dde: cell")));
    });
    // Fires the neuron at a place of the brain's grid with a strength.
    d.Command("fire", {Type::Int, Type::Int, Type::Int}, [](Machine& m, const Args& a) {
        // The first two arguments are column and row in the whole brain's grid, not a lobe and a
        // neuron index. Unlike the dde: commands, this one asks for no build.
        Neuron* neuron = NeuronAtGridCell(m.TargCreature("fire"), m.Int(a[0]), m.Int(a[1]));
        if (neuron == nullptr)
            throw Caos::CaosError("fire: no neuron at that place");
        // A strength outside a byte is clamped, not refused: 300 fires with 255 and -5 with 0. The
        // neuron's state is left as it is.
        neuron->output = static_cast<std::uint8_t>(std::clamp(m.Int(a[2]), 0, 255));
    });
}

} // namespace Standin::Classic
