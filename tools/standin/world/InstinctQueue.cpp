/*
 * Derives the instinct count from the tick alone.
 */
#include "standin/world/InstinctQueue.h"

#include "standin/world/World.h"

namespace Standin {

void QueueInstincts(Creature& creature, std::int32_t tick) {
    const std::int64_t step = static_cast<std::int64_t>(tick) / kTicksPerQueuedInstinct;
    const std::int64_t cycle = kMostQueuedInstincts + 1;
    // Adding cycle keeps negative ticks in range; tick 130 gives 5, tick 150 gives 0.
    creature.instincts = static_cast<std::int32_t>(((step % cycle) + cycle) % cycle);
}

} // namespace Standin
