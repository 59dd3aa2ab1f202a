#pragma once
// When a reply over the engine's shared memory is to count as having filled the buffer, and so as cut.

#include <cstdint>

// The engine's output stream holds one byte less than the shared buffer, and cuts a reply that overflows
// it there: capacity - 1 bytes, no closing NUL, and a success result. So a reply of capacity - 1 bytes or
// more filled the buffer (a whole reply of that length would have needed the last byte for its NUL) and
// is refused as too large rather than parsed as a malformed one. No known capacity (0) caps nothing.
inline bool FillsReplyBuffer(std::uint64_t replySize, std::uint64_t capacity) {
    return capacity > 0 && replySize + 1 >= capacity;
}
