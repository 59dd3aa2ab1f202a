#pragma once
// A scripted stand-in for a connection, for the reader's unit tests: it answers each Execute with the
// next queued outcome (a reply with its result code, or a transport failure) and keeps every script
// it was sent. Replies of a Creatures 3 / Docking Station engine are built with the dump writer.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/connection/IConnection.h"
#include "standin/dumps/BrainDumpWriter.h"
#include "standin/dumps/StateReplyWriter.h"

namespace ReaderTest {

struct Outcome {
    bool sent = true;
    std::string reply;
    int status = 0;
    std::string transportError; // LastError().message when `sent` is false
};

class FakeConnection : public CreatureConnection::IConnection {
public:
    explicit FakeConnection(
        CreatureConnection::TransportKind transport = CreatureConnection::TransportKind::SharedMemory) {
        error_.transport = transport;
    }

    void Answer(std::string reply, int status = 0) {
        outcomes_.push_back({true, std::move(reply), status, {}});
    }
    void FailTransport(std::string message) { outcomes_.push_back({false, {}, 0, std::move(message)}); }

    std::vector<std::string> scripts;
    std::uint32_t capacity = 1048576;
    CreatureConnection::ConnectionSettings settings;
    // Called after each exchange with the number of scripts sent so far.
    std::function<void(std::size_t)> afterExecute;

    bool Connect() override { return true; }
    void Disconnect() override {}
    bool IsConnected() override { return true; }
    bool Execute(const std::string& script, std::string& reply, int& status) override {
        scripts.push_back(script);
        bool sent = false;
        if (outcomes_.empty()) {
            error_.message = "No reply queued";
        } else {
            Outcome outcome = std::move(outcomes_.front());
            outcomes_.pop_front();
            sent = outcome.sent;
            if (sent) {
                reply = std::move(outcome.reply);
                status = outcome.status;
            } else {
                error_.message = outcome.transportError;
            }
        }
        if (afterExecute)
            afterExecute(scripts.size());
        return sent;
    }
    bool Ping() override { return true; }
    bool ConnectWithRetry(int, int) override { return true; }
    CreatureConnection::ConnectionError LastError() override { return error_; }
    CreatureConnection::ConnectionSettings GetSettings() override { return settings; }
    void SetSettings(const CreatureConnection::ConnectionSettings& s) override { settings = s; }
    std::uint32_t MaxRequestSize() override {
        return error_.transport == CreatureConnection::TransportKind::SharedMemory ? capacity : 0;
    }
    std::size_t LastReplySize() override { return 0; }
    void SetKeepOpen(bool) override {}
    bool KeepOpen() override { return false; }
    GameKind ServedGame() override { return GameKind::None; }

    std::size_t Pending() const { return outcomes_.size(); }

private:
    std::deque<Outcome> outcomes_;
    CreatureConnection::ConnectionError error_;
};

struct RosterEntry {
    std::string moniker;
    std::string name;
    std::int32_t uniqueId = 0;
};

// The world as a discovery reply reports it, with one selected creature (or none).
struct World {
    std::string worldName = "Test World";
    std::string gameName = "Docking Station";
    std::int32_t paused = 0;
    std::int32_t communityVersion = 0;
    std::int32_t worldTick = 123456;
    std::vector<RosterEntry> roster = {{"001-alba-4kq2v-x9y8z-abcde-fghij", "Alba", 1001},
                                       {"002-bert-4kq2v-x9y8z-abcde-fghij", "Bert", 1002}};
    std::optional<std::size_t> selected = 0; // index into the roster; none: "NONE"
    StandinDumps::Brain brain = StandinDumps::MakeSampleBrain(3, 24, 2);
    StandinDumps::DumpVersion version = StandinDumps::DumpVersion::V1_1;

    std::string Header() const;
    std::string Roster() const;
    std::string Specification() const;
    std::string DiscoveryReply() const;
    // The state of the selected creature at the discovery's tick.
    StandinDumps::CreatureState State() const;
    std::string StateReply() const;
    std::string StateReply(const StandinDumps::CreatureState& state) const;
};

} // namespace ReaderTest
