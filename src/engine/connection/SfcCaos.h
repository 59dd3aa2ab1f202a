#pragma once
// The SFC-CAOS/1 protocol of the Creatures 1 and 2 CAOS sockets: one TCP connection per exchange, one framed
// request ("SFC-CAOS/1 VERB LENGTH [GAME]\n" + body), one framed reply ("SFC-CAOS/1 STATUS LENGTH\n" + body)
// and the server closes. Also the INFO probe by which a server describes itself, and the scan of the ports
// the games use.

#include "engine/model/Vocabulary.h"
#include "platform/Socket.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace CreatureConnection {

struct SfcCaosReply {
    std::string status; // "OK", "FAIL", "WRONGGAME" or a refusal
    std::string body;
};

// "SFC-CAOS/1 " + verb + " " + body length + (" " + game when game > 0) + "\n" + body.
std::string BuildSfcCaosRequest(const std::string& verb, const std::string& body, GameKind game);

// False with a message when `raw` is not one whole reply; `out` is then untouched.
bool ParseSfcCaosReply(const std::string& raw, SfcCaosReply& out, std::string& error);
// The same, the body kept in `raw`'s own room rather than copied out of it: on success `raw` is left
// empty, on failure untouched.
bool ParseSfcCaosReply(std::string&& raw, SfcCaosReply& out, std::string& error);

// A connected socket to 127.0.0.1:port, or a closed one when nothing answered within connectTimeoutMs.
// Later sends and receives on it wait at most `ioTimeoutMs` (replyTimeoutMs, used unchanged).
struct SfcCaosSocket {
    Platform::Socket socket;
    std::int64_t ioTimeoutMs = 0;
    bool IsOpen() const { return socket.IsOpen(); }
};
SfcCaosSocket ConnectWithTimeout(int port, int connectTimeoutMs, int replyTimeoutMs);

// One exchange. True when the server closed the connection after a reply of acceptable size; `reply` then
// holds every byte received, still framed. `reached` tells whether the TCP connection was made. However the
// server paces its bytes, the whole exchange, connect included, ends within SfcCaosExchangeLimitMs().
bool SendSfcCaosRequest(int port, const std::string& request, int connectTimeoutMs, int replyTimeoutMs,
                        std::string& reply, std::string& error, bool& reached);

// The limit on one whole exchange: that of the Evolution Engine's TCP port unless a test shortened it, so
// that a server dripping bytes cannot hold the caller until the reply ceiling.
std::int64_t SfcCaosExchangeLimitMs();
// For tests, which cannot wait half a minute. 0 restores the default.
void SetSfcCaosExchangeLimitForTesting(std::int64_t milliseconds);

// The largest reply accepted: nothing an engine sends comes near it.
constexpr std::size_t kMaxSfcCaosReply = 67108864;

struct SocketServerInfo {
    GameKind game = GameKind::None; // Creatures 1 or Creatures 2
    std::int32_t port = 0;
    std::uint32_t pid = 0;
    bool wine = false;
    std::string title;
    std::string build;
    std::string world;
    std::map<std::string, std::string> paths; // "path.NAME=VALUE" with a non-empty value, under NAME

    bool operator==(const SocketServerInfo&) const = default;
};

// Asks one port INFO. True when it answered as Creatures 1 or 2.
bool ProbeSocketInfo(int port, SocketServerInfo& info, int timeoutMs, std::string& error);

// The value of `key`, or an empty text when the key is absent.
std::string InfoField(const std::map<std::string, std::string>& fields, const char* key);

// The key/value lines of an INFO body: split at each line's first "=", lines without one ignored, nothing
// trimmed, a later key replacing an earlier one.
std::map<std::string, std::string> SplitInfoFields(const std::string& body);

// The ports the games' CAOS sockets use: 20101 to 20110.
constexpr int kFirstSocketServerPort = 20101;
constexpr int kSocketServerPortCount = 10;

// The servers answering as Creatures 1 or 2 on the scanned ports, in ascending port order.
std::vector<SocketServerInfo> ScanSocketServers(int timeoutMs);

// The first port of the ten the scan asks: 20101 unless a test moved the range aside, so that tests
// can run beside each other and beside a real game. 0 restores 20101.
int FirstScannedPort();
void SetScannedPortsForTesting(int firstPort);

} // namespace CreatureConnection
