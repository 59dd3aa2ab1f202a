/*
 * Pins down how bar-separated text is cut into fields and how decimal numbers are read from it.
 * The whole-field parsers return an optional that stays empty on bad input. The cursor readers
 * shorten a string_view from the front and report success as a bool, so their tests also check
 * where the cursor ends up. ReadShortDecimal works on a position in the text instead and has to
 * leave both position and value alone when it refuses.
 */
#include "engine/classic/ClassicFields.h"

#include <gtest/gtest.h>

using namespace std::string_view_literals;

// One more piece than there are separators comes out, so empty text still gives one empty piece
// and the three bars of "|a||b" give four.
TEST(SplitFieldsTest, KeepsEmptyPiecesAtBothEnds) {
    EXPECT_EQ(SplitFields("", '|'), (std::vector<std::string_view>{""}));
    EXPECT_EQ(SplitFields("a|", '|'), (std::vector<std::string_view>{"a", ""}));
    EXPECT_EQ(SplitFields("|a||b", '|'), (std::vector<std::string_view>{"", "a", "", "b"}));
}

// An empty value means that the parser must refuse the field.
struct IntCase {
    std::string_view field;
    std::optional<std::int32_t> value;
};

class DecimalIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(DecimalIntTest, ReadsWholeFieldOnly) {
    EXPECT_EQ(ParseDecimalInt(GetParam().field), GetParam().value);
}

// The smallest value is written as -2147483647 - 1 because 2147483648 does not fit an int before
// the minus is applied. 4294967296 and 18446744073709551616 are 2^32 and 2^64, which would wrap to
// 0 in a sum without an overflow check. Leading zeros must not count towards a length limit. The
// last field is made of two literals, since "\01" would be one octal escape, and needs sv to keep
// its length past the NUL.
INSTANTIATE_TEST_SUITE_P(
    Fields, DecimalIntTest,
    testing::Values(IntCase{"0", 0}, IntCase{"-0", 0}, IntCase{"007", 7}, IntCase{"2147483647", 2147483647},
                    IntCase{"-2147483648", -2147483647 - 1}, IntCase{"2147483648", {}},
                    IntCase{"-2147483649", {}}, IntCase{"+1", {}}, IntCase{" 1", {}}, IntCase{"1 ", {}},
                    IntCase{"-", {}}, IntCase{"", {}}, IntCase{"12a", {}},
                    IntCase{"99999999999999999999999", {}}, IntCase{"000000000000000000000001", 1},
                    IntCase{"-0000000000000000002147483648", -2147483647 - 1},
                    IntCase{"-0000000000000000002147483649", {}}, IntCase{"--1", {}}, IntCase{"1-", {}},
                    IntCase{"4294967296", {}}, IntCase{"18446744073709551616", {}},
                    IntCase{"\0"
                            "1"sv,
                            {}}));

// Even "-0" is refused here, although the signed parser reads it as 0. 18446744073709551617 is
// 2^64 + 1 and would pass as 1 if a 64-bit sum wrapped unnoticed.
TEST(DecimalUnsignedTest, HasNoSign) {
    EXPECT_EQ(ParseDecimalUnsigned("4294967295"), 4294967295U);
    EXPECT_FALSE(ParseDecimalUnsigned("4294967296"));
    EXPECT_FALSE(ParseDecimalUnsigned("-0"));
    EXPECT_FALSE(ParseDecimalUnsigned("-1"));
    EXPECT_EQ(ParseDecimalUnsigned("0000000000000000004294967295"), 4294967295U);
    EXPECT_EQ(ParseDecimalUnsigned("0"), 0U);
    EXPECT_FALSE(ParseDecimalUnsigned(""));
    EXPECT_FALSE(ParseDecimalUnsigned("12a"));
    EXPECT_FALSE(ParseDecimalUnsigned("+1"));
    EXPECT_FALSE(ParseDecimalUnsigned("18446744073709551617"));
}

