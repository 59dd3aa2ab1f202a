#include "engine/model/FieldCursor.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/model/RoundToNearest.h"

namespace {

bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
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

// The general conversion, for a field of any length and form; the caller holds round-to-nearest.
template <typename Real> bool ConvertDecimal(std::string_view field, Real& out) {
    bool nonZeroMantissa = false;
    if (!IsDecimalNumber(field, nonZeroMantissa))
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

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kExactMantissa = std::uint64_t{1} << 53;

// The form the engine writes its numbers in, "-12.375|": an optional "-", digits with at most one "."
// among them, and the field's "|". When the digits make an integer m of at most 2^53 with k of them
// after the point, k at most 22, both m and 10^k are exact doubles and their quotient, one correctly
// rounded division, is the nearest double to the number: that is `value`, and the result is the
// field's length with its "|". Any other field gives 0 and is left to the general conversion. The
// caller holds round-to-nearest.
[[gnu::always_inline]] inline std::size_t ShortDecimal(const char* p, std::uint64_t remaining,
                                                       double& value) {
    const char* const end = p + remaining;
    const char* q = p;
    const bool negative = q < end && *q == '-';
    q += negative ? 1 : 0;
    std::uint64_t mantissa = 0;
    const char* const digits = q;
    while (q < end && IsDigit(*q)) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*q - '0');
        if (mantissa > kExactMantissa)
            return 0;
        ++q;
    }
    std::size_t fraction = 0;
    if (q < end && *q == '.') {
        const char* const point = q++;
        while (q < end && IsDigit(*q)) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*q - '0');
            if (mantissa > kExactMantissa)
                return 0;
            ++q;
        }
        fraction = static_cast<std::size_t>(q - point - 1);
        if (q - digits == 1) // "." alone
            return 0;
    } else if (q == digits) {
        return 0;
    }
    if (q == end || *q != '|' || fraction >= std::size(kPowersOfTen))
        return 0;
    // A whole number needs no division (and most of the engine's are 0 or 1).
    const double magnitude = fraction == 0 ? static_cast<double>(mantissa)
                                           : static_cast<double>(mantissa) / kPowersOfTen[fraction];
    value = negative ? -magnitude : magnitude;
    return static_cast<std::size_t>(q - p) + 1;
}

constexpr std::uint64_t kUncheckedRoom = 32;

// "0|0|0|0|" as eight bytes read in the host's order.
constexpr std::uint64_t kFourZeros = [] {
    std::uint64_t bytes = 0;
    for (int i = 0; i < 8; ++i)
        bytes |= static_cast<std::uint64_t>(i % 2 == 0 ? '0' : '|')
                 << (std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i);
    return bytes;
}();

// ShortDecimal where at least kUncheckedRoom bytes remain, so that no read needs a bound: a field of
// that form is at most 21 bytes before its "|". At most 19 digits are read (their integer cannot
// overflow) and the mantissa is checked once at the end; a longer field gives 0 and is left, like
// any ShortDecimal refuses, to the general conversion, which gives the same value. The usual zero,
// "0|", is told at once.
[[gnu::always_inline]] inline std::size_t RoomyShortDecimal(const char* p, double& value) {
    if (p[0] == '0' && p[1] == '|') {
        value = 0.0;
        return 2;
    }
    const char* q = p;
    const bool negative = *q == '-';
    q += negative ? 1 : 0;
    const char* const digits = q;
    std::uint64_t mantissa = 0;
    while (IsDigit(*q)) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*q - '0');
        if (++q - digits > 19)
            return 0;
    }
    std::size_t fraction = 0;
    if (*q == '.') {
        const char* const point = q++;
        while (IsDigit(*q)) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*q - '0');
            if (++q - digits > 20)
                return 0;
        }
        fraction = static_cast<std::size_t>(q - point - 1);
        if (q - digits == 1) // "." alone
            return 0;
    } else if (q == digits) {
        return 0;
    }
    if (*q != '|' || mantissa > kExactMantissa)
        return 0;
    const double magnitude = fraction == 0 ? static_cast<double>(mantissa)
                                           : static_cast<double>(mantissa) / kPowersOfTen[fraction];
    value = negative ? -magnitude : magnitude;
    return static_cast<std::size_t>(q - p) + 1;
}

// Either of the two, as the room left allows.
[[gnu::always_inline]] inline std::size_t FastDecimal(const char* p, std::uint64_t remaining, double& value) {
    return remaining >= kUncheckedRoom ? RoomyShortDecimal(p, value) : ShortDecimal(p, remaining, value);
}

