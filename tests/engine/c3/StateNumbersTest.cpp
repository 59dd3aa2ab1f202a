// The numbers of the Creatures 3 state reply read exactly as the standard conversion reads them: the
// reply cursor takes the usual short decimals in one pass of its own, and any value it reads must be
// the one std::from_chars gives, bit for bit, for every form the engine writes and around every
// value where a shortcut could round differently.
#include "engine/model/FieldCursor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The reference value. from_chars may stop early and still report success, so the end pointer is
// checked as well; otherwise a malformed text would be compared by its prefix.
float FromCharsFloat(const std::string& text) {
    float value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(ec == std::errc() && ptr == text.data() + text.size()) << text;
    return value;
}

double FromCharsDouble(const std::string& text) {
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(ec == std::errc() && ptr == text.data() + text.size()) << text;
    return value;
}

// Reads `text` as one field and checks it against std::from_chars, for both precisions.
void ExpectReadAsStandard(const std::string& text) {
    // The bar ends the field; a number without one is not a complete field for the cursor.
    const std::string field = text + "|";
    FieldCursor floats(field);
    float f = -1;
    ASSERT_TRUE(floats.NextFloat(f)) << text;
    // The bits are compared, not the values, because 0.0 == -0.0 would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(f), std::bit_cast<std::uint32_t>(FromCharsFloat(text))) << text;
    EXPECT_TRUE(floats.Empty()) << text;
    // The first cursor has used up the field, so the double is read from a new one. It is checked
    // on its own because a float that is right says nothing about the lower bits of the double.
    FieldCursor doubles(field);
    double d = -1;
    ASSERT_TRUE(doubles.NextDouble(d)) << text;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(d), std::bit_cast<std::uint64_t>(FromCharsDouble(text))) << text;
}

// The largest double has 309 digits before the point. With a sign, the point, the 22 decimals that
// callers ask for at most and the final NUL, that is 334 characters, within the buffer.
std::string Fixed(double value, int precision) {
    char buffer[400];
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
    return std::string(buffer, static_cast<std::size_t>(n));
}

TEST(StateNumbers, EveryFloatWrittenShortestInFixedFormReadsBackToItself) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Bit patterns from 0 to 0x7F7FFFFF are the non-negative finite floats, so no infinity or NaN
    // gets in. Drawing bits spreads the values over the exponents, where the unit range above
    // stays between 0 and 1.
    std::uniform_int_distribution<std::uint32_t> bits(0, 0x7F7FFFFFu);
    std::vector<float> values = {0.0f, -0.0f, 1.0f, 0.5f, 0.1f, 0.999999f, 1e-7f, 16777216.0f, 3.4e38f};
    for (int i = 0; i < 20000; ++i) {
        values.push_back(unit(random));
        values.push_back(std::bit_cast<float>(bits(random)));
    }
    for (float value : values) {
        char buffer[64];
        // With no precision given, to_chars writes the fewest digits that identify the float, so
        // reading the text must return the same bits.
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        ASSERT_EQ(ec, std::errc());
        const std::string text(buffer, end);
        if (value != 0 && std::fabs(value) < 1e-38f)
            continue; // beyond the engine's concentrations; the general path reads them
        const std::string field = text + "|";
        FieldCursor cursor(field);
        float read = -1;
        ASSERT_TRUE(cursor.NextFloat(read)) << text;
        // This compares with the float the text came from, and the next call with the standard
        // conversion, which also covers the double reading of the same text.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(value)) << text;
        ExpectReadAsStandard(text);
    }
}

TEST(StateNumbers, SixDecimalsAndRandomDigitsReadAsTheStandardConversion) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(-2.0, 2.0);
    std::uniform_int_distribution<int> length(1, 24);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 20000; ++i) {
        ExpectReadAsStandard(Fixed(unit(random), 6));
        std::string text = i % 3 == 0 ? "-" : "";
        // Up to 24 digits, more than a 64-bit integer can hold, so long texts are covered as well
        // as the usual short ones.
        const int n = length(random);
        // The point goes before digit `point`: 0 gives a text such as ".52", and n is never
        // reached by the loop, which leaves a whole number without a point.
        const int point = std::uniform_int_distribution<int>(0, n)(random);
        for (int k = 0; k < n; ++k) {
            if (k == point)
                text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        if (text.back() == '-')
            text += '0';
        ExpectReadAsStandard(text);
    }
}

