#pragma once
// The instincts a stand-in creature has waiting: a few at a time that come and go as the world runs,
// so that the instinct queue of the monitor and the creature's instinct count have something to show.

#include <cstdint>

namespace Standin {

struct Creature;

constexpr std::int32_t kMostQueuedInstincts = 5;
constexpr std::int32_t kTicksPerQueuedInstinct = 25;

// 0 to kMostQueuedInstincts, one more every kTicksPerQueuedInstinct ticks, then none again.
void QueueInstincts(Creature& creature, std::int32_t tick);

} // namespace Standin
