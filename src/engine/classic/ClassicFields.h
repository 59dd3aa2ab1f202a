#pragma once
// Field readers shared by every Creatures 1 and 2 reply parser. A cursor is a view of the bytes not
// read yet; readers move it past what they consume. Replies are untrusted: every reader stays inside
// its view whatever the bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Splits at every separator; the piece after the last separator is always added, so an empty text
// gives one empty piece and a text ending with the separator gives an empty last piece.
std::vector<std::string_view> SplitFields(std::string_view text, char separator);

// Strict decimal readers of a whole field: an optional "-" (signed only) and at least one digit,
// nothing else. Minus zero reads as 0; "+", blanks and overflow fail.
std::optional<std::int32_t> ParseDecimalInt(std::string_view field);
std::optional<std::uint32_t> ParseDecimalUnsigned(std::string_view field);

namespace C2Monitor {

// The text up to the separator (which must be there, with no NUL byte before it); the cursor moves
// past the separator.
bool ReadRawField(std::string_view& cursor, std::string& text, char separator = '|');
// A raw field read as a signed 32-bit decimal. On a bad value the cursor has still moved past it.
bool ReadIntField(std::string_view& cursor, std::int32_t& value, char separator = '|');
// A "|"-ended field read as an unsigned 32-bit decimal without sign.
bool ReadUnsignedField(std::string_view& cursor, std::uint32_t& value);
// One "|"-ended field in which "\\" stands for a backslash and "\|" for a bar; any other escape, a
// trailing backslash, a NUL byte or a missing closing bar fails without moving the cursor.
bool NextEscapedField(std::string_view& cursor, std::string& text);

} // namespace C2Monitor
