// Freed memory stays in the process: a block the size of a large brain's buffers, freed, is found in
// the heap's free space rather than handed back to the system.
#include "platform/Memory.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true; // the sanitizer's allocator answers none of the C library's settings
#else
constexpr bool kOwnAllocator = false;
#endif

TEST(Memory, AFreedLargeBlockStaysInTheHeapForTheNextCycle) {
    if (kOwnAllocator)
        GTEST_SKIP() << "the C library's allocator is replaced in this build";
    Platform::KeepFreedMemoryForReuse();
    constexpr std::size_t kBlock = 9u * 1024u * 1024u;
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    void* block = std::malloc(kBlock);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kBlock);
    // Not a mapping of its own, which freeing would unmap.
    EXPECT_LT(mallinfo2().hblkhd, mappedBefore + kBlock);
    std::free(block);
    // Kept as free heap space, not trimmed away.
    EXPECT_GE(mallinfo2().fordblks, kBlock);
}

} // namespace
