/*
 * Assembles dialect number 2 by registering commands and functions under their script names.
 * MakeC2Dialect adds the core set, then the world and creature groups defined here, then the
 * monitor group. The registered lambdas capture nothing: they reach the world and the target
 * through the machine they are given and read arguments from the list beside it. Functions return
 * a value, while the dde: commands here write their answer through the machine's Put calls. Names,
 * parameter types and the order of printed fields are what scripts depend on.
 */
#include "standin/classic/C2Monitor.h"
#include "standin/classic/Dialects.h"

#include <algorithm>
#include <cstdio>

namespace Standin::Classic {
namespace {

Creature& Targ(Machine& m, const char* what) {
    return m.TargCreature(what);
}

std::int32_t Exists(Machine& m, std::int32_t unid) {
    return m.GetWorld().Find(unid) != nullptr ? 1 : 0;
}

// Evaluates argument number at and returns it only if it lies from 0 to count - 1, so callers can
// use it as a subscript directly. A count of 0 refuses every index. The label begins the error
// text, as in "chem out of range".
std::int32_t Index(Machine& m, const Args& a, std::size_t at, std::int32_t count, const char* what) {
    const std::int32_t index = m.Int(a[at]);
    if (index < 0 || index >= count) {
        throw Caos::CaosError(std::string(what) + " out of range");
    }
    return index;
}

std::string HexMoniker(std::uint32_t moniker) {
    // Eight digits and the closing zero need 9 characters. Small values are padded, so 255 gives
    // "000000FF".
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "%08X", moniker);
    return buffer;
}

// The name as one field with "\" and "|" escaped by a backslash.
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

// The lobe layout as the lobe commands print it; `perceptible` adds each lobe's perceptible flag.
std::string LobeLayout(const Creature& creature, bool perceptible) {
    // The number of lobes comes first, so a reader knows how many groups follow. Each field ends
    // with a bar, the last one included, and a creature without lobes gives "0|".
    std::string text = Decimal(static_cast<std::int64_t>(creature.lobes.size())) + "|";
    for (const Lobe& lobe : creature.lobes) {
        // The order of this list is the order on the wire. One lobe with the values 1, 2, 3, 4, 0,
        // 5 starts the text as "1|1|2|3|4|0|5|", and its dendrite geometry follows.
        for (const std::int32_t value : {lobe.x, lobe.y, lobe.width, lobe.height, lobe.flags, lobe.leakage}) {
            text += Decimal(value) + "|";
        }
        for (const auto& geometry : lobe.dendriteGeometry) {
            for (const std::int32_t value : geometry) {
                text += Decimal(value) + "|";
            }
        }
        if (perceptible) {
            text += Decimal(lobe.perceptible) + "|";
        }
    }
    return text;
}

void AddWorldCommands(Dialect& d) {
    d.Function("agnt", Type::Int, {Type::Int}, [](Machine& m, const Args& a) -> Value {
        const std::int32_t unid = m.Int(a[0]);
        // Gives the number back when the object exists and 0 when it does not, so a script can
        // test and use the result in one step.
        return Exists(m, unid) != 0 ? unid : 0;
    });
    d.Function("xist", Type::Int, {Type::Int},
               [](Machine& m, const Args& a) -> Value { return Exists(m, m.Int(a[0])); });
    d.Function("norn", Type::Int, {}, [](Machine& m, const Args&) -> Value {
        const World& world = m.GetWorld();
        // The selected creature may have left the world since it was chosen, so the stored number
        // is looked up before it is handed out.
        return world.objects.count(world.selected) != 0 ? world.selected : 0;
    });
    d.Function("stik", Type::Int, {}, [](Machine& m, const Args&) -> Value { return m.GetWorld().tick; });
    d.Function("paus", Type::Int, {},
               [](Machine& m, const Args&) -> Value { return m.GetWorld().paused ? 1 : 0; });
    // The writing half of "paus": any value other than 0 pauses, and reading it back gives 1 or 0
    // instead of the number written.
    d.Setter("paus", [](Machine& m, const Args&, std::int32_t value) { m.GetWorld().SetPaused(value != 0); });

    d.Command("dbg: paws", {}, [](Machine& m, const Args&) {
        // The build check comes before the world is touched. Keep that order in other commands
        // tied to a build.
        m.RequireBuild(45, "dbg: paws");
        m.GetWorld().SetPaused(true);
    });
    d.Command("dbg: play", {}, [](Machine& m, const Args&) {
        m.RequireBuild(45, "dbg: play");
        m.GetWorld().SetPaused(false);
    });
    d.Command("dbg: tock", {}, [](Machine& m, const Args&) {
        m.RequireBuild(45, "dbg: tock");
        // Advances the world by one call of Tick, without testing here whether it is paused.
        m.GetWorld().Tick();
    });

    // The game's window comes to the front; the stand-in has none.
    d.Command("sys: wtop", {}, [](Machine&, const Args&) {});
    d.Command("sys: camt", {}, [](Machine& m, const Args&) {
        const Object& object = m.TargObject("sys: camt");
        World& world = m.GetWorld();
        // Copies the position as it is now and records the object's number beside it. This command
        // itself does not follow later movement.
        world.cameraX = object.x;
        world.cameraY = object.y;
        world.cameraTarget = object.unid;
    });
    d.Command("sys: cmrp", {Type::Int, Type::Int}, [](Machine& m, const Args& a) {
        World& world = m.GetWorld();
        world.cameraX = m.Int(a[0]);
        world.cameraY = m.Int(a[1]);
        // A position given by coordinates belongs to no object, so the target left by an earlier
        // "sys: camt" is cleared.
        world.cameraTarget = 0;
    });
}

void AddCreatureCommands(Dialect& d) {
    // Registers two readings of the same moniker: eight hex digits as text, and a signed integer
    // as a value. A moniker with its top bit set reads as negative, so FFFFFFFF is -1.
    d.ByteString(
        "monk", [](Machine& m) { return HexMoniker(Targ(m, "monk").moniker); },
        [](Machine& m, const Args&) -> Value { return static_cast<std::int32_t>(Targ(m, "monk").moniker); });
    d.ByteString("cnam", [](Machine& m) { return Targ(m, "cnam").name; });
    d.Command("dde: mnam", {}, [](Machine& m, const Args&) {
        m.RequireBuild(46, "dde: mnam");
        // The name is escaped here because the reply uses the bar as a field separator; "cnam"
        // above gives it unchanged.
        m.Put(EscapedName(Targ(m, "dde: mnam").name));
    });
    d.Function("gend", Type::Int, {}, [](Machine& m, const Args&) -> Value { return Targ(m, "gend").sex; });
    d.Function("cage", Type::Int, {}, [](Machine& m, const Args&) -> Value { return Targ(m, "cage").stage; });
    // Ten ticks a second: an age in minutes is 600 ticks.
    d.Function("camn", Type::Int, {},
               [](Machine& m, const Args&) -> Value { return Targ(m, "camn").ageTicks / 600; });
    d.Function("dead", Type::Int, {},
               [](Machine& m, const Args&) -> Value { return Targ(m, "dead").dead ? 1 : 0; });
    d.Function("aslp", Type::Int, {},
               [](Machine& m, const Args&) -> Value { return Targ(m, "aslp").asleep ? 1 : 0; });
    d.Function("uncs", Type::Int, {},
               [](Machine& m, const Args&) -> Value { return Targ(m, "uncs").unconscious; });
    d.Function("ins#", Type::Int, {},
               [](Machine& m, const Args&) -> Value { return Targ(m, "ins#").instincts; });
    d.Function("voac", Type::Int, {}, [](Machine& m, const Args&) -> Value {
        m.RequireBuild(42, "voac");
        return Targ(m, "voac").action;
    });
    d.Function("ivac", Type::Int, {}, [](Machine& m, const Args&) -> Value {
        m.RequireBuild(42, "ivac");
        const std::int32_t reflex = Targ(m, "ivac").reflex;
        // A negative reflex is reported as 255, so a script does not see the internal negative
        // value.
        return reflex < 0 ? 255 : reflex;
    });
    d.Function("driv", Type::Int, {Type::Int}, [](Machine& m, const Args& a) -> Value {
        // The target is fetched before the index is checked, because the limit is the size of this
        // creature's own drive list.
        Creature& creature = Targ(m, "driv");
        return creature.drives[static_cast<std::size_t>(
            Index(m, a, 0, static_cast<std::int32_t>(creature.drives.size()), "driv"))];
    });
    d.Function("chem", Type::Int, {Type::Int}, [](Machine& m, const Args& a) -> Value {
        // Valid numbers are 0 to 255. The command of the same name below changes the level that
        // this function reads.
        return Targ(m, "chem").chemicals[static_cast<std::size_t>(Index(m, a, 0, 256, "chem"))];
    });
    // Adds the amount (which may be negative) to the chemical, kept to 0 to 255.
    d.Command("chem", {Type::Int, Type::Int}, [](Machine& m, const Args& a) {
        Creature& creature = Targ(m, "chem");
        std::uint8_t& level = creature.chemicals[static_cast<std::size_t>(Index(m, a, 0, 256, "chem"))];
        // A configured offset that is added to each change, even when the script's amount is 0.
        const std::int64_t skew = m.GetWorld().Config().chemicalSkew;
        // The sum is made in 64 bits, since a large amount plus the level could overflow 32 bits
        // before the clamp. With no skew, 200 plus 100 is stored as 255, and 200 minus 250 as 0.
        // Without the clamp, the cast would wrap 300 round to 44.
        level = static_cast<std::uint8_t>(
            std::clamp<std::int64_t>(level + static_cast<std::int64_t>(m.Int(a[1])) + skew, 0, 255));
    });
    // Fires the neuron at a place of the brain's grid with a strength, as Creatures 1 does.
    d.Command("fire", {Type::Int, Type::Int, Type::Int}, [](Machine& m, const Args& a) {
        // The lookup gives null when no neuron lies at the two coordinates, so the result must be
        // tested before use.
        Neuron* neuron = NeuronAtGridCell(Targ(m, "fire"), m.Int(a[0]), m.Int(a[1]));
        if (neuron == nullptr)
            throw Caos::CaosError("fire: no neuron at that place");
        // Replaces the output instead of adding to it. A strength of 300 is stored as 255 and -5
        // as 0.
        neuron->output = static_cast<std::uint8_t>(std::clamp(m.Int(a[2]), 0, 255));
    });
    d.Command("dde: lobe", {},
              [](Machine& m, const Args&) { m.PutText(LobeLayout(Targ(m, "dde: lobe"), false)); });
    d.Command("dde: mlay", {}, [](Machine& m, const Args&) {
        m.RequireBuild(47, "dde: mlay");
        // Shares its layout with "dde: lobe" and adds one field at the end of each lobe, so a
        // change to LobeLayout alters both replies.
        m.PutText(LobeLayout(Targ(m, "dde: mlay"), true));
    });
    // One neuron: output, state and its five further values.
    d.Command("dde: cell", {Type::Int, Type::Int, Type::Int}, [](Machine& m, const Args& a) {
        Creature& creature = Targ(m, "dde: cell");
        // The lobe must be settled first, because the limit for the neuron number is the size of
        // that lobe. The separate labels tell the caller which of the two numbers was out of
        // range.
        const Lobe& lobe = creature.lobes[static_cast<std::size_t>(
            Index(m, a, 0, static_cast<std::int32_t>(creature.lobes.size()), "dde: cell lobe"))];
        const Neuron& neuron = lobe.neurons[static_cast<std::size_t>(
            Index(m, a, 1, static_cast<std::int32_t>(lobe.neurons.size()), "dde: cell neuron"))];
        // The reader tells the values apart by position alone, so output, state and the further
        // values must keep this order.
        m.PutNumber(neuron.output);
        m.PutNumber(neuron.state);
        for (const std::int32_t value : neuron.more) {
            m.PutNumber(value);
        }
    });
}

} // namespace

Dialect MakeC2Dialect(int build) {
    Dialect dialect(2, build);
    // Set on this dialect and not in MakeC1Dialect, so the two may answer a refusal differently.
    dialect.SetRefusalReply("0000");
    AddCoreCommands(dialect);
    AddWorldCommands(dialect);
    AddCreatureCommands(dialect);
    AddC2MonitorCommands(dialect);
    return dialect;
}

} // namespace Standin::Classic
