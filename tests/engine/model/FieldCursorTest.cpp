/*
 * Checks the reader that walks through an engine reply, taking numbers and strings that end in "|"
 * and counted strings written as a length, ":" and that many bytes. Nearly all tests look at two
 * things: the value or refusal, and how far the cursor moved. An empty or unterminated field
 * leaves the cursor where it was, while a malformed number is consumed with its "|"; a refused
 * counted string does not move it at all. Real numbers are also compared with std::from_chars,
 * under another locale and rounding mode, and one by one against many at once.
 */
#include "engine/model/FieldCursor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/CommaLocale.h"

namespace {

// How far a cursor has moved over `reply`.
std::uint64_t Consumed(const FieldCursor& cursor, const std::string& reply) {
    return static_cast<std::uint64_t>(cursor.Data() - reply.data());
}

// The expected value is compared just when `ok` is true, so the 0 in refused rows is a filler. The
// consumed count is compared in both cases and includes the "|".
struct IntCase {
    const char* reply;
    bool ok;
    std::int32_t value;
    std::uint64_t consumed;
};

class NextIntCases : public ::testing::TestWithParam<IntCase> {};

TEST_P(NextIntCases, ReadsOrRefuses) {
    const IntCase& c = GetParam();
    // A named string, since the cursor points into its bytes and the distance is measured from its
    // start.
    const std::string reply = c.reply;
    FieldCursor cursor(reply);
    std::int32_t value = 0;
    EXPECT_EQ(cursor.NextInt(value), c.ok);
    if (c.ok) {
        EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(Consumed(cursor, reply), c.consumed);
}

// The limits are tested from both sides: 2147483647 is read, and 2147483648 is refused yet still
// consumed, 10 digits and the "|" making 11 bytes. Leading zeros and "-0" are accepted; a plus
// sign, spaces, a decimal point and hex are not.
INSTANTIATE_TEST_SUITE_P(FieldCursor, NextIntCases,
                         ::testing::Values(IntCase{"12|", true, 12, 3}, IntCase{"12|34|", true, 12, 3},
                                           IntCase{"007|", true, 7, 4}, IntCase{"-0|", true, 0, 3},
                                           IntCase{"2147483647|", true, 2147483647, 11},
                                           IntCase{"-2147483648|", true, INT32_MIN, 12},
                                           // Refused before the field is taken: the cursor stays.
                                           IntCase{"12", false, 0, 0}, IntCase{"|", false, 0, 0},
                                           IntCase{"", false, 0, 0}, IntCase{"|5|", false, 0, 0},
                                           // Malformed fields are consumed with their "|".
                                           IntCase{"12x|", false, 0, 4}, IntCase{"2147483648|", false, 0, 11},
                                           IntCase{"-2147483649|", false, 0, 12}, IntCase{"+1|", false, 0, 3},
                                           IntCase{"-|", false, 0, 2}, IntCase{" 1|", false, 0, 3},
                                           IntCase{"1 |", false, 0, 3}, IntCase{"1.0|", false, 0, 4},
                                           IntCase{"0x10|", false, 0, 5},
                                           IntCase{"99999999999999999999999|", false, 0, 24}));

TEST(FieldCursor, NextUIntTakesTheWholeUnsignedRangeAndNoSign) {
    struct Case {
        const char* reply;
        bool ok;
        std::uint32_t value;
    };
    // "-0" is refused here although NextInt accepts it: an unsigned field may have no sign, even
    // where the value would be zero. All the replies are a single terminated field, so the cursor
    // ends up empty whether the number is accepted or not.
    for (const Case& c :
         {Case{"4294967295|", true, 4294967295u}, Case{"0|", true, 0}, Case{"4294967296|", false, 0},
          Case{"-1|", false, 0}, Case{"-0|", false, 0}, Case{"+1|", false, 0}, Case{"1e3|", false, 0}}) {
        const std::string reply = c.reply;
        FieldCursor cursor(reply);
        std::uint32_t value = 0;
        EXPECT_EQ(cursor.NextUInt(value), c.ok) << c.reply;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.reply;
        }
        EXPECT_TRUE(cursor.Empty()) << c.reply;
    }
}

// Two flags are needed because the types have different ranges. 1e39 and 1e-50 fit a double, but
// as floats the first overflows and the second rounds to zero, so NextFloat refuses both.
struct RealCase {
    const char* reply;
    bool floatOk;
    bool doubleOk;
    double value; // expected when accepted (compared after narrowing for floats)
};

// A zero result is accepted where the digits are zero, as in "0e-50", and refused where a nonzero
// number is too small for the type, as in "1e-400". A point needs a digit on at least one side, so
// "1." and ".5" pass while "." does not, and an exponent needs digits of its own.
const RealCase kRealCases[] = {
    {"1|", true, true, 1.0},
    {"-2.5|", true, true, -2.5},
    {"1.|", true, true, 1.0},
    {".5|", true, true, 0.5},
    {"0.5|", true, true, 0.5},
    {"3e-2|", true, true, 0.03},
    {"7E+10|", true, true, 7e10},
    {"0|", true, true, 0.0},
    {"-0|", true, true, -0.0},
    {"0.000|", true, true, 0.0},
    {"0e-50|", true, true, 0.0},
    {"1e-40|", true, true, 1e-40}, // a float subnormal is a real value, not an underflow
    {"3.4028234663852886e38|", true, true, 3.4028234663852886e38},
    {"1e39|", false, true, 1e39},
    {"1e-50|", false, true, 1e-50},
    {"1e400|", false, false, 0},
    {"1e-400|", false, false, 0},
    {"0,5|", false, false, 0},
    {"+1|", false, false, 0},
    {".|", false, false, 0},
    {"-|", false, false, 0},
    {"1e|", false, false, 0},
    {"1e+|", false, false, 0},
    {"1.x|", false, false, 0},
    {"inf|", false, false, 0},
    {"nan|", false, false, 0},
    {"0x1p3|", false, false, 0},
    {" 1|", false, false, 0},
    {"1 |", false, false, 0},
    {"--1|", false, false, 0},
    {"1..2|", false, false, 0},
    {"e5|", false, false, 0},
};

void CheckRealCases() {
    for (const RealCase& c : kRealCases) {
        const std::string reply = c.reply;
        {
            // Each type gets a fresh cursor, because reading the field once uses it up.
            FieldCursor cursor(reply);
            float value = 0;
            EXPECT_EQ(cursor.NextFloat(value), c.floatOk) << c.reply;
            if (c.floatOk) {
                EXPECT_EQ(value, static_cast<float>(c.value)) << c.reply;
                // 0.0 and -0.0 compare equal, so the sign needs a check of its own for the "-0"
                // row.
                EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.reply;
            }
            EXPECT_TRUE(cursor.Empty()) << c.reply; // accepted or not, the field is consumed
        }
        {
            FieldCursor cursor(reply);
            double value = 0;
            EXPECT_EQ(cursor.NextDouble(value), c.doubleOk) << c.reply;
            if (c.doubleOk) {
                EXPECT_EQ(value, c.value) << c.reply;
            }
            EXPECT_TRUE(cursor.Empty()) << c.reply;
        }
    }
}

TEST(FieldCursor, RealNumbersFollowTheEngineSyntax) {
    CheckRealCases();
}

TEST(FieldCursor, RealNumbersIgnoreACommaDecimalLocale) {
    QUORLIN_UNDER_COMMA_LOCALE();
    CheckRealCases();
}

TEST(FieldCursor, RealNumbersRoundToNearestWhateverTheCallersRoundingMode) {
    // 0.1 lies between two floats; only round-to-nearest gives the usual one.
    const std::string reply = "0.1|0.3|";
    // The decimal 0.1 lies just below 0.1f, so a conversion under downward rounding would give the
    // next lower float and fail the check on `a`.
    const int previous = std::fegetround();
    ASSERT_EQ(std::fesetround(FE_DOWNWARD), 0);
    FieldCursor cursor(reply);
    float a = 0;
    double b = 0;
    const bool okA = cursor.NextFloat(a);
    const bool okB = cursor.NextDouble(b);
    const int during = std::fegetround();
    // Restored before the checks on the results, so a failure there cannot leave downward rounding
    // on for other tests.
    std::fesetround(previous);
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
    EXPECT_EQ(a, 0.1f);
    EXPECT_EQ(b, 0.3);
    EXPECT_EQ(during, FE_DOWNWARD) << "the caller's rounding mode must be restored";
}

// A field read near the end of the reply and the same field with a long run of fields behind it read
// alike, each value the one std::from_chars gives, bit for bit, one field at a time or many at once:
// zeros, the digits a double holds exactly and one more, long runs of digits and leading zeros.
TEST(FieldCursor, RealNumbersReadAlikeWhateverFollowsThem) {
    // Several fields sit at the edge of what a type or a 64-bit counter holds. 9007199254740993 is
    // 2^53 + 1, which no double can hold, and 33554433 is 2^25 + 1, which no float can.
    // 18446744073709551621 is 2^64 + 5, so digits gathered in 64 bits without an overflow check
    // would come out as 5; 1844674407370955162.1 has the same digits with a point among them.
    const std::vector<std::string> fields = {"0",
                                             "-0",
                                             "00",
                                             "0.",
                                             "0.0",
                                             "5",
                                             "0.123457",
                                             "-0.5",
                                             "1.",
                                             ".5",
                                             "9007199254740992",
                                             "9007199254740993",
                                             "9007199254740992.5",
                                             "1234567890123456789",
                                             "12345678901234567890",
                                             "18446744073709551621",
                                             "1844674407370955162.1",
                                             "0.1234567890123456789",
                                             "0.12345678901234567890",
                                             "0000000000000000000001",
                                             "1e5",
                                             "0.1e-3",
                                             "33554431",
                                             "33554433",
                                             "0.100000001490116119384765625",
                                             "x",
                                             "-",
                                             "."};
    const std::string padding(40, '7');
    for (const std::string& field : fields) {
        float standardFloat = 0;
        double standardDouble = 0;
        const char* end = field.data() + field.size();
        // Counts as parsed when std::from_chars stops at the very end. For "x", "-" and "." it
        // stops at the start instead, so those rows expect a refusal.
        const bool floatParses = std::from_chars(field.data(), end, standardFloat).ptr == end;
        const bool doubleParses = std::from_chars(field.data(), end, standardDouble).ptr == end;
        // The same field is read once as the last thing in the reply and once with 41 more bytes
        // behind it. The padding is a digit run, so a reader that looked past the "|" and took in
        // more digits would get a different value.
        for (const std::string& reply : {field + "|", field + "|" + padding + "|"}) {
            FieldCursor one(reply);
            float f = 0;
            const bool floatOk = one.NextFloat(f);
            FieldCursor many(reply);
            float fs[1] = {};
            EXPECT_EQ(many.NextFloats(fs), floatOk) << reply;
            // Holds for refused fields too: with a single value asked for, NextFloats and
            // NextFloat must leave the cursor in the same place.
            EXPECT_EQ(many.Remaining(), one.Remaining()) << reply;
            FieldCursor wide(reply);
            double d = 0;
            const bool doubleOk = wide.NextDouble(d);
            EXPECT_EQ(floatOk, floatParses) << reply;
            EXPECT_EQ(doubleOk, doubleParses) << reply;
            if (floatOk) {
                // Compares bits rather than values, since == would let -0.0 pass for 0.0.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(f), std::bit_cast<std::uint32_t>(standardFloat))
                    << reply;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(fs[0]), std::bit_cast<std::uint32_t>(standardFloat))
                    << reply;
            }
            if (doubleOk) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(d), std::bit_cast<std::uint64_t>(standardDouble))
                    << reply;
            }
            // The "|" has been taken along with the field, even when the field is not a number.
            // For "-0.5" followed by the padding, 5 of 46 bytes are gone and 41 remain.
            EXPECT_EQ(one.Remaining(), reply.size() - field.size() - 1) << reply;
        }
    }
}

