#include "engine/classic/ClassicFields.h"

#include <gtest/gtest.h>

using namespace std::string_view_literals;

TEST(SplitFieldsTest, KeepsEmptyPiecesAtBothEnds) {
    EXPECT_EQ(SplitFields("", '|'), (std::vector<std::string_view>{""}));
    EXPECT_EQ(SplitFields("a|", '|'), (std::vector<std::string_view>{"a", ""}));
    EXPECT_EQ(SplitFields("|a||b", '|'), (std::vector<std::string_view>{"", "a", "", "b"}));
}

struct IntCase {
    std::string_view field;
    std::optional<std::int32_t> value;
};

class DecimalIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(DecimalIntTest, ReadsWholeFieldOnly) {
    EXPECT_EQ(ParseDecimalInt(GetParam().field), GetParam().value);
}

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
    EXPECT_EQ(cursor, "5|7");
    EXPECT_TRUE(C2Monitor::ReadIntField(cursor, value));
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(C2Monitor::ReadIntField(cursor, value));
    EXPECT_EQ(cursor, "7");
}

TEST(ReadRawFieldTest, RefusesANulByte) {
    std::string_view cursor = "a\0b|"sv;
    std::string text;
    EXPECT_FALSE(C2Monitor::ReadRawField(cursor, text));
}

TEST(NextEscapedFieldTest, UnescapesBarAndBackslash) {
    std::string_view cursor = R"(Bob\|by \\ one|rest)";
    std::string name;
    ASSERT_TRUE(C2Monitor::NextEscapedField(cursor, name));
    EXPECT_EQ(name, R"(Bob|by \ one)");
    EXPECT_EQ(cursor, "rest");
}

TEST(NextEscapedFieldTest, RefusesBadEscapesWithoutMoving) {
    for (const std::string_view input : {R"(a\b|)"sv, R"(ab\)"sv, "ab"sv, "a\0b|"sv}) {
        std::string_view cursor = input;
        std::string name = "kept";
        EXPECT_FALSE(C2Monitor::NextEscapedField(cursor, name)) << input;
        EXPECT_EQ(cursor, input);
        EXPECT_EQ(name, "kept");
    }
}
