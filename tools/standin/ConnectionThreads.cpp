#include "standin/ConnectionThreads.h"

#include <iterator>

namespace Standin {

void ConnectionThreads::Start(std::function<void()> serve) {
    JoinFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([serve = std::move(serve), done] {
        // Set on every way out, so that a connection that ends early is joined like the rest.
        struct MarkDone {
            std::atomic<bool>& flag;
            ~MarkDone() { flag.store(true, std::memory_order_release); }
        } mark{*done};
        serve();
    });
    std::lock_guard guard(lock_);
    entries_.push_back(Entry{std::move(thread), std::move(done)});
}

void ConnectionThreads::JoinFinished() {
    std::list<Entry> finished;
    {
        std::lock_guard guard(lock_);
        for (auto it = entries_.begin(); it != entries_.end();) {
            const auto next = std::next(it);
            if (it->done->load(std::memory_order_acquire)) {
                finished.splice(finished.end(), entries_, it);
            }
            it = next;
        }
    }
    // Outside the lock: a thread that has just set its flag may still be on its way out.
    for (Entry& entry : finished) {
        entry.thread.join();
    }
}

void ConnectionThreads::JoinAll() {
    std::list<Entry> all;
    {
        std::lock_guard guard(lock_);
        all.swap(entries_);
    }
    for (Entry& entry : all) {
        entry.thread.join();
    }
}

std::size_t ConnectionThreads::Count() {
    std::lock_guard guard(lock_);
    return entries_.size();
}

} // namespace Standin