// Many values read at once are the values read one at a time, and stop where they stop: runs of
// zeros of every length around other values, as many values asked for as the reply holds or fewer,
// and runs cut short by the end of the reply or by a field that is not a number.
TEST(FieldCursor, ManyValuesAreTheValuesReadOneByOne) {
    // "-0", "00", "0." and a run of 40 zeros are all zero in value but not the plain "0|", so a
    // reader that matched several "0|" at a time would have to notice them. The reply "0|0|0|0"
    // has no final "|" and therefore yields three values, not four.
    const std::vector<std::string> replies = {"0|0|0|0|",
                                              "0|0|0|0|0|",
                                              "0|0|0|0.5|0|0|0|0|",
                                              "-0|0|0|0|0|",
                                              "0|0|0|00|0|",
                                              "0|0|0|0|0|0|0|0|0|",
                                              "0|0|0|0",
                                              "0|0|0|x|0|0|0|0|",
                                              "0|0|0|0|0|0|0|0.|",
                                              "1|0|0|0|0|2|",
                                              "0|0|0|0|" + std::string(40, '0') + "|0|0|0|0|"};
    for (const std::string& reply : replies) {
        // Goes up to 12, more than the values in most of these replies, so that the end of the
        // reply also falls inside a request.
        for (std::size_t count = 1; count <= 12; ++count) {
            FieldCursor many(reply);
            std::vector<float> values(count, -1.0f);
            const bool ok = many.NextFloats(values);
            FieldCursor one(reply);
            bool each = true;
            // Stops at the first refusal, so `each` ends up true just when all `count` single
            // reads worked. That is what NextFloats must report for the whole run.
            for (std::size_t i = 0; i < count && each; ++i) {
                float value = -1.0f;
                each = one.NextFloat(value);
                if (each && ok) {
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(values[i]), std::bit_cast<std::uint32_t>(value))
                        << reply << " value " << i << " of " << count;
                }
            }
            EXPECT_EQ(ok, each) << reply << " " << count;
            // The position is compared after success alone; where a failed NextFloats leaves the
            // cursor is not fixed by this test.
            if (ok) {
                EXPECT_EQ(many.Remaining(), one.Remaining()) << reply << " " << count;
            }
        }
    }
}

