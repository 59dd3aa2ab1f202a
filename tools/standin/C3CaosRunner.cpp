/*
 * Compiles each script against a dialect, runs it on a machine that works on the shared world, and
 * returns the output, or the error text with status 1. The fault is chosen before the run: two
 * actions answer in place of the script, the others change the world after it, so the reply still
 * tells of the world before the change. The count of matching scripts lasts from call to call and
 * has no lock here, so scripts must come one at a time.
 */
#include "standin/C3CaosRunner.h"

#include "standin/caos/CaosMachine.h"
#include "standin/monitor/MonitorRecorder.h"

#include <cstring>
#include <utility>

namespace Standin {
namespace {

// None has no entry, so it cannot be chosen by name.
const std::pair<const char*, WorldFault::Action> actions[] = {
    {"kill", WorldFault::Action::Kill},
    {"remove", WorldFault::Action::Remove},
    {"select-next", WorldFault::Action::SelectNext},
    {"replace", WorldFault::Action::Replace},
    {"reload", WorldFault::Action::Reload},
    {"other-world", WorldFault::Action::OtherWorld},
    {"changed", WorldFault::Action::Changed},
    {"reject", WorldFault::Action::Reject},
};

class C3CaosRunner : public ScriptRunner {
public:
    // The dialect is settled here from the world's configuration; later runs do not look at those
    // settings again.
    C3CaosRunner(World& world, WorldFault fault)
        : world_(world), fault_(std::move(fault)),
          dialect_(Caos::MakeC3Dialect(world.Config().communityEdition > 0 && world.Config().invo)) {
        if (world.Config().communityEdition > 0 && world.Config().monitor.enabled) {
            AddMonitorCommands(dialect_);
        }
    }

    ScriptResult Run(const std::string& script) override {
        // Called once per script, since each call may advance the count.
        const bool chosen = Chosen(script);
        if (chosen && fault_.action == WorldFault::Action::Changed) {
            return {"QLCHANGED1", 0};
        }
        if (chosen && fault_.action == WorldFault::Action::Reject) {
            return {"Script rejected by the stand-in's fault knob", 1};
        }
        ScriptResult result;
        try {
            const Caos::Block block = Caos::Compile(script, dialect_);
            // A new machine for each script, so only the world carries state from one script to
            // the next.
            Caos::Machine machine(world_);
            machine.Run(block);
            result.reply = std::move(machine.Output());
        } catch (const Caos::CaosError& error) {
            // As the game does: the output so far is dropped, the reply is the error.
            result = {error.what(), 1};
        }
        // Also reached after a CaosError, so a failing script can still set off its fault.
        if (chosen) {
            Apply();
        }
        return result;
    }

private:
    bool Chosen(const std::string& script) {
        if (fault_.action == WorldFault::Action::None || fired_ ||
            (!fault_.marker.empty() && script.find(fault_.marker) == std::string::npos)) {
            return false;
        }
        // With after = 3 the first two matching scripts give 1 and 2 and pass, and the third is
        // chosen. With repeat the count stays at or above 3, so later matches are chosen too.
        if (++seen_ < fault_.after) {
            return false;
        }
        fired_ = !fault_.repeat;
        return true;
    }

    void Apply() {
        switch (fault_.action) {
        case WorldFault::Action::Kill:
            world_.KillSelected();
            break;
        case WorldFault::Action::Remove:
            world_.RemoveSelected();
            break;
        case WorldFault::Action::SelectNext:
            world_.SelectNext();
            break;
        case WorldFault::Action::Replace:
            world_.ReplaceSelected();
            break;
        case WorldFault::Action::Reload:
            world_.Reload();
            break;
        case WorldFault::Action::OtherWorld:
            world_.LoadOtherWorld();
            break;
        // Run has already answered for these two, so the world is left alone.
        case WorldFault::Action::Changed:
        case WorldFault::Action::Reject:
        case WorldFault::Action::None:
            break;
        }
    }

    World& world_;
    WorldFault fault_;
    Caos::Dialect dialect_;
    int seen_ = 0;
    bool fired_ = false;
};

} // namespace

bool ParseWorldFaultAction(const std::string& name, WorldFault::Action& action) {
    for (const auto& [text, value] : actions) {
        if (name == text) {
            action = value;
            return true;
        }
    }
    // The caller's action keeps its earlier value.
    return false;
}

std::unique_ptr<ScriptRunner> MakeC3CaosRunner(World& world, WorldFault fault) {
    return std::make_unique<C3CaosRunner>(world, std::move(fault));
}

} // namespace Standin
