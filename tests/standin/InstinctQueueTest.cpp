// The stand-in's creatures have instincts waiting, a few at a time, so that the instinct queue the
// monitor answers with and the creature's instinct count have something to show.

#include "standin/world/InstinctQueue.h"
#include "standin/monitor/MonitorRecorder.h"
#include "standin/world/World.h"

#include <gtest/gtest.h>

namespace {

TEST(StandinInstincts, TheQueueFillsAndEmptiesAsTheWorldRuns) {
    Standin::Creature creature;
    struct Case {
        std::int32_t tick, queued;
    };
    for (const Case& c : {Case{0, 0}, Case{24, 0}, Case{25, 1}, Case{125, 5}, Case{150, 0}, Case{-25, 5}}) {
        Standin::QueueInstincts(creature, c.tick);
        EXPECT_EQ(creature.instincts, c.queued) << c.tick;
    }
}

TEST(StandinInstincts, TheMonitorListsTheQueuedInstincts) {
    Standin::WorldConfig config;
    config.paused = true;
    config.startTick = 1000;
    Standin::World world(config);
    Standin::Creature* creature = world.FindCreature(world.selected);
    ASSERT_NE(creature, nullptr);
    for (int i = 0; i < 200 && creature->instincts != 3; ++i)
        world.Tick();
    ASSERT_EQ(creature->instincts, 3);
    const std::string queue = Standin::MonitorRecorder({}).InstinctQueue(*creature);
    EXPECT_EQ(queue.rfind(std::string("MONINSQ1|") + (creature->asleep ? "0" : "1") + "|3|", 0), 0u) << queue;
}

} // namespace
