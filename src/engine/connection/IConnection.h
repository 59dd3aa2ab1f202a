#pragma once
// The one interface through which the readers speak to a running game: a CAOS script goes out byte for
// byte, the reply comes back byte for byte with the game's result code. Failures are not exceptions: an
// operation returns false and leaves the reason in LastError().

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/model/Vocabulary.h"

namespace CreatureConnection {

enum ConnectionState : std::int32_t {
    Idle = 0,       // not connected, no failure pending
    Connecting = 1, // a connect attempt is running
    Connected = 2,
    Failed = 3, // the last connect or exchange failed
};

enum class TransportKind : std::int32_t {
    Unset = 0,         // a plan that names no transport: the shared memory
    EngineSocket = 1,  // SocketConnection
    SharedMemory = 2,  // SharedMemoryConnection
    Ole = 3,           // OLEConnection
    ClassicSocket = 4, // C1C2SocketConnection
};

// Texts here are byte strings: the game name is part of kernel object names, the messages become exception
// texts of the readers, and a reply is whatever bytes the game sent.
struct ConnectionSettings {
    std::int32_t port = 20001; // TCP port (engine socket, or Creatures 1/2 socket with fixedPort)
    bool fixedPort = false;    // Creatures 1/2 socket: probe only `port`, do not scan
    std::string serverName = "Docking Station"; // game name: the prefix of the shared-memory object names
    bool autoDetectGame = true;                 // shared memory: after serverName, try every known game name
    std::int32_t replyTimeoutMs = 5000;         // 0 or less means 5000
    std::int32_t connectTimeoutMs = 2000;       // 0 or less: the reply time-out
    bool keepOpen = false;                 // keep a connection open across Execute when it was open before
    bool prefixExecute = false;            // put "execute\n" ahead of every script (engine transports)
    GameKind classicGame = GameKind::None; // the Creatures 1/2 game wanted; None either

    bool operator==(const ConnectionSettings&) const = default;
};

struct ConnectionError {
    std::int32_t state = Idle; // ConnectionState
    TransportKind transport{}; // fixed at construction
    std::string message;       // the last failure's message; emptied when a connect attempt starts
    std::string lastReply;     // a copy of the last reply Execute delivered
};

// Threads. A connection is made, and given its settings (for a Creatures 3 / Docking Station target
// also probed with Connect and Disconnect), on the thread that makes it: the user interface's when the
// session is built, the session's worker for every later one. From then on only the worker calls it:
// the reader's exchanges, engine detection, and the session's Disconnect when it replaces or releases
// the connection; the session destroys it on the worker or after the worker has ended. No two calls
// overlap, but the objects still guard themselves: C1C2SocketConnection holds one recursive lock around
// Connect, Disconnect, Execute, Ping and SetSettings, which its accessors do without; SocketConnection
// holds one plain lock around Execute; SharedMemoryConnection takes no lock and refuses a nested
// Execute; OLEConnection runs its automation calls on a worker thread of its own.
class IConnection {
public:
    virtual ~IConnection() = default;

    virtual bool Connect() = 0;
    virtual void Disconnect() = 0;
    virtual bool IsConnected() = 0;
    // Runs one CAOS script. True: `reply` holds the reply (replaced), `status` the game's result code (0: the
    // script ran without error). False: no usable reply, LastError().message says why; whether `status` is
    // touched depends on the transport, so callers preset it.
    virtual bool Execute(const std::string& script, std::string& reply, int& status) = 0;
    virtual bool Ping() = 0;
    virtual bool ConnectWithRetry(int attempts, int initialDelayMs) = 0;
    virtual ConnectionError LastError() = 0;
    virtual ConnectionSettings GetSettings() = 0;
    // Replaces all settings; ignored while connected.
    virtual void SetSettings(const ConnectionSettings& settings) = 0;
    // The largest request or reply the transport can carry in bytes; 0 when no limit is known.
    virtual std::uint32_t MaxRequestSize() = 0;
    virtual std::size_t LastReplySize() = 0;
    virtual void SetKeepOpen(bool keepOpen) = 0;
    virtual bool KeepOpen() = 0;
    // The Creatures 1/2 game served; None for the Creatures Evolution Engine transports.
    virtual GameKind ServedGame() = 0;
};

// The pause before retry i + 1 of ConnectWithRetry: delay + rand() % 500 - 250 ms, none when that is
// below 1 (jittered); or exactly delay ms (exact).
void JitteredRetryPause(int delayMs);
void ExactRetryPause(int delayMs);
// The delay after a pause: doubled, and 10000 once doubling reaches 10000.
int NextRetryDelay(int delayMs);
// ConnectWithRetry of a transport that connects, then pings: up to `attempts` tries, each dropping a
// connection whose ping fails, with `pause(delay)` between tries and the delay growing after each.
bool ConnectAndPingWithRetry(IConnection& connection, int attempts, int initialDelayMs, void (*pause)(int));

} // namespace CreatureConnection
