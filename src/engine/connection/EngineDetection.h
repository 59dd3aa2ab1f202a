#pragma once
// Finding out which game runs when none is configured: Creatures 3 / Docking Station, then Creatures 2,
// then Creatures 1, each asked to echo a token.

#include "engine/connection/ConnectionFactory.h"
#include "engine/model/EngineTarget.h"

#include <functional>
#include <memory>
#include <optional>

namespace CreatureConnection {

struct DetectedEngine {
    EngineTarget target;                     // the candidate that answered
    std::unique_ptr<IConnection> connection; // still usable, with the settings it had before the probe
};

// Tries the three games in that order with connections from `makeConnection`; the first that echoes its
// token wins. Every failure of a candidate just moves on; `stopRequested` ends the search early.
std::optional<DetectedEngine> DetectEngine(const EngineTarget& base,
                                           const std::function<bool()>& stopRequested,
                                           const ConnectionFactory& makeConnection);

// The probe of a target game: its token and its script.
std::string DetectionToken(TargetGame game);
std::string DetectionScript(TargetGame game);

} // namespace CreatureConnection
