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
        // One probe at a time: an earlier one still under way, which nobody took, is let finish.
        changed_.wait(lock, [this] { return !pending_; });
        port_ = port;
        timeoutMs_ = timeoutMs;
        pending_ = true;
    }
    asked_ = port;
    changed_.notify_all();
}

bool WorldProbe::Take(CreatureConnection::SocketServerInfo& info, std::string& error) {
    asked_.reset();
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
    info = std::move(info_);
    error = std::move(error_);
    return found_;
}

void WorldProbe::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || pending_; });
        if (stopping_)
            return;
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
        pending_ = false;
        changed_.notify_all();
    }
}

} // namespace C2Read
