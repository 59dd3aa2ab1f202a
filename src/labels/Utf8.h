#pragma once
// Strict UTF-8 decoding. The toolkit's own conversion lets surrogates and code points beyond U+10FFFF
// through, which would turn a Windows-1252 text into invalid characters instead of falling back.

#include <wx/string.h>

#include <optional>
#include <string>

// The text when the bytes are well-formed UTF-8 (shortest forms, no surrogates, at most U+10FFFF);
// nothing otherwise. Empty bytes give an empty text.
std::optional<wxString> DecodeUtf8(const std::string& bytes);

// Text that comes from a game or its files: UTF-8 when it is well-formed UTF-8, else Windows-1252, so
// that no name is ever lost or shown empty.
wxString DecodeGameText(const std::string& bytes);
