/*
 * Pins down how a table's filter text is parsed and matched against rows, and how its cells are
 * ordered. ParseFilter splits the typed text into free text and prefix tokens, and RowMatches
 * applies that result to a row's cells and value lists. For sorting, MakeSortKey turns a cell into
 * a key with an optional leading number, and CompareSortKeys orders two keys. The cases hold both
 * paths to their edges: empty input, letter case, locale, overflow and NaN.
 */
#include "ui/widgets/FilterRules.h"

#include "common/CommaLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

namespace {

using InspectorUi::CompareSortKeys;
using InspectorUi::FilterToken;
using InspectorUi::MakeSortKey;
using InspectorUi::ParseFilter;
using InspectorUi::ParseLeadingNumber;
using InspectorUi::RowMatches;
using InspectorUi::SortKey;

// A token stores its prefix's index here, and RowMatches uses the same index to choose the value
// list: 0 for "attn", 1 for "decn".
const std::vector<wxString> kPrefixes{"attn", "decn"};

TEST(ParseFilter, SplitsFreeTextAndPrefixTokens) {
    struct Case {
        const char* text;
        const char* freeText;
        std::vector<FilterToken> tokens;
    };
    // A prefix counts at the start of a word, so "xattn:norn" stays free text and the "decn:" in
    // "attn:decn:x" belongs to the token's text. A token runs on over blanks to the next prefix,
    // and an empty one is dropped. Free text loses its outer blanks when a prefix was recognised
    // beside it, as in "  big   decn:eat  ", but keeps them when there is none, as in "  Norn  ".
    const Case cases[] = {
        {"big attn:norn decn:push", "big", {{0, "norn"}, {1, "push"}}},
        {"ATTN:Norn", "", {{0, "norn"}}},
        {"attn:decn:x", "", {{0, "decn:x"}}},
        {"attn:big norn", "", {{0, "big norn"}}},
        {"attn:", "", {}},
        {"attn:a attn:b", "", {{0, "a"}, {0, "b"}}},
        {"xattn:norn", "xattn:norn", {}},
        {"  Norn  ", "  norn  ", {}},
        {"attn", "attn", {}},
        {"  big   decn:eat  ", "big", {{1, "eat"}}},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseFilter(c.text, kPrefixes);
        EXPECT_EQ(parsed.freeText, c.freeText) << c.text;
        EXPECT_EQ(parsed.tokens, c.tokens) << c.text;
    }
}

TEST(ParseFilter, PrefixesWithCapitalsAreNeverRecognised) {
    // The typed text is lower-cased before prefixes are looked for, so a prefix must be given in
    // lower case to be found.
    const auto parsed = ParseFilter("attn:norn", {"Attn"});
    EXPECT_EQ(parsed.freeText, "attn:norn");
    EXPECT_TRUE(parsed.tokens.empty());
}

TEST(ParseFilter, WithoutPrefixesTheWholeLowerCasedTextIsFreeText) {
    EXPECT_EQ(ParseFilter("Norn ", {}).freeText, "norn ");
}

TEST(RowMatches, FreeTextAndTokensMustAllMatch) {
    const std::vector<wxString> cells{"Norn eats", "Food", "hidden extra"};
    const std::vector<std::vector<wxString>> values{{"Norn", "Ettin"}, {"push", "eat"}};
    struct Case {
        const char* filter;
        bool passes;
    };
    // Free text has to lie within one cell: "eats food" fails although "Norn eats" and "Food" are
    // neighbours. A token needs part of one value in its own list, and two tokens with the same
    // prefix must both find a match, so "decn:pu decn:x" fails.
    const Case cases[] = {
        {"", true},
        {"norn", true},
        {"NORN", true},
        {"eats food", false},
        {"extra", true},
        {"attn:ett", true},
        {"attn:grendel", false},
        {"attn:norn decn:pu", true},
        {"decn:pu decn:x", false},
        {"food attn:norn", true},
        {"zzz attn:norn", false},
        {"attn:", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowMatches(cells, values, ParseFilter(c.filter, kPrefixes)), c.passes) << c.filter;
}

TEST(RowMatches, TokenWithoutItsListFailsTheRow) {
    const auto filter = ParseFilter("decn:push", kPrefixes);
    // The token has index 1. The first row has no list there and the second an empty one; the cell
    // "push" does not help, since tokens look at the value lists alone.
    EXPECT_FALSE(RowMatches({"push"}, {{"push"}}, filter));
    EXPECT_FALSE(RowMatches({"push"}, {{"x"}, {}}, filter));
}

TEST(RowMatches, TrailingSpaceOfFreeTextTakesPart) {
    const auto filter = ParseFilter("norn ", {});
    EXPECT_TRUE(RowMatches({"norn x"}, {}, filter));
    EXPECT_FALSE(RowMatches({"a norn"}, {}, filter));
}

TEST(ParseLeadingNumber, ReadsTheNumberAtTheStart) {
    struct Case {
        const char* text;
        std::optional<double> number;
    };
    // Leading blanks are skipped, but not a tab. An exponent counts only with digits after it, so
    // "2e+" reads as 2. Values too large or too small for a double give no number, as do "nan" and
    // "inf", and "0x10" stops after its 0.
    const Case cases[] = {
        {"42 neurons", 42.0}, {" -3.5e2x", -350.0}, {".5", 0.5},       {"5.", 5.0},
        {"1,000", 1.0},       {"1e999", {}},        {"abc", {}},       {"", {}},
        {"   ", {}},          {"+7", 7.0},          {"-", {}},         {".", {}},
        {"-.5", -0.5},        {"5.x", 5.0},         {"2e", 2.0},       {"2e+", 2.0},
        {"2E-1", 0.2},        {"1e-999", {}},       {"\t5", {}},       {"nan", {}},
        {"inf", {}},          {"0x10", 0.0},        {"  12abc", 12.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLeadingNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(ParseLeadingNumber, CommaDecimalLocaleChangesNothing) {
    QUORLIN_UNDER_COMMA_LOCALE();
    // The decimal point is a dot whatever the locale says, and a comma ends the number.
    EXPECT_EQ(ParseLeadingNumber("3.25 mg"), 3.25);
    EXPECT_EQ(ParseLeadingNumber("3,25"), 3.0);
    EXPECT_LT(CompareSortKeys(MakeSortKey("2.5"), MakeSortKey("10")), 0);
}

// Sorting a list of cells by the rules, stable, as the table does.
std::vector<wxString> SortCells(std::vector<wxString> cells, bool ascending) {
    // Sorts indexes rather than cells, so the keys are built once and the original positions stay
    // known.
    std::vector<SortKey> keys;
    for (const wxString& cell : cells)
        keys.push_back(MakeSortKey(cell));
    std::vector<std::size_t> order(cells.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int c = CompareSortKeys(keys[a], keys[b]);
        // Descending order tests for c > 0 instead of reversing the ascending result, which would
        // also turn round rows with equal keys.
        return ascending ? c < 0 : c > 0;
    });
    std::vector<wxString> out;
    for (std::size_t i : order)
        out.push_back(cells[i] + "#" + wxString::Format("%zu", i));
    return out;
}

TEST(CompareSortKeys, NumbersFirstThenTextsAndEqualKeysKeepTheirOrder) {
    const std::vector<wxString> cells{"10", "9", "abc", "", ""};
    EXPECT_EQ(SortCells(cells, true), (std::vector<wxString>{"9#1", "10#0", "#3", "#4", "abc#2"}));
    // Both empty cells are texts with equal keys, so #3 stays before #4 in either direction.
    EXPECT_EQ(SortCells(cells, false), (std::vector<wxString>{"abc#2", "#3", "#4", "10#0", "9#1"}));
}

TEST(CompareSortKeys, EqualNumbersCompareByText) {
    // The numbers are equal, so the text decides, and the shorter "5" comes first.
    EXPECT_LT(CompareSortKeys(MakeSortKey("5"), MakeSortKey("5.0")), 0);
    EXPECT_NE(CompareSortKeys(MakeSortKey("-0"), MakeSortKey("0")), 0);
    EXPECT_LT(CompareSortKeys(MakeSortKey("-0"), MakeSortKey("0")), 0); // '-' before '0'
    EXPECT_EQ(CompareSortKeys(MakeSortKey("Norn"), MakeSortKey("nORN")), 0);
    EXPECT_LT(CompareSortKeys(MakeSortKey("nor"), MakeSortKey("Norn")), 0);
}

// A NaN key sorts after every number, equal to another NaN: the comparison stays a strict weak
// order, so a sort over keys holding NaN neither misbehaves nor loses rows.
TEST(CompareSortKeys, NaNKeysKeepTheOrderStrictWeak) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<SortKey> keys;
    for (const char* text : {"3", "x", "-1", "", "7", "b"})
        keys.push_back(MakeSortKey(text));
    // NaN and infinity keys are built directly because parsing the words yields no number.
    for (int i = 0; i < 3; ++i)
        keys.push_back(SortKey{u"nan", nan});
    keys.push_back(SortKey{u"", std::numeric_limits<double>::infinity()});

    for (const SortKey& a : keys) {
        EXPECT_EQ(CompareSortKeys(a, a), 0);
        for (const SortKey& b : keys) {
            EXPECT_EQ(CompareSortKeys(a, b), -CompareSortKeys(b, a));
            for (const SortKey& c : keys) {
                if (CompareSortKeys(a, b) < 0 && CompareSortKeys(b, c) < 0) {
                    EXPECT_LT(CompareSortKeys(a, c), 0);
                }
                // Equality must carry over too. With a plain < on doubles, NaN would seem equal to
                // both 3 and 7, which differ from each other.
                if (CompareSortKeys(a, b) == 0 && CompareSortKeys(b, c) == 0) {
                    EXPECT_EQ(CompareSortKeys(a, c), 0);
                }
            }
        }
    }
    // A fixed seed makes a failing shuffle repeatable with the same standard library.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(keys.begin(), keys.end(), random);
        std::vector<SortKey> sorted = keys;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const SortKey& a, const SortKey& b) { return CompareSortKeys(a, b) < 0; });
        ASSERT_EQ(sorted.size(), keys.size());
        // Numbers (NaN last among them, after infinity), then texts.
        EXPECT_EQ(*sorted[0].number, -1.0);
        // Ten keys sort as -1, 3, 7, infinity, three NaN, then three texts, so infinity is at 3,
        // NaN at 4 to 6 and the first text at 7.
        EXPECT_TRUE(std::isinf(*sorted[3].number));
        EXPECT_TRUE(std::isnan(*sorted[4].number) && std::isnan(*sorted[6].number));
        EXPECT_FALSE(sorted[7].number.has_value());
    }
}

} // namespace
