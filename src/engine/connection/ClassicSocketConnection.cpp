/*
 * Runs CAOS scripts on a Creatures 1 or 2 engine through a socket server found by port. Connecting
 * settles on a port and the game behind it; each Execute then sends one request to that port,
 * sorts the reply by status and, unless the port is fixed, looks for the server once more when the
 * remembered one is gone or has changed. lock_ serialises connecting, executing and changing
 * settings, while stateLock_ covers only record_, so settings and the last error stay readable
 * during a slow exchange. Where both are needed, lock_ is taken first. lock_ must be recursive,
 * since Execute calls Disconnect and Ping calls Execute while holding it.
 */
#include "engine/connection/ClassicSocketConnection.h"

#include "engine/connection/SfcCaos.h"
#include "platform/Process.h"

#include <charconv>

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace CreatureConnection {
namespace {

// Reads the digits at the start and ignores what follows: "12 abc" gives 12. Text without leading
// digits, or a number too large, leaves the initial 0.
long long LeadingDecimal(const std::string& text) {
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

std::string ClassicGameName(GameKind game) {
    if (game == GameKind::Creatures1) {
        return "Creatures 1";
    }
    if (game == GameKind::Creatures2) {
        return "Creatures 2";
    }
    // Also the name for GameKind::None, so the failure message of an unrestricted search reads
    // properly.
    return "Creatures 1 or 2";
}

C1C2SocketConnection::C1C2SocketConnection() {}

C1C2SocketConnection::~C1C2SocketConnection() = default;

bool C1C2SocketConnection::Connect() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return ConnectLocked();
}

// The caller must hold lock_. Tries the remembered port first, then either the fixed port or a
// scan. A failure leaves connected_ false and the port forgotten.
bool C1C2SocketConnection::ConnectLocked() {
    if (connected_) {
        return true;
    }
    ConnectionSettings settings;
    {
        // Copies the settings and releases stateLock_ before any network call; holding it through
        // a scan would block LastError and GetSettings for that long.
        std::lock_guard<std::mutex> state(stateLock_);
        record_.BeginConnect();
        settings = record_.settings;
    }
    auto succeed = [this] {
        connected_ = true;
        std::lock_guard<std::mutex> state(stateLock_);
        record_.MarkConnected();
        return true;
    };
    auto fail = [this](const std::string& message) {
        std::lock_guard<std::mutex> state(stateLock_);
        record_.Fail(message);
        return false;
    };

    if (serverPort_ != 0) {
        // A remembered server is only checked for accepting connections: asking INFO on every exchange
        // would double the traffic, and a server that changed is caught by its reply.
        const int t = settings.connectTimeoutMs > 0 ? settings.connectTimeoutMs
                      : settings.replyTimeoutMs > 0 ? settings.replyTimeoutMs
                                                    : 5000;
        SfcCaosSocket probe = ConnectWithTimeout(serverPort_, t, t);
        if (probe.IsOpen()) {
            return succeed();
        }
    }
    // Reached when no port is remembered or it no longer accepts connections. Clearing it here
    // means a failed search below does not leave a stale port behind.
    serverPort_ = 0;
    // GameKind::None stands for either game from here on.
    const GameKind wanted = IsClassicGame(settings.classicGame) ? settings.classicGame : GameKind::None;
    const int probeTimeout = settings.replyTimeoutMs > 0 ? settings.replyTimeoutMs : 5000;

    // A fixed port is the only one asked. If it serves the wrong game, the attempt fails instead
    // of going on to a scan.
    if (settings.fixedPort) {
        SocketServerInfo info;
        std::string error;
        if (!ProbeSocketInfo(settings.port, info, probeTimeout, error)) {
            return fail(error);
        }
        if (wanted != GameKind::None && info.game != wanted) {
            return fail("Port " + DecimalText(settings.port) + " serves " + ClassicGameName(info.game) +
                        ", not " + ClassicGameName(wanted));
        }
        serverPort_ = info.port;
        servedGame_ = info.game;
        return succeed();
    }

    const std::vector<SocketServerInfo> servers = ScanSocketServers(probeTimeout);
    const std::vector<GameKind> games =
        wanted != GameKind::None ? std::vector<GameKind>{wanted}
                                 : std::vector<GameKind>{GameKind::Creatures2, GameKind::Creatures1};
    // The game is the outer loop, so preference beats port order: with no game wanted, a Creatures
    // 2 server is chosen even if a Creatures 1 server comes earlier in the scan.
    for (const GameKind game : games) {
        for (const SocketServerInfo& server : servers) {
            if (server.game == game) {
                serverPort_ = server.port;
                servedGame_ = game;
                return succeed();
            }
        }
    }
    const int first = FirstScannedPort();
    return fail(ClassicGameName(wanted) + " is not serving its CAOS socket on ports " + DecimalText(first) +
                " to " + DecimalText(first + kSocketServerPortCount - 1));
}

// Keeps serverPort_ and servedGame_, so the next connect can take the short check of the
// remembered port instead of a scan.
void C1C2SocketConnection::Disconnect() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    connected_ = false;
    std::lock_guard<std::mutex> state(stateLock_);
    record_.MarkIdle();
}

bool C1C2SocketConnection::IsConnected() {
    return connected_;
}

// Makes one attempt and changes no connection state; Execute decides what a failure means. `ok`
// says only that the reply could be parsed, and its status may still be a refusal.
C1C2SocketConnection::Exchange C1C2SocketConnection::ExchangeOnce(const std::string& script,
                                                                  int connectTimeoutMs, int replyTimeoutMs) {
    Exchange exchange;
    const std::string request = BuildSfcCaosRequest("EXEC", script, servedGame_);
    std::string raw;
    if (!SendSfcCaosRequest(serverPort_, request, connectTimeoutMs, replyTimeoutMs, raw, exchange.error,
                            exchange.reached)) {
        return exchange;
    }
    SfcCaosReply parsed;
    if (!ParseSfcCaosReply(std::move(raw), parsed, exchange.error)) {
        // A truncated reply may still come from the game; anything else came from a program that does not
        // speak the protocol at all.
        exchange.foreign = exchange.error != "The engine's reply was cut short";
        return exchange;
    }
    exchange.ok = true;
    exchange.status = std::move(parsed.status);
    exchange.body = std::move(parsed.body);
    return exchange;
}

// True means the engine answered the script, not that the script succeeded: a "FAIL" reply returns
// true with status -1 and its text in `reply`. False means no usable answer or a refusal, and
// `reply` is then left alone.
bool C1C2SocketConnection::Execute(const std::string& script, std::string& reply, int& status) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // Must be read before connecting. A connection opened just for this call is closed again by
    // `finish`; one that was open before stays open only with keepOpen.
    const bool wasOpen = connected_;
    if (!connected_ && !ConnectLocked()) {
        return false;
    }
    const ConnectionSettings settings = GetSettings();
    const int rt = settings.replyTimeoutMs > 0 ? settings.replyTimeoutMs : 5000;
    const int ct = settings.connectTimeoutMs > 0 ? settings.connectTimeoutMs : rt;

    auto finish = [&](bool result) {
        if (!(wasOpen && settings.keepOpen)) {
            Disconnect();
        }
        return result;
    };

    Exchange exchange = ExchangeOnce(script, ct, rt);
    // One second try, for a server that is gone, is another program or now serves another game.
    // Both connected_ and serverPort_ have to be cleared: the first would make ConnectLocked
    // return at once, the second would make it accept the same port again. A fixed port is never
    // searched for anew.
    if (!settings.fixedPort &&
        (!exchange.reached || exchange.foreign || (exchange.ok && exchange.status == "WRONGGAME"))) {
        connected_ = false;
        serverPort_ = 0;
        if (!ConnectLocked()) {
            status = -1;
            return false;
        }
        exchange = ExchangeOnce(script, ct, rt);
    }

    bool result = false;
    if (!exchange.ok) {
        {
            std::lock_guard<std::mutex> state(stateLock_);
            record_.Fail(exchange.error);
        }
        connected_ = false;
        // The port is kept after a reply that was merely cut short, so the next call can reconnect
        // without a scan. A fixed port is also kept after a foreign reply.
        if (!exchange.reached || (exchange.foreign && !settings.fixedPort)) {
            serverPort_ = 0;
        }
        status = -1;
        return false;
    }
    if (exchange.status == "OK" || exchange.status == "FAIL") {
        // Copied before the body is moved into record_ below; the other order would hand the
        // caller a moved-from string.
        reply = exchange.body;
        lastReplySize_ = reply.size();
        {
            std::lock_guard<std::mutex> state(stateLock_);
            record_.error.lastReply = std::move(exchange.body);
        }
        status = exchange.status == "OK" ? 0 : -1;
        result = true;
    } else {
        std::string message;
        if (exchange.status == "WRONGGAME") {
            // The body of this status starts with the number of the game now served. Any number
            // other than the two classic games falls back to the general name.
            message = "Port " + DecimalText(serverPort_.load()) + " now serves " +
                      ClassicGameName(static_cast<GameKind>(LeadingDecimal(exchange.body)));
        } else if (!exchange.body.empty()) {
            message = exchange.body;
        } else {
            message = "The engine refused the request (" + exchange.status + ")";
        }
        std::lock_guard<std::mutex> state(stateLock_);
        record_.error.message = message;
        status = -1;
    }
    // stateLock_ has been released by the end of the branch above. That matters because `finish`
    // may call Disconnect, which locks this non-recursive mutex itself.
    return finish(result);
}