TEST(FieldCursor, RealReadersRefuseEmptyOrUnterminatedFieldsWithoutMoving) {
    // In "|0.5|" the first field is empty, and the readers refuse it rather than skip ahead to the
    // number. As neither call moves, NextDouble faces the same bytes as NextFloat did.
    for (const char* text : {"", "|", "0.5", "|0.5|"}) {
        const std::string reply = text;
        FieldCursor cursor(reply);
        float f = 0;
        double d = 0;
        EXPECT_FALSE(cursor.NextFloat(f)) << text;
        EXPECT_FALSE(cursor.NextDouble(d)) << text;
        EXPECT_EQ(cursor.Remaining(), reply.size()) << text;
    }
}

TEST(FieldCursor, NextStringCopiesTheFieldUnchanged) {
    // The length is given because the text holds a NUL. The backslash and "n" are two separate
    // bytes and must come back as such, since NextString undoes no escapes.
    const std::string reply = std::string("a\\n\"b\0c|rest|", 13);
    FieldCursor cursor(reply);
    std::string value;
    ASSERT_TRUE(cursor.NextString(value));
    EXPECT_EQ(value, std::string("a\\n\"b\0c", 7));
    ASSERT_TRUE(cursor.NextString(value));
    EXPECT_EQ(value, "rest");
    EXPECT_TRUE(cursor.Empty());
    EXPECT_FALSE(cursor.NextString(value));
}

