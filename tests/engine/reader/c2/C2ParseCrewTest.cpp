// The reader's helper threads: every slice runs once, whatever the number of helpers and slices, and a
// crew ends cleanly whether it ever ran or not.

#include "engine/reader/c2/C2ParseCrew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

TEST(C2ParseCrew, RunsEverySliceOnceAndReturnsWhenAllHaveRun) {
    for (const unsigned helpers : {0u, 1u, 3u}) {
        C2Read::ParseCrew crew(helpers);
        EXPECT_LE(crew.Helpers(), helpers);
        for (const std::size_t count : {0u, 1u, 2u, 7u, 200u}) {
            for (int round = 0; round < 20; ++round) {
                std::vector<int> runs(count, 0);
                std::atomic<std::size_t> total{0};
                crew.Run(count, [&](std::size_t i) {
                    ++runs[i];
                    total.fetch_add(i, std::memory_order_relaxed);
                });
                EXPECT_EQ(runs, std::vector<int>(count, 1)) << helpers << " helpers, " << count << " slices";
                EXPECT_EQ(total.load(), count * (count - (count > 0 ? 1 : 0)) / 2);
            }
        }
    }
}

TEST(C2ParseCrew, SlicesRunBesideTheAskingThreadWhenThereAreHelpers) {
    C2Read::ParseCrew crew(2);
    if (crew.Helpers() == 0)
        GTEST_SKIP() << "one processor";
    // Each slice waits until another one has begun: only threads beside the asking one can end it.
    std::atomic<int> begun{0};
    crew.Run(2, [&](std::size_t) {
        begun.fetch_add(1);
        while (begun.load() < 2)
            std::this_thread::yield();
    });
    EXPECT_EQ(begun.load(), 2);
}

TEST(C2ParseCrew, AnErrandRunsOnceBesideTheCallerOrInFinish) {
    for (const unsigned helpers : {0u, 1u, 3u}) {
        C2Read::ParseCrew crew(helpers);
        for (int round = 0; round < 50; ++round) {
            int runs = 0;
            const std::function<void()> errand = [&runs] { ++runs; };
            crew.Start(errand);
            crew.Finish();
            EXPECT_EQ(runs, 1) << helpers << " helpers";
            // A parse between errands still shares its slices out.
            std::vector<int> slices(5, 0);
            crew.Run(slices.size(), [&](std::size_t i) { ++slices[i]; });
            EXPECT_EQ(slices, std::vector<int>(5, 1));
        }
        crew.Finish(); // no errand: nothing to wait for
    }
}

TEST(C2ParseCrew, EndsWithoutHavingRunAndRightAfterARun) {
    { C2Read::ParseCrew idle(3); }
    std::atomic<int> runs{0};
    {
        C2Read::ParseCrew crew(3);
        crew.Run(16, [&](std::size_t) { runs.fetch_add(1); });
    }
    EXPECT_EQ(runs.load(), 16);
}

} // namespace