// Never connects by itself. The shorter reply timeout goes through record_ because Execute reads
// its settings from there; lock_ is held until the old value is back, so no other Execute or
// SetSettings sees the temporary one. Only that field is restored, which preserves a SetKeepOpen
// made meanwhile.
bool C1C2SocketConnection::Ping() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (!connected_) {
        return false;
    }
    int previous = 0;
    {
        std::lock_guard<std::mutex> state(stateLock_);
        previous = record_.settings.replyTimeoutMs;
        record_.settings.replyTimeoutMs = 1000;
    }
    std::string reply;
    int status = -1;
    const bool ok = Execute("dde: putv 1", reply, status);
    {
        std::lock_guard<std::mutex> state(stateLock_);
        record_.settings.replyTimeoutMs = previous;
    }
    // Both tests are needed, since Execute also returns true for a script the engine answered with
    // "FAIL".
    return ok && status == 0;
}

bool C1C2SocketConnection::ConnectWithRetry(int attempts, int initialDelayMs) {
    return ConnectAndPingWithRetry(*this, attempts, initialDelayMs, ExactRetryPause);
}

ConnectionError C1C2SocketConnection::LastError() {
    std::lock_guard<std::mutex> state(stateLock_);
    return record_.error;
}

ConnectionSettings C1C2SocketConnection::GetSettings() {
    std::lock_guard<std::mutex> state(stateLock_);
    return record_.settings;
}

