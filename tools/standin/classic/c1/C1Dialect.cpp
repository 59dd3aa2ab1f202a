// The Creatures 1 dialect of the classic interpreter: the variables var0 to var9, the world's clock and
// selected creature, the creature's own values, its moniker and name, the creature overview, and from
// build 6 the DDE monitor commands (C1Monitor.cpp).

#include "standin/classic/Dialects.h"
#include "standin/classic/c1/C1Monitor.h"
#include "standin/classic/c1/C1World.h"

#include <algorithm>

namespace Standin::Classic {
namespace {

Creature& Targ(Machine& m, const char* what) {
    return m.TargCreature(what);
}

// Builds the expression node by hand, so that var0 to var9 are read and written through the
// machine's own Eval and Assign and not by a second path to its variables.
Expr LocalVariable(int index) {
    Expr variable;
    variable.kind = Expr::Kind::LocalVariable;
    variable.type = Type::Int;
    variable.index = index;
    return variable;
}

// The index is a template argument, so each variable gets a plain function of its own and nothing
// needs to be captured.
template <int N> Value ReadVariable(Machine& m, const Args&) {
    return m.Eval(LocalVariable(N));
}

template <int N> void WriteVariable(Machine& m, const Args&, std::int32_t value) {
    m.Assign(LocalVariable(N), value);
}

// Registers one name twice, for reading and for assignment: N = 3 gives "var3" a function and a
// setter.
template <int N> void AddVariable(Dialect& d) {
    const std::string name = "var" + Decimal(N);
    d.Function(name, Type::Int, {}, ReadVariable<N>);
    d.Setter(name, WriteVariable<N>);
}

// The fold over the comma operator calls AddVariable once per number of the sequence, in rising
// order.
template <int... N> void AddVariables(Dialect& d, std::integer_sequence<int, N...>) {
    (AddVariable<N>(d), ...);
}

// Takes the first argument as an index from 0 to count - 1: with a count of 256, 255 passes and
// 256 throws. Negative numbers must be refused here, since the callers cast to size_t and -1 would
// become a huge index.
std::int32_t Index(Machine& m, const Args& a, std::int32_t count, const char* what) {
    const std::int32_t index = m.Int(a[0]);
    if (index < 0 || index >= count)
        throw Caos::CaosError(std::string(what) + " out of range");
    return index;
}

// The creature's bounding box grows with its life stage.
std::int32_t Width(const Creature& creature) {
    return 40 + 4 * creature.stage;
}

std::int32_t Height(const Creature& creature) {
    return 60 + 5 * creature.stage;
}

// Puts a backslash before each bar and backslash, so that a|b goes out as a\|b and a bar in a name
// can be told from a field's end.
std::string EscapedName(const std::string& name) {
    std::string text;
    for (const char c : name) {
        if (c == '\\' || c == '|')
            text.push_back('\\');
        text.push_back(c);
    }
    return text;
}

void AddWorldValues(Dialect& d) {
    d.Function("norn", Type::Int, {}, [](Machine& m, const Args&) -> Value {
        World& world = m.GetWorld();
        // A selected unid that no longer leads to a creature reads as 0, the value for no
        // selection.
        return world.FindCreature(world.selected) != nullptr ? world.selected : 0;
    });
    // hour and mins split the same minute count: 754 minutes give hour 12 and mins 34.
    d.Function("hour", Type::Int, {},
               [](Machine& m, const Args&) -> Value { return C1MinutesOfDay(m.GetWorld()) / 60; });
    d.Function("mins", Type::Int, {},
               [](Machine& m, const Args&) -> Value { return C1MinutesOfDay(m.GetWorld()) % 60; });
    d.Function("neid", Type::Int, {},
               [](Machine& m, const Args&) -> Value { return C1Category(m.TargObject("neid")); });
    d.ByteString("ovvd", [](Machine& m) { return C1Overview(m.GetWorld()); });
}

void AddCreatureValues(Dialect& d) {
    d.ByteString("monk", [](Machine& m) { return C1MonikerText(Targ(m, "monk").moniker); });
    d.Command("dde: mnam", {}, [](Machine& m, const Args&) {
        m.RequireBuild(6, "dde: mnam");
        m.Put(EscapedName(Targ(m, "dde: mnam").name));
    });
    d.Function("cage", Type::Int, {}, [](Machine& m, const Args&) -> Value { return Targ(m, "cage").stage; });
    // Ten ticks a second: an age in minutes is 600 ticks.
    d.Function("camn", Type::Int, {},
               [](Machine& m, const Args&) -> Value { return Targ(m, "camn").ageTicks / 600; });
    d.Function("dead", Type::Int, {},
               [](Machine& m, const Args&) -> Value { return Targ(m, "dead").dead ? 1 : 0; });
    d.Function("aslp", Type::Int, {},
               [](Machine& m, const Args&) -> Value { return Targ(m, "aslp").asleep ? 1 : 0; });
    d.Function("drv!", Type::Int, {}, [](Machine& m, const Args&) -> Value {
        const std::vector<std::uint8_t>& drives = Targ(m, "drv!").drives;
        // Answers the index of the highest drive, not its level. Of equal drives the lowest index
        // wins, as max_element keeps the first, and an empty list gives 0.
        return static_cast<std::int32_t>(std::max_element(drives.begin(), drives.end()) - drives.begin());
    });
    d.Function("baby", Type::Int, {}, [](Machine& m, const Args&) -> Value {
        // The result is not used: the call asks for a creature as target before its unid is looked
        // up.
        Targ(m, "baby");
        const World& world = m.GetWorld();
        if (!world.c1)
            return 0;
        // A creature without an entry reads as 0; find leaves the map as it is.
        const auto found = world.c1->babies.find(m.Targ());
        return found == world.c1->babies.end() ? 0 : found->second;
    });
    d.Function("posl", Type::Int, {},
               [](Machine& m, const Args&) -> Value { return m.TargObject("posl").x; });
    d.Function("post", Type::Int, {},
               [](Machine& m, const Args&) -> Value { return m.TargObject("post").y; });
    d.Function("posr", Type::Int, {}, [](Machine& m, const Args&) -> Value {
        const Object& object = m.TargObject("posr");
        // The right edge is x plus the width: a creature of stage 2 at x 100 gives 148, an object
        // that is no creature 120.
        return object.x + (object.creature ? Width(*object.creature) : 20);
    });
    d.Function("posb", Type::Int, {}, [](Machine& m, const Args&) -> Value {
        const Object& object = m.TargObject("posb");
        return object.y + (object.creature ? Height(*object.creature) : 20);
    });
    d.Function("driv", Type::Int, {Type::Int}, [](Machine& m, const Args& a) -> Value {
        const std::vector<std::uint8_t>& drives = Targ(m, "driv").drives;
        // The bound is the creature's own number of drives, so with 16 of them the last valid
        // index is 15.
        return drives[static_cast<std::size_t>(
            Index(m, a, static_cast<std::int32_t>(drives.size()), "driv"))];
    });
    d.Function("chem", Type::Int, {Type::Int}, [](Machine& m, const Args& a) -> Value {
        return Targ(m, "chem").chemicals[static_cast<std::size_t>(Index(m, a, 256, "chem"))];
    });
    // Adds the amount (which may be negative) to the chemical, kept to 0 to 255; the engine's trace
    // records the change as one made by a CAOS script.
    d.Command("chem", {Type::Int, Type::Int}, [](Machine& m, const Args& a) {
        Creature& creature = Targ(m, "chem");
        const std::int32_t chemical = Index(m, a, 256, "chem");
        std::uint8_t& level = creature.chemicals[static_cast<std::size_t>(chemical)];
        // Copied before the assignment, because level is a reference into the creature and would
        // already hold the new value below.
        const std::uint8_t before = level;
        // The sum is taken in 64 bits, so that a huge amount cannot overflow before the clamp
        // brings it back into a byte.
        level = static_cast<std::uint8_t>(
            std::clamp<std::int64_t>(level + static_cast<std::int64_t>(m.Int(a[1])), 0, 255));
        // Records the change that took effect, not the one asked for: 10 added to a level of 250
        // leaves 255 and is noted as 5.
        m.GetWorld().NoteInjection(creature, chemical, level - before, 2);
    });
    d.Function("tcar", Type::Int, {}, [](Machine& m, const Args&) -> Value {
        const std::int32_t carrier = static_cast<std::int32_t>(Targ(m, "tcar").carriedBy);
        // The stored unid may outlive its object, so it is looked up first and a carrier that is
        // gone reads as 0; attn does the same for its target.
        return m.GetWorld().Find(carrier) != nullptr ? carrier : 0;
    });
    d.Function("attn", Type::Int, {}, [](Machine& m, const Args&) -> Value {
        const std::int32_t target = static_cast<std::int32_t>(Targ(m, "attn").attentionTarget);
        return m.GetWorld().Find(target) != nullptr ? target : 0;
    });
}

} // namespace

Dialect MakeC1Dialect(int build) {
    Dialect dialect(1, build);
    AddCoreCommands(dialect);
    AddVariables(dialect, std::make_integer_sequence<int, 10>{});
    AddWorldValues(dialect);
    AddCreatureValues(dialect);
    // The monitor commands are registered whatever the build; those bound to a build check it when
    // they run.
    AddC1MonitorCommands(dialect);
    return dialect;
}

} // namespace Standin::Classic
