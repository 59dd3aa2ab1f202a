#include "engine/model/FieldCursor.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/model/RoundToNearest.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the decimal number syntax the engine writes and tells whether the mantissa holds a non-zero
// digit (to tell an underflow from a written zero).
bool IsDecimalNumber(std::string_view text, bool& nonZeroMantissa) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    nonZeroMantissa = false;
    if (i < n && text[i] == '-')
        ++i;
    std::size_t mantissaDigits = 0;
    while (i < n && IsDigit(text[i])) {
        nonZeroMantissa = nonZeroMantissa || text[i] != '0';
        ++mantissaDigits;
        ++i;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) {
            nonZeroMantissa = nonZeroMantissa || text[i] != '0';
            ++mantissaDigits;
            ++i;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < n && IsDigit(text[i])) {
            ++exponentDigits;
            ++i;
        }
        if (exponentDigits == 0)
            return false;
    }
    return i == n;
}

template <typename Real> bool ReadDecimal(std::string_view field, Real& out) {
    bool nonZeroMantissa = false;
    if (!IsDecimalNumber(field, nonZeroMantissa))
        return false;
    const RoundToNearest rounding;
    if (!rounding.Ok())
        return false;
    Real value = 0;
    // std::from_chars never looks at the process locale, so "." is the decimal point everywhere.
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return false;
    if (value == 0 && nonZeroMantissa)
        return false;
    out = value;
    return true;
}

} // namespace

bool FieldCursor::Advance(std::uint64_t count) {
    if (count > remaining_)
        return false;
    data_ += count;
    remaining_ -= count;
    return true;
}

bool FieldCursor::ConsumePrefix(std::string_view literal) {
    if (literal.size() > remaining_)
        return false;
    if (!literal.empty() && std::memcmp(data_, literal.data(), literal.size()) != 0)
        return false;
    return Advance(literal.size());
}

bool FieldCursor::TakeField(std::string_view& field) {
    if (remaining_ == 0)
        return false;
    const void* bar = std::memchr(data_, '|', static_cast<std::size_t>(remaining_));
    if (bar == nullptr)
        return false;
    const auto length = static_cast<std::size_t>(static_cast<const char*>(bar) - data_);
    if (length == 0)
        return false;
    field = std::string_view(data_, length);
    data_ += length + 1;
    remaining_ -= length + 1;
    return true;
}

bool FieldCursor::NextInt(std::int32_t& out) {
    std::string_view field;
    if (!TakeField(field))
        return false;
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, out, 10);
    return ec == std::errc() && ptr == end;
}

bool FieldCursor::NextUInt(std::uint32_t& out) {
    std::string_view field;
    if (!TakeField(field))
        return false;
    // std::from_chars already refuses any sign for an unsigned type.
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, out, 10);
    return ec == std::errc() && ptr == end;
}

bool FieldCursor::NextFloat(float& out) {
    std::string_view field;
    if (!TakeField(field))
        return false;
    return ReadDecimal(field, out);
}

bool FieldCursor::NextDouble(double& out) {
    std::string_view field;
    if (!TakeField(field))
        return false;
    return ReadDecimal(field, out);
}

bool FieldCursor::NextString(std::string& out) {
    std::string_view field;
    if (!TakeField(field))
        return false;
    out.assign(field.data(), field.size());
    return true;
}

bool FieldCursor::NextCountedString(std::string& out) {
    std::uint64_t length = 0;
    std::uint64_t i = 0;
    while (i < remaining_ && IsDigit(data_[i])) {
        const auto digit = static_cast<std::uint64_t>(data_[i] - '0');
        if (length > (UINT64_MAX - digit) / 10)
            return false;
        length = length * 10 + digit;
        ++i;
    }
    if (i == 0 || i == remaining_ || data_[i] != ':')
        return false;
    const std::uint64_t available = remaining_ - i - 1;
    // Checked before anything is sized, so a lying length cannot make us allocate.
    if (length > available)
        return false;
    out.assign(data_ + i + 1, static_cast<std::size_t>(length));
    data_ += i + 1 + length;
    remaining_ -= i + 1 + length;
    return true;
}
