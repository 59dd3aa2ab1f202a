// The running program against a stand-in game that the test starts with options of its own, for the
// end-to-end tests of the tabs: the stand-in (Creatures 3 / Docking Station in a copy of its installation,
// so that names come from its catalogue, or Creatures 1 or 2 on their socket) as a separate process, the
// program's own session and main window on it, and a second connection of the test's own that asks the
// stand-in directly what the program should be showing.
#pragma once

#include "ui/GuiTest.h"
#include "ui/mainwindow/RunningProgram.h"

#include "common/StandinProcess.h"
#include "engine/connection/ClassicSocketConnection.h"
#include "engine/connection/SocketConnection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace QuorlinUiTest {

// The games and transports the tests run on: Creatures 3 / Docking Station over its shared memory (the
// stand-in serves both transports and the program takes the shared memory of the process on the port)
// or over TCP alone, Creatures 2 and Creatures 1 over their socket.
enum class LiveGame { C3SharedMemory, C3Tcp, C2, C1 };

inline int ClassicOf(LiveGame game) {
    return game == LiveGame::C1 ? 1 : game == LiveGame::C2 ? 2 : 0;
}

inline std::string NameOf(LiveGame game) {
    switch (game) {
    case LiveGame::C3SharedMemory:
        return "C3SharedMemory";
    case LiveGame::C3Tcp:
        return "C3Tcp";
    case LiveGame::C2:
        return "C2";
    case LiveGame::C1:
        return "C1";
    }
    return "";
}

// The name gtest gives a test of one live game: INSTANTIATE_TEST_SUITE_P(..., LiveGameName).
inline std::string LiveGameName(const testing::TestParamInfo<LiveGame>& info) {
    return NameOf(info.param);
}

// The stand-in's knob that has the game select its next creature when a test sends SelectNextScript.
inline std::vector<std::string> SelectNextKnob(int classic) {
    return classic == 0
               ? std::vector<std::string>{"--world-fault", "select-next", "--fault-marker", "QLTESTSELECT"}
               : std::vector<std::string>{"--classic-world-fault", "select-next", "--classic-fault-marker",
                                          "QLTESTSELECT"};
}
inline std::string SelectNextScript(int classic) {
    return classic == 0 ? "outs \"QLTESTSELECT\"" : "dde: puts [QLTESTSELECT]";
}

class LiveStandin {
public:
    LiveStandin() = default;
    LiveStandin(const LiveStandin&) = delete;
    LiveStandin& operator=(const LiveStandin&) = delete;
    ~LiveStandin() {
        program_.Close();
        standin_.Stop();
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    bool Start(LiveGame game, std::vector<std::string> extra = {}) {
        if (game == LiveGame::C3Tcp)
            extra.insert(extra.begin(), "--no-shm");
        return Start(ClassicOf(game), std::move(extra));
    }

    // classic 0: Creatures 3 / Docking Station with the monitor commands; 1 or 2: that game's socket.
    // `extra` goes to the stand-in after the options that choose the game.
    bool Start(int classic, std::vector<std::string> extra = {}) {
        classic_ = classic;
        CreatureConnection::EngineTarget target;
        if (classic == 0) {
            folder_ = QuorlinTest::MakeUniqueDirectory("quorlin-live-");
            const std::filesystem::path installation = folder_ / "Docking Station";
            std::error_code failed;
            std::filesystem::copy(std::filesystem::path(QUORLIN_SOURCE_DIR) / "tools/standin/installation",
                                  installation, std::filesystem::copy_options::recursive, failed);
            if (failed) {
                error_ = "could not copy the stand-in's installation: " + failed.message();
                return false;
            }
            std::vector<std::string> arguments = {"--community-edition", "1"};
            arguments.insert(arguments.end(), extra.begin(), extra.end());
            QuorlinTest::StandinOptions options = QuorlinTest::StandinWith(arguments);
            options.workingDirectory = installation.string();
            if (!standin_.Start(options)) {
                error_ = standin_.Error();
                return false;
            }
            target = TargetOf(standin_);
            target.c3Instance->path = installation.string();
        } else {
            std::vector<std::string> arguments = {"--classic", std::to_string(classic), "--classic-port",
                                                  "0"};
            arguments.insert(arguments.end(), extra.begin(), extra.end());
            if (!standin_.Start(QuorlinTest::StandinWith(arguments))) {
                error_ = standin_.Error();
                return false;
            }
            target = TargetOf(standin_, classic == 1 ? TargetGame::Creatures1 : TargetGame::Creatures2);
        }
        if (!program_.Open(target)) {
            error_ = program_.Error();
            return false;
        }
        return true;
    }

    // Runs a script on the stand-in over a connection of the test's own (the engine's TCP port, or the
    // classic game's socket); the reply, or "ERROR: " and why.
    std::string Ask(const std::string& script) {
        std::unique_ptr<CreatureConnection::IConnection> connection;
        CreatureConnection::ConnectionSettings settings;
        settings.port = standin_.Port();
        settings.replyTimeoutMs = 5000;
        settings.connectTimeoutMs = 2000;
        if (classic_ == 0) {
            connection = std::make_unique<CreatureConnection::SocketConnection>();
        } else {
            connection = std::make_unique<CreatureConnection::C1C2SocketConnection>();
            settings.fixedPort = true;
            settings.classicGame = classic_ == 1 ? GameKind::Creatures1 : GameKind::Creatures2;
        }
        connection->SetSettings(settings);
        std::string reply;
        int status = -1;
        if (!connection->Execute(script, reply, status))
            return "ERROR: " + connection->LastError().message;
        if (status != 0)
            return "ERROR: status " + std::to_string(status) + ": " + reply;
        return reply;
    }

    // The stand-in's world tick: `wtik` of the engine, `stik` of the classic games.
    long Tick() {
        const std::string reply = Ask(classic_ == 0 ? "outv wtik" : "dde: putv stik");
        try {
            return std::stol(reply);
        } catch (...) {
            return -1;
        }
    }

    RunningProgram& Program() { return program_; }
    QuorlinFrame* Frame() const { return program_.Frame(); }
    QuorlinTest::StandinProcess& Standin() { return standin_; }
    int Classic() const { return classic_; }
    const std::string& Error() const { return error_; }

private:
    QuorlinTest::StandinProcess standin_;
    RunningProgram program_;
    std::filesystem::path folder_;
    int classic_ = 0;
    std::string error_;
};

// The names the games are told apart by in the tests' traces.
inline const char* GameTitle(int classic) {
    return classic == 1 ? "Creatures 1" : classic == 2 ? "Creatures 2" : "Creatures 3 / Docking Station";
}

} // namespace QuorlinUiTest
