/*
 * Builds SFC-CAOS/1 requests, carries one request and reply over a loopback socket, checks the
 * reply's framing, and uses all of that to find out which ports a Creatures 1 or 2 server answers
 * on. A scan runs a probe per port; a probe builds an INFO request, exchanges it, then unframes
 * the reply and splits its fields. The exchange ends when the server closes, so it cannot tell a
 * whole reply from a cut one; the parser does that afterwards by comparing the header's length
 * with the bytes received. One deadline, fixed before connecting, is handed down through connect,
 * send and receive. Failures travel as false plus a message. The process-wide state is two test
 * overrides.
 */
#include "engine/connection/SfcCaos.h"

#include "engine/connection/SocketConnection.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace CreatureConnection {
namespace {

using Clock = std::chrono::steady_clock;

// The most bytes handed to one Send or Receive, and the size of the receive buffer. The deadline
// is looked at again between pieces.
constexpr std::size_t kPiece = 65536;

// Zero means no override in both. They are atomic so that a setter can run while another thread
// reads them.
std::atomic<int> scannedPortsOverride{0};
std::atomic<std::int64_t> exchangeLimitOverride{0};

// Rounds towards zero, so less than a whole millisecond left already counts as 0, and the result
// is negative once the deadline has passed. Callers treat both as expired.
std::int64_t MillisecondsLeft(Clock::time_point deadline) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
}

// The leading decimal digits of a text (an optional sign first), 0 when there are none.
long long LeadingDecimal(const std::string& text) {
    // from_chars takes a minus sign but no plus sign, so the plus is skipped by hand. "12abc"
    // gives 12; a number too large for long long gives 0, as does leading white space.
    long long value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') {
        ++first;
    }
    if (std::from_chars(first, last, value).ec != std::errc()) {
        return 0;
    }
    return value;
}

} // namespace

// The length counts the bytes of the body alone, not the header. A five-byte body for game number
// 2 is headed "SFC-CAOS/1 VERB 5 2" and a newline.
std::string BuildSfcCaosRequest(const std::string& verb, const std::string& body, GameKind game) {
    std::string request = "SFC-CAOS/1 " + verb + " " + DecimalText(static_cast<long long>(body.size()));
    if (static_cast<std::int32_t>(game) > 0) {
        request += " " + DecimalText(static_cast<std::int32_t>(game));
    }
    request += '\n';
    request += body;
    return request;
}

namespace {

// The status of a whole reply and where its header line ends; false with the message otherwise.
bool ReplyFrame(const std::string& raw, std::string& status, std::size_t& lineEnd, std::string& error) {
    if (raw.empty()) {
        error = "The engine closed the connection without replying";
        return false;
    }
    lineEnd = raw.find('\n');
    if (lineEnd == std::string::npos) {
        error = "The engine's reply has no header";
        return false;
    }
    const std::string header = raw.substr(0, lineEnd);
    const std::size_t first = header.find(' ');
    const std::size_t second = first == std::string::npos || first + 1 >= header.size()
                                   ? std::string::npos
                                   : header.find(' ', first + 1);
    // The header must have exactly two spaces. In "SFC-CAOS/1 OK 5" first is 10 and second is 13,
    // so the status is the two characters from 11 and the length is "5". Testing second for npos
    // comes first because the positions are used as offsets afterwards.
    if (second == std::string::npos || header.compare(0, first, "SFC-CAOS/1") != 0 || first != 10 ||
        header.find(' ', second + 1) != std::string::npos) {
        error = "The reply is not an SFC-CAOS/1 reply";
        return false;
    }
    const std::string length = header.substr(second + 1);
    const std::size_t bodySize = raw.size() - lineEnd - 1;
    // Ten digits at most always fit an unsigned long long, which is why the result of from_chars
    // below needs no check. Any other character, even a carriage return before the newline, makes
    // the length invalid.
    bool lengthOk = !length.empty() && length.size() <= 10 &&
                    std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (lengthOk) {
        unsigned long long value = 0;
        std::from_chars(length.data(), length.data() + length.size(), value);
        // The match is exact: surplus bytes after the announced body fail just as missing ones do.
        lengthOk = value == bodySize;
    }
    if (!lengthOk) {
        error = "The engine's reply was cut short";
        return false;
    }
    status = header.substr(first + 1, second - first - 1);
    return true;
}

} // namespace

// The frame is read into locals first, so that a failure leaves out as it was.
bool ParseSfcCaosReply(const std::string& raw, SfcCaosReply& out, std::string& error) {
    std::string status;
    std::size_t lineEnd = 0;
    if (!ReplyFrame(raw, status, lineEnd, error)) {
        return false;
    }
    out.status = std::move(status);
    out.body = raw.substr(lineEnd + 1);
    return true;
}

bool ParseSfcCaosReply(std::string&& raw, SfcCaosReply& out, std::string& error) {
    std::string status;
    std::size_t lineEnd = 0;
    if (!ReplyFrame(raw, status, lineEnd, error)) {
        return false;
    }
    out.status = std::move(status);
    // Erasing the header shifts the body to the front of the same buffer, which is then moved into
    // out. The status was already copied out of the header, so it survives this.
    raw.erase(0, lineEnd + 1);
    out.body = std::move(raw);
    // A moved-from string has an unspecified value; clearing it makes raw reliably empty.
    raw.clear();
    return true;
}

