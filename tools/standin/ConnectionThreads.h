#pragma once
// The threads of the connections a server is serving. Each connection gets a thread of its own, and a
// thread whose connection is over is joined when the next connection starts, so a server that has
// served a million connections holds only the threads of those still open.

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace Standin {

class ConnectionThreads {
public:
    ConnectionThreads() = default;
    ~ConnectionThreads() { JoinAll(); }
    ConnectionThreads(const ConnectionThreads&) = delete;
    ConnectionThreads& operator=(const ConnectionThreads&) = delete;

    // Joins the finished threads, then runs `serve` on a new one.
    void Start(std::function<void()> serve);
    // Joins the threads whose work has ended.
    void JoinFinished();
    // Waits for every thread; the caller has asked their work to end.
    void JoinAll();
    // Threads started and not yet joined.
    std::size_t Count();

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex lock_;
    std::list<Entry> entries_;
};

} // namespace Standin
