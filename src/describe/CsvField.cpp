/*
 * Writes single CSV cells to a stream, quoting only where the content requires it; the text-cell
 * variant adds its apostrophe first and then passes through the same quoting.
 */
#include "describe/CsvField.h"

#include <string>

namespace Describe {

void WriteCsvField(std::ostream& stream, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        stream << text;
        return;
    }
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    for (char c : text) {
        quoted.push_back(c);
        if (c == '"')
            quoted.push_back('"');
    }
    quoted.push_back('"');
    stream << quoted;
}

void WriteCsvTextCell(std::ostream& stream, std::string_view text) {
    // The empty check must come first, since front() on an empty view is undefined. For =A1,B1 the
    // apostrophe ends up inside the quotes.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
        std::string guarded;
        guarded.reserve(text.size() + 1);
        guarded.push_back('\'');
        guarded.append(text);
        WriteCsvField(stream, guarded);
        return;
    }
    WriteCsvField(stream, text);
}

} // namespace Describe
