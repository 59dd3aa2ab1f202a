/*
 * Checks the table model without opening a window: tests fill a DataTableModel with small rows,
 * set a sort or filter, and compare the keys it shows, in order, with a list written out by hand.
 * Two kinds of state matter throughout, the stored rows and the view derived from them. After
 * ReplaceRows, a click on a column or a new filter, RebuildView has to run before the view is
 * read, while AppendRows and ReplaceChangedRows bring an already built view up to date themselves.
 * The last tests cover the free functions that map header positions, format copied text and
 * tooltips, and build the context menu.
 */
#include "ui/widgets/DataTableModel.h"
#include "ui/widgets/ColumnSampling.h"
#include "ui/widgets/TableText.h"

#include <gtest/gtest.h>

namespace {

using namespace InspectorUi;

// Leaves colour, unids and filterValues at their defaults, so a test that needs them sets them
// afterwards. An empty cells list is valid and stands for a row without a first cell.
DataRow Row(std::uint64_t key, std::vector<wxString> cells) {
    DataRow row;
    row.key = key;
    row.cells = std::move(cells);
    return row;
}

// The keys of the shown rows, in display order.
std::vector<std::uint64_t> ShownKeys(const DataTableModel& model) {
    std::vector<std::uint64_t> keys;
    // Items below ViewSize() have a row, so the result is dereferenced unchecked; outside that
    // range RowAtItem returns null.
    for (std::size_t i = 0; i < model.ViewSize(); ++i)
        keys.push_back(model.RowAtItem(static_cast<long>(i))->key);
    return keys;
}

TEST(DataRow, EqualityCoversEveryField) {
    DataRow a = Row(1, {"x", "y"});
    a.unids = {5};
    a.filterValues = {{"n"}};
    DataRow b = a;
    EXPECT_EQ(a, b);
    b.colour = wxColour(1, 2, 3);
    EXPECT_NE(a, b);
    a.colour = wxColour(1, 2, 3);
    EXPECT_EQ(a, b);
    // The three-argument colour is opaque, with alpha 255, so an alpha of 4 alone makes the rows
    // differ.
    a.colour = wxColour(1, 2, 3, 4);
    EXPECT_NE(a, b);
    a.colour = wxColour();
    b.colour = wxColour();
    EXPECT_EQ(a, b); // both set, both invalid
    // A trailing zero counts as a difference, as do the trailing empty filter value and the
    // trailing empty cell below. Each b = a resets the copy, so every check differs in one field
    // only.
    b.unids = {5, 0};
    EXPECT_NE(a, b);
    b = a;
    b.filterValues = {{"n", ""}};
    EXPECT_NE(a, b);
    b = a;
    b.key = 2;
    EXPECT_NE(a, b);
    b = a;
    b.cells.push_back("");
    EXPECT_NE(a, b);
}

TEST(DataTableModel, SortIsStableInBothDirections) {
    DataTableModel model;
    // Covers the kinds of key a column can hold. Numbers compare by value, so 9 comes before 10
    // although "10" is the smaller text. The empty cell and the missing cell tie, after the
    // numbers and before "abc".
    model.ReplaceRows({Row(0, {"10"}), Row(1, {"9"}), Row(2, {"abc"}), Row(3, {""}), Row(4, {})});
    model.ClickColumn(0);
    model.RebuildView();
    EXPECT_EQ(ShownKeys(model), (std::vector<std::uint64_t>{1, 0, 3, 4, 2}));
    model.ClickColumn(0);
    model.RebuildView();
    EXPECT_FALSE(model.Ascending());
    // Descending is not the ascending list reversed: the tied rows 3 and 4 stay in stored order,
    // where a plain reversal would give 2, 4, 3, 0, 1.
    EXPECT_EQ(ShownKeys(model), (std::vector<std::uint64_t>{2, 3, 4, 0, 1}));
    model.ClickColumn(1); // another column: ascending again, every cell empty, stored order
    model.RebuildView();
    EXPECT_TRUE(model.Ascending());
    EXPECT_EQ(ShownKeys(model), (std::vector<std::uint64_t>{0, 1, 2, 3, 4}));
    // A click outside the columns reports false, so the caller can tell that no new sort was set.
    EXPECT_FALSE(model.ClickColumn(-1));
}

TEST(DataTableModel, FilterHidesRowsAndFindsExtraCells) {
    // The name given here is the prefix that a filter such as "attn:ball" uses to search the row's
    // filterValues entry at the same index, here {"Ball"}. Case is ignored.
    DataTableModel model({"attn"});
    DataRow norn = Row(1, {"Norn", "eats", "hidden"});
    norn.filterValues = {{"Ball"}};
    model.ReplaceRows({norn, Row(2, {"Ettin", "sleeps"})});
    model.Refilter("hidden");
    model.RebuildView();
    EXPECT_EQ(ShownKeys(model), (std::vector<std::uint64_t>{1}));
    model.Refilter("attn:ball");
    model.RebuildView();
    EXPECT_EQ(ShownKeys(model), (std::vector<std::uint64_t>{1}));
    model.Refilter("zzz");
    model.RebuildView();
    // The status text tells three situations apart: rows stored but none shown gives a fixed
    // message, rows shown gives an empty text, and no rows stored gives the caller's own text.
    EXPECT_EQ(model.StatusText("None"), "No matching rows");
    model.Refilter("");
    model.RebuildView();
    EXPECT_EQ(model.StatusText("None"), "");
    model.ReplaceRows({});
    model.RebuildView();
    EXPECT_EQ(model.StatusText("None"), "None");
}

TEST(DataTableModel, AppendRowsDropsFromTheFrontAndKeepsAbsoluteNumbers) {
    DataTableModel model;
    model.ReplaceRows({Row(10, {"a"}), Row(11, {"b"}), Row(12, {"c"})});
    model.RebuildView();
    // Drops the two oldest rows, then adds one. Row numbers in the view are absolute and go on
    // counting past dropped rows: keys 12 and 13 have numbers 2 and 3, and Base() is the number of
    // the first row still stored.
    model.AppendRows(2, {Row(13, {"d"})});
    EXPECT_EQ(model.Base(), 2u);
    EXPECT_EQ(model.View(), (std::vector<std::uint64_t>{2, 3}));
    EXPECT_EQ(ShownKeys(model), (std::vector<std::uint64_t>{12, 13}));
    // A drop count above the number of stored rows empties the store and no more, and the new rows
    // are still added.
    model.AppendRows(99, {Row(14, {"e"}), Row(15, {"f"})});
    EXPECT_EQ(model.StoredCount(), 2u);
    EXPECT_EQ(ShownKeys(model), (std::vector<std::uint64_t>{14, 15}));
}

TEST(DataTableModel, AppendedRowsGoAfterEqualKeysInTheSortedView) {
    DataTableModel model;
    model.ReplaceRows({Row(0, {"5"}), Row(1, {"1"}), Row(2, {"9"})});
    model.ClickColumn(0);
    model.RebuildView();
    // Appended rows are merged into the sorted view without a rebuild. The new "5" (key 3) lands
    // behind the stored "5" (key 0), as a stable sort of all six rows would place it.
    model.AppendRows(0, {Row(3, {"5"}), Row(4, {"0"}), Row(5, {"x"})});
    EXPECT_EQ(ShownKeys(model), (std::vector<std::uint64_t>{4, 1, 0, 3, 2, 5}));
    // The same as rebuilding from scratch.
    DataTableModel rebuilt;
    rebuilt.ReplaceRows(
        {Row(0, {"5"}), Row(1, {"1"}), Row(2, {"9"}), Row(3, {"5"}), Row(4, {"0"}), Row(5, {"x"})});
    rebuilt.ClickColumn(0);
    rebuilt.RebuildView();
    EXPECT_EQ(ShownKeys(rebuilt), ShownKeys(model));

    model.ClickColumn(0); // descending
    model.RebuildView();
    // Drops key 0 and adds another "5" in one step. In descending order the new row still goes
    // behind its equal, key 3, because ties follow stored order in both directions.
    model.AppendRows(1, {Row(6, {"5"})});
    EXPECT_EQ(ShownKeys(model), (std::vector<std::uint64_t>{5, 2, 3, 6, 1, 4}));
}

TEST(DataTableModel, AppendedRowsThatFailTheFilterAreStoredButNotShown) {
    DataTableModel model;
    model.ReplaceRows({Row(0, {"norn"})});
    model.Refilter("norn");
    model.RebuildView();
    model.AppendRows(0, {Row(1, {"ettin"}), Row(2, {"Norn 2"})});
    EXPECT_EQ(model.StoredCount(), 3u);
    EXPECT_EQ(ShownKeys(model), (std::vector<std::uint64_t>{0, 2}));
}

TEST(DataTableModel, PlacementFindsSelectionAnchorAndNewest) {
    DataTableModel model;
    model.ReplaceRows({Row(7, {"c"}), Row(8, {"a"}), Row(9, {"b"}), Row(8, {"dup"})});
    model.ClickColumn(0);
    model.RebuildView(); // a(8) b(9) c(7) dup(8)
    // Key 42 is not in the table, so the anchor falls to the next key in the list, 9, at item 1.
    const auto placement = model.Place(8, {42, 9, 7});
    EXPECT_EQ(placement.selection, 0); // the first row with the key in view order
    EXPECT_EQ(placement.anchor, 1);    // 9 comes before 7 in the anchors
    EXPECT_EQ(placement.newest, 3);    // the row stored last
    const auto none = model.Place(std::nullopt, {});
    EXPECT_EQ(none.selection, -1);
    EXPECT_EQ(none.anchor, -1);
    EXPECT_EQ(model.FindItemByKey(9), 1);
    EXPECT_EQ(model.FindItemByKey(99), -1);
    EXPECT_EQ(model.RowAtItem(4), nullptr);
    EXPECT_EQ(model.RowAtItem(-1), nullptr);
}

TEST(DataTableModel, ContentHashFollowsCountKeysAndFirstCells) {
    DataTableModel model;
    model.ReplaceRows({Row(1, {"a", "x"}), Row(2, {})});
    const std::uint64_t h = model.ContentHash();
    // Rebuilds the hash by hand. It starts from the row count; each row then multiplies by the
    // prime, mixes in its key, multiplies again and mixes in its first cell's text. The second row
    // has no cells, so nothing follows its last multiplication.
    std::uint64_t expected = FnvOfCount(2);
    expected = ((expected * kFnvPrime) ^ 1) * kFnvPrime;
    expected ^= FnvOfText("a");
    expected = ((expected * kFnvPrime) ^ 2) * kFnvPrime;
    EXPECT_EQ(h, expected);
    model.ReplaceRows({Row(1, {"a", "changed"}), Row(2, {})});
    EXPECT_EQ(model.ContentHash(), h); // only the first cell counts
    model.ReplaceRows({Row(1, {"b", "x"}), Row(2, {})});
    EXPECT_NE(model.ContentHash(), h);
}

TEST(DataTableModel, SamplesComeFromEveryStoredRowWhetherShownOrNot) {
    DataTableModel model;
    model.ReplaceRows({Row(1, {"short", "1"}), Row(2, {"a much longer text", ""}), Row(3, {"x"})});
    model.Refilter("short");
    model.RebuildView();
    // The predicate marks columns to skip, and a skipped column still gets an empty list, so
    // indexes match the columns. No row has a third cell, so that list is empty too.
    const auto samples = model.SampleColumns(3, [](int c) { return c == 1; });
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0], (std::vector<wxString>{"short", "a much longer text", "x"}));
    EXPECT_TRUE(samples[1].empty()); // skipped (user-sized)
    EXPECT_TRUE(samples[2].empty());
    // The last argument is the stored position to start at: 2 leaves out the first two rows. A
    // null predicate skips no column.
    EXPECT_EQ(model.SampleColumns(1, nullptr, 2)[0], (std::vector<wxString>{"x"}));
}

