#pragma once
// Tests that look for a running engine see only the engines they start: a player's game or another
// stand-in on this machine (under "Docking Station", on the port file of the real HOME, on the Creatures
// 1/2 ports 20101 to 20110) changes no result. For the life of the object the game names detection and
// discovery try are the test's own, no engine process of the system is looked at, the Creatures 1/2 scan
// asks a free range of ports, and HOME (the engine port file) is a folder of the test's.

#include "common/ClosedPort.h"
#include "common/StandinProcess.h"
#include "engine/connection/ClassicSocketSupport.h"
#include "engine/connection/EngineDiscovery.h"
#include "engine/connection/SharedMemoryConnection.h"
#include "platform/Socket.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace QuorlinTest {

class OwnEngines {
public:
    // `gameNames`: the names of the test's engines, tried in this order (none: a name no engine has).
    // `home`: the folder whose port file is read (empty: a folder of its own); a folder without a port
    // file gets one that names a port nobody listens on.
    explicit OwnEngines(std::vector<std::string> gameNames = {}, const std::string& home = "") {
        if (gameNames.empty())
            gameNames.push_back(UniqueGameName(" nobody"));
        CreatureConnection::SetGameNamesForTesting(std::move(gameNames));
        CreatureConnection::SetEngineProcessesForTesting(std::vector<std::uint32_t>{});
        if (const char* old = std::getenv("HOME"))
            savedHome_ = old;
        std::string folder = home;
        if (folder.empty())
            folder = ownHome_ = MakeUniqueDirectory("quorlin-own-engines-");
        // Without a port file detection asks the engines' default port, where a player's game listens:
        // until one of the test's engines writes its own, the file names a port nobody listens on.
        const std::string portFile = folder + "/.creaturesengine/port";
        if (!std::filesystem::exists(portFile)) {
            std::filesystem::create_directories(folder + "/.creaturesengine");
            std::ofstream(portFile) << closedPort_.Port() << "\n";
        }
        ::setenv("HOME", folder.c_str(), 1);
    }
    ~OwnEngines() {
        if (savedHome_)
            ::setenv("HOME", savedHome_->c_str(), 1);
        else
            ::unsetenv("HOME");
        CreatureConnection::SetEngineProcessesForTesting(std::nullopt);
        CreatureConnection::SetGameNamesForTesting({});
        if (!ownHome_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(ownHome_, ec);
        }
    }
    OwnEngines(const OwnEngines&) = delete;
    OwnEngines& operator=(const OwnEngines&) = delete;

    // The first of the ten ports the Creatures 1/2 scan asks.
    int ScanPort(int index) const { return scan_.Port(index); }
    bool Valid() const { return scan_.Valid(); }

private:
    ClassicTest::ScopedScanRange scan_;
    ClosedPort closedPort_;
    std::optional<std::string> savedHome_;
    std::string ownHome_;
};

} // namespace QuorlinTest