SfcCaosSocket ConnectWithTimeout(int port, int connectTimeoutMs, int replyTimeoutMs) {
    SfcCaosSocket result;
    result.ioTimeoutMs = replyTimeoutMs;
    if (connectTimeoutMs <= 0) {
        // The deadline has passed before the first wait; only a connect that completes at once counts,
        // which a loopback connect does not promise.
        return result;
    }
    Platform::Socket::ConnectResult outcome{};
    result.socket = Platform::Socket::ConnectLoopback(port, connectTimeoutMs, outcome);
    // Closing on every other outcome leaves IsOpen as the one thing callers have to test.
    if (outcome != Platform::Socket::ConnectResult::Connected) {
        result.socket.Close();
    }
    return result;
}

std::int64_t SfcCaosExchangeLimitMs() {
    const std::int64_t limit = exchangeLimitOverride.load();
    return limit > 0 ? limit : SocketConnection::defaultExchangeLimitMs;
}

void SetSfcCaosExchangeLimitForTesting(std::int64_t milliseconds) {
    exchangeLimitOverride.store(milliseconds > 0 ? milliseconds : 0);
}

namespace {

// The request's bytes on an open connection, all within the exchange's deadline.
bool SendAll(SfcCaosSocket& connection, const std::string& request, Clock::time_point deadline,
             std::int64_t limit, std::string& error) {
    // Send may take fewer bytes than it was offered, so the loop advances by what it reports and
    // offers the rest again.
    const std::string overLimit = "Engine exchange took longer than " + DecimalText(limit) + " ms";
    std::size_t sent = 0;
    while (sent < request.size()) {
        const std::int64_t left = MillisecondsLeft(deadline);
        if (left <= 0) {
            error = overLimit;
            return false;
        }
        const std::size_t piece = std::min(kPiece, request.size() - sent);
        const long n =
            connection.socket.Send(request.data() + sent, piece, std::min(connection.ioTimeoutMs, left));
        if (n <= 0) {
            // A wait cut short by the limit fails on the limit, not on the server's silence.
            error = left < connection.ioTimeoutMs && MillisecondsLeft(deadline) <= 1
                        ? overLimit
                        : "The engine stopped reading the request";
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Every byte until the server closes, within the exchange's deadline.
bool ReceiveAll(SfcCaosSocket& connection, int rt, Clock::time_point deadline, std::int64_t limit,
                std::string& reply, std::string& error) {
    // One buffer a thread, kept: a fresh one would be cleared for every exchange, its bytes all
    // overwritten by the receive before they are read.
    thread_local const std::unique_ptr<char[]> piece(new char[kPiece]);
    char* const buffer = piece.get();
    for (;;) {
        const std::int64_t left = MillisecondsLeft(deadline);
        if (left <= 0) {
            error = "Engine exchange took longer than " + DecimalText(limit) + " ms";
            return false;
        }
        // The reply timeout starts afresh for each piece, while the deadline does not, so a slow
        // but steady server is stopped by the deadline.
        const long n = connection.socket.Receive(buffer, kPiece, std::min(connection.ioTimeoutMs, left));
        if (n == 0) {
            return true;
        }
        if (n < 0) {
            error = left < connection.ioTimeoutMs && MillisecondsLeft(deadline) <= 1
                        ? "Engine exchange took longer than " + DecimalText(limit) + " ms"
                        : "No reply within " + DecimalText(rt) + " ms";
            return false;
        }
        reply.append(buffer, static_cast<std::size_t>(n));
        // Checked after appending, so reply can exceed the ceiling by up to one piece before the
        // exchange fails. The header counts towards the size, and bytes already received stay in
        // reply on failure.
        if (reply.size() > kMaxSfcCaosReply) {
            error = "The reply is too large to be from an engine";
            return false;
        }
    }
}

// The connection of an exchange and its request sent; false with the message.
bool OpenAndSend(int port, const std::string& request, int connectTimeoutMs, int replyTimeoutMs,
                 Clock::time_point deadline, std::int64_t limit, SfcCaosSocket& connection,
                 std::string& error, bool& reached) {
    reached = false;
    const int rt = replyTimeoutMs > 0 ? replyTimeoutMs : 5000;
    const int ct = connectTimeoutMs > 0 ? connectTimeoutMs : 5000;
    // Connecting may not outlast the whole exchange: with a limit of 2000 and a timeout of 5000 it
    // waits 2000. The deadline is already running, so time spent here is taken from sending and
    // receiving.
    connection = ConnectWithTimeout(port, static_cast<int>(std::min<std::int64_t>(ct, limit)), rt);
    if (!connection.IsOpen()) {
        error = "Nothing answered on port " + DecimalText(port);
        return false;
    }
    reached = true;
    return SendAll(connection, request, deadline, limit, error);
}

} // namespace

bool SendSfcCaosRequest(int port, const std::string& request, int connectTimeoutMs, int replyTimeoutMs,
                        std::string& reply, std::string& error, bool& reached) {
    // The request and reply must be different strings, because reply is emptied before the request
    // is sent.
    reply.clear();
    // Read once, so an override changed during the exchange affects neither its deadline nor its
    // messages.
    const std::int64_t limit = SfcCaosExchangeLimitMs();
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limit);
    SfcCaosSocket connection;
    if (!OpenAndSend(port, request, connectTimeoutMs, replyTimeoutMs, deadline, limit, connection, error,
                     reached)) {
        return false;
    }
    // Repeats the 5000 ms fallback of OpenAndSend, so the message names the wait the socket really
    // uses.
    return ReceiveAll(connection, replyTimeoutMs > 0 ? replyTimeoutMs : 5000, deadline, limit, reply, error);
}

std::string InfoField(const std::map<std::string, std::string>& fields, const char* key) {
    const auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
}

std::map<std::string, std::string> SplitInfoFields(const std::string& body) {
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string::npos) {
            end = body.size();
        }
        // Only within the line: a search on to the next "=" would cross every line that has none.
        const auto line = std::string_view(body).substr(start, end - start);
        const std::size_t inLine = line.find('=');
        // Turns the offset within the line into one within the body. In "pid=12\ngame=2" the
        // second line starts at 7 and its "=" is at 4, giving 11: the key is "game" and the value
        // "2". Later "=" signs stay in the value.
        const std::size_t equals = inLine == std::string_view::npos ? std::string::npos : start + inLine;
        if (equals != std::string::npos) {
            fields[body.substr(start, equals - start)] = body.substr(equals + 1, end - equals - 1);
        }
        start = end + 1;
    }
    return fields;
}

