#include "labels/NumberFormat.h"

#include "common/CommaLocale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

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
        {0.1f, "0.100000001"},
        {10000000000.0f, "1e+10"},
        {0.00001f, "9.99999975e-06"},
        {-2.25f, "-2.25"},
        {123456789.0f, "123456792"},
        {0.0001f, "9.99999975e-05"},
        {0.001f, "0.00100000005"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDecimal(c.value), c.text) << c.text;
    EXPECT_EQ(FormatDecimal(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(NumberFormat, IntegersAndRealsHaveOneWrittenForm) {
    ExpectFormats();
}

TEST(NumberFormat, CommaDecimalLocaleChangesNothing) {
    QUORLIN_UNDER_COMMA_LOCALE();
    ExpectFormats();
}

} // namespace
