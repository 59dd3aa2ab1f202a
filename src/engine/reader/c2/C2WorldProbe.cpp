#include "engine/reader/c2/C2WorldProbe.h"

namespace C2Read {

WorldProbe::~WorldProbe() {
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
        changed_.notify_all();
    }
}

} // namespace C2Read
