#pragma once
// Which game to reach and how: the plain value the settings, the command line, the main window and
// the session hand each other. Planning the connection for it is engine/connection/ConnectionPlan.h.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/model/Vocabulary.h"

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

} // namespace CreatureConnection
