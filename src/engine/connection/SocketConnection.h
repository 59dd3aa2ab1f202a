#pragma once
// The TCP CAOS port of a Creatures Evolution Engine on 127.0.0.1: each Execute opens a fresh connection,
// sends the script with a terminating "rscr" line, ends its sending side and reads until the engine closes.

#include "engine/connection/ConnectionRecord.h"
#include "engine/connection/IConnection.h"
#include "platform/Socket.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace CreatureConnection {

// The engine's CAOS port from $HOME/.creaturesengine/port; 20001 when HOME is unset, the file cannot be
// read, or it does not start with a decimal number in 1..65535.
int ReadEnginePortFile();

// Its port starts as the port file's and follows the file, read afresh on every connect, so that an engine
// started again on another port is found again; settings that fix the port, or give another one, end that.
class SocketConnection : public IConnection {
public:
    // A reply is never allowed to grow beyond this.
    static constexpr std::size_t maxReplyBytes = 64u * 1024 * 1024;
    // No exchange, connect included, lasts longer than this, whatever the per-receive time-out.
    static constexpr std::int64_t defaultExchangeLimitMs = 30000;

    SocketConnection();
    ~SocketConnection() override;
    SocketConnection(const SocketConnection&) = delete;
    SocketConnection& operator=(const SocketConnection&) = delete;

    bool Connect() override;
    void Disconnect() override;
    bool IsConnected() override { return connected_; }
    bool Execute(const std::string& script, std::string& reply, int& status) override;
    bool Ping() override;
    bool ConnectWithRetry(int attempts, int initialDelayMs) override;
    ConnectionError LastError() override;
    ConnectionSettings GetSettings() override;
    void SetSettings(const ConnectionSettings& settings) override;
    std::uint32_t MaxRequestSize() override { return 0; }
    std::size_t LastReplySize() override { return lastReplySize_; }
    void SetKeepOpen(bool keepOpen) override;
    bool KeepOpen() override;
    GameKind ServedGame() override { return GameKind::None; }

    // For tests, which cannot wait half a minute: the limit on one whole exchange.
    void SetExchangeLimitForTesting(std::int64_t milliseconds) { exchangeLimitMs_ = milliseconds; }

private:
    bool ConnectToPort(int port, std::int64_t budgetMs);
    void CloseSocket();

    Platform::Socket socket_;
    ConnectionRecord record_{TransportKind::EngineSocket};
    std::atomic<bool> connected_{false};
    std::atomic<std::size_t> lastReplySize_{0};
    std::int64_t exchangeLimitMs_ = defaultExchangeLimitMs;
    bool followsPortFile_ = true; // the port is the port file's: no caller has set one
    std::mutex lock_;
    // Guards record_, which Ping and the readers' queries touch outside the exchange lock.
    mutable std::mutex stateLock_;
};

} // namespace CreatureConnection