TEST(FieldCursor, NextStringRefusesEmptyAndUnterminatedFields) {
    for (const char* text : {"", "|", "abc"}) {
        const std::string reply = text;
        FieldCursor cursor(reply);
        std::string value;
        EXPECT_FALSE(cursor.NextString(value)) << text;
        EXPECT_EQ(cursor.Remaining(), reply.size()) << text;
    }
}

// Holds strings rather than C pointers as the integer rows do, because one reply contains a NUL
// byte.
struct CountedCase {
    std::string reply;
    bool ok;
    std::string value;
    std::uint64_t consumed;
};

class CountedStringCases : public ::testing::TestWithParam<CountedCase> {};

TEST_P(CountedStringCases, ReadsOrRefusesWithoutMoving) {
    const CountedCase& c = GetParam();
    FieldCursor cursor(c.reply);
    // Starts with other text so that "0:" is seen to empty the string, not merely to succeed
    // without writing to it.
    std::string value = "stale";
    EXPECT_EQ(cursor.NextCountedString(value), c.ok);
    if (c.ok) {
        EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(Consumed(cursor, c.reply), c.consumed);
}

// The count alone ends the text, with no "|" needed after it: "3:a:b12|" gives "a:b" and leaves
// "12|" for the next read. The huge lengths would turn harmless if they wrapped around: 4294967296
// becomes 0 in 32 bits and 18446744073709551616 becomes 0 in 64, and either would pass as an empty
// string.
INSTANTIATE_TEST_SUITE_P(
    FieldCursor, CountedStringCases,
    ::testing::Values(
        // Separators inside the counted bytes belong to the text.
        CountedCase{"5:ab|cd", true, "ab|cd", 7}, CountedCase{"0:", true, "", 2},
        CountedCase{"0:|", true, "", 2}, CountedCase{"3:a:b12|", true, "a:b", 5},
        CountedCase{"007:abcdefg", true, "abcdefg", 11},
        CountedCase{std::string("2:\0\xff", 4), true, std::string("\0\xff", 2), 4},
        CountedCase{"5:abc", false, "", 0}, CountedCase{":abc", false, "", 0}, CountedCase{"", false, "", 0},
        CountedCase{"5", false, "", 0}, CountedCase{"12", false, "", 0}, CountedCase{"-1:a", false, "", 0},
        CountedCase{"+1:a", false, "", 0}, CountedCase{" 1:a", false, "", 0},
        CountedCase{"1x:a", false, "", 0}, CountedCase{"1|2:ab", false, "", 0},
        // Lengths far beyond the reply, up to and past the 64-bit range, fail without allocating.
        CountedCase{"4294967296:abc", false, "", 0}, CountedCase{"18446744073709551615:abc", false, "", 0},
        CountedCase{"18446744073709551616:abc", false, "", 0},
        CountedCase{"99999999999999999999999999999999:x", false, "", 0}));

TEST(FieldCursor, CountedStringsAndNumberFieldsReadInOnePass) {
    // "Bob" is followed directly by 42, because its length already marks its end. The final "END"
    // has no "|", so it has to be matched as a prefix; a field read would refuse it.
    const std::string reply = "QLSTATE1|3:Bob42|0.25|END";
    FieldCursor cursor(reply);
    std::string name;
    std::int32_t tick = 0;
    float level = 0;
    ASSERT_TRUE(cursor.ConsumePrefix("QLSTATE1|"));
    ASSERT_TRUE(cursor.NextCountedString(name));
    ASSERT_TRUE(cursor.NextInt(tick));
    ASSERT_TRUE(cursor.NextFloat(level));
    ASSERT_TRUE(cursor.ConsumePrefix("END"));
    EXPECT_EQ(name, "Bob");
    EXPECT_EQ(tick, 42);
    EXPECT_EQ(level, 0.25f);
    EXPECT_TRUE(cursor.Empty());
}

TEST(FieldCursor, ConsumePrefixMovesOnlyOnAFullMatch) {
    const std::string reply = "QLCHANGED1";
    FieldCursor cursor(reply);
    // One byte longer than the reply, so the match must fail on length and not read beyond the
    // end. The next prefix shares "QL" and then differs, and that partial match must not move the
    // cursor either.
    EXPECT_FALSE(cursor.ConsumePrefix("QLCHANGED1X"));
    EXPECT_FALSE(cursor.ConsumePrefix("QLSTATE"));
    EXPECT_EQ(cursor.Remaining(), reply.size());
    // An empty prefix matches anywhere and moves nothing.
    EXPECT_TRUE(cursor.ConsumePrefix(""));
    EXPECT_EQ(cursor.Remaining(), reply.size());
    EXPECT_TRUE(cursor.ConsumePrefix("QLCH"));
    EXPECT_EQ(cursor.Rest(), "ANGED1");
}

TEST(FieldCursor, ReadsOnlyTheBytesOfItsView) {
    // The cursor covers "12" of "12|": the "|" behind the view must not be seen.
    const std::string reply = "12|";
    FieldCursor cursor(reply.data(), 2);
    std::int32_t value = 0;
    std::string text;
    EXPECT_FALSE(cursor.NextInt(value));
    EXPECT_FALSE(cursor.NextString(text));
    const std::string counted = "3:abc";
    // Four bytes cover "3:ab", one short of the three counted bytes. The missing "c" does exist in
    // memory right behind the view, so reading it would go unnoticed without this check.
    FieldCursor shortened(counted.data(), 4);
    EXPECT_FALSE(shortened.NextCountedString(text));
    EXPECT_EQ(shortened.Remaining(), 4u);
}

TEST(FieldCursor, AdvanceRefusesToRunPastTheEnd) {
    const std::string reply = "abcdef";
    FieldCursor cursor(reply);
    // Asking for 7 of 6 bytes is refused outright and not cut down to 6, so the cursor stays put.
    EXPECT_FALSE(cursor.Advance(7));
    EXPECT_EQ(cursor.Remaining(), 6u);
    EXPECT_TRUE(cursor.Advance(6));
    EXPECT_TRUE(cursor.Empty());
    // The largest count, tried at the end of the reply, would wrap around if it were added to a
    // position before being compared with what is left.
    EXPECT_FALSE(cursor.Advance(std::numeric_limits<std::uint64_t>::max()));
}

TEST(FieldCursor, AnEmptyCursorReadsNothing) {
    // Built without any reply. The readers must report failure as they do at the end of a text,
    // and just the empty prefix still matches.
    FieldCursor cursor;
    std::int32_t i = 0;
    std::uint32_t u = 0;
    float f = 0;
    double d = 0;
    std::string s;
    EXPECT_FALSE(cursor.NextInt(i));
    EXPECT_FALSE(cursor.NextUInt(u));
    EXPECT_FALSE(cursor.NextFloat(f));
    EXPECT_FALSE(cursor.NextDouble(d));
    EXPECT_FALSE(cursor.NextString(s));
    EXPECT_FALSE(cursor.NextCountedString(s));
    EXPECT_TRUE(cursor.ConsumePrefix(""));
    EXPECT_FALSE(cursor.ConsumePrefix("a"));
}

} // namespace
