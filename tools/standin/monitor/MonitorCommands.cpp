// The monitor commands in the Creatures 3 dialect.

#include "standin/caos/CaosMachine.h"
#include "standin/monitor/MonitorRecorder.h"

#include <memory>

namespace Standin {
namespace {

using Caos::Args;
using Caos::CommandDef;
using Caos::FunctionDef;
using Caos::Machine;
using Caos::Value;
using T = Caos::Type;

// Creates the recorder on first use and stores it in the world, so every command reaches the same
// one and its state lasts between scripts. Any monitor command that gets this far creates it, even
// "mon: shut".
MonitorRecorder& Recorder(Machine& m) {
    World& world = m.GetWorld();
    if (!world.monitor) {
        world.monitor = std::make_shared<MonitorRecorder>(world.Config().monitor);
    }
    return *world.monitor;
}

} // namespace

void AddMonitorCommands(Caos::Dialect& d) {
    d.Add(FunctionDef{"mon: sesn", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          return static_cast<std::int32_t>(Recorder(m).Session(m.GetWorld()));
                      }});
    // The target is fetched as a creature before the recorder is touched, and the recorder is
    // given the agent's id rather than a reference to the creature.
    d.Add(CommandDef{"mon: open", {}, [](Machine& m, const Args&) {
                         m.TargCreature("mon: open");
                         Recorder(m).Open(m.GetWorld(), m.Targ().id);
                     }});
    d.Add(CommandDef{"mon: shut", {}, [](Machine& m, const Args&) { Recorder(m).Shut(); }});
    // The range check comes first, so a bad chemical number throws before the recorder is created
    // or any output is added. Text is appended, which keeps what the script has already written.
    d.Add(CommandDef{"mon: chem", {T::Int}, [](Machine& m, const Args& a) {
                         const std::int32_t chemical = m.Int(a[0]);
                         if (chemical < 0 || chemical > 255) {
                             throw Caos::CaosError("Chemical " + std::to_string(chemical) +
                                                   " is out of range");
                         }
                         const Creature& creature = m.TargCreature("mon: chem");
                         m.Output() += Recorder(m).Ledger(m.GetWorld(), creature, chemical);
                     }});
    d.Add(CommandDef{"mon: insq", {}, [](Machine& m, const Args&) {
                         m.Output() += Recorder(m).InstinctQueue(m.TargCreature("mon: insq"));
                     }});
    d.Add(CommandDef{"mon: know", {}, [](Machine& m, const Args&) {
                         m.Output() += Recorder(m).Knowledge(m.TargCreature("mon: know"));
                     }});
    // Script integers are signed, so the position is reinterpreted as unsigned: -1 arrives as
    // 4294967295 and is not rejected. The budget has to be checked before its cast, because a
    // negative one would turn into an enormous limit.
    d.Add(CommandDef{"mon: evnt", {T::Int, T::Int}, [](Machine& m, const Args& a) {
                         const std::int32_t after = m.Int(a[0]);
                         const std::int32_t budget = m.Int(a[1]);
                         if (budget < 0) {
                             throw Caos::CaosError("mon: evnt needs a budget of 0 or more");
                         }
                         m.Output() += Recorder(m).Events(m.GetWorld(), static_cast<std::uint32_t>(after),
                                                          static_cast<std::uint64_t>(budget));
                     }});
}

} // namespace Standin
