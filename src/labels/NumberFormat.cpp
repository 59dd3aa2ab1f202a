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
