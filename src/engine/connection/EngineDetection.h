#pragma once
// Finding out which game runs when none is configured: Creatures 3 / Docking Station, then Creatures 2,
// then Creatures 1, each asked to echo a token.

#include "engine/connection/ConnectionFactory.h"
#include "engine/model/EngineTarget.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace CreatureConnection {

struct DetectedEngine {
    EngineTarget target;                     // the candidate that answered
    std::unique_ptr<IConnection> connection; // still usable, with the settings it had before the probe
    // The saved engine instance of the base target, when it did not answer and another engine did in
    // its place; the user is to be told (SavedEngineReplacedText).
    std::optional<C3Instance> replacedInstance;
};

// Tries the three games in that order with connections from `makeConnection`; the first that echoes its
// token wins. Every failure of a candidate just moves on; `stopRequested` ends the search early.
// A Creatures 3 / Docking Station candidate that names a saved engine instance and gets no answer is
// tried once more without it, so that a remembered engine that is gone never hides one that runs: the
// result then has no instance and names the one it replaced.
std::optional<DetectedEngine> DetectEngine(const EngineTarget& base,
                                           const std::function<bool()>& stopRequested,
                                           const ConnectionFactory& makeConnection);

// "The saved engine "NAME" (PATH) is not running; connected to "ANSWERED" instead."
std::string SavedEngineReplacedText(const C3Instance& saved, const std::string& answered);
// For a Creatures 3 / Docking Station target that names an engine instance whose shared memory no
// running engine publishes, and on whose port nothing listens: "The saved engine "NAME" in PATH is not
// running. Choose Game > Creatures 3 / Docking Station to use another engine."; nothing for any other target.
std::optional<std::string> SavedEngineGoneText(const EngineTarget& target);

// The probe of a target game: its token and its script.
std::string DetectionToken(TargetGame game);
std::string DetectionScript(TargetGame game);

} // namespace CreatureConnection
