/*
 * Checks the helpers that build CAOS text: a script whose output a FieldCursor can read back,
 * quoted string literals, and single-precision numbers in plain decimal notation. The number tests
 * share one table, which CheckFixedCases runs once as is and once under a comma-decimal locale,
 * expecting the same text both times. Further tests parse the text back with std::from_chars and
 * call the formatter under a changed rounding mode.
 */
#include "engine/model/CaosText.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "common/CommaLocale.h"
#include "engine/model/FieldCursor.h"

namespace {

TEST(CaosText, OutputStringScriptWritesWhatACountedStringReads) {
    EXPECT_EQ(CaosOutputStringScript("hist name gtos 0"),
              "sets va90 hist name gtos 0\noutv strl va90 outs \":\" outs va90\n");
    // What the engine prints for that script on a name holding separators reads back whole.
    const std::string name = "Al|ce:2";
    // The reply is "7:Al|ce:27|", seven counted bytes and then the field "7|" with nothing between
    // them. A reader that stopped at the "|" inside the name would return "Al", and one that ended
    // a byte early would take 27 as the next number.
    const std::string reply = std::to_string(name.size()) + ":" + name + "7|";
    FieldCursor cursor(reply);
    std::string back;
    std::int32_t next = 0;
    ASSERT_TRUE(cursor.NextCountedString(back));
    ASSERT_TRUE(cursor.NextInt(next));
    EXPECT_EQ(back, name);
    EXPECT_EQ(next, 7);
}

TEST(CaosText, QuoteEscapesTheSixSpecialBytesOnly) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    // The NUL case passes its length, since a string built from the bare literal would end at the
    // NUL. The non-ASCII literal is split before its "e" because a hex escape takes in all hex
    // digits that follow it.
    const Case cases[] = {
        {"", "\"\""},
        {"plain text", "\"plain text\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\path", "\"C:\\\\path\""},
        {"a\nb", "\"a\\nb\""},
        {"a\rb\tc", "\"a\\rb\\tc\""},
        {std::string("a\0b", 3), "\"a\\0b\""},
        // Non-ASCII bytes (UTF-8 or Windows-1252) pass through untouched.
        {"Gr\xc3\xbc\xdf"
         "e \x80",
         "\"Gr\xc3\xbc\xdf"
         "e \x80\""},
        {"\\\"\n", "\"\\\\\\\"\\n\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaosQuote(c.text), c.quoted);
}

struct FixedCase {
    double value;
    const char* text; // nullptr: none
};

// The value is judged as a float: 1e39 is beyond the largest one, about 3.4e38, and 1e-46 would
// round to zero, so neither has a text, while a real 0.0 gives "0.0".
const FixedCase kFixedCases[] = {
    {0.1, "0.1"},
    {0.0, "0.0"},
    {-0.0, "-0.0"},
    {1.0, "1.0"},
    {-2.5, "-2.5"},
    {0.25, "0.25"},
    {100.0, "100.0"},
    {123456.7, "123456.7"},
    {0.001, "0.001"},
    {1.0 / 3.0, "0.33333334"},
    // The float nearest 1e-5 lies just below it, so the digits start one place further right.
    {1e-5, "0.000010"},
    {16777216.0, "16777216.0"},
    {std::numeric_limits<double>::infinity(), nullptr},
    {-std::numeric_limits<double>::infinity(), nullptr},
    {std::numeric_limits<double>::quiet_NaN(), nullptr},
    {1e39, nullptr},
    {-1e39, nullptr},
    {1e-46, nullptr},
};

void CheckFixedCases() {
    for (const FixedCase& c : kFixedCases) {
        const std::optional<wxString> text = FormatFixed(c.value);
        if (c.text == nullptr) {
            EXPECT_FALSE(text.has_value()) << c.value;
        } else {
            // Must stop here on a missing text, because the next line dereferences it. An ASSERT
            // leaves just this helper, so the remaining rows are then not checked.
            ASSERT_TRUE(text.has_value()) << c.value;
            EXPECT_EQ(text->utf8_string(), c.text) << c.value;
        }
    }
}

TEST(CaosText, FormatFixedGivesTheShortestTextThatReadsBack) {
    CheckFixedCases();
}

TEST(CaosText, FormatFixedIgnoresACommaDecimalLocale) {
    QUORLIN_UNDER_COMMA_LOCALE();
    CheckFixedCases();
}

TEST(CaosText, FormatFixedReadsBackToTheSameFloatAcrossTheRange) {
    // Extremes of the single-precision range, the smallest subnormal included.
    for (const float f : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                          3.14159f, -7.25e-12f, 65025.0f}) {
        const std::optional<wxString> text = FormatFixed(f);
        ASSERT_TRUE(text.has_value()) << f;
        const std::string bytes = text->utf8_string();
        EXPECT_NE(bytes.find('.'), std::string::npos) << bytes;
        EXPECT_EQ(bytes.find('e'), std::string::npos) << bytes;
        float back = 0;
        const auto [ptr, ec] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), back);
        EXPECT_EQ(ec, std::errc()) << bytes;
        EXPECT_EQ(back, f) << bytes;
    }
}

TEST(CaosText, FormatFixedKeepsTheCallersRoundingMode) {
    const int previous = std::fegetround();
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    const std::optional<wxString> text = FormatFixed(0.1);
    const int during = std::fegetround();
    // The mode is put back before the first check on the result, so a failing check cannot leave
    // upward rounding on for later tests.
    std::fesetround(previous);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->utf8_string(), "0.1");
    EXPECT_EQ(during, FE_UPWARD);
}

} // namespace
