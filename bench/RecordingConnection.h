// A connection that passes every exchange on to a real one and keeps the scripts and replies, so that a
// benchmark can replay a read cycle without the transport and measure the reader's own work.
#pragma once

#include "engine/connection/IConnection.h"

#include <string>
#include <vector>

class Recorder : public CreatureConnection::IConnection {
public:
    explicit Recorder(CreatureConnection::IConnection& inner) : inner_(inner) {}
    std::vector<std::string> scripts;
    std::vector<std::string> replies;
    bool Connect() override { return inner_.Connect(); }
    void Disconnect() override { inner_.Disconnect(); }
    bool IsConnected() override { return inner_.IsConnected(); }
    bool Execute(const std::string& script, std::string& reply, int& status) override {
        const bool ok = inner_.Execute(script, reply, status);
        scripts.push_back(script);
        replies.push_back(ok ? reply : std::string());
        return ok;
    }
    bool Ping() override { return inner_.Ping(); }
    bool ConnectWithRetry(int a, int d) override { return inner_.ConnectWithRetry(a, d); }
    CreatureConnection::ConnectionError LastError() override { return inner_.LastError(); }
    CreatureConnection::ConnectionSettings GetSettings() override { return inner_.GetSettings(); }
    void SetSettings(const CreatureConnection::ConnectionSettings& s) override { inner_.SetSettings(s); }
    std::uint32_t MaxRequestSize() override { return inner_.MaxRequestSize(); }
    std::size_t LastReplySize() override { return inner_.LastReplySize(); }
    void SetKeepOpen(bool k) override { inner_.SetKeepOpen(k); }
    bool KeepOpen() override { return inner_.KeepOpen(); }
    GameKind ServedGame() override { return inner_.ServedGame(); }

private:
    CreatureConnection::IConnection& inner_;
};
