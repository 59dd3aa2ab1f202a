/*
 * Checks, without opening a window, the sums behind automatic column widths and the hashing of
 * texts and counts. A sampler keeps a few of the longest texts offered to it, a width is fitted
 * from measured texts and the title, and title margins are then given back when the columns
 * overflow their room. The steps are tested apart, on plain numbers. The overflow cases are a
 * table run through one parameterised test, which also checks rules that hold for every case.
 */
#include "ui/widgets/ColumnSampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace InspectorUi;

TEST(ColumnSampler, KeepsTheSixLongestTextsAndSkipsEmptyOnes) {
    ColumnSampler sampler;
    for (const char* text : {"a", "", "abcd", "ab", "abcdefg", "abc", "abcde", "abcdef"})
        sampler.Offer(text);
    // Seven of the eight texts are not empty, so "a" has to make way for a longer one. A longer
    // text takes over an existing slot, so the result is sorted before comparing.
    std::vector<wxString> kept = sampler.Samples();
    std::sort(kept.begin(), kept.end(),
              [](const wxString& a, const wxString& b) { return a.length() < b.length(); });
    EXPECT_EQ(kept, (std::vector<wxString>{"ab", "abc", "abcd", "abcde", "abcdef", "abcdefg"}));
}

TEST(ColumnSampler, EquallyLongTextsDoNotReplaceKeptOnes) {
    ColumnSampler sampler;
    for (const char* text : {"aa", "bb", "cc", "dd", "ee", "ff", "gg"})
        sampler.Offer(text);
    EXPECT_EQ(sampler.Samples(), (std::vector<wxString>{"aa", "bb", "cc", "dd", "ee", "ff"}));
    sampler.Offer("hhh"); // replaces the first of the equally short texts
    EXPECT_EQ(sampler.Samples().front(), "hhh");
}

TEST(FittedWidth, TitleIsTheLeastWidthAndTheCapHolds) {
    const FitMetrics metrics; // 14, 30, 480
    EXPECT_EQ(FittedWidth(40, {}, metrics), 70);
    EXPECT_EQ(FittedWidth(40, {10, 50}, metrics), 70);
    // The wider of title plus 30 and longest text plus 14 wins: 40 + 30 = 70 against 70 + 14 = 84.
    EXPECT_EQ(FittedWidth(40, {10, 70}, metrics), 84);
    EXPECT_EQ(FittedWidth(40, {900}, metrics), 480);
    EXPECT_EQ(FittedWidth(470, {}, metrics), 480);
}

struct RoomCase {
    const char* name;
    std::vector<int> comfortable;
    std::vector<int> tight;
    int fixed;
    int room;
    std::vector<int> expected;
};

class TitleMarginsInARoom : public testing::TestWithParam<RoomCase> {};

TEST_P(TitleMarginsInARoom, AreGivenUpOnlyAsFarAsTheOverflowAsks) {
    const RoomCase& c = GetParam();
    // In AFewPixelsOver the widths add up to 569 for a room of 553. The columns can spare 16, 16,
    // 16 and 11, and give up 5, 5, 5 and 3: shares of the 16 missing pixels, rounded up, so the
    // total of 551 fits.
    const std::vector<int> widths = ReclaimTitleMargins(c.comfortable, c.tight, c.fixed, c.room);
    EXPECT_EQ(widths, c.expected);
    int total = c.fixed;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        EXPECT_GE(widths[i], c.tight[i]) << "column " << i << " would cut its text";
        EXPECT_LE(widths[i], c.comfortable[i]) << "column " << i;
        total += widths[i];
    }
    const bool fits = total <= c.room;
    const bool allTight = widths == c.tight;
    // A room of 0 means no layout yet, and the comfortable widths then stay although they exceed
    // it.
    if (c.room > 0)
        EXPECT_TRUE(fits || allTight) << "columns keep margin they could give up";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TitleMarginsInARoom,
    testing::Values(
        RoomCase{"NotLaidOut", {100, 80}, {84, 64}, 0, 0, {100, 80}},
        RoomCase{"RoomEnough", {100, 80}, {84, 64}, 0, 180, {100, 80}},
        // The Body tab's organs at the default window: 16 pixels over, shared among the four titles.
        RoomCase{"AFewPixelsOver", {109, 189, 186, 85}, {93, 173, 170, 74}, 0, 553, {104, 184, 181, 82}},
        RoomCase{"FarOver", {109, 189, 186, 85}, {93, 173, 170, 74}, 0, 300, {93, 173, 170, 74}},
        // A column sized by its content has no margin to give; another column's width is counted.
        RoomCase{"ContentColumnsKeepTheirs", {150, 84}, {150, 68}, 40, 260, {150, 70}},
        RoomCase{"Empty", {}, {}, 50, 20, {}}),
    [](const testing::TestParamInfo<RoomCase>& info) { return std::string(info.param.name); });

TEST(ContentHash, FnvOfTextsAndCountsFollowTheStandardParameters) {
    EXPECT_EQ(FnvOfText(""), kFnvOffsetBasis);
    // "a" as UTF-16 little-endian is the bytes 0x61 0x00.
    std::uint64_t h = kFnvOffsetBasis;
    h = (h ^ 0x61) * kFnvPrime;
    h = (h ^ 0x00) * kFnvPrime;
    EXPECT_EQ(FnvOfText("a"), h);
    std::uint64_t zero = kFnvOffsetBasis;
    for (int i = 0; i < 8; ++i)
        zero = (zero ^ 0) * kFnvPrime;
    // A count is hashed as eight bytes, so even zero changes the hash through the multiplications.
    EXPECT_EQ(FnvOfCount(0), zero);
    EXPECT_NE(FnvOfCount(1), FnvOfCount(256));
    // A character outside the basic plane counts as two code units.
    EXPECT_EQ(Utf16Length(wxString::FromUTF8("a\xF0\x9F\x98\x80")), 3u);
}

} // namespace
