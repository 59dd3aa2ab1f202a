#pragma once
// The CAOS socket of Creatures 1 and 2 (SFC-CAOS/1). Being connected means a server has been found: the
// object remembers its port and the game it serves, and every Execute is one short TCP exchange. A server
// found by a scan that goes away, turns out to serve the other game, or stops speaking SFC-CAOS/1 (another
// program took its port) is looked for again and the script sent once more.

#include "engine/connection/ConnectionRecord.h"
#include "engine/connection/IConnection.h"

#include <atomic>
#include <mutex>

namespace CreatureConnection {

class C1C2SocketConnection : public IConnection {
public:
    C1C2SocketConnection();
    ~C1C2SocketConnection() override;

    bool Connect() override;
    void Disconnect() override;
    bool IsConnected() override;
    bool Execute(const std::string& script, std::string& reply, int& status) override;
    bool Ping() override;
    bool ConnectWithRetry(int attempts, int initialDelayMs) override;
    ConnectionError LastError() override;
    ConnectionSettings GetSettings() override;
    void SetSettings(const ConnectionSettings& settings) override;
    std::uint32_t MaxRequestSize() override;
    std::size_t LastReplySize() override;
    void SetKeepOpen(bool keepOpen) override;
    bool KeepOpen() override;
    GameKind ServedGame() override;

    // The port of the server found last (0: none); it outlives Disconnect.
    int ServerPort() const { return serverPort_.load(); }

private:
    bool ConnectLocked();
    // One EXEC exchange with the current server.
    struct Exchange {
        bool ok = false;      // a whole SFC-CAOS/1 reply arrived
        bool reached = false; // the TCP connection was made
        bool foreign = false; // something answered that does not speak SFC-CAOS/1
        std::string status;
        std::string body;
        std::string error;
    };
    Exchange ExchangeOnce(const std::string& script, int connectTimeoutMs, int replyTimeoutMs);

    std::recursive_mutex lock_;
    // Read without the lock by the accessors, as the session's worker is the only caller.
    mutable std::mutex stateLock_;
    ConnectionRecord record_{TransportKind::ClassicSocket};
    std::atomic<bool> connected_{false};
    std::atomic<int> serverPort_{0};
    std::atomic<GameKind> servedGame_{GameKind::None};
    std::atomic<std::size_t> lastReplySize_{0};
};

// "Creatures 1", "Creatures 2", or "Creatures 1 or 2" for any other value.
std::string ClassicGameName(GameKind game);

} // namespace CreatureConnection
