/*
 * Reads the separated fields of engine replies with strict number parsing. SplitFields cuts a
 * whole text at once, while the C2Monitor readers take one field at a time from the front of a
 * cursor that the caller passes on to the next call. The raw, signed and unsigned readers share
 * one step that finds the separator and moves the cursor; the escaped reader scans by itself,
 * because a bar may be part of its text.
 */
#include "engine/classic/ClassicFields.h"

#include <limits>

// The pieces are views into the given text, so it must outlive them. "a|b|" split at the bar gives
// "a", "b" and an empty piece.
std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

namespace {

// The digits of a whole field, read in one pass; false for no digit, any other byte, or a value above
// `limit`. Leading zeros are allowed, so the value, not the length, decides the overflow.
bool ReadDigits(std::string_view digits, std::uint64_t limit, std::uint64_t& value) {
    if (digits.empty())
        return false;
    std::uint64_t magnitude = 0;
    for (const char c : digits) {
        // Unsigned arithmetic turns a byte below '0' into a huge number, so one comparison refuses
        // both sides.
        const unsigned digit = static_cast<unsigned char>(c) - static_cast<unsigned>('0');
        if (digit > 9)
            return false;
        magnitude = magnitude * 10 + digit;
        // Checked at each digit: the value before a step is at most the limit, which fits 32 bits
        // for the callers here, so times ten plus nine cannot overflow 64 bits.
        if (magnitude > limit)
            return false;
    }
    value = magnitude;
    return true;
}

} // namespace

std::optional<std::int32_t> ParseDecimalInt(std::string_view field) {
    const bool negative = !field.empty() && field.front() == '-';
    if (negative)
        field.remove_prefix(1);
    std::uint64_t magnitude = 0;
    // The negative side reaches one further, so "-2147483648" is read and "2147483648" is not. A
    // lone "-" leaves no digits and fails.
    if (!ReadDigits(field, negative ? 2147483648ULL : 2147483647ULL, magnitude))
        return std::nullopt;
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(value);
}

std::optional<std::uint32_t> ParseDecimalUnsigned(std::string_view field) {
    std::uint64_t value = 0;
    if (!ReadDigits(field, std::numeric_limits<std::uint32_t>::max(), value))
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

namespace C2Monitor {

namespace {

// On failure neither the cursor nor the field changes. The field is a view into the reply, so
// ReadRawField copies it for its caller.
bool TakeRawField(std::string_view& cursor, std::string_view& field, char separator) {
    const std::size_t at = cursor.find(separator);
    if (at == std::string_view::npos)
        return false;
    const std::string_view text = cursor.substr(0, at);
    if (text.find('\0') != std::string_view::npos)
        return false;
    field = text;
    cursor.remove_prefix(at + 1);
    return true;
}

} // namespace

bool ReadRawField(std::string_view& cursor, std::string& text, char separator) {
    std::string_view field;
    if (!TakeRawField(cursor, field, separator))
        return false;
    text.assign(field);
    return true;
}

bool ReadIntField(std::string_view& cursor, std::int32_t& value, char separator) {
    std::string_view field;
    if (!TakeRawField(cursor, field, separator))
        return false;
    const auto parsed = ParseDecimalInt(field);
    if (!parsed)
        return false;
    // Written only after a successful parse; on failure the caller's value stays as it was.
    value = *parsed;
    return true;
}

bool ReadUnsignedField(std::string_view& cursor, std::uint32_t& value) {
    std::string_view field;
    if (!TakeRawField(cursor, field, '|'))
        return false;
    const auto parsed = ParseDecimalUnsigned(field);
    if (!parsed)
        return false;
    value = *parsed;
    return true;
}

bool NextEscapedField(std::string_view& cursor, std::string& text) {
    // Collected aside, so a failure halfway leaves the caller's text untouched.
    std::string result;
    for (std::size_t i = 0; i < cursor.size(); ++i) {
        const char c = cursor[i];
        if (c == '\0')
            return false;
        if (c == '|') {
            text = std::move(result);
            cursor.remove_prefix(i + 1);
            return true;
        }
        if (c == '\\') {
            if (i + 1 >= cursor.size())
                return false;
            const char next = cursor[i + 1];
            if (next != '\\' && next != '|')
                return false;
            result.push_back(next);
            // Steps over the escaped character so that an escaped bar does not end the field:
            // a\|b| reads as a|b.
            ++i;
            continue;
        }
        result.push_back(c);
    }
    return false;
}

} // namespace C2Monitor
