/*
 * Runs each script as one short TCP exchange: connect to the loopback port, send, end the sending
 * side, read to the end of the stream and close. Execute holds lock_ throughout, so exchanges on
 * one object run one after another, and a single deadline covers all their steps. stateLock_
 * guards record_ and is never held during a socket wait, so settings and errors can be queried
 * meanwhile. It is not recursive: code holding it must not call Disconnect or ConnectToPort, which
 * take it themselves.
 */
#include "engine/connection/SocketConnection.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>

namespace CreatureConnection {
namespace {

using Clock = std::chrono::steady_clock;

// Rounds toward zero, so 0.7 ms left already counts as 0; past the deadline the result is 0 or
// negative.
std::int64_t MillisecondsLeft(Clock::time_point deadline) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
}

} // namespace

int ReadEnginePortFile() {
    const char* home = std::getenv("HOME");
    if (home == nullptr) {
        return 20001;
    }
    std::ifstream file(std::string(home) + "/.creaturesengine/port");
    if (!file) {
        return 20001;
    }
    // Keeps the program's global locale, with its digit grouping, out of the parsing.
    file.imbue(std::locale::classic());
    long long port = 0;
    // The wide type lets a value such as 70000 be read and then refused by the range test. Text
    // after the number is ignored.
    if (!(file >> port) || port <= 0 || port > 65535) {
        return 20001;
    }
    return static_cast<int>(port);
}

SocketConnection::SocketConnection() {
    record_.settings.port = ReadEnginePortFile();
}

SocketConnection::~SocketConnection() {
    if (connected_) {
        CloseSocket();
        record_.MarkIdle();
    }
}

ConnectionError SocketConnection::LastError() {
    std::lock_guard guard(stateLock_);
    return record_.error;
}

ConnectionSettings SocketConnection::GetSettings() {
    std::lock_guard guard(stateLock_);
    return record_.settings;
}

void SocketConnection::SetSettings(const ConnectionSettings& settings) {
    std::lock_guard guard(stateLock_);
    if (!connected_) {
        // Handing back the current port without fixedPort keeps following the file, so a caller
        // can read the settings, change a time-out and store them. Once following has ended,
        // nothing here turns it on again.
        if (settings.fixedPort || settings.port != record_.settings.port) {
            followsPortFile_ = false;
        }
        record_.settings = settings;
    }
}

void SocketConnection::SetKeepOpen(bool keepOpen) {
    std::lock_guard guard(stateLock_);
    record_.settings.keepOpen = keepOpen;
}

bool SocketConnection::KeepOpen() {
    std::lock_guard guard(stateLock_);
    return record_.settings.keepOpen;
}

// Opens nothing and does not show that an engine is there; Execute makes the real connection, and
// IsConnected is true only during an exchange.
bool SocketConnection::Connect() {
    std::lock_guard guard(stateLock_);
    record_.MarkIdle();
    return true;
}

// Leaves record_ alone, so it needs no stateLock_; the caller marks the record idle.
void SocketConnection::CloseSocket() {
    socket_.Close();
    connected_ = false;
}

void SocketConnection::Disconnect() {
    if (connected_) {
        CloseSocket();
        std::lock_guard guard(stateLock_);
        record_.MarkIdle();
    }
}

// Waits for the smaller of the connect time-out and the budget. With both time-outs at 0 and a
// budget of 30000 that is 5000 ms; a budget of 2000 would win.
bool SocketConnection::ConnectToPort(int port, std::int64_t budgetMs) {
    ConnectionSettings settings;
    {
        std::lock_guard guard(stateLock_);
        record_.BeginConnect();
        settings = record_.settings;
    }
    const std::int64_t replyWait = settings.replyTimeoutMs > 0 ? settings.replyTimeoutMs : 5000;
    const std::int64_t connectWait = settings.connectTimeoutMs > 0 ? settings.connectTimeoutMs : replyWait;
    Platform::Socket::ConnectResult result{};
    socket_ = Platform::Socket::ConnectLoopback(port, std::min(connectWait, budgetMs), result);
    const std::string portText = std::to_string(port);
    std::string message;
    switch (result) {
    case Platform::Socket::ConnectResult::Connected:
        connected_ = true;
        {
            std::lock_guard guard(stateLock_);
            record_.MarkConnected();
        }
        return true;
    case Platform::Socket::ConnectResult::CreateFailed:
        message = "Failed to create socket";
        break;
    case Platform::Socket::ConnectResult::NonBlockingFailed:
        message = "Failed to set socket non-blocking";
        break;
    case Platform::Socket::ConnectResult::Refused:
        message = "Failed to connect to Creatures engine on port " + portText;
        break;
    case Platform::Socket::ConnectResult::TimedOut:
        message = "Timed out connecting to Creatures engine on port " + portText;
        break;
    case Platform::Socket::ConnectResult::WaitFailed:
        message = "Failed waiting to connect to Creatures engine on port " + portText;
        break;
    case Platform::Socket::ConnectResult::BlockingFailed:
        message = "Failed to restore socket blocking mode";
        break;
    }
    // Every failing case ends up here, including those where a socket had already been created.
    socket_.Close();
    std::lock_guard guard(stateLock_);
    record_.Fail(message);
    return false;
}

