#include "labels/NumberFormat.h"

#include "common/CommaLocale.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using InspectorUi::FormatDecimal;
using InspectorUi::FormatInteger;

void ExpectFormats() {
    EXPECT_EQ(FormatInteger(0), "0");
    EXPECT_EQ(FormatInteger(-42), "-42");
    EXPECT_EQ(FormatInteger(1234567), "1234567");
    EXPECT_EQ(FormatInteger(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(FormatInteger(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");

    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {1.0f, "1"},
        {0.5f, "0.5"},
        // What the game holds, not the digits that widening to double makes up.
        {0.1f, "0.1"},
        {0.84f, "0.84"},
        {0.01f, "0.01"},
        {10000000000.0f, "1e+10"},
        {0.00001f, "1e-05"},
        {-2.25f, "-2.25"},
        {123456789.0f, "123456792"},
        {0.0001f, "0.0001"},
        {0.001f, "0.001"},
        {1000000.0f, "1000000"},
        {999999936.0f, "999999936"},
        {1e9f, "1e+09"},
        {1.17549435e-38f, "1.1754944e-38"},
        {3.40282347e+38f, "3.4028235e+38"},
        {16777217.0f, "16777216"},
        {0.3f + 0.6f, "0.90000004"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDecimal(c.value), c.text) << c.text;
    EXPECT_EQ(FormatDecimal(std::numeric_limits<float>::quiet_NaN()), "nan");
}

// Every value the text stands for reads back as itself, in the C locale's form.
TEST(NumberFormat, EveryRealReadsBackAsTheSameValue) {
    for (const float value : {0.84f, 0.00999999978f, 1.0f / 3.0f, 2.0f / 3.0f, 1e-30f, 7.0e20f, 0.15625f,
                              1.40129846e-45f, -123.456f, 8388607.5f}) {
        const std::string text = FormatDecimal(value).ToStdString();
        float back = 0.0f;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
        EXPECT_EQ(back, value) << text;
    }
}

// The numbered names and integers are made without the toolkit's conversion: the same texts as the
// byte form read as UTF-8, whatever the noun and the value, and written over whatever text was there.
void ExpectNumberedTexts() {
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();
    const std::string longNoun(70, 'n');
    const struct {
        std::string noun;
        std::int64_t value;
    } cases[] =
        {
            {"Neuron", 0},        {"Neuron", -1}, {"Chemical", 255}, {"Category", kLowest},
            {"Action", kHighest}, {"", 7},        {longNoun, -12},   {"Neurone \xC3\xA9", 3},
            {"\xE9t\xE9", 4} // not UTF-8: as the toolkit's UTF-8 reading gives it
        };
    for (const auto& c : cases) {
        const std::string bytes = c.noun + " " + InspectorUi::DecimalText(c.value);
        const wxString expected = wxString::FromUTF8(bytes.data(), bytes.size());
        EXPECT_EQ(InspectorUi::NumberedText(c.noun, c.value), expected) << bytes;
        wxString written = wxString::FromUTF8("an earlier, longer text \xC3\xA9");
        InspectorUi::AssignNumberedText(written, c.noun, c.value);
        EXPECT_EQ(written, expected) << bytes;
    }
    for (const std::int64_t value : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{9}, kLowest, kHighest})
        EXPECT_EQ(FormatInteger(value), wxString::FromAscii(InspectorUi::DecimalText(value).c_str()));
}

TEST(NumberFormat, IntegersAndRealsHaveOneWrittenForm) {
    ExpectFormats();
    ExpectNumberedTexts();
}

TEST(NumberFormat, CommaDecimalLocaleChangesNothing) {
    QUORLIN_UNDER_COMMA_LOCALE();
    ExpectFormats();
    ExpectNumberedTexts();
}

} // namespace
