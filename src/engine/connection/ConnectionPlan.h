#pragma once
// The transport and settings that follow from an engine target.

#include "engine/connection/IConnection.h"
#include "engine/model/EngineTarget.h"

namespace CreatureConnection {

struct ConnectionPlan {
    TransportKind transport{}; // for MakeConnection
    ConnectionSettings settings;
};

// Validates a target and plans its connection; std::invalid_argument with the reason for an invalid
// one. `platform` 0 plans the shared-memory interface for a Creatures Evolution Engine, 1 its socket.
ConnectionPlan BuildEngineTarget(const EngineTarget& target, int platform);

// Whether this system has the OLE automation that a Creatures 1 or 2 target without the socket is planned
// for; this one has none.
bool AutomationAvailable();

// The target that chooses Creatures 2 or Creatures 1 (`game`) from `current`, the port left to be found:
// through OLE automation where the system has it, else through the game's CAOS socket, the way
// detection reaches such a game.
EngineTarget ClassicGameTarget(EngineTarget current, TargetGame game, bool automationAvailable);

} // namespace CreatureConnection
