// Our Windows-1252 table: every byte decodes to one character, never an empty text.

#include "labels/Windows1252.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Windows1252, EveryByteHasItsOwnCharacter) {
    std::set<char32_t> seen;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int b = 0; b < 256; ++b) {
        const char32_t c = Windows1252ToUnicode(static_cast<unsigned char>(b));
        // Outside 0x80 to 0x9F the table must agree with Latin-1, where the byte is the
        // character's number.
        if (b < 0x80 || b >= 0xA0)
            EXPECT_EQ(c, static_cast<char32_t>(b)) << std::hex << b;
        else
            EXPECT_TRUE(c == static_cast<char32_t>(b) || c >= 0x100)
                << std::hex << b; // never another Latin-1 letter
        // The insertion fails when an earlier byte gave the same character, so 256 successes mean
        // that no two bytes decode alike.
        EXPECT_TRUE(seen.insert(c).second) << "byte " << std::hex << b << " shares its character";
    }
}

// The 27 defined and 5 undefined bytes together cover the whole range from 0x80 to 0x9F.
TEST(Windows1252, DefinedAndUndefinedHighControls) {
    const std::pair<unsigned char, char32_t> table[] = {
        {0x80, 0x20AC},
        {0x82, 0x201A},
        {0x83, 0x0192},
        {0x84, 0x201E},
        {0x85, 0x2026},
        {0x86, 0x2020},
        {0x87, 0x2021},
        {0x88, 0x02C6},
        {0x89, 0x2030},
        {0x8A, 0x0160},
        {0x8B, 0x2039},
        {0x8C, 0x0152},
        {0x8E, 0x017D},
        {0x91, 0x2018},
        {0x92, 0x2019},
        {0x93, 0x201C},
        {0x94, 0x201D},
        {0x95, 0x2022},
        {0x96, 0x2013},
        {0x97, 0x2014},
        {0x98, 0x02DC},
        {0x99, 0x2122},
        {0x9A, 0x0161},
        {0x9B, 0x203A},
        {0x9C, 0x0153},
        {0x9E, 0x017E},
        {0x9F, 0x0178},
        // Left undefined by Windows-1252: the control character of the same number.
        {0x81, 0x0081},
        {0x8D, 0x008D},
        {0x8F, 0x008F},
        {0x90, 0x0090},
        {0x9D, 0x009D},
    };
    // The cast prints the byte as a number; streamed as it is, it would come out as a character.
    for (const auto& [byte, expected] : table)
        EXPECT_EQ(Windows1252ToUnicode(byte), expected) << std::hex << int(byte);
}

TEST(Windows1252, DecodesWholeTextsWithUndefinedBytes) {
    // The literal is split because a hex escape takes every hex digit that follows: joined, \x81B
    // would be one escape.
    static const char raw[] = "A\x81"
                              "B\x80\xE9\x9D\0Z";
    // An array's sizeof counts the inner zero byte and the closing one, so taking 1 off leaves the
    // 8 bytes meant.
    const wxString text = DecodeWindows1252(std::string(raw, sizeof raw - 1));
    ASSERT_EQ(text.length(), 8u);
    EXPECT_EQ(text[0], wxUniChar('A'));
    EXPECT_EQ(text[1], wxUniChar(0x81));
    EXPECT_EQ(text[2], wxUniChar('B'));
    EXPECT_EQ(text[3], wxUniChar(0x20AC));
    EXPECT_EQ(text[4], wxUniChar(0xE9));
    EXPECT_EQ(text[5], wxUniChar(0x9D));
    EXPECT_EQ(text[6], wxUniChar(0));
    EXPECT_EQ(text[7], wxUniChar('Z'));
    EXPECT_EQ(DecodeWindows1252(""), wxString());
}

} // namespace
