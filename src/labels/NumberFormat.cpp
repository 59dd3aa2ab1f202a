#include "labels/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace InspectorUi {

wxString FormatInteger(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return wxString::FromAscii(buffer, static_cast<size_t>(result.ptr - buffer));
}

wxString FormatDecimal(float value) {
    char buffer[64];
    if (!std::isfinite(value)) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return wxString::FromAscii(buffer, static_cast<size_t>(result.ptr - buffer));
    }
    // The fewest digits that read back as the same 32-bit value: what the game holds, without the
    // digits that widening to double precision makes up (0.84, not 0.839999974). The choice between
    // the plain and the exponent form is printf's "%.9g": the exponent form below 1e-4 and from 1e9.
    const auto scientific =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const char* mark = std::find(buffer, scientific.ptr, 'e');
    int exponent = 0;
    const char* digits = mark + 1;
    if (digits != scientific.ptr && *digits == '+')
        ++digits;
    std::from_chars(digits, scientific.ptr, exponent);
    if (exponent < -4 || exponent >= 9)
        return wxString::FromAscii(buffer, static_cast<size_t>(scientific.ptr - buffer));
    const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return wxString::FromAscii(buffer, static_cast<size_t>(fixed.ptr - buffer));
}

} // namespace InspectorUi

namespace InspectorUi {

wxString FormatFixedDecimals(double value, int decimals) {
    char buffer[400]; // a double in fixed notation has at most 309 integer digits
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                      decimals < 0 ? 0 : decimals);
    if (result.ec != std::errc())
        return wxString();
    return wxString::FromAscii(buffer, static_cast<size_t>(result.ptr - buffer));
}

} // namespace InspectorUi
