#pragma once
// Runs the scripts a Creatures 3 / Docking Station reader sends against the stand-in's world, with the
// world fault knobs: something happens to the world after a chosen script, or a chosen script is answered
// with "QLCHANGED1" as a guard that found the creature changed would answer.

#include "standin/ScriptRunner.h"
#include "standin/world/World.h"

#include <memory>
#include <string>

namespace Standin {

struct WorldFault {
    enum class Action {
        None,
        Kill,       // the selected creature dies and stays in the world, dead
        Remove,     // the selected creature's body is removed
        SelectNext, // another creature becomes the selected one
        Replace,    // the selected creature is replaced: its unique id comes back with another moniker
        Reload,     // the world is reloaded with a lower tick
        OtherWorld, // another world is loaded (another name, a lower tick)
        Changed,    // the chosen script is answered with "QLCHANGED1" instead of running
        Reject,     // the chosen script fails as a script with an error does (result code 1)
    };
    Action action = Action::None;
    int after = 1;       // the chosen script: the n-th (from 1) of those that hold `marker`
    std::string marker;  // empty: every script counts
    bool repeat = false; // also every later script that holds `marker`
};

// False for an unknown action name.
bool ParseWorldFaultAction(const std::string& name, WorldFault::Action& action);

// The caller runs scripts one at a time and holds the world's lock while it does.
std::unique_ptr<ScriptRunner> MakeC3CaosRunner(World& world, WorldFault fault = {});

} // namespace Standin
