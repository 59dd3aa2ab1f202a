// The graphed series: colour slots, the stored lists per game, names, the add-series choice's items,
// the graph type and the series colours.
#include "ui/tabs/history/HistorySeries.h"

#include "labels/Catalogue.h"

#include <gtest/gtest.h>

namespace {

using namespace HistorySeries;

// Checks the rules for graphed series as plain values, without opening a window: which series a
// list accepts and in which colour slot, how lists and graph types are stored as text, and how
// choice items map to series. SeriesList gives out the slots, while ParseSeriesList and
// FormatSeriesList turn a list into text and back. Kinds drops the colour slot, so that lists can
// be compared by content and order alone.
std::vector<std::pair<bool, std::int32_t>> Kinds(const SeriesList& list) {
    std::vector<std::pair<bool, std::int32_t>> kinds;
    for (const SeriesEntry& entry : list.Entries())
        kinds.emplace_back(entry.isChemical, entry.index);
    return kinds;
}

TEST(HistorySeries, ANewSeriesTakesTheLowestFreeSlotAndTheOthersKeepTheirs) {
    SeriesList list;
    ASSERT_TRUE(list.Add(false, 0));
    ASSERT_TRUE(list.Add(false, 1));
    ASSERT_TRUE(list.Add(true, 5));
    // Removes by position, not by series number: the drive at position 1 goes and slot 1 becomes
    // free.
    ASSERT_TRUE(list.Remove(1));
    EXPECT_EQ(list[0].colourSlot, 0u);
    // Chemical 5 moved up to position 1 but keeps slot 2, so a graphed line does not change colour
    // when another is removed.
    EXPECT_EQ(list[1].colourSlot, 2u);
    ASSERT_TRUE(list.Add(true, 9));
    EXPECT_EQ(list[2], (SeriesEntry{true, 9, 1}));
    // Three series are held, at positions 0 to 2, so 3 is out of range.
    EXPECT_FALSE(list.Remove(3));
}

TEST(HistorySeries, TheListHoldsEightDistinctSeries) {
    SeriesList list;
    // The comma operator drops the first result, so only the refused duplicate is tested. The
    // extra parentheses make it one macro argument.
    EXPECT_FALSE((list.Add(false, 2), list.Add(false, 2)));
    EXPECT_TRUE(list.Add(true, 2)); // a chemical of the same number is another series
    // Two series are already held, so 100 to 105 fit and the last four are refused.
    for (std::int32_t i = 0; i < 10; ++i)
        list.Add(true, 100 + i);
    EXPECT_EQ(list.Size(), 8u);
    EXPECT_TRUE(list.Full());
    // Chemical 200 is not in the list, so only the lack of room can refuse it.
    EXPECT_FALSE(list.Add(true, 200));
    std::vector<std::size_t> slots;
    for (const SeriesEntry& entry : list.Entries())
        slots.push_back(entry.colourSlot);
    EXPECT_EQ(slots, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(HistorySeries, StoredListsSkipWhatTheGameCannotGraph) {
    struct Case {
        const char* text;
        std::int32_t driveCount;
        std::vector<std::pair<bool, std::int32_t>> expected;
    };
    // With 17 drives the valid numbers are 0 to 16, so d16 stays and d17 is skipped; chemicals run
    // from 0 to 255. Spaces around an entry are allowed but not inside it, letters must be lower
    // case, signs are refused and leading zeros are accepted. Repeats are dropped, a ninth series
    // is cut off, and a number too large to hold is skipped.
    const Case cases[] = {
        {"d1,d2,d3", 20, {{false, 1}, {false, 2}, {false, 3}}},
        {" d1 ,c255,c256,x4,d-1,d1", 17, {{false, 1}, {true, 255}}},
        {"d16,d17,d19", 17, {{false, 16}}},
        {"D1,C2,d,c,d1x,d+1,d 1,,c007", 20, {{true, 7}}},
        {"c0,c1,c2,c3,c4,c5,c6,c7,c8",
         20,
         {{true, 0}, {true, 1}, {true, 2}, {true, 3}, {true, 4}, {true, 5}, {true, 6}, {true, 7}}},
        {"d99999999999999999999", 20, {}},
        {"", 20, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kinds(ParseSeriesList(c.text, c.driveCount)), c.expected) << c.text;
}

TEST(HistorySeries, AListIsStoredAsItReadsBack) {
    SeriesList list;
    list.Add(false, 1);
    list.Add(true, 255);
    list.Add(false, 0);
    // Entries keep the order they were added in. No slot is written, so a list read back is given
    // its slots anew.
    EXPECT_EQ(FormatSeriesList(list), "d1,c255,d0");
    EXPECT_EQ(Kinds(ParseSeriesList(FormatSeriesList(list), 20)), Kinds(list));
    EXPECT_EQ(FormatSeriesList(SeriesList{}), "");
    EXPECT_EQ(SeriesConfigKey(GameKind::Creatures2), "History/Series/C2");
    EXPECT_EQ(SeriesConfigKey(GameKind::Creatures3), "History/Series/C3");
}

TEST(HistorySeries, GraphTypesReadCaseSensitivelyAndDefaultToTheLine) {
    EXPECT_EQ(ParseGraphType("step"), GraphType::Step);
    EXPECT_EQ(ParseGraphType("area"), GraphType::Area);
    EXPECT_EQ(ParseGraphType("Area"), GraphType::Line);
    EXPECT_EQ(ParseGraphType("bars"), GraphType::Line);
    for (GraphType type : {GraphType::Line, GraphType::Step, GraphType::Area})
        EXPECT_EQ(ParseGraphType(GraphTypeText(type)), type);
    EXPECT_EQ(GraphTypeFromSelection(2), GraphType::Area);
    // -1 is what a wxWidgets choice reports when nothing is selected.
    EXPECT_EQ(GraphTypeFromSelection(-1), GraphType::Line);
}

TEST(HistorySeries, TheChoiceListsThePromptTheGamesDrivesThenTheChemicals) {
    // With 17 drives, item 0 is the prompt, items 1 to 17 are drives 0 to 16, and items 18 to 273
    // are chemicals 0 to 255.
    EXPECT_FALSE(PickFromChoiceItem(0, 17));
    const auto firstDrive = PickFromChoiceItem(1, 17);
    ASSERT_TRUE(firstDrive);
    EXPECT_FALSE(firstDrive->isChemical);
    EXPECT_EQ(firstDrive->index, 0);
    EXPECT_EQ(PickFromChoiceItem(17, 17)->index, 16);
    const auto firstChemical = PickFromChoiceItem(18, 17);
    ASSERT_TRUE(firstChemical);
    EXPECT_TRUE(firstChemical->isChemical);
    EXPECT_EQ(firstChemical->index, 0);
    EXPECT_EQ(PickFromChoiceItem(17 + 256, 17)->index, 255);
    // Item 274 is one past the last chemical.
    EXPECT_FALSE(PickFromChoiceItem(18 + 256, 17));
}

TEST(HistorySeries, NamesAreNumberedAndCarryTheCataloguesName) {
    EXPECT_EQ(SeriesName(nullptr, false, 0), "Drive 0");
    EXPECT_EQ(SeriesName(nullptr, true, 255), "Chemical 255");
    Catalogue::SectionMap sections;
    // Covers a usable name, an empty one and one that only repeats the numbered label; the last
    // two must add nothing after the number.
    sections["Creature Drives"] = {"pain", "", "Drive 2"};
    // The padded "42" is a bare number, which does not count as a name either.
    sections["chemical_names"] = {"", "glycogen", "  42 "};
    const Catalogue catalogue(sections, "No such game");
    EXPECT_EQ(SeriesName(&catalogue, false, 0), "Drive 0: Pain");
    EXPECT_EQ(SeriesName(&catalogue, false, 1), "Drive 1");
    EXPECT_EQ(SeriesName(&catalogue, false, 2), "Drive 2");
    // The section has only three entries, so an index past its end falls back to the number.
    EXPECT_EQ(SeriesName(&catalogue, false, 7), "Drive 7");
    EXPECT_EQ(SeriesName(&catalogue, true, 1), "Chemical 1: Glycogen");
    EXPECT_EQ(SeriesName(&catalogue, true, 2), "Chemical 2");
}

TEST(HistorySeries, ColoursFollowTheThemeAndWrapAroundEightSlots) {
    EXPECT_EQ(SeriesColour(0, false), wxColour(0x00, 0x72, 0xB2));
    EXPECT_EQ(SeriesColour(0, true), wxColour(0x56, 0xB4, 0xE9));
    EXPECT_EQ(SeriesColour(7, false), wxColour(0x55, 0x5E, 0x66));
    // Slot 9 wraps to 9 % 8 = 1.
    EXPECT_EQ(SeriesColour(9, true), SeriesColour(1, true));
    EXPECT_EQ(DriveCountFor(GameKind::Creatures1), 13);
    EXPECT_EQ(DriveCountFor(GameKind::Creatures2), 17);
    // A value outside the known games gets 20 drives.
    EXPECT_EQ(DriveCountFor(static_cast<GameKind>(9)), 20);
}

} // namespace
