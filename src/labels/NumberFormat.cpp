#include "labels/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Numbers are written in ASCII, whose wide form is its bytes one for one: made so, a text costs no
// conversion through the locale, which the toolkit's own ASCII and literal conversions ask for.
template <std::size_t N> wxString WidenAscii(const char (&buffer)[N], const char* end) {
    wchar_t wide[N];
    const auto length = static_cast<std::size_t>(end - buffer);
    for (std::size_t i = 0; i < length; ++i)
        wide[i] = static_cast<unsigned char>(buffer[i]);
    return wxString(wide, length);
}

bool IsAscii(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// "<noun> <value>" in wide characters when the noun is ASCII (every noun the program numbers with);
// the length, or 0 when the noun is not ASCII or too long.
std::size_t WideNumbered(wchar_t (&wide)[64], std::string_view noun, std::int64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    const auto digitCount = static_cast<std::size_t>(result.ptr - digits);
    if (noun.size() + 1 + digitCount > std::size(wide) || !IsAscii(noun))
        return 0;
    std::size_t length = 0;
    for (const char c : noun)
        wide[length++] = static_cast<unsigned char>(c);
    wide[length++] = L' ';
    for (std::size_t i = 0; i < digitCount; ++i)
        wide[length++] = static_cast<unsigned char>(digits[i]);
    return length;
}

std::string NumberedBytes(std::string_view noun, std::int64_t value) {
    std::string text(noun);
    text += ' ';
    text += InspectorUi::DecimalText(value);
    return text;
}

} // namespace

namespace InspectorUi {

wxString FormatInteger(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return WidenAscii(buffer, result.ptr);
}

wxString NumberedText(std::string_view noun, std::int64_t value) {
    wchar_t wide[64];
    if (const std::size_t length = WideNumbered(wide, noun, value))
        return wxString(wide, length);
    return wxString::FromUTF8(NumberedBytes(noun, value));
}

void AssignNumberedText(wxString& out, std::string_view noun, std::int64_t value) {
    wchar_t wide[64];
    if (const std::size_t length = WideNumbered(wide, noun, value))
        out.assign(wide, length);
    else
        out = wxString::FromUTF8(NumberedBytes(noun, value));
}

wxString FormatDecimal(float value) {
    char buffer[64];
    if (!std::isfinite(value)) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return WidenAscii(buffer, result.ptr);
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
        return WidenAscii(buffer, scientific.ptr);
    const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return WidenAscii(buffer, fixed.ptr);
}

} // namespace InspectorUi

namespace InspectorUi {

wxString FormatFixedDecimals(double value, int decimals) {
    char buffer[400]; // a double in fixed notation has at most 309 integer digits
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                      decimals < 0 ? 0 : decimals);
    if (result.ec != std::errc())
        return wxString();
    return WidenAscii(buffer, result.ptr);
}

} // namespace InspectorUi
