// The storage of Creatures 3 brains between the session's worker, which reads into it, and the window,
// which lets readings go; here, where the thread sanitizer runs.
#include "engine/c3/BrainBatches.h"
#include "engine/c3/BrainStorage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using BrainBatches::Batch;
using BrainBatches::MakeBatch;
using BrainBatches::Parse;

// One thread reads and publishes, as the session's worker does, another takes each reading, checks it
// and lets the one before go, as the window does; every reading it sees stays as it was made.
TEST(SessionBrainStorage, ReadingsMadeOnOneThreadAndDroppedOnAnotherStayAsTheyWereMade) {
    const auto pool = std::make_shared<BrainStoragePool>();
    const std::vector<Batch> batches = {MakeBatch(4, 120, 0), MakeBatch(4, 120, 1), MakeBatch(6, 300, 2)};
    std::vector<BrainModel> expected;
    for (const Batch& batch : batches)
        expected.push_back(Parse(batch, nullptr));

    std::mutex lock;
    std::condition_variable changed;
    std::shared_ptr<const EngineSnapshot> latest;
    std::atomic<bool> done = false;
    constexpr int kReadings = 300;
    std::thread worker([&] {
        for (int i = 0; i < kReadings; ++i) {
            EngineSnapshot snapshot;
            snapshot.sequence = static_cast<std::uint64_t>(i);
            snapshot.brain = Parse(batches[static_cast<std::size_t>(i) % batches.size()], pool.get());
            std::shared_ptr<const EngineSnapshot> published = PublishSnapshot(std::move(snapshot), pool);
            std::lock_guard guard(lock);
            latest = std::move(published); // the one before goes here when the window holds none
            changed.notify_one();
        }
        done = true;
        changed.notify_one();
    });

    std::vector<std::shared_ptr<const EngineSnapshot>> window; // the last few readings seen
    int seen = 0;
    while (true) {
        std::shared_ptr<const EngineSnapshot> current;
        {
            std::unique_lock guard(lock);
            changed.wait(guard,
                         [&] { return done || (latest && (window.empty() || latest != window.back())); });
            if (done && (!latest || (!window.empty() && latest == window.back())))
                break;
            current = latest;
        }
        window.push_back(current);
        if (window.size() > 3)
            window.erase(window.begin());
        for (const auto& held : window)
            ASSERT_EQ(held->brain, expected[held->sequence % expected.size()])
                << "reading " << held->sequence;
        ++seen;
    }
    worker.join();
    window.clear();
    latest.reset();
    EXPECT_GT(seen, 0);
    EXPECT_LE(pool->HeldBrains(), pool->MaxBrains());
}

} // namespace
