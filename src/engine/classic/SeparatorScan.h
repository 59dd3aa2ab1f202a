#pragma once
// The separators of a reply found thirty-two bytes at a time, and the short numbers between them read
// from the separators' positions. A reader that walks a reply field by field waits, at every field, for
// the end of the one before: each position depends on the bytes at the last, and that chain, not the
// arithmetic, bounds how fast tens of thousands of short numbers are read. Here the positions come from
// one bit mask per block, one cheap step each, and every field's value is worked out beside the next.

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace ClassicScan {

// The positions of the bytes equal to `a` or `b` in the `size` bytes at `text`, from `from` on, in
// ascending order.
class SeparatorScan {
public:
    SeparatorScan(const char* text, std::size_t size, std::size_t from, char a, char b)
        : text_(text), size_(size), base_(from), a_(a), b_(b) {
        bits_ = Mask(base_);
    }

    // The next separator's position; the size once there is none.
    std::size_t Next() {
        while (bits_ == 0) {
            base_ += 32;
            if (base_ >= size_) {
                base_ = size_;
                return size_;
            }
            bits_ = Mask(base_);
        }
        const std::size_t at = base_ + static_cast<std::size_t>(std::countr_zero(bits_));
        bits_ &= bits_ - 1;
        return at;
    }

    // Goes on from `from` (a position after the last one returned), as if made there.
    void Restart(std::size_t from) {
        base_ = from < size_ ? from : size_;
        bits_ = Mask(base_);
    }

private:
    // Bit i: the byte at `at` + i is a separator, for the (at most 32) bytes left from `at`.
    std::uint32_t Mask(std::size_t at) const {
        if (at >= size_)
            return 0;
#if defined(__SSE2__) && defined(__x86_64__)
        if (size_ - at >= 32) {
            const __m128i a = _mm_set1_epi8(a_);
            const __m128i b = _mm_set1_epi8(b_);
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_ + at));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_ + at + 16));
            const auto lowBits = static_cast<std::uint32_t>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(low, a), _mm_cmpeq_epi8(low, b))));
            const auto highBits = static_cast<std::uint32_t>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(high, a), _mm_cmpeq_epi8(high, b))));
            return lowBits | (highBits << 16);
        }
#endif
        const std::size_t count = size_ - at < 32 ? size_ - at : 32;
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char c = text_[at + i];
            bits |= static_cast<std::uint32_t>(c == a_ || c == b_) << i;
        }
        return bits;
    }

    const char* text_;
    std::size_t size_;
    std::size_t base_;
    std::uint32_t bits_ = 0;
    char a_;
    char b_;
};

// The field of one to four decimal digits that ends at `end` (the separator's position) and starts at
// `start`, in the `end` >= 4 bytes before it; false for anything else (no digit, more than four, any
// other byte), which a caller reads with its exact reader. It reads the four bytes before `end`, so the
// bytes before `start` must be part of the same text.
inline bool ShortDigits(const char* text, std::size_t start, std::size_t end, std::uint32_t& value) {
    const std::size_t length = end - start;
    if (end < 4 || length - 1 > 3)
        return false;
    const auto* at = reinterpret_cast<const unsigned char*>(text + end - 4);
    // One load where the machine is little-endian; the first byte the least significant either way.
    std::uint32_t bytes = static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
                          (static_cast<std::uint32_t>(at[2]) << 16) |
                          (static_cast<std::uint32_t>(at[3]) << 24);
    // The bytes before the field become '0', leading zeros that change nothing.
    const std::uint32_t field = 0xFFFFFFFFu << (8 * (4 - length));
    bytes = (bytes & field) | (0x30303030u & ~field);
    // The high bit of a byte that is not a digit (as in ReadShortDecimal); none when all four are.
    if (((bytes | (bytes + 0x46464646u) | (bytes - 0x30303030u)) & 0x80808080u) != 0)
        return false;
    std::uint32_t digits = bytes - 0x30303030u;
    digits = (digits * 10 + (digits >> 8)) & 0x00FF00FFu;
    value = (digits * 100 + (digits >> 16)) & 0xFFFFu;
    return true;
}

// ShortDigits without a branch, for a caller that reads several fields and checks them once: true when
// the field from `start` to `end` is one to four digits, `value` then their number (else anything).
// `end` must be at least 4.
inline bool ShortDigitsOf(const char* text, std::size_t start, std::size_t end, std::uint32_t& value) {
    const std::size_t length = end - start;
    const bool shortField = length - 1 <= 3;
    const auto* at = reinterpret_cast<const unsigned char*>(text + end - 4);
    std::uint32_t bytes = static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
                          (static_cast<std::uint32_t>(at[2]) << 16) |
                          (static_cast<std::uint32_t>(at[3]) << 24);
    const unsigned kept = shortField ? static_cast<unsigned>(length) : 4u;
    const std::uint32_t field = 0xFFFFFFFFu << (8 * (4 - kept));
    bytes = (bytes & field) | (0x30303030u & ~field);
    const bool digits = ((bytes | (bytes + 0x46464646u) | (bytes - 0x30303030u)) & 0x80808080u) == 0;
    std::uint32_t read = bytes - 0x30303030u;
    read = (read * 10 + (read >> 8)) & 0x00FF00FFu;
    value = (read * 100 + (read >> 16)) & 0xFFFFu;
    return shortField & digits;
}

#if defined(__SSE2__) && defined(__x86_64__)
// The bytes equal to `c` among the 32 at `text`, as bits.
inline std::uint32_t BytesEqual32(const char* text, char c) {
    const __m128i wanted = _mm_set1_epi8(c);
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, wanted))) |
           (static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, wanted))) << 16);
}
#else
inline std::uint32_t BytesEqual32(const char* text, char c) {
    std::uint32_t bits = 0;
    for (unsigned i = 0; i < 32; ++i)
        bits |= static_cast<std::uint32_t>(text[i] == c) << i;
    return bits;
}
#endif

} // namespace ClassicScan
