// How the process's allocator treats freed memory.
#pragma once

namespace Platform {

// A reading of a large brain frees and allocates several megabytes every cycle. By default the C
// library hands blocks that large back to the system and trims the heap, so the next cycle faults
// every page in afresh, which costs more than the parsing itself. This keeps freed memory in the
// process for reuse: blocks below 32 MiB come from the heap, and the heap is trimmed only beyond
// 256 MiB of free space at its top. Called once, at start-up, before any thread starts.
void KeepFreedMemoryForReuse();

} // namespace Platform
