#include "ui/widgets/ColumnSampling.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace InspectorUi;

TEST(ColumnSampler, KeepsTheSixLongestTextsAndSkipsEmptyOnes) {
    ColumnSampler sampler;
    for (const char* text : {"a", "", "abcd", "ab", "abcdefg", "abc", "abcde", "abcdef"})
        sampler.Offer(text);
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
    EXPECT_EQ(FittedWidth(40, {10, 70}, metrics), 84);
    EXPECT_EQ(FittedWidth(40, {900}, metrics), 480);
    EXPECT_EQ(FittedWidth(470, {}, metrics), 480);
}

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
    EXPECT_EQ(FnvOfCount(0), zero);
    EXPECT_NE(FnvOfCount(1), FnvOfCount(256));
    // A character outside the basic plane counts as two code units.
    EXPECT_EQ(Utf16Length(wxString::FromUTF8("a\xF0\x9F\x98\x80")), 3u);
}

} // namespace