// A refresh that changes a few rows in place must leave the model exactly as a full replacement of
// the same rows would: same view (order, filter), same hash. Each case changes some rows' cells under
// one sort and filter; the rows keep their keys and order.
struct InPlaceCase {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    int sortColumn; // -1: unsorted
    bool ascending;
    const char* filter;
    // Stored position and the complete new cell list, which replaces the old one rather than
    // merging with it.
    std::vector<std::pair<std::size_t, std::vector<wxString>>> changes;
};

class DataTableModelInPlace : public ::testing::TestWithParam<InPlaceCase> {};

std::vector<DataRow> InPlaceRows() {
    std::vector<DataRow> rows;
    // The loop below reads eight names, so both must change together. The first cells come out as
    // 0, 5, 3, 1, 6, 4, 2, 0, and with the repeated names both columns have ties to sort.
    const char* names[] = {"ball", "apple", "norn", "ball", "kite", "apple", "ettin", "norn"};
    for (std::uint64_t i = 0; i < 8; ++i)
        rows.push_back(Row(100 + i, {wxString::Format("%d", static_cast<int>((i * 5) % 7)), names[i]}));
    return rows;
}

TEST_P(DataTableModelInPlace, ChangedRowsGiveTheViewAFullReplacementGives) {
    const InPlaceCase& c = GetParam();
    DataTableModel model;
    model.ReplaceRows(InPlaceRows());
    model.Refilter(c.filter);
    if (c.sortColumn >= 0)
        model.SetSort(c.sortColumn, c.ascending);
    model.RebuildView();
    const std::uint64_t hashBefore = model.ContentHash();

    std::vector<DataRow> next = InPlaceRows();
    for (const auto& [position, cells] : c.changes)
        next[position].cells = cells;
    const auto changed = model.ChangedPositions(next);
    ASSERT_TRUE(changed.has_value());

    DataTableModel fresh;
    // Copies next, which is moved from further down; this model has to be filled before that.
    fresh.ReplaceRows(next);
    fresh.Refilter(c.filter);
    if (c.sortColumn >= 0)
        fresh.SetSort(c.sortColumn, c.ascending);
    fresh.RebuildView();

    const std::vector<std::uint64_t> shownBefore = ShownKeys(model);
    const bool viewChanged = model.ReplaceChangedRows(std::move(next), *changed);
    EXPECT_EQ(ShownKeys(model), ShownKeys(fresh));
    // The return value must be true exactly when the shown keys or their order changed. A change
    // of cell text alone gives false, which is why the keys are saved before the replacement.
    EXPECT_EQ(viewChanged, ShownKeys(fresh) != shownBefore);
    EXPECT_EQ(model.ContentHash(), fresh.ContentHash());
    EXPECT_EQ(model.ContentHash() != hashBefore, fresh.ContentHash() != hashBefore);
}