namespace {

// What ProbeSocketInfo makes of the raw reply of port `port` to INFO.
bool InfoFromReply(int port, const std::string& raw, SocketServerInfo& info, std::string& error) {
    SfcCaosReply reply;
    if (!ParseSfcCaosReply(raw, reply, error)) {
        return false;
    }
    if (reply.status != "OK") {
        error = "Port " + DecimalText(port) + " refused INFO: " + reply.body;
        return false;
    }
    const auto fields = SplitInfoFields(reply.body);
    // Old contents are dropped only once the server has accepted INFO. The game check below can
    // still fail with info partly filled, so it is meaningful only when true is returned.
    info = SocketServerInfo();
    const long long game = LeadingDecimal(InfoField(fields, "game"));
    // Without the clamp, a number such as 4294967297 could wrap to 1 in 32 bits and pass for a
    // real game.
    info.game = static_cast<GameKind>(std::clamp<long long>(game, INT32_MIN, INT32_MAX));
    if (!IsClassicGame(info.game)) {
        error = "Port " + DecimalText(port) + " does not name Creatures 1 or 2";
        return false;
    }
    info.port = port;
    const std::string pid = InfoField(fields, "pid");
    unsigned long long pidValue = 0;
    // A process id that is missing, unreadable or wider than 32 bits leaves pid at 0; the probe
    // still succeeds.
    if (std::from_chars(pid.data(), pid.data() + pid.size(), pidValue).ec == std::errc() &&
        pidValue <= UINT32_MAX) {
        info.pid = static_cast<std::uint32_t>(pidValue);
    }
    info.wine = InfoField(fields, "wine") == "1";
    info.title = InfoField(fields, "title");
    info.build = InfoField(fields, "build");
    info.world = InfoField(fields, "world");
    for (const auto& [key, value] : fields) {
        if (key.compare(0, 5, "path.") == 0 && key.size() >= 5 && !value.empty()) {
            info.paths[key.substr(5)] = value;
        }
    }
    return true;
}

} // namespace

bool ProbeSocketInfo(int port, SocketServerInfo& info, int timeoutMs, std::string& error) {
    const std::string request = BuildSfcCaosRequest("INFO", "", GameKind::None);
    std::string raw;
    bool reached = false;
    // The same timeout bounds the connect and each wait for data, so one probe can take longer
    // than timeoutMs.
    if (!SendSfcCaosRequest(port, request, timeoutMs, timeoutMs, raw, error, reached)) {
        return false;
    }
    return InfoFromReply(port, raw, info, error);
}

int FirstScannedPort() {
    const int first = scannedPortsOverride.load();
    return first > 0 ? first : kFirstSocketServerPort;
}

void SetScannedPortsForTesting(int firstPort) {
    scannedPortsOverride.store(firstPort > 0 ? firstPort : 0);
}

std::vector<SocketServerInfo> ScanSocketServers(int timeoutMs) {
    std::vector<SocketServerInfo> servers;
    // Read once, so the range cannot shift during the scan. The ports are asked one after another,
    // so the waits on silent ports add up; the message of a failed probe is dropped.
    const int first = FirstScannedPort();
    for (int port = first; port < first + kSocketServerPortCount; ++port) {
        SocketServerInfo info;
        std::string error;
        if (ProbeSocketInfo(port, info, timeoutMs, error)) {
            servers.push_back(info);
        }
    }
    return servers;
}

} // namespace CreatureConnection
