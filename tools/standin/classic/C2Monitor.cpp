/*
 * Registers the "dde: m..." monitor commands and builds the text each one replies with. The
 * creature commands share one path: the handler gets the target creature through Monitored, a
 * builder function strings its values together with Field and LineEnd, and the handler passes the
 * finished text to the machine. Draining the events is the one reply that alters the creature,
 * since it removes what it returns; the other builders only read. Lobes and neurons are looked up
 * through LobeAt and NeuronAt, whose null result makes a handler print nothing.
 */
#include "standin/classic/C2Monitor.h"

#include <algorithm>

namespace Standin::Classic {
namespace {

// Every value of a monitor reply ends with "|" unless a format says a line feed.
void Field(std::string& text, std::int64_t value) {
    // The 64-bit parameter lets unsigned 32-bit ids and container sizes pass without turning
    // negative, and makes byte values such as drives print as numbers rather than characters.
    text += Decimal(value);
    text += '|';
}

// The last value of a line: a line feed instead of its "|".
void LineEnd(std::string& text) {
    // "5|7|" becomes "5|7" and a line feed. Text that is empty or already ends a line gets a
    // further line feed, so a row without values still takes up a line of its own.
    if (!text.empty() && text.back() == '|') {
        text.back() = '\n';
    } else {
        text += '\n';
    }
}

// The build is checked before the target is looked up. The reference is not const because
// DrainEvents takes records out of the creature.
Creature& Monitored(Machine& m, const char* command) {
    m.RequireBuild(45, command);
    return m.TargCreature(command);
}

// A lobe or neuron the creature does not have prints nothing: the monitor commands describe what is there.
const Lobe* LobeAt(const Creature& creature, std::int32_t lobe) {
    if (lobe < 0 || static_cast<std::size_t>(lobe) >= creature.lobes.size()) {
        return nullptr;
    }
    return &creature.lobes[static_cast<std::size_t>(lobe)];
}

// Accepts a null lobe so that callers can pass the result of LobeAt straight in and test once. The
// pointer leads into the creature's own vectors, so it must not be kept past a change to them.
const Neuron* NeuronAt(const Lobe* lobe, std::int32_t neuron) {
    if (lobe == nullptr || neuron < 0 || static_cast<std::size_t>(neuron) >= lobe->neurons.size()) {
        return nullptr;
    }
    return &lobe->neurons[static_cast<std::size_t>(neuron)];
}

std::string EscapedName(const std::string& name) {
    std::string text;
    for (const char c : name) {
        if (c == '\\' || c == '|') {
            text.push_back('\\');
        }
        text.push_back(c);
    }
    return text;
}

// The creature's state, name, drives, chemicals and every lobe's outputs and states. Builds 45 and
// earlier print the name as it stands and cut the whole reply at 60,000 bytes; later builds escape the
// name and have no such limit.
std::string Snapshot(Machine& m, const Creature& creature) {
    std::string text;
    // The same counter goes out twice, first as an unsigned 32-bit number and then as it stands.
    Field(text, static_cast<std::uint32_t>(creature.ageTicks));
    Field(text, creature.ageTicks);
    Field(text, creature.sex);
    Field(text, creature.stage);
    Field(text, creature.dead ? 1 : 0);
    Field(text, creature.asleep ? 1 : 0);
    Field(text, creature.unconscious);
    Field(text, creature.zombie ? 1 : 0);
    Field(text, creature.dreaming);
    Field(text, creature.instincts);
    Field(text, creature.action);
    Field(text, creature.reflex);
    Field(text, creature.attentionTarget);
    text += m.Build() >= 46 ? EscapedName(creature.name) : creature.name;
    text += '|';
    for (const std::uint8_t drive : creature.drives) {
        Field(text, drive);
    }
    for (const std::uint8_t chemical : creature.chemicals) {
        Field(text, chemical);
    }
    // Counts come before the values they govern, because lobes differ in size. One lobe of two
    // neurons with outputs 5 and 0 and states 7 and 1 reads "1|2|5|0|7|1|".
    Field(text, static_cast<std::int64_t>(creature.lobes.size()));
    for (const Lobe& lobe : creature.lobes) {
        Field(text, static_cast<std::int64_t>(lobe.neurons.size()));
        for (const Neuron& neuron : lobe.neurons) {
            Field(text, neuron.output);
        }
        for (const Neuron& neuron : lobe.neurons) {
            Field(text, neuron.state);
        }
    }
    // The last Field has already written its bar, so this one makes the reply end in "||". It is
    // added before the size test and counts towards the limit, and the cut goes by bytes, so it
    // can fall in the middle of a value.
    text += '|';
    if (m.Build() <= 45 && text.size() > 60000) {
        text.resize(60000);
    }
    return text;
}

// Writes four values whether or not the object is found, which keeps the later fields in their
// places. An id that no longer finds an object gives "0|0|0|0|": the id itself is zeroed too.
void Classifier(std::string& text, World& world, std::uint32_t unid) {
    const Object* object = world.Find(static_cast<std::int32_t>(unid));
    Field(text, object != nullptr ? object->family : 0);
    Field(text, object != nullptr ? object->genus : 0);
    Field(text, object != nullptr ? object->species : 0);
    Field(text, object != nullptr ? unid : 0);
}

std::string Context(Machine& m, const Creature& creature) {
    std::string text;
    Field(text, creature.expression);
    Field(text, creature.direction);
    Field(text, creature.canReach ? 1 : 0);
    Field(text, creature.attentionCategory);
    Classifier(text, m.GetWorld(), creature.attentionTarget);
    Classifier(text, m.GetWorld(), creature.carriedBy);
    return text;
}

// The pending events, oldest first, each line ended by a line feed, as many whole lines as the 60,000
// bytes of a stream hold; the rest wait for the next drain.
std::string DrainEvents(Creature& creature) {
    std::string text;
    std::size_t taken = 0;
    // Stops at the first record that does not fit, so the order is kept. With 59,900 bytes
    // gathered, a record of 98 still fits (59,900 + 98 + 2 = 60,000) and one of 99 waits.
    while (taken < creature.pendingEvents.size() &&
           text.size() + creature.pendingEvents[taken].size() + 2 <= 60000) {
        text += creature.pendingEvents[taken++];
        text += '\n';
    }
    // Erases exactly the records copied above, so none is sent twice and the next drain starts
    // with the first one left over.
    creature.pendingEvents.erase(creature.pendingEvents.begin(),
                                 creature.pendingEvents.begin() + static_cast<std::ptrdiff_t>(taken));
    return text;
}

// An awake creature gives 0, -1, 0, its last message, an empty text and script 0. The message can
// still be the one from its last sleep, as waking up does not clear it.
std::string SleepState(const Creature& creature) {
    std::string text;
    Field(text, creature.asleep ? 1 : 0);
    Field(text, creature.asleep ? 12 : -1);
    Field(text, creature.asleep ? 3 : 0);
    // Keeps at most 95 bytes of the message; a shorter or empty one passes whole.
    text += creature.lastDebugMessage.substr(0, 95) + "|";
    text += std::string(creature.asleep ? "rest" : "") + "|";
    Field(text, creature.asleep ? creature.restScript : 0);
    return text;
}

// Empty slots are printed as well, because a line's position is what tells the reader its
// category.
std::string KnownObjects(const Creature& creature) {
    std::string text;
    for (const KnownObject& slot : creature.known) {
        Field(text, static_cast<std::uint32_t>(slot.agent));
        Field(text, slot.lastEvent);
        Field(text, slot.magnitude);
        Field(text, slot.x);
        Field(text, slot.y);
        Field(text, slot.visible ? 1 : 0);
        Field(text, slot.seen ? 1 : 0);
        LineEnd(text);
    }
    return text;
}

// One line per category and one column per drive, by position alone. A meal, for instance, raises
// the third value of the lines at index 6 and 7.
std::string Goals(const Creature& creature) {
    std::string text;
    for (const auto& row : creature.goals) {
        for (const std::uint32_t value : row) {
            Field(text, value);
        }
        LineEnd(text);
    }
    return text;
}

std::string Organs(const Creature& creature) {
    std::string text = Decimal(static_cast<std::int64_t>(creature.organs.size())) + "\n";
    for (const Organ& organ : creature.organs) {
        Field(text, organ.organClass);
        Field(text, organ.functioning ? 1 : 0);
        Field(text, organ.lifeForce);
        Field(text, organ.energy ? 1 : 0);
        LineEnd(text);
    }
    return text;
}

std::string InstinctQueue(const Creature& creature) {
    std::string text;
    // The larger of the counter and the queue's length is reported, so the header can name more
    // instincts than lines follow: a counter of 5 with 2 queued gives 5 and two lines.
    Field(text, std::max<std::int64_t>(creature.instincts, static_cast<std::int64_t>(creature.queue.size())));
    Field(text, creature.dreaming);
    LineEnd(text);
    for (const QueuedInstinct& instinct : creature.queue) {
        // Lobes and neurons are interleaved as pairs: lobes 2, 5, 0 with neurons 3, 1, 0 print as
        // "2|3|5|1|0|0|".
        for (int i = 0; i < 3; ++i) {
            Field(text, instinct.lobes[static_cast<std::size_t>(i)]);
            Field(text, instinct.neurons[static_cast<std::size_t>(i)]);
        }
        Field(text, instinct.motor);
        Field(text, instinct.reinforcer);
        Field(text, instinct.amount);
        Field(text, instinct.phase);
        LineEnd(text);
    }
    return text;
}

// Adds up both dendrite types at their full sizes, without the cap of 255 that the per-neuron
// replies apply.
std::int64_t DendriteCount(const Lobe& lobe) {
    std::int64_t count = 0;
    for (const Neuron& neuron : lobe.neurons) {
        count += static_cast<std::int64_t>(neuron.dendrites[0].size() + neuron.dendrites[1].size());
    }
    return count;
}

std::string LobeProperties(const Lobe& lobe) {
    std::string text;
    const std::int64_t neurons = static_cast<std::int64_t>(lobe.neurons.size());
    std::int64_t active = 0;
    for (const Neuron& neuron : lobe.neurons) {
        active += neuron.output > 0 ? 1 : 0;
    }
    Field(text, neurons);
    Field(text, DendriteCount(lobe));
    Field(text, active);
    // The share of firing neurons on a scale of 0 to 255, rounded down: 3 of 10 give 765 / 10 =
    // 76. A lobe without neurons reports 0 instead of dividing by zero.
    Field(text, neurons == 0 ? 0 : active * 255 / neurons);
    Field(text, 0);
    Field(text, 0);
    for (const std::int32_t receptor : {1, 2, 3, 0, 0, 0}) {
        Field(text, receptor);
    }
    Field(text, 10);
    Field(text, std::min(lobe.leakage, 255));
    Field(text, 0);
    Field(text, lobe.flags);
    // Each geometry takes six places, its three values and then three zeros.
    for (const auto& geometry : lobe.dendriteGeometry) {
        Field(text, geometry[0]);
        Field(text, geometry[1]);
        Field(text, geometry[2]);
        Field(text, 0);
        Field(text, 0);
        Field(text, 0);
    }
    return text;
}

std::string NeuronFields(const Neuron& neuron) {
    std::string text;
    Field(text, neuron.state);
    Field(text, neuron.output);
    // Only the remainder by 256 is reported, so 300 shows as 44.
    Field(text, neuron.more[0] % 256);
    Field(text, neuron.more[1] % 256);
    Field(text, neuron.more[2] % 256);
    Field(text, 0);
    Field(text, 0);
    for (int i = 0; i < 6; ++i) {
        Field(text, 0);
    }
    Field(text, neuron.more[3] % 256);
    Field(text, neuron.more[4] % 256);
    // Capped at 255 like the list in Dendrites, so both replies give the same count for a neuron.
    Field(text, static_cast<std::int64_t>(std::min<std::size_t>(neuron.dendrites[0].size(), 255)));
    Field(text, static_cast<std::int64_t>(std::min<std::size_t>(neuron.dendrites[1].size(), 255)));
    Field(text, 0);
    Field(text, 0);
    return text;
}

// The dendrites of one type of one neuron: their count and a line each.
std::string Dendrites(Machine& m, const Neuron& neuron, std::int32_t type) {
    // Must come before the type is used as an index, as a neuron has just the two lists.
    if (type != 0 && type != 1) {
        throw Caos::CaosError("Dendrite type out of range");
    }
    const std::vector<Dendrite>& dendrites = neuron.dendrites[static_cast<std::size_t>(type)];
    // The capped count is also what the first line states, so it matches the number of lines that
    // follow.
    const std::size_t count = std::min<std::size_t>(dendrites.size(), 255);
    std::string text = Decimal(static_cast<std::int64_t>(count)) + "\n";
    for (std::size_t i = 0; i < count; ++i) {
        // Nine values a line. From build 46 the fifth is worked out from the dendrite's life: 300
        // leaves 44 by 256, which gives 255 - 44 = 211.
        const Dendrite& d = dendrites[i];
        Field(text, d.sourceLobe);
        Field(text, d.sourceNeuron);
        Field(text, d.column);
        Field(text, d.row);
        // Builds before 46 report no proximity of their own; 0 stands in its place.
        Field(text, m.Build() >= 46 ? 255 - std::min(255, d.life % 256) : 0);
        Field(text, d.strength);
        Field(text, d.shortTerm);
        Field(text, d.longTerm);
        Field(text, d.susceptibility);
        LineEnd(text);
    }
    return text;
}

std::string ChemicalTrace(const Creature& creature, std::int32_t chemical) {
    std::string text;
    // A chemical with no recorded changes is an ordinary case and gives an empty text, not an
    // error.
    const auto found = creature.injections.find(chemical);
    if (found == creature.injections.end()) {
        return text;
    }
    int lines = 0;
    // Walks the list from its back and stops after 32 entries, so a long list loses the entries
    // nearest its front.
    for (auto it = found->second.rbegin(); it != found->second.rend() && lines < 32; ++it, ++lines) {
        Field(text, it->tick);
        Field(text, chemical);
        Field(text, it->change);
        Field(text, it->concentration);
        Field(text, it->source);
        Field(text, it->detail1);
        Field(text, it->detail2);
        LineEnd(text);
    }
    return text;
}

} // namespace

void AddC2MonitorCommands(Dialect& d) {
    d.Command("dde: mmon", {Type::Int}, [](Machine& m, const Args& a) {
        m.RequireBuild(45, "dde: mmon");
        // A switch on the world, not on a creature, so this command needs no target; any value but
        // 0 turns it on.
        m.GetWorld().monitorOn = m.Int(a[0]) != 0;
    });
    d.Command("dde: msnp", {},
              [](Machine& m, const Args&) { m.PutText(Snapshot(m, Monitored(m, "dde: msnp"))); });
    d.Command("dde: mcrs", {},
              [](Machine& m, const Args&) { m.PutText(Context(m, Monitored(m, "dde: mcrs"))); });
    d.Command("dde: mevt", {},
              [](Machine& m, const Args&) { m.Put(DrainEvents(Monitored(m, "dde: mevt"))); });
    d.Command("dde: mslp", {},
              [](Machine& m, const Args&) { m.PutText(SleepState(Monitored(m, "dde: mslp"))); });
    d.Command("dde: mknw", {},
              [](Machine& m, const Args&) { m.Put(KnownObjects(Monitored(m, "dde: mknw"))); });
    d.Command("dde: mgtb", {}, [](Machine& m, const Args&) { m.Put(Goals(Monitored(m, "dde: mgtb"))); });
    d.Command("dde: morg", {}, [](Machine& m, const Args&) { m.Put(Organs(Monitored(m, "dde: morg"))); });
    d.Command("dde: minq", {},
              [](Machine& m, const Args&) { m.Put(InstinctQueue(Monitored(m, "dde: minq"))); });
    d.Command("dde: mlob", {Type::Int}, [](Machine& m, const Args& a) {
        const Creature& creature = Monitored(m, "dde: mlob");
        if (const Lobe* lobe = LobeAt(creature, m.Int(a[0]))) {
            m.PutText(LobeProperties(*lobe));
        }
    });
    d.Command("dde: mnrn", {Type::Int, Type::Int}, [](Machine& m, const Args& a) {
        const Creature& creature = Monitored(m, "dde: mnrn");
        if (const Neuron* neuron = NeuronAt(LobeAt(creature, m.Int(a[0])), m.Int(a[1]))) {
            m.PutText(NeuronFields(*neuron));
        }
    });
    d.Command("dde: mden", {Type::Int, Type::Int, Type::Int}, [](Machine& m, const Args& a) {
        const Creature& creature = Monitored(m, "dde: mden");
        const Neuron* neuron = NeuronAt(LobeAt(creature, m.Int(a[0])), m.Int(a[1]));
        const std::int32_t type = m.Int(a[2]);
        // The type's range is checked inside Dendrites, so a wrong type raises the error only when
        // the neuron exists; for a missing neuron nothing is printed.
        if (neuron != nullptr) {
            m.Put(Dendrites(m, *neuron, type));
        }
    });
    d.Command("dde: mctx", {Type::Int}, [](Machine& m, const Args& a) {
        const Creature& creature = Monitored(m, "dde: mctx");
        const std::int32_t chemical = m.Int(a[0]);
        // A number outside 0 to 255 is an error here, unlike a missing lobe or neuron, which is
        // passed over silently.
        if (chemical < 0 || chemical > 255) {
            throw Caos::CaosError("Chemical out of range");
        }
        m.Put(ChemicalTrace(creature, chemical));
    });
}

} // namespace Standin::Classic
