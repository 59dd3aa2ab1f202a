#pragma once
// Windows-1252 decoding from our own table: the toolkit's converter rejects a whole text when it holds
// one of the five bytes Windows-1252 leaves undefined, and catalogue files written by old tools do.

#include <wx/string.h>

#include <string>

// The character a Windows-1252 byte stands for. The undefined bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D
// become the control characters of the same number, as ISO 8859-1 reads them.
char32_t Windows1252ToUnicode(unsigned char byte);

// Every byte decoded on its own; never fails and never drops a byte.
wxString DecodeWindows1252(const std::string& bytes);
