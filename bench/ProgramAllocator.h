// The program keeps freed memory for reuse from its start (Platform::KeepFreedMemoryForReuse), so a
// benchmark of its reading does the same, or every cycle would measure page faults the program never
// pays. With --default-allocator a run measures the C library's own behaviour instead, for comparison.
#pragma once

#include "platform/Memory.h"

#include <string_view>

namespace BenchRatios {

// Takes --default-allocator out of the arguments and sets the allocator up as asked.
inline void UseProgramAllocator(int& argc, char** argv) {
    bool defaultAllocator = false;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::string_view(argv[i]) == "--default-allocator")
            defaultAllocator = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (!defaultAllocator)
        Platform::KeepFreedMemoryForReuse();
}

} // namespace BenchRatios
