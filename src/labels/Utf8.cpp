/*
 * Turns bytes of uncertain encoding into text: the strict decoder walks the input one UTF-8
 * sequence at a time, and the game-text entry point falls back to Windows-1252 when it reports a
 * failure. The first malformed sequence rejects the whole input, so a result never mixes the two
 * encodings.
 */
#include "labels/Utf8.h"

#include "labels/Windows1252.h"

std::optional<wxString> DecodeUtf8(const std::string& bytes) {
    wxString text;
    text.reserve(bytes.size());
    const size_t size = bytes.size();
    size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            text += wxUniChar(static_cast<wxUint32>(lead));
            ++i;
            continue;
        }
        size_t length;
        char32_t code;
        char32_t minimum;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            minimum = 0x10000;
        } else {
            return std::nullopt;
        }
        if (size - i < length)
            return std::nullopt;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        // The lead and continuation checks alone let some bad sequences through. E0 80 AF yields
        // 0x2F, below the three-byte minimum 0x800, and ED A0 80 yields the surrogate 0xD800.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        text += wxUniChar(static_cast<wxUint32>(code));
        i += length;
    }
    return text;
}

wxString DecodeGameText(const std::string& bytes) {
    if (std::optional<wxString> text = DecodeUtf8(bytes))
        return std::move(*text);
    return DecodeWindows1252(bytes);
}
