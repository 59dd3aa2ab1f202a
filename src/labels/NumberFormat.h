// The one written form of numbers in every tab, event description, message, key and script, independent
// of the process locale: integers as "%lld", the engine's 32-bit reals in the fewest digits that read
// back as the same value, and a fixed number of decimals where a text asks for one. It sits below the user
// interface so that the engine side, the event descriptions and the tabs all write numbers alike.
#pragma once

#include <wx/string.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace InspectorUi {

wxString FormatInteger(std::int64_t value);

// "<noun> <value>", the numbered name a thing without a name of its own is given ("Neuron -1"); the
// noun's bytes are UTF-8.
wxString NumberedText(std::string_view noun, std::int64_t value);
// The same text written into `out`, whose room is kept.
void AssignNumberedText(wxString& out, std::string_view noun, std::int64_t value);

// The shortest text that reads back as the same 32-bit value (at most nine significant digits, so any
// two distinct values stay apart), in "%.9g"'s plain or exponent form: 0.1 reads 0.1, 1e-05 stays in
// the exponent form, 123456789 reads 123456792.
wxString FormatDecimal(float value);

// "%.*f" in the C locale.
wxString FormatFixedDecimals(double value, int decimals);

// FormatInteger's form as a byte string, for scripts, keys and messages; any integer type, unsigned
// 64-bit values included.
template <typename Integer> std::string DecimalText(Integer value) {
    static_assert(std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>, "an integer");
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace InspectorUi
