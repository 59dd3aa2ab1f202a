#pragma once
// Helpers of the Creatures 1/2 socket tests: the stand-in's SFC-CAOS/1 server as a separate process, a
// free range of ports for the scan, and a raw in-process server for replies exact to the byte.

#include "common/StandinProcess.h"
#include "engine/connection/IConnection.h"
#include "engine/connection/SfcCaos.h"
#include "platform/Socket.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace ClassicTest {

// Starts `quorlin-standin --classic game` on `port` (0: a free one) with further options.
inline bool StartClassic(QuorlinTest::StandinProcess& process, int game, int port,
                         std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"--classic", std::to_string(game), "--classic-port",
                                          std::to_string(port)};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return process.Start(QuorlinTest::StandinWith(arguments));
}

// Settings that reach the Creatures 1/2 socket on this one port alone (no scan), with these timeouts.
inline CreatureConnection::ConnectionSettings FixedPortSettings(int port, GameKind game, int replyTimeoutMs,
                                                                int connectTimeoutMs) {
    return {.port = port,
            .fixedPort = true,
            .replyTimeoutMs = replyTimeoutMs,
            .connectTimeoutMs = connectTimeoutMs,
            .classicGame = game};
}

// The lowest port the system hands out to sockets bound to port 0 or connecting out.
inline int FirstEphemeralPort() {
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    int low = 0;
    return range >> low && low > 0 ? low : 32768;
}

// Ten consecutive ports nobody listens on, so that a test can scan them beside other tests. They lie
// below the ephemeral ports, so that no stand-in or client socket of a test running beside it can take
// one of them between the check and the scan.
inline int FreePortRange() {
    constexpr int lowest = 21000; // clear of the real scan range, 20101 to 20110
    const int slots = (std::min(FirstEphemeralPort(), 65536) - lowest) / 10 - 1;
    if (slots < 1)
        return 0;
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int base = lowest + static_cast<int>(random() % static_cast<unsigned>(slots)) * 10;
        bool free = true;
        std::vector<Platform::Socket> held;
        for (int port = base; port < base + CreatureConnection::kSocketServerPortCount && free; ++port) {
            std::string error;
            Platform::Socket socket = Platform::Socket::ListenLoopback(port, error);
            free = socket.IsOpen();
            held.push_back(std::move(socket));
        }
        if (free) {
            return base;
        }
    }
    return 0;
}

// Points the scan at a free range for the life of the object.
class ScopedScanRange {
public:
    ScopedScanRange() : first_(FreePortRange()) { CreatureConnection::SetScannedPortsForTesting(first_); }
    ~ScopedScanRange() { CreatureConnection::SetScannedPortsForTesting(0); }
    int Port(int index) const { return first_ + index; }
    bool Valid() const { return first_ != 0; }

private:
    int first_;
};

// Answers every connection with the same bytes after reading one request, then closes; or, with
// `closeAtOnce`, closes without reading or answering.
class RawServer {
public:
    explicit RawServer(std::string reply, bool closeAtOnce = false) : RawServer(reply, reply, closeAtOnce) {}
    RawServer(std::string, const char*) = delete; // would pick the bool form
    // One reply to INFO, another to EXEC.
    RawServer(std::string infoReply, std::string execReply, bool closeAtOnce = false)
        : reply_(std::move(infoReply)), execReply_(std::move(execReply)), closeAtOnce_(closeAtOnce) {
        std::string error;
        listener_ = Platform::Socket::ListenLoopback(0, error);
        thread_ = std::thread([this] { Run(); });
    }
    ~RawServer() {
        stop_ = true;
        thread_.join();
    }
    int Port() const { return listener_.LocalPort(); }
    int Connections() const { return connections_; }
    std::string LastRequest() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lastRequest_;
    }

private:
    void Run() {
        while (!stop_) {
            Platform::Socket client = listener_.Accept(50);
            if (!client.IsOpen()) {
                continue;
            }
            ++connections_;
            if (closeAtOnce_) {
                // Ends its side before answering anything; reading on keeps the request that arrived
                // meanwhile from turning the close into a reset.
                client.ShutdownSend();
                char sink[256];
                while (client.Receive(sink, sizeof sink, 1000) > 0) {
                }
                continue;
            }
            std::string request;
            char byte = 0;
            while (client.Receive(&byte, 1, 2000) == 1 && byte != '\n') {
                request += byte;
            }
            request += '\n';
            const std::size_t lengthAt = request.find(' ', request.find(' ') + 1);
            const std::size_t length =
                lengthAt == std::string::npos ? 0 : std::stoul(request.substr(lengthAt + 1));
            std::string body(length, '\0');
            std::size_t got = 0;
            while (got < length) {
                const long n = client.Receive(body.data() + got, length - got, 2000);
                if (n <= 0) {
                    break;
                }
                got += static_cast<std::size_t>(n);
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                lastRequest_ = request + body;
            }
            const std::string& reply = request.rfind("SFC-CAOS/1 EXEC", 0) == 0 ? execReply_ : reply_;
            client.SendAll(reply.data(), reply.size(), 10000);
        }
    }

    std::string reply_;
    std::string execReply_;
    bool closeAtOnce_;
    Platform::Socket listener_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::string lastRequest_;
    std::thread thread_;
};

} // namespace ClassicTest