// The double lies exactly halfway between two floats. Narrowing the nearest double to a number gives
// the nearest float to it except there: the halfway points between floats are themselves doubles, so
// a number on one side of one has its nearest double on the same side or on the point. Only normal
// floats are met here (a short decimal that is not zero is at least 1e-22).
bool HalfwayBetweenFloats(double value) {
    return (std::bit_cast<std::uint64_t>(value) & 0x1FFFFFFFu) == 0x10000000u;
}

// The usual integer field, "-1234|", read in one pass; 0 for any other field (a longer one, one
// out of range or malformed), which the general path then reads and refuses as the rule says.
std::size_t ShortInt(const char* p, std::uint64_t remaining, std::int32_t& out) {
    const char* const end = p + (remaining < 12 ? remaining : 12);
    const char* q = p;
    const bool negative = q < end && *q == '-';
    q += negative ? 1 : 0;
    const char* const digits = q;
    std::int64_t magnitude = 0;
    while (q < end && IsDigit(*q)) {
        magnitude = magnitude * 10 + (*q - '0');
        ++q;
    }
    if (q == digits || q == end || *q != '|' || q - digits > 10)
        return 0;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return 0;
    out = static_cast<std::int32_t>(value);
    return static_cast<std::size_t>(q - p) + 1;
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
    if (const std::size_t length = ShortInt(data_, remaining_, out)) {
        data_ += length;
        remaining_ -= length;
        return true;
    }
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

void FieldCursor::SkipField() {
    std::string_view field;
    TakeField(field);
}

bool FieldCursor::ReadFloat(float& out) {
    double value = 0;
    if (const std::size_t length = FastDecimal(data_, remaining_, value);
        length != 0 && !HalfwayBetweenFloats(value)) {
        out = static_cast<float>(value);
        data_ += length;
        remaining_ -= length;
        return true;
    }
    std::string_view field;
    return TakeField(field) && ConvertDecimal(field, out);
}

bool FieldCursor::ReadDouble(double& out) {
    if (const std::size_t length = FastDecimal(data_, remaining_, out)) {
        data_ += length;
        remaining_ -= length;
        return true;
    }
    std::string_view field;
    return TakeField(field) && ConvertDecimal(field, out);
}

bool FieldCursor::NextFloat(float& out) {
    const RoundToNearest rounding;
    if (!rounding.Ok()) {
        SkipField();
        return false;
    }
    return ReadFloat(out);
}

bool FieldCursor::NextFloats(std::span<float> out) {
    if (out.empty())
        return true;
    const RoundToNearest rounding;
    if (!rounding.Ok()) {
        SkipField();
        return false;
    }
    // The short fields are read with the position held here rather than in the cursor, one after
    // another with nothing between them; any other field goes through ReadFloat. Four zeros in a row,
    // as most of a creature's chemicals are, are told by one comparison of their eight bytes.
    const char* p = data_;
    std::uint64_t left = remaining_;
    std::size_t i = 0;
    while (i < out.size()) {
        if (out.size() - i >= 4 && left >= 8) {
            std::uint64_t bytes;
            std::memcpy(&bytes, p, 8);
            if (bytes == kFourZeros) {
                out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0.0f;
                i += 4;
                p += 8;
                left -= 8;
                continue;
            }
        }
        float& value = out[i++];
        double read = 0;
        if (const std::size_t length = FastDecimal(p, left, read);
            length != 0 && !HalfwayBetweenFloats(read)) {
            value = static_cast<float>(read);
            p += length;
            left -= length;
            continue;
        }
        data_ = p;
        remaining_ = left;
        if (!ReadFloat(value))
            return false;
        p = data_;
        left = remaining_;
    }
    data_ = p;
    remaining_ = left;
    return true;
}

bool FieldCursor::NextDouble(double& out) {
    const RoundToNearest rounding;
    if (!rounding.Ok()) {
        SkipField();
        return false;
    }
    return ReadDouble(out);
}

bool FieldCursor::NextString(std::string& out) {
    std::string_view field;
    if (!TakeField(field))
        return false;
    out.assign(field.data(), field.size());
    return true;
}

bool FieldCursor::NextCountedString(std::string& out) {
    std::string_view bytes;
    if (!NextCountedView(bytes))
        return false;
    out.assign(bytes.data(), bytes.size());
    return true;
}

bool FieldCursor::NextCountedView(std::string_view& out) {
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
    out = std::string_view(data_ + i + 1, static_cast<std::size_t>(length));
    data_ += i + 1 + length;
    remaining_ -= i + 1 + length;
    return true;
}
