#include "platform/Memory.h"

#include <malloc.h>

namespace Platform {

void KeepFreedMemoryForReuse() {
    constexpr int kMmapThreshold = 32 * 1024 * 1024;  // the largest the C library accepts
    constexpr int kTrimThreshold = 256 * 1024 * 1024; // freed memory kept at the heap's top
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}

} // namespace Platform