// Worked ties from the end of the test: 16777217 lies halfway between 16777216 and 16777218 and
// reads as 16777216, while 16777219 goes up to 16777220, in both cases the neighbour with an even
// last bit.
TEST(StateNumbers, DecimalsNextToTheHalfwayPointsBetweenFloatsRoundAsTheStandardConversion) {
    // Sixteen or seventeen digits of a halfway point often make a decimal whose nearest double is
    // the halfway point itself, where narrowing that double would round the wrong way.
    std::mt19937 random(13);
    std::uniform_int_distribution<std::uint32_t> bits(0x33800000u, 0x4B7FFFFFu); // about 6e-8 to 1.7e7
    int halfway = 0;
    for (int i = 0; i < 20000; ++i) {
        const float below = std::bit_cast<float>(bits(random));
        const float above = std::nextafter(below, std::numeric_limits<float>::infinity());
        // The mean of two neighbouring floats needs one bit more than a float has, so a double
        // holds it exactly.
        const double middle = (static_cast<double>(below) + static_cast<double>(above)) / 2;
        for (int digits : {15, 16, 17}) {
            // The decimal exponent turns a number of significant digits into a number of decimals.
            // For 1234.5 it is 3, so 17 digits need 17 - 1 - 3 = 13 decimals; near 6e-8 it is -8,
            // so 15 digits need 22 and are kept, while 16 need 23 and are skipped.
            const int e = static_cast<int>(std::floor(std::log10(middle)));
            const int precision = digits - 1 - e;
            if (precision < 0 || precision > 22)
                continue;
            const std::string text = Fixed(middle, precision);
            // Counts the texts whose nearest double is the halfway point itself. The check after
            // the loop keeps the test from passing without having met such cases.
            halfway += FromCharsDouble(text) == middle ? 1 : 0;
            ExpectReadAsStandard(text);
        }
    }
    EXPECT_GT(halfway, 1000) << "the cases must reach the halfway points themselves";
    // Whole numbers halfway between floats: ties go to the even float.
    for (const char* text : {"16777217", "16777219", "-16777217", "33554434", "33554438"})
        ExpectReadAsStandard(text);
}

TEST(StateNumbers, NextFloatsReadsAsManyFieldsAsItHoldsAndStopsAtTheFirstFault) {
    const std::string reply = "0|1|0.25|-0.5|.5|1.|3e-2|7|x|9|";
    FieldCursor cursor(reply);
    float values[8] = {};
    // The span covers seven of the eight slots, so the call must stop after "3e-2" and leave the
    // eighth field unread. The fields include a bare leading point, a bare trailing point and an
    // exponent.
    EXPECT_TRUE(cursor.NextFloats(std::span<float>(values, 7)));
    const float expected[7] = {0.0f, 1.0f, 0.25f, -0.5f, 0.5f, 1.0f, 0.03f};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(values[i], expected[i]) << i;
    EXPECT_EQ(cursor.Rest(), "7|x|9|");
    float more[2] = {};
    EXPECT_FALSE(cursor.NextFloats(more));
    // The fields before the fault stay stored although the call as a whole fails.
    EXPECT_EQ(more[0], 7.0f);
    EXPECT_EQ(cursor.Rest(), "9|") << "the faulty field is consumed, as NextFloat consumes it";
    // An empty span succeeds without touching the cursor.
    EXPECT_TRUE(cursor.NextFloats(std::span<float>()));
    EXPECT_EQ(cursor.Rest(), "9|");
}

TEST(StateNumbers, NextFloatsRoundsToNearestWhateverTheCallersRoundingMode) {
    const std::string reply = "0.1|0.3|";
    const int previous = std::fegetround();
    // The mode is changed before the read and put back before the expectations on the values, so
    // neither they nor later tests run with upward rounding. Neither 0.1 nor 0.3 is exact in
    // binary, so both have to be rounded.
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    FieldCursor cursor(reply);
    float values[2] = {};
    const bool ok = cursor.NextFloats(values);
    // Taken before the line that restores the mode, or it would show the test's own clean-up
    // instead of what the call left behind.
    const int during = std::fegetround();
    std::fesetround(previous);
    EXPECT_TRUE(ok);
    EXPECT_EQ(values[0], 0.1f);
    EXPECT_EQ(values[1], 0.3f);
    EXPECT_EQ(during, FE_UPWARD) << "the caller's rounding mode must be restored";
}

TEST(StateNumbers, IntegerFieldsOfAnyLengthReadAsBefore) {
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
        const char* rest;
    };
    // Leading zeros do not count towards overflow, so a long text can still be valid. A faulty
    // field that ends in a bar is consumed, as "-|1|" leaves "1|", but an unfinished "12" and an
    // empty field leave the cursor in place. The lowest value is written as -2147483647 - 1
    // because 2147483648 does not fit an int.
    const Case cases[] = {
        {"0|", true, 0, ""},
        {"-0|", true, 0, ""},
        {"007|x", true, 7, "x"},
        {"000000000000002147483647|", true, 2147483647, ""},
        {"-000000000002147483648|", true, -2147483647 - 1, ""},
        {"2147483648|", false, 0, ""},
        {"-2147483649|", false, 0, ""},
        {"12345678901|", false, 0, ""},
        {"-|1|", false, 0, "1|"},
        {"1-|", false, 0, ""},
        {"12", false, 0, "12"},
        {"|", false, 0, "|"},
    };
    for (const Case& c : cases) {
        const std::string reply = c.text;
        FieldCursor cursor(reply);
        std::int32_t value = -5;
        EXPECT_EQ(cursor.NextInt(value), c.ok) << c.text;
        // The output is compared on success alone; the position is checked for failures too.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        EXPECT_EQ(cursor.Rest(), c.rest) << c.text;
    }
}

} // namespace
