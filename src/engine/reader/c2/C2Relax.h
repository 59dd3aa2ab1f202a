// The pause of a reader thread that spins while it waits for work of the same cycle.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#else
#include <thread>
#endif

namespace C2Read {

// Between two looks at what the thread waits for: the processor's spin hint where it has one, which
// leaves the core to its other thread and saves power; elsewhere the thread gives up its turn.
inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace C2Read
