/*
 * Turns strings and numbers into pieces of CAOS source. The string functions only assemble text,
 * while the number function searches: it prints with growing precision and reads each attempt back
 * until the single-precision value survives the round trip. No state is kept between calls.
 */
#include "engine/model/CaosText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/model/RoundToNearest.h"

// The expression is pasted in unquoted and evaluated once into va90, so the length and the bytes
// come from the same value: "abc" goes out as 3:abc.
std::string CaosOutputStringScript(std::string_view expression) {
    std::string script = "sets va90 ";
    script.append(expression);
    script += "\noutv strl va90 outs \":\" outs va90\n";
    return script;
}

// Each escape adds a byte beyond the reserved size: the three bytes a"b become the six bytes
// "a\"b".
std::string CaosQuote(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (const char c : text) {
        switch (c) {
        case '\0':
            quoted += "\\0";
            break;
        case '\t':
            quoted += "\\t";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        default:
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

std::optional<wxString> FormatFixed(double value) {
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    const auto f = static_cast<float>(value);
    if (value != 0 && f == 0)
        return std::nullopt;
    const RoundToNearest rounding;
    if (!rounding.Ok())
        return std::nullopt;

    // Decimal exponent of the leading digit, -4 for 0.00025. Zero is set apart because log10(0) is
    // minus infinity, which cannot be cast to int.
    const int e = f == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(f)))));
    const int upper = 9 - e < 2 ? 1 : 9 - e;
    if (upper < -e)
        return std::nullopt;
    // std::to_chars with a precision prints exactly what "%.*f" prints in the "C" locale, and
    // std::from_chars reads it back without looking at the process locale.
    char buffer[192];
    // Starts at the first decimal that can hold the leading digit. For 0.00025 four decimals give
    // 0.0003, which reads back as another float; five give 0.00025 and end the search.
    for (int precision = std::max(1, -e); precision <= upper; ++precision) {
        const auto printed = std::to_chars(buffer, buffer + sizeof buffer - 1, static_cast<double>(f),
                                           std::chars_format::fixed, precision);
        if (printed.ec != std::errc())
            return std::nullopt;
        const auto length = printed.ptr - buffer;
        if (length <= 0 || length > 191)
            return std::nullopt;
        double back = 0;
        const auto read = std::from_chars(buffer, printed.ptr, back, std::chars_format::fixed);
        // Compared as float, not double: 0.1 read back as a double differs from the widened float,
        // yet narrows to the same one.
        if (read.ec == std::errc() && read.ptr == printed.ptr && static_cast<float>(back) == f)
            return wxString::FromAscii(buffer, static_cast<std::size_t>(length));
    }
    return std::nullopt;
}
