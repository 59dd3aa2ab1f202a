#include "engine/reader/c2/C2WorldProbe.h"

#include "engine/reader/c2/C2Relax.h"

#include <chrono>

namespace C2Read {

namespace {

// How long the thread stands by after its probe: the rest of the discovery macro, the capture macro's
// round trip and the start of its reading, several times over on the loopback; a game that answers more
// slowly has the reader do the errand itself, as it would without the thread.
constexpr std::chrono::microseconds kStandBy{1000};

} // namespace

WorldProbe::~WorldProbe() {
    Release();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void WorldProbe::Ask(int port, int timeoutMs) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!thread_.joinable())
            thread_ = std::thread([this] { Run(); });
        // One probe at a time: an earlier one under way, which nobody took, is let finish.
        changed_.wait(lock, [this] { return !running_; });
        port_ = port;
        timeoutMs_ = timeoutMs;
        waiting_ = true;
        answered_ = false;
    }
    asked_ = port;
    changed_.notify_all();
}

bool WorldProbe::Take(CreatureConnection::SocketServerInfo& info, std::string& error) {
    const int port = asked_.value_or(0);
    asked_.reset();
    std::unique_lock<std::mutex> lock(mutex_);
    if (waiting_) {
        // The thread has not begun it (a busy machine has not given it a processor yet): asked here,
        // the probe costs no more than it did before the thread was asked.
        waiting_ = false;
        const int timeoutMs = timeoutMs_;
        lock.unlock();
        return CreatureConnection::ProbeSocketInfo(port, info, timeoutMs, error);
    }
    changed_.wait(lock, [this] { return !running_; });
    if (!answered_) {
        error = "The world probe was not asked";
        return false;
    }
    answered_ = false;
    info = std::move(info_);
    error = std::move(error_);
    return found_;
}

void WorldProbe::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || waiting_; });
        if (stopping_)
            return;
        waiting_ = false;
        running_ = true;
        const int port = port_;
        const int timeoutMs = timeoutMs_;
        lock.unlock();
        CreatureConnection::SocketServerInfo info;
        std::string error;
        const bool found = CreatureConnection::ProbeSocketInfo(port, info, timeoutMs, error);
        lock.lock();
        found_ = found;
        info_ = std::move(info);
        error_ = std::move(error);
        running_ = false;
        answered_ = true;
        // Standing by before the answer can be taken, so that a Release after Take always finds it.
        int idle = None;
        errand_.compare_exchange_strong(idle, StandingBy, std::memory_order_relaxed);
        changed_.notify_all();
        lock.unlock();
        StandBy();
        lock.lock();
    }
}

void WorldProbe::StandBy() {
    const auto until = std::chrono::steady_clock::now() + kStandBy;
    for (unsigned spins = 0;; ++spins) {
        const int state = errand_.load(std::memory_order_acquire);
        if (state == Handed) {
            (*handed_)();
            errand_.store(Done, std::memory_order_release);
            return;
        }
        if (state != StandingBy)
            return;
        if (spins % 64 == 0 && std::chrono::steady_clock::now() >= until) {
            int expected = StandingBy;
            if (errand_.compare_exchange_strong(expected, None, std::memory_order_acq_rel))
                return;
            continue; // handed just now
        }
        Relax();
    }
}

bool WorldProbe::Hand(const std::function<void()>& errand) {
    handed_ = &errand;
    int expected = StandingBy;
    return errand_.compare_exchange_strong(expected, Handed, std::memory_order_acq_rel);
}

void WorldProbe::AwaitErrand() {
    for (unsigned spins = 0; errand_.load(std::memory_order_acquire) != Done; ++spins) {
        if (spins < 4096)
            Relax();
        else
            std::this_thread::yield();
    }
    errand_.store(None, std::memory_order_relaxed);
}

void WorldProbe::Release() {
    int expected = StandingBy;
    errand_.compare_exchange_strong(expected, None, std::memory_order_acq_rel);
}

} // namespace C2Read
