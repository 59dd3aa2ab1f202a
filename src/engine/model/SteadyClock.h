// The one clock of capture times and of the ages the status line and the tabs show: nanoseconds of the
// steady (monotonic) clock, as the snapshot's `capturedAt` holds them.
#pragma once

#include <chrono>
#include <cstdint>

inline std::int64_t SteadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
