#pragma once
// The INFO probe of a Creatures 2 read cycle, asked on a thread of its own while the cycle's discovery
// macro runs on the reader's: on the loopback a TCP exchange costs its sender nearly all of its time in
// the kernel, so a probe merely interleaved with the macro on one thread still adds most of its cost to
// the cycle, while one on another processor adds only the hand-over. The reader takes the answer before
// it builds anything of the discovery's reply, exactly as if it had asked first. On a machine too busy to
// give the thread a processor before the macro is answered, the reader asks itself, as it would alone.

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/connection/SfcCaos.h"

namespace C2Read {

class WorldProbe {
public:
    WorldProbe() = default;
    // Waits for a probe under way (at most its time-out) and ends the thread.
    ~WorldProbe();
    WorldProbe(const WorldProbe&) = delete;
    WorldProbe& operator=(const WorldProbe&) = delete;

    // Starts ProbeSocketInfo(port, ..., timeoutMs, ...) on the probe's thread, made on the first call.
    // The answer of an earlier probe not taken is dropped.
    void Ask(int port, int timeoutMs);
    // The port of the probe asked and not taken yet.
    std::optional<int> Asked() const { return asked_; }
    // Waits for the answer and gives what ProbeSocketInfo gave; asks itself, on the calling thread, when
    // the probe's thread has not begun yet.
    bool Take(CreatureConnection::SocketServerInfo& info, std::string& error);

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    bool waiting_ = false;  // asked, not yet begun by the thread
    bool running_ = false;  // the thread is asking
    bool answered_ = false; // the thread's answer waits to be taken
    int port_ = 0;
    int timeoutMs_ = 0;
    bool found_ = false;
    CreatureConnection::SocketServerInfo info_;
    std::string error_;
    // Only the asking thread reads and writes it.
    std::optional<int> asked_;
    std::thread thread_;
};

} // namespace C2Read
