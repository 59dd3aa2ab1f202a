/*
 * Stamps each newly constructed capture with a serial from a process-wide atomic counter that
 * starts at 1; copies keep theirs.
 */
#include "engine/model/C3MonitorCapture.h"

#include <atomic>
#include <utility>

namespace C3Monitor {

namespace {

std::uint64_t NextSerial() {
    // Relaxed order is enough, since the number only has to be unique and publishes no other data.
    static std::atomic<std::uint64_t> counter{1};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

Capture::Capture(CreatureIdentity creature_) : serial(NextSerial()), creature(std::move(creature_)) {}

} // namespace C3Monitor