// Ignored while connected; callers have to disconnect first. The remembered port is dropped only
// when a setting that selects the server changes, so new timeouts alone do not cost a scan.
void C1C2SocketConnection::SetSettings(const ConnectionSettings& settings) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (connected_) {
        return;
    }
    std::lock_guard<std::mutex> state(stateLock_);
    if (settings.port != record_.settings.port || settings.fixedPort != record_.settings.fixedPort ||
        settings.classicGame != record_.settings.classicGame) {
        serverPort_ = 0;
    }
    record_.settings = settings;
}

std::uint32_t C1C2SocketConnection::MaxRequestSize() {
    return 0;
}

// The size of the last "OK" or "FAIL" body. Failed exchanges and refusals leave the earlier value
// in place.
std::size_t C1C2SocketConnection::LastReplySize() {
    return lastReplySize_;
}

// Unlike SetSettings, this also takes effect while connected. An Execute that has already copied
// its settings finishes with the old value.
void C1C2SocketConnection::SetKeepOpen(bool keepOpen) {
    std::lock_guard<std::mutex> state(stateLock_);
    record_.settings.keepOpen = keepOpen;
}

bool C1C2SocketConnection::KeepOpen() {
    std::lock_guard<std::mutex> state(stateLock_);
    return record_.settings.keepOpen;
}

// Set when a server is found and not cleared by Disconnect, so it can name the game of an earlier
// connection.
GameKind C1C2SocketConnection::ServedGame() {
    return servedGame_;
}

} // namespace CreatureConnection
