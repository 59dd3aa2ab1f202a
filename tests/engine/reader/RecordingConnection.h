/*
 * Forwards calls to a wrapped connection and copies each script on its way through Execute. The
 * list grows for the life of the object, and CountHolding searches it afterwards. There is no lock
 * around it, so it must not be read while another thread is in Execute.
 */
#pragma once
// Passes every call on to a real connection and keeps the scripts sent, so that an end-to-end test can
// tell which exchanges the reader made with the stand-in game.

#include <string>
#include <vector>

#include "engine/connection/IConnection.h"

namespace ReaderTest {

// Holds only a reference: the wrapped connection belongs to the caller and has to outlive this
// object.
class RecordingConnection : public CreatureConnection::IConnection {
public:
    explicit RecordingConnection(CreatureConnection::IConnection& inner) : inner_(inner) {}

    std::vector<std::string> scripts;

    // Scripts holding `marker`.
    std::size_t CountHolding(const std::string& marker) const {
        // Counts scripts, not occurrences: a script with the marker twice adds 1, and an empty
        // marker matches every script.
        std::size_t n = 0;
        for (const std::string& script : scripts)
            n += script.find(marker) != std::string::npos ? 1 : 0;
        return n;
    }

    bool Connect() override { return inner_.Connect(); }
    void Disconnect() override { inner_.Disconnect(); }
    bool IsConnected() override { return inner_.IsConnected(); }
    bool Execute(const std::string& script, std::string& reply, int& status) override {
        // Stored before the call is passed on, so an exchange that fails is counted too.
        scripts.push_back(script);
        return inner_.Execute(script, reply, status);
    }
    bool Ping() override { return inner_.Ping(); }
    bool ConnectWithRetry(int attempts, int delayMs) override {
        return inner_.ConnectWithRetry(attempts, delayMs);
    }
    CreatureConnection::ConnectionError LastError() override { return inner_.LastError(); }
    CreatureConnection::ConnectionSettings GetSettings() override { return inner_.GetSettings(); }
    void SetSettings(const CreatureConnection::ConnectionSettings& settings) override {
        inner_.SetSettings(settings);
    }
    std::uint32_t MaxRequestSize() override { return inner_.MaxRequestSize(); }
    std::size_t LastReplySize() override { return inner_.LastReplySize(); }
    void SetKeepOpen(bool keepOpen) override { inner_.SetKeepOpen(keepOpen); }
    bool KeepOpen() override { return inner_.KeepOpen(); }
    GameKind ServedGame() override { return inner_.ServedGame(); }

private:
    CreatureConnection::IConnection& inner_;
};

} // namespace ReaderTest
