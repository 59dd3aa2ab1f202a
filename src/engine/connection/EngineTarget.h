#pragma once
// Which game to reach and how, and the transport and settings that follow from it.

#include "engine/connection/IConnection.h"
#include "engine/model/Vocabulary.h"

#include <cstdint>
#include <optional>
#include <string>

namespace CreatureConnection {

// One chosen Creatures Evolution Engine instance. Texts are UTF-8.
struct C3Instance {
    std::int32_t port = 0; // the instance's CAOS socket port
    std::string gameName;  // the engine's "Game Name"
    std::string path;      // its folder

    bool operator==(const C3Instance&) const = default;
};

struct EngineTarget {
    TargetGame game = TargetGame::Creatures3;
    bool socket = false; // Creatures 1 or 2 through its CAOS socket instead of OLE automation
    std::optional<int> classicPort;
    std::optional<C3Instance> c3Instance;

    bool operator==(const EngineTarget&) const = default;
};

struct ConnectionPlan {
    TransportKind transport{}; // for MakeConnection
    ConnectionSettings settings;
};

// Validates a target and plans its connection; std::invalid_argument with the reason for an invalid
// one. `platform` 0 plans the shared-memory interface for a Creatures Evolution Engine, 1 its socket.
ConnectionPlan BuildEngineTarget(const EngineTarget& target, int platform);

} // namespace CreatureConnection