// SortedAndFiltered shows a row leaving and another joining at once. Filter "n" on the names first
// shows ettin, norn, norn (keys 106, 102, 107). Row 1 becomes "nut" and joins, row 7 becomes
// "zebra" and leaves, so the view ends as 106, 102, 101.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataTableModelInPlace,
    ::testing::Values(
        InPlaceCase{"UnsortedTextChange", -1, true, "", {{3, {"3", "drum"}}}},
        InPlaceCase{"UnsortedLeavesTheFilter", -1, true, "apple", {{1, {"5", "pear"}}}},
        InPlaceCase{"UnsortedJoinsTheFilter", -1, true, "apple", {{6, {"2", "apple pie"}}}},
        InPlaceCase{"SortedKeyMovesUp", 0, true, "", {{7, {"0", "norn"}}}},
        InPlaceCase{"SortedKeyMovesDown", 0, false, "", {{0, {"0", "ball"}}}},
        InPlaceCase{"SortedEqualKeysKeepStoredOrder", 1, true, "", {{4, {"1", "ball"}}, {0, {"6", "kite"}}}},
        InPlaceCase{"SortedDescendingTies", 1, false, "", {{2, {"9", "apple"}}, {5, {"9", "norn"}}}},
        InPlaceCase{"SortedOtherColumnChanges", 1, true, "", {{2, {"6", "norn"}}}},
        InPlaceCase{"SortedAndFiltered", 1, true, "n", {{1, {"1", "nut"}}, {7, {"2", "zebra"}}}},
        InPlaceCase{"FewerCells", 0, true, "", {{3, {}}, {5, {"7"}}}},
        InPlaceCase{"ManyChanges",
                    0,
                    true,
                    "",
                    {{0, {"1", "a"}},
                     {1, {"1", "b"}},
                     {2, {"0", "c"}},
                     {3, {"3", "d"}},
                     {4, {"2", "e"}},
                     {5, {"1", "f"}},
                     {6, {"0", "g"}},
                     {7, {"9", "h"}}}}),
    [](const ::testing::TestParamInfo<InPlaceCase>& info) { return std::string(info.param.name); });

