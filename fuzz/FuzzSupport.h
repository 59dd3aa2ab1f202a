#pragma once
// What the fuzz targets of the Creatures 3 reader share: a connection that hands the fuzzer's bytes to
// the reader as the engine's reply.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/connection/IConnection.h"

namespace FuzzSupport {

// Answers every script with the fuzzer's reply, as a TCP engine would.
class ReplyConnection : public CreatureConnection::IConnection {
public:
    explicit ReplyConnection(std::string reply) : reply_(std::move(reply)) {}
    bool Connect() override { return true; }
    void Disconnect() override {}
    bool IsConnected() override { return true; }
    bool Execute(const std::string&, std::string& reply, int& status) override {
        reply = reply_;
        status = 0;
        return true;
    }
    bool Ping() override { return true; }
    bool ConnectWithRetry(int, int) override { return true; }
    CreatureConnection::ConnectionError LastError() override {
        CreatureConnection::ConnectionError error;
        error.transport = CreatureConnection::TransportKind::EngineSocket;
        return error;
    }
    CreatureConnection::ConnectionSettings GetSettings() override { return {}; }
    void SetSettings(const CreatureConnection::ConnectionSettings&) override {}
    std::uint32_t MaxRequestSize() override { return 0; }
    std::size_t LastReplySize() override { return reply_.size(); }
    void SetKeepOpen(bool) override {}
    bool KeepOpen() override { return false; }
    GameKind ServedGame() override { return GameKind::None; }

private:
    std::string reply_;
};

} // namespace FuzzSupport
