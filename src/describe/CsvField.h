// One CSV cell, as the history and event-log exports write them.
#pragma once

#include <ostream>
#include <string_view>

namespace Describe {

// Writes the text bare, or enclosed in double quotes with every double quote doubled when it holds a
// comma, a double quote, a carriage return or a line feed. No separator, no line end; an empty text
// writes nothing.
void WriteCsvField(std::ostream& stream, std::string_view text);

// A cell of text that came from a game or a player (a creature's or a world's name): a text that
// begins with "=", "+", "-", "@", a tab or a carriage return gets a leading apostrophe first, so that a
// spreadsheet shows it instead of running it as a formula. Numbers are never written through this.
void WriteCsvTextCell(std::ostream& stream, std::string_view text);

} // namespace Describe