TEST(DataTableModel, ChangedPositionsNeedTheSameKeysInTheSameOrder) {
    DataTableModel model;
    model.ReplaceRows(InPlaceRows());
    // No differences gives an empty list, which is not the same as no value: the latter means the
    // keys or their order differ and the rows can't be replaced in place.
    EXPECT_EQ(model.ChangedPositions(InPlaceRows()), std::vector<std::size_t>{});
    std::vector<DataRow> fewer = InPlaceRows();
    fewer.pop_back();
    EXPECT_FALSE(model.ChangedPositions(fewer).has_value());
    std::vector<DataRow> swapped = InPlaceRows();
    std::swap(swapped[1], swapped[2]);
    EXPECT_FALSE(model.ChangedPositions(swapped).has_value());
    std::vector<DataRow> recoloured = InPlaceRows();
    recoloured[4].colour = wxColour(200, 0, 0);
    EXPECT_EQ(model.ChangedPositions(recoloured), std::vector<std::size_t>{4});
}

// A log read again keeps its latest entries: the stored rows with the oldest gone and new ones after
// the newest are told apart from any other change.
TEST(DataTableModel, RollingDropFindsALogThatMovedOn) {
    // Both ends are included, and a row depends on its key alone, so entries shared by two calls
    // compare equal.
    const auto log = [](std::uint64_t first, std::uint64_t last) {
        std::vector<DataRow> rows;
        for (std::uint64_t key = first; key <= last; ++key)
            rows.push_back(Row(key, {wxString::Format("entry %llu", static_cast<unsigned long long>(key))}));
        return rows;
    };
    struct Case {
        const char* what;
        std::vector<DataRow> rows;
        // How many of the oldest stored rows to drop. Zero is a valid answer for a log that only
        // grew; no value means the rows are not a continuation.
        std::optional<std::size_t> dropped;
    };
    std::vector<DataRow> changedInTheMiddle = log(3, 12);
    changedInTheMiddle[4].cells[0] = "rewritten";
    std::vector<DataRow> recoloured = log(3, 12);
    recoloured[1].colour = wxColour(200, 0, 0);
    const std::vector<Case> cases = {
        {"two gone, three new", log(3, 13), 2},
        {"only new ones", log(1, 12), 0},
        {"only gone ones", log(4, 10), 3},
        {"an entry rewritten", changedInTheMiddle, std::nullopt},
        {"an entry recoloured", recoloured, std::nullopt},
        {"every entry gone", log(11, 15), std::nullopt},
        {"an unknown first entry", log(0, 10), std::nullopt},
        {"fewer at the end", log(1, 9), std::nullopt},
        {"no rows", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataTableModel model;
        // Stores entries 1 to 10. For entries 3 to 13 the answer is 2: entries 3 to 10 match the
        // stored ones and 11 to 13 are new. The overlap must reach the newest stored entry, so
        // entries 1 to 9 give no value.
        model.ReplaceRows(log(1, 10));
        EXPECT_EQ(model.RollingDrop(c.rows), c.dropped);
    }
    EXPECT_FALSE(DataTableModel().RollingDrop(log(1, 3)).has_value());
}

TEST(ColumnAtX, MapsHeaderPositionsToColumns) {
    // Column 0 covers 0 to 49 and column 2 covers 50 to 79. The column of width 0 covers no
    // position and is never returned.
    const std::vector<int> widths{50, 0, 30};
    EXPECT_EQ(ColumnAtX(widths, 0), 0);
    EXPECT_EQ(ColumnAtX(widths, 49), 0);
    EXPECT_EQ(ColumnAtX(widths, 50), 2);
    EXPECT_EQ(ColumnAtX(widths, 79), 2);
    EXPECT_EQ(ColumnAtX(widths, 80), -1);
    EXPECT_EQ(ColumnAtX(widths, -1), -1);
}

TEST(TableText, CopiesShownRowsInDisplayOrderWithAllCells) {
    const std::vector<DataColumn> columns{{"Tick", true, ""}, {"Text", false, ""}};
    DataTableModel model;
    model.ReplaceRows({Row(1, {"2", "b", "extra"}), Row(2, {"1", "a\tb"}), Row(3, {"3", "skip"})});
    model.Refilter("b");
    model.ClickColumn(0);
    model.RebuildView();
    // Cells are copied as they are, including ones beyond the last header and a tab inside a text,
    // so a line can have more tabs than the header line.
    EXPECT_EQ(FormatRows(columns, model, false, -1), "Tick\tText\n1\ta\tb\n2\tb\textra\n");
    EXPECT_EQ(FormatRows(columns, model, true, 1), "Tick\tText\n2\tb\textra\n");
    // With only the selected row asked for and no selection (-1), the header line alone remains.
    EXPECT_EQ(FormatRows(columns, model, true, -1), "Tick\tText\n");
}

TEST(TableText, RowTooltipNamesEachShownCell) {
    const std::vector<DataColumn> columns{{"Tick", true, ""}, {"", false, ""}, {"Text", false, ""}};
    // The cell under the nameless column and the one past the last column are left out; below,
    // empty cells are too, which can leave the whole tooltip empty.
    EXPECT_EQ(RowTooltip(columns, Row(1, {"5", "hidden", "eats", "extra"})), "Tick: 5\nText: eats");
    EXPECT_EQ(RowTooltip(columns, Row(1, {"", "x", ""})), "");
}

TEST(TableText, ContextMenuEntries) {
    using Kind = ContextMenuEntry::Kind;
    const DataActivation open{"Open event", [] {}};
    const DataActivation none{"Unused", nullptr};

    // The UNID 0 is dropped and the repeated 17 appears once, in the order given. An activation
    // without a callback adds no entry, and without a naming function the label falls back to the
    // number.
    auto menu = BuildContextMenu(true, none, {0, 17, 17, 5}, true, nullptr);
    EXPECT_EQ(menu, (std::vector<ContextMenuEntry>{{Kind::CopyRow, "Copy row", 0},
                                                   {Kind::CopyTable, "Copy table", 0},
                                                   {Kind::Separator, "", 0},
                                                   {Kind::ShowAgent, "Show UNID 17 in game", 17},
                                                   {Kind::ShowAgent, "Show UNID 5 in game", 5}}));

    menu = BuildContextMenu(true, open, {3}, true,
                            [](std::uint32_t unid) { return wxString::Format("Norn %u", unid); });
    EXPECT_EQ(menu, (std::vector<ContextMenuEntry>{{Kind::Action, "Open event", 0},
                                                   {Kind::Separator, "", 0},
                                                   {Kind::CopyRow, "Copy row", 0},
                                                   {Kind::CopyTable, "Copy table", 0},
                                                   {Kind::Separator, "", 0},
                                                   {Kind::ShowAgent, "Show Norn 3 in game", 3}}));

    EXPECT_EQ(BuildContextMenu(true, none, {3}, false, nullptr).size(), 2u);
    EXPECT_EQ(BuildContextMenu(false, DataActivation{}, {}, true, nullptr),
              (std::vector<ContextMenuEntry>{{Kind::CopyTable, "Copy table", 0}}));
}

} // namespace
