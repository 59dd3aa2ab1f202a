// Builds the pieces of outgoing CAOS that match what FieldCursor reads back, and writes numbers in
// a short fixed-point form that never depends on the process locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <wx/string.h>

// A CAOS fragment that makes the engine write the string value of `expression` as a counted string
// (length, ":", the bytes), the form FieldCursor::NextCountedString reads. It overwrites va90.
std::string CaosOutputStringScript(std::string_view expression);

// `text` as a CAOS string literal: in double quotes, with NUL, TAB, LF, CR, double quote and
// backslash escaped; every other byte, non-ASCII included, copied unchanged.
std::string CaosQuote(std::string_view text);

// The shortest fixed-point text with at least one digit after the point that reads back to the same
// single-precision value ("0.1", "0.0", "1.0"). None for a value that is not finite, lies beyond the
// single-precision range, or is non-zero but narrows to zero.
std::optional<wxString> FormatFixed(double value);