TEST(ReadIntFieldTest, MovesPastABadFieldAndStopsWithoutSeparator) {
    std::string_view cursor = "12x|5|7";
    std::int32_t value = 0;
    EXPECT_FALSE(C2Monitor::ReadIntField(cursor, value));
    // The bad field is consumed with its bar, so the next read starts at a clean field boundary.
    EXPECT_EQ(cursor, "5|7");
    EXPECT_TRUE(C2Monitor::ReadIntField(cursor, value));
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(C2Monitor::ReadIntField(cursor, value));
    // Without a closing bar nothing is consumed, not even the digits that would have made a valid
    // number.
    EXPECT_EQ(cursor, "7");
}

TEST(ReadRawFieldTest, RefusesANulByte) {
    // The sv suffix keeps all four bytes; as a plain C string the view would end after "a" and
    // test a missing bar instead.
    std::string_view cursor = "a\0b|"sv;
    std::string text;
    EXPECT_FALSE(C2Monitor::ReadRawField(cursor, text));
}

TEST(NextEscapedFieldTest, UnescapesBarAndBackslash) {
    // The raw string holds the backslashes literally: the first bar is escaped and belongs to the
    // name, the second one ends the field and is consumed.
    std::string_view cursor = R"(Bob\|by \\ one|rest)";
    std::string name;
    ASSERT_TRUE(C2Monitor::NextEscapedField(cursor, name));
    EXPECT_EQ(name, R"(Bob|by \ one)");
    EXPECT_EQ(cursor, "rest");
}

TEST(NextEscapedFieldTest, RefusesBadEscapesWithoutMoving) {
    // In turn: a backslash before an ordinary letter, a backslash with nothing after it, no
    // closing bar, and a NUL byte.
    for (const std::string_view input : {R"(a\b|)"sv, R"(ab\)"sv, "ab"sv, "a\0b|"sv}) {
        std::string_view cursor = input;
        std::string name = "kept";
        EXPECT_FALSE(C2Monitor::NextEscapedField(cursor, name)) << input;
        EXPECT_EQ(cursor, input);
        // A name filled in piece by piece before the fault was found would show here.
        EXPECT_EQ(name, "kept");
    }
}

// Read with and without eight bytes to load from the digits on: both ways give the same answer.
TEST(ReadShortDecimalTest, ReadsUpToSevenDigitsEitherWay) {
    // The bytes next to the digits matter most: '/' and ':' are the neighbours of '0' and '9' in
    // ASCII, and 0xb9 is '9' with the high bit set. Each must end the number and not be taken for
    // a digit.
    const struct {
        std::string text;
        bool read;
        std::uint32_t value;
        std::size_t length;
    } cases[] = {
        {"0|", true, 0, 1},
        {"7", true, 7, 1},
        {"255|", true, 255, 3},
        {"0042|", true, 42, 4},
        {"9999999|", true, 9999999, 7},
        {"12345678|", false, 0, 0},
        {"|", false, 0, 0},
        {"", false, 0, 0},
        {"-1|", false, 0, 0},
        {"19:", true, 19, 2},
        {"20/", true, 20, 2},
        {"3\xb9", true, 3, 1},
        {"4\n", true, 4, 1},
    };
    for (const auto& c : cases) {
        // "7" alone leaves one byte to load, and with the eight bars nine.
        for (const std::string& tail : {std::string(), std::string("||||||||")}) {
            const std::string text = c.text + tail;
            std::size_t at = 0;
            std::uint32_t value = 12345;
            const bool read = ReadShortDecimal(text.data(), text.size(), at, value);
            EXPECT_EQ(read, c.read) << c.text << " with " << tail.size();
            // The position stops on the byte after the last digit and does not skip a separator:
            // "255|" leaves it at 3.
            EXPECT_EQ(at, read ? c.length : 0U) << c.text;
            EXPECT_EQ(value, read ? c.value : 12345U) << c.text;
        }
    }
    // Digits that run on to the end of the text, at every length.
    const std::string digits = "12345678";
    // The buffer holds more digits behind the given length, so a read past n shows as a wrong
    // value: n = 3 must give 123.
    for (std::size_t n = 1; n <= 8; ++n) {
        std::size_t at = 0;
        std::uint32_t value = 0;
        EXPECT_EQ(ReadShortDecimal(digits.data(), n, at, value), n <= 7) << n;
        if (n <= 7) {
            EXPECT_EQ(value, static_cast<std::uint32_t>(std::stoul(digits.substr(0, n))));
        }
    }
}