bool SocketConnection::Execute(const std::string& script, std::string& reply, int& status) {
    std::lock_guard exchange(lock_);
    if (connected_) {
        Disconnect();
    }
    // Starts after lock_ is taken, so time spent queuing behind another exchange does not count.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(exchangeLimitMs_);
    ConnectionSettings settings;
    {
        std::lock_guard guard(stateLock_);
        // An engine writes its port file when it starts: read now, it names the port of the one running.
        if (followsPortFile_) {
            record_.settings.port = ReadEnginePortFile();
        }
        settings = record_.settings;
    }
    // Gets the whole limit because the deadline has only just started; the time it uses is lost to
    // the sending and receiving below.
    if (!ConnectToPort(settings.port, exchangeLimitMs_)) {
        return false;
    }
    const auto fail = [&](const std::string& message) {
        {
            std::lock_guard guard(stateLock_);
            record_.error.message = message;
        }
        Disconnect();
        return false;
    };
    const std::string overLimit =
        "Engine exchange took longer than " + std::to_string(exchangeLimitMs_) + " ms";
    const std::int64_t wait = settings.replyTimeoutMs > 0 ? settings.replyTimeoutMs : 5000;

    const std::string request = (settings.prefixExecute ? "execute\n" : "") + script + "\nrscr";
    std::size_t sent = 0;
    while (sent < request.size()) {
        const std::int64_t left = MillisecondsLeft(deadline);
        if (left <= 0) {
            return fail(overLimit);
        }
        // Send may accept only part: if 600 of 1000 bytes go out, the next round starts at offset
        // 600 with whatever time is left.
        const long n = socket_.Send(request.data() + sent, request.size() - sent, std::min(wait, left));
        if (n <= 0) {
            // The limit is blamed only if it shortened this wait and has now run out. With wait
            // 5000 and 3000 left, it did; with 8000 left, the engine was slow. The 1 ms allowance
            // covers the fraction that MillisecondsLeft cuts off.
            return fail(left < wait && MillisecondsLeft(deadline) <= 1 ? overLimit
                                                                       : "Failed to send script to engine");
        }
        sent += static_cast<std::size_t>(n);
    }
    // Some engines read the request until the client's end of stream; the reply still comes back.
    socket_.ShutdownSend();

    std::string received;
    std::string chunk(65535, '\0');
    for (;;) {
        const std::int64_t left = MillisecondsLeft(deadline);
        if (left <= 0) {
            return fail(overLimit);
        }
        const long n = socket_.Receive(chunk.data(), chunk.size(), std::min(wait, left));
        if (n < 0) {
            // A wait cut short by the exchange limit fails on the limit, not on the engine's silence.
            return fail(left < wait && MillisecondsLeft(deadline) <= 1
                            ? overLimit
                            : "Failed to receive response from engine");
        }
        // The engine's close is the only end mark of a reply. Closing without sending anything
        // therefore gives an empty reply and success.
        if (n == 0) {
            break;
        }
        // Tested before appending, so `received` never passes the limit; a reply of exactly 64 MiB
        // is accepted.
        if (received.size() + static_cast<std::size_t>(n) > maxReplyBytes) {
            return fail("Engine reply is larger than 64 MiB");
        }
        received.append(chunk.data(), static_cast<std::size_t>(n));
    }
    reply = std::move(received);
    // No result code is read from the stream, so a complete reply always reports 0, and script
    // errors can only show in its text.
    status = 0;
    lastReplySize_ = reply.size();
    // Used instead of Disconnect so that the last reply and the idle state are set under one lock
    // below.
    CloseSocket();
    std::lock_guard guard(stateLock_);
    record_.error.lastReply = reply;
    record_.MarkIdle();
    return true;
}

// Lends Execute shorter time-outs through record_, releasing stateLock_ in between because Execute
// takes it. Only these two fields are restored, so a port re-read from the file or a keepOpen set
// meanwhile survives.
bool SocketConnection::Ping() {
    ConnectionSettings saved;
    {
        std::lock_guard guard(stateLock_);
        saved = record_.settings;
        record_.settings.replyTimeoutMs = 1000;
        record_.settings.connectTimeoutMs = 1000;
    }
    std::string reply;
    int status = -1;
    const bool ok = Execute("outs \"ping\"", reply, status);
    {
        std::lock_guard guard(stateLock_);
        record_.settings.replyTimeoutMs = saved.replyTimeoutMs;
        record_.settings.connectTimeoutMs = saved.connectTimeoutMs;
    }
    return ok && status == 0;
}

// Each attempt is a full exchange on a new connection. Three attempts pause twice, with none after
// the last; zero attempts return false without contacting the engine.
bool SocketConnection::ConnectWithRetry(int attempts, int initialDelayMs) {
    int delay = initialDelayMs;
    for (int i = 1; i <= attempts; ++i) {
        std::string reply;
        int status = -1;
        if (Execute("outs \"test\"", reply, status) && status == 0) {
            return true;
        }
        if (i < attempts) {
            JitteredRetryPause(delay);
            delay = NextRetryDelay(delay);
        }
    }
    return false;
}

} // namespace CreatureConnection
