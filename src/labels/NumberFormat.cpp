#include "labels/NumberFormat.h"

#include <charconv>

namespace InspectorUi {

wxString FormatInteger(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return wxString::FromAscii(buffer, static_cast<size_t>(result.ptr - buffer));
}

wxString FormatDecimal(float value) {
    // to_chars with a precision writes exactly what printf's "%.9g" writes in the C locale.
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::general, 9);
    return wxString::FromAscii(buffer, static_cast<size_t>(result.ptr - buffer));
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
