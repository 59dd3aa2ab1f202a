#pragma once
// Field readers shared by every Creatures 1 and 2 reply parser. A cursor is a view of the bytes not
// read yet; readers move it past what they consume. Replies are untrusted: every reader stays inside
// its view whatever the bytes.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Splits at every separator; the piece after the last separator is always added, so an empty text
// gives one empty piece and a text ending with the separator gives an empty last piece.
std::vector<std::string_view> SplitFields(std::string_view text, char separator);

// Strict decimal readers of a whole field: an optional "-" (signed only) and at least one digit,
// nothing else. Minus zero reads as 0; "+", blanks and overflow fail.
std::optional<std::int32_t> ParseDecimalInt(std::string_view field);
std::optional<std::uint32_t> ParseDecimalUnsigned(std::string_view field);

// The decimal digits at `at` of the `size` bytes at `text`, at most seven of them: `at` moves past them.
// Where eight bytes can be loaded they are read without a branch per digit: the replies' brains and
// dendrites are tens of thousands of short numbers, and a loop that tests every byte mispredicts at the
// end of nearly each one. False (nothing moved) for no digit or more than seven, which a caller reads
// with its exact reader.
inline bool ReadShortDecimal(const char* text, std::size_t size, std::size_t& at, std::uint32_t& value) {
    if (size - at >= 8) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, text + at, 8);
        if constexpr (std::endian::native == std::endian::little) {
            // The high bit of each byte that is not a digit: below '0', above '9' or not ASCII. No
            // borrow or carry crosses into a byte before the first such byte.
            const std::uint64_t others =
                (bytes | (bytes + 0x4646464646464646ULL) | (bytes - 0x3030303030303030ULL)) &
                0x8080808080808080ULL;
            if (others == 0)
                return false;
            const unsigned length = static_cast<unsigned>(std::countr_zero(others)) / 8;
            if (length == 0)
                return false;
            // The digits, first one most significant, shifted up so that the missing ones are leading
            // zeros; then pairs, fours and eights are combined.
            std::uint64_t digits = (bytes - 0x3030303030303030ULL) << (8 * (8 - length));
            digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFULL;
            digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFULL;
            digits = (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFULL;
            value = static_cast<std::uint32_t>(digits);
            at += length;
            return true;
        }
    }
    std::uint32_t read = 0;
    std::size_t length = 0;
    for (; at + length < size && length < 8; ++length) {
        const unsigned digit = static_cast<unsigned char>(text[at + length]) - static_cast<unsigned>('0');
        if (digit > 9)
            break;
        read = read * 10 + digit;
    }
    if (length == 0 || length > 7)
        return false;
    value = read;
    at += length;
    return true;
}

namespace C2Monitor {

// The text up to the separator (which must be there, with no NUL byte before it); the cursor moves
// past the separator.
bool ReadRawField(std::string_view& cursor, std::string& text, char separator = '|');
// A raw field read as a signed 32-bit decimal. On a bad value the cursor has still moved past it.
bool ReadIntField(std::string_view& cursor, std::int32_t& value, char separator = '|');
// A "|"-ended field read as an unsigned 32-bit decimal without sign.
bool ReadUnsignedField(std::string_view& cursor, std::uint32_t& value);
// One "|"-ended field in which "\\" stands for a backslash and "\|" for a bar; any other escape, a
// trailing backslash, a NUL byte or a missing closing bar fails without moving the cursor.
bool NextEscapedField(std::string_view& cursor, std::string& text);

} // namespace C2Monitor
