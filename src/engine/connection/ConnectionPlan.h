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

} // namespace CreatureConnection
