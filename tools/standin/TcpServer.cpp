/*
 * Accepts connections on one thread and answers each on a thread of its own: read the request, run
 * the script, send the reply, and let the closing socket mark the end. Scripts run under a lock
 * shared with the shared-memory transport and the world's ticks, while reading and sending happen
 * outside it. The configured fault changes this path at fixed points, some before the script runs
 * and some after. The stop flag is what ends the loops on these threads.
 */
#include "standin/TcpServer.h"

#include "platform/AtomicFile.h"
#include "platform/Process.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace Standin {
namespace {

// The size test comes first, since the subtraction would wrap for a text shorter than the ending.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TcpServer::TcpServer(const Options& options, ScriptRunner& runner, std::mutex& runnerLock)
    : options_(options), runner_(runner), runnerLock_(runnerLock) {}

TcpServer::~TcpServer() {
    Stop();
}

// The port is known only after listening, as 0 asks for a free one, so the file is written after
// that. The accept thread starts last, when nothing can fail any more.
bool TcpServer::Start(std::string& error) {
    listener_ = Platform::Socket::ListenLoopback(options_.port, error);
    if (!listener_.IsOpen()) {
        return false;
    }
    port_ = listener_.LocalPort();
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        error = "HOME is not set: nowhere to write the port file";
        return false;
    }
    if (!Platform::WriteFileAtomically(std::string(home) + "/.creaturesengine/port",
                                       std::to_string(port_) + "\n", error)) {
        return false;
    }
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

void TcpServer::Stop() {
    // The order matters: with the accept thread joined no new connection can start, so JoinAll
    // waits for a set that no longer grows.
    stop_ = true;
    if (acceptThread_.joinable()) {
        acceptThread_.join();
    }
    connections_.JoinAll();
    listener_.Close();
}

void TcpServer::AcceptLoop() {
    while (!stop_) {
        Platform::Socket peer = listener_.Accept(100);
        if (!peer.IsOpen()) {
            connections_.JoinFinished();
            continue;
        }
        // Holding the socket in a shared_ptr keeps the lambda copyable even if a Socket can only
        // be moved, and lets its body move the socket out without being mutable.
        connections_.Start([this, socket = std::make_shared<Platform::Socket>(std::move(peer))] {
            Handle(std::move(*socket));
        });
    }
}

void TcpServer::Handle(Platform::Socket peer) {
    if (options_.fault == Fault::Refuse) {
        peer.Abort();
        return;
    }
    // Read the request: up to its "rscr" line, or to the client's end of stream.
    std::string request;
    char buffer[65536];
    const auto started = std::chrono::steady_clock::now();
    bool complete = false;
    while (!stop_ && std::chrono::steady_clock::now() - started < std::chrono::seconds(20)) {
        const long n = peer.Receive(buffer, sizeof buffer, 100);
        if (n == 0) {
            complete = true;
            break;
        }
        if (n > 0) {
            request.append(buffer, static_cast<std::size_t>(n));
            if (options_.fault != Fault::ReadUntilEof &&
                (EndsWith(request, "\nrscr") || EndsWith(request, "\nrscr\n"))) {
                complete = true;
                break;
            }
        }
    }
    if (!complete) {
        return;
    }
    const std::string raw = request;
    // For "outv 1\nrscr\n" the match is at 6 and the script becomes "outv 1". Without such a line,
    // after an end of stream, the whole text is the script.
    const std::size_t end = request.rfind("\nrscr");
    if (end != std::string::npos) {
        request.resize(end);
    }
    if (options_.fault == Fault::ExitDuringRequest) {
        ::_exit(3);
    }
    if (options_.fault == Fault::Stall) {
        // Keep the connection open, answering nothing, until the stand-in stops.
        while (!stop_) {
            Platform::SleepMilliseconds(50);
        }
        return;
    }
    std::string reply;
    {
        // The lock covers the run alone, so a dripped or stalled reply holds up neither other
        // scripts nor the world.
        std::lock_guard guard(runnerLock_);
        reply = runner_.Run(request).reply;
    }
    if (options_.echoRequest) {
        reply = raw;
    }
    if (options_.fault == Fault::Garbage) {
        reply = GarbageReply();
    }
    if (options_.fault == Fault::HugeReply) {
        const std::string block(1 << 20, 'h');
        // Runs 65 times, giving 65 MiB, just past the 64 MiB that the fault promises.
        for (int i = 0; i <= 64 && !stop_; ++i) {
            if (!peer.SendAll(block.data(), block.size(), 5000)) {
                break;
            }
        }
        return;
    }
    if (options_.fault == Fault::CloseMidReply) {
        peer.SendAll(reply.data(), reply.size() / 2, 5000);
        peer.Abort();
        return;
    }
    if (options_.fault == Fault::Drip) {
        for (std::size_t i = 0; i < reply.size() && !stop_; ++i) {
            if (!peer.SendAll(reply.data() + i, 1, 5000)) {
                return;
            }
            Platform::SleepMilliseconds(options_.dripMs);
        }
        return;
    }
    peer.SendAll(reply.data(), reply.size(), 5000);
}

} // namespace Standin
