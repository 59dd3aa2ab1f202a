// Strict UTF-8: malformed bytes give nothing, so callers can fall back to Windows-1252.

#include "labels/Utf8.h"
#include "labels/Catalogue.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, WellFormedTexts) {
    // An empty text is a success: a decoder that returned no value would compare unequal to the
    // empty string.
    EXPECT_EQ(DecodeUtf8(""), wxString());
    EXPECT_EQ(DecodeUtf8("plain"), wxString("plain"));
    // Characters of 2, 3, 4, 4 and 3 bytes. The second, E2 82 AC, gives 0x2000 + 0x80 + 0x2C =
    // 0x20AC.
    const std::optional<wxString> text =
        DecodeUtf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\xEF\xBF\xBF");
    ASSERT_TRUE(text);
    ASSERT_EQ(text->length(), 5u);
    EXPECT_EQ((*text)[0], wxUniChar(0xE9));
    EXPECT_EQ((*text)[1], wxUniChar(0x20AC));
    EXPECT_EQ((*text)[2], wxUniChar(0x1F600));
    EXPECT_EQ((*text)[3], wxUniChar(0x10FFFF));
    EXPECT_EQ((*text)[4], wxUniChar(0xFFFF));
    // The explicit length keeps the zero byte; the bare literal would end at "a".
    EXPECT_EQ(DecodeUtf8(std::string("a\0b", 3))->length(), 3u);
}

TEST(Utf8, MalformedTexts) {
    // In order: stray continuation bytes, overlong forms, surrogates, values past U+10FFFF and
    // impossible lead bytes, then sequences cut short or wrongly continued.
    for (const char* bad : {"\x80", "\xBF", "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xF0\x80\x80\x80",
                            "\xED\xA0\x80", "\xED\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF",
                            "\xE2\x82", "a\xC3", "\xC3\x28", "caf\xE9"})
        EXPECT_FALSE(DecodeUtf8(bad)) << bad;
}

TEST(Utf8, CatalogueTextsThatAreNotUtf8ReadAsWindows1252) {
    // A surrogate's bytes read as three Windows-1252 characters, not as one invalid character.
    const wxString text = Catalogue::DecodeCatalogueText("\xED\xA0\x80");
    ASSERT_EQ(text.length(), 3u);
    EXPECT_EQ(text[0], wxUniChar(0xED));
    EXPECT_EQ(text[1], wxUniChar(0xA0));
    // Latin-1 would give U+0080 here.
    EXPECT_EQ(text[2], wxUniChar(0x20AC));
}

} // namespace
