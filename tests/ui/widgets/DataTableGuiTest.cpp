// The data table as a window: controls found by their names and read back under a real display.
#include "ui/widgets/DataTable.h"

#include "ui/GuiTest.h"
#include "ui/theme/Palette.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/scrolwin.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using namespace InspectorUi;
using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

DataRow Row(std::uint64_t key, std::vector<wxString> cells) {
    DataRow row;
    row.key = key;
    row.cells = std::move(cells);
    return row;
}

// Rows keyed first .. first + count - 1, with the key in the first cell.
std::vector<DataRow> Rows(std::uint64_t first, std::size_t count) {
    std::vector<DataRow> rows;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t key = first + i;
        rows.push_back(
            Row(key, {wxString::Format("%llu", static_cast<unsigned long long>(key)), "event text"}));
    }
    return rows;
}

// Puts one table into the harness window for each test. The helpers read the real controls back,
// so the tests see what is on display and not just what the table has stored.
class DataTableGui : public QuorlinUiTest::HarnessTest {
protected:
    // The clipboard is shared by the whole desktop session. As a member, the lock is taken before
    // the test body starts and released after teardown.
    QuorlinUiTest::ClipboardLock clipboardLock_;
    // The parent panel owns the table, so tests do not delete it. In a column, the last field is
    // the help text shown over its header; an empty one gives no tooltip.
    DataTable* Make(bool filter, bool follow,
                    std::vector<DataColumn> columns = {{"Tick", true, "World tick"}, {"Event", false, ""}}) {
        DataTableOptions options;
        options.filter = filter;
        options.follow = follow;
        options.emptyText = "No events recorded";
        options.showStatus = true;
        options.sortable = true;
        options.filterPrefixes = {"attn"};
        options.filterHint = "Filter";
        auto* table = new DataTable(panel, "Events", std::move(columns), options);
        sizer->Add(table, 1, wxEXPAND);
        // Layout and a turn of the event loop come before returning, because tests go on to read
        // scroll positions, widths and rows per page, which need a window with its real size.
        panel->Layout();
        frame->Layout();
        Pump();
        return table;
    }

    // Null when the table was made without the Follow box, so use it only after Make with follow
    // set to true.
    wxCheckBox* Follow() { return dynamic_cast<wxCheckBox*>(FindByName(frame, "Events follow newest")); }
    // The label carries the default name wxWidgets gives to static texts. The search therefore
    // starts at the table and not at the frame, where another label could be found first.
    wxStaticText* Status(DataTable* table) {
        return dynamic_cast<wxStaticText*>(FindByName(table, "staticText"));
    }
    // Reads through the list control, so the texts come in displayed order, after filtering and
    // sorting.
    std::vector<wxString> ShownColumn(DataTable* table, int column) {
        std::vector<wxString> texts;
        for (long i = 0; i < table->GetList()->GetItemCount(); ++i)
            texts.push_back(table->GetList()->GetItemText(i, column));
        return texts;
    }
};

TEST_F(DataTableGui, ControlsCarryTheirNamesAndTheStatusFollowsTheContent) {
    DataTable* table = Make(true, true);
    EXPECT_EQ(table->GetName(), "Events table");
    EXPECT_EQ(FindByName(frame, "Events"), table->GetList());
    auto* filter = dynamic_cast<wxSearchCtrl*>(FindByName(frame, "Events filter"));
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(Follow(), nullptr);
    EXPECT_TRUE(Follow()->GetValue());
    EXPECT_EQ(Follow()->GetLabel(), "Follow new entries");

    wxStaticText* status = Status(table);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetLabel(), "No events recorded");
    EXPECT_TRUE(status->IsShown());

    table->SetRows(Rows(1, 3), false);
    EXPECT_FALSE(status->IsShown());
    EXPECT_EQ(table->GetList()->GetItemCount(), 3);
    EXPECT_EQ(table->GetList()->GetItemText(1, 0), "2");

    // SetValue sends a text event as typing does, so the table narrows its rows without a further
    // call.
    filter->SetValue("nothing like it"); // typing raises the change notification
    EXPECT_EQ(table->GetList()->GetItemCount(), 0);
    EXPECT_EQ(status->GetLabel(), "No matching rows");
    EXPECT_TRUE(status->IsShown());

    // The other direction: a filter set by the program must also appear in the box. Of keys 1 to
    // 3, only row 2 contains a "2".
    table->SetFilterText("2");
    EXPECT_EQ(filter->GetValue(), "2");
    EXPECT_EQ(ShownColumn(table, 0), (std::vector<wxString>{"2"}));
}

TEST_F(DataTableGui, EqualRowsCostNoRebuildRedrawOrFit) {
    DataTable* table = Make(false, false);
    table->SetRows(Rows(1, 50), false);
    table->SelectRowByKey(10, true);
    Pump();
    // A copy of the counters, taken after the selection and its pending events, so that only the
    // next SetRows can make a difference.
    const auto before = table->UpdateCounters();
    const long top = table->GetList()->GetTopItem();
    const int width = table->GetList()->GetColumnWidth(1);
    // With the second argument true the view is kept. Equal rows must then leave scroll position,
    // widths and selection untouched; key 10 is item 9 because the keys start at 1.
    table->SetRows(Rows(1, 50), true);
    EXPECT_EQ(table->UpdateCounters().rebuilds, before.rebuilds);
    EXPECT_EQ(table->UpdateCounters().redraws, before.redraws);
    EXPECT_EQ(table->UpdateCounters().fits, before.fits);
    EXPECT_EQ(table->GetList()->GetTopItem(), top);
    EXPECT_EQ(table->GetList()->GetColumnWidth(1), width);
    EXPECT_EQ(table->SelectedItem(), 9);

    // The same rows as new content: only the selection goes, without the hook.
    int cleared = 0;
    table->onSelectionCleared = [&] { ++cleared; };
    table->SetRows(Rows(1, 50), false);
    EXPECT_EQ(table->SelectedItem(), -1);
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(table->UpdateCounters().fits, before.fits);
}

TEST_F(DataTableGui, MoreRowsRedrawTheItemsButNotTheHeader) {
    DataTable* table = Make(false, false);
    table->SetRows(Rows(1, 5), false);
    wxWindow* header = table->HeaderWindow();
    wxWindow* body = table->ListBody();
    ASSERT_NE(header, nullptr);
    int headerPaints = 0;
    int bodyPaints = 0;
    // Skip passes the event on to the control's own paint handler. Without it the window would be
    // counted but not drawn.
    header->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++headerPaints;
        event.Skip();
    });
    body->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++bodyPaints;
        event.Skip();
    });
    bodyPaints = 0;
    // Proves that the counter is attached to a window that really gets painted; otherwise a count
    // of zero later would say nothing.
    ASSERT_TRUE(QuorlinUiTest::PumpUntil([&] { return bodyPaints > 0; }));
    // A log growing at every reading: the items are drawn again, the header is not. A loaded machine
    // may still deliver a late drawing of the whole window, so one such round is what shows it.
    bool headerLeftAlone = false;
    for (std::size_t rows = 6; rows < 16 && !headerLeftAlone; ++rows) {
        // Whatever is still waiting to be drawn is flushed before the counters go to zero, so that
        // it is not blamed on the next update.
        QuorlinUiTest::DrawPending();
        headerPaints = 0;
        bodyPaints = 0;
        table->SetRows(Rows(1, rows), true);
        QuorlinUiTest::DrawPending();
        // Both halves are needed: a round in which nothing was drawn would also leave the header
        // alone. The first round that meets both ends the loop.
        headerLeftAlone = bodyPaints > 0 && headerPaints == 0;
    }
    EXPECT_TRUE(headerLeftAlone);
    EXPECT_EQ(table->GetList()->GetItemCount(), static_cast<int>(table->ShownCount()));
}

// The generic list lays itself out again after a new item count or column width; painted before that,
// it draws nothing and asks to be painted again, so each reading of a growing log or of wider texts
// drew the list (and every window behind it) twice.
TEST_F(DataTableGui, AnUpdateThatChangesTheCountOrAWidthIsDrawnOnce) {
    // Each case makes its rows from the round number, so every round differs from the one before
    // and really has something to draw.
    struct Case {
        const char* what;
        std::function<std::vector<DataRow>(std::size_t round)> rows;
    };
    const std::vector<Case> cases = {
        {"more rows", [](std::size_t round) { return Rows(1, 6 + round); }},
        {"a wider text",
         [](std::size_t round) {
             std::vector<DataRow> rows = Rows(1, 6);
             // Four more characters each round, from 10 to 14 to 18 and so on, make the column
             // grow once per update while the row count stays at six.
             rows[2].cells[1] = wxString('m', 10 + 4 * round);
             return rows;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataTable* table = Make(false, false);
        table->SetRows(c.rows(0), false);
        int paints = 0;
        table->ListBody()->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
        ASSERT_TRUE(QuorlinUiTest::PumpUntil([&] { return paints > 0; }));
        // A loaded machine may deliver a late drawing of the whole window, so one round of one
        // drawing is what shows it.
        bool drawnOnce = false;
        for (std::size_t round = 1; round < 8 && !drawnOnce; ++round) {
            QuorlinUiTest::DrawPending();
            // Taken anew in each round, because a round that is repeated after a late drawing has
            // already added its own width change.
            const int widths = table->UpdateCounters().widthChanges;
            paints = 0;
            std::vector<DataRow> rows = c.rows(round);
            // The expected texts are copied out first, since the rows are moved into the table
            // below.
            const wxString last = rows.back().cells[0];
            const wxString third = rows[2].cells[1];
            table->SetRows(std::move(rows), true);
            QuorlinUiTest::DrawPending();
            // Exactly one: zero would mean that the update never reached the screen, two that the
            // list was painted before it had laid itself out again.
            drawnOnce = paints == 1;
            EXPECT_EQ(table->GetList()->GetItemText(table->GetList()->GetItemCount() - 1, 0), last);
            EXPECT_EQ(table->GetList()->GetItemText(2, 1), third);
            // The conversion to std::string compares the characters; two plain pointers would be
            // compared by address.
            if (c.what == std::string("a wider text")) {
                EXPECT_EQ(table->UpdateCounters().widthChanges, widths + 1);
            }
        }
        EXPECT_TRUE(drawnOnce);
        // The next case makes another table under the same name in the same sizer, so this one has
        // to leave first. Its paint handler also refers to a counter that ends with this pass of
        // the loop.
        sizer->Detach(table);
        table->Destroy();
    }
}

// A refresh of the same list that changes a few rows draws those alone, if they are in sight; the
// texts the list shows are the new ones either way.
TEST_F(DataTableGui, AReadingThatChangesAFewRowsDrawsOnlyThoseInSight) {
    DataTable* table = Make(false, false);
    table->SetRows(Rows(1, 200), false);
    Pump();
    wxListCtrl* list = table->GetList();
    const long perPage = list->GetCountPerPage();
    // The cases count on positions 0 to 3 being in sight and 170 onwards being out of it. A window
    // too small or too large for that stops the test here instead of giving misleading counts.
    ASSERT_GT(perPage, 3);
    ASSERT_LT(perPage, 150);
    struct Case {
        const char* what;
        std::vector<std::size_t> rows; // stored positions given another second cell
        int drawn;                     // items drawn again
    };
    const std::vector<Case> cases = {
        {"one row in sight", {2}, 1},
        {"two rows in sight", {0, 3}, 2},
        {"a row in sight and one out of it", {1, 180}, 1},
        {"rows out of sight only", {170, 199}, 0},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        // Back to the plain rows first, so that a case differs from the stored rows only in its
        // own positions. The counters are read after this step, which may itself draw the rows of
        // the previous case.
        table->SetRows(Rows(1, 200), true);
        std::vector<DataRow> rows = Rows(1, 200);
        // The round number is part of the text, so no case can meet a cell that already holds the
        // new value.
        for (const std::size_t position : c.rows)
            rows[position].cells[1] = wxString::Format("changed %d", round);
        const auto before = table->UpdateCounters();
        table->SetRows(std::move(rows), true);
        EXPECT_EQ(table->UpdateCounters().itemRedraws - before.itemRedraws, c.drawn);
        // One update counts as one redraw however many items it draws: two changed rows in sight
        // give 2 item redraws but 1 redraw. With nothing in sight both stay at 0.
        EXPECT_EQ(table->UpdateCounters().redraws - before.redraws, c.drawn > 0 ? 1 : 0);
        EXPECT_EQ(table->UpdateCounters().rebuilds, before.rebuilds);
        // Rows out of sight are not drawn, yet the list must give their new text once it is asked
        // for them.
        for (const std::size_t position : c.rows)
            EXPECT_EQ(list->GetItemText(static_cast<long>(position), 1),
                      wxString::Format("changed %d", round));
        EXPECT_EQ(list->GetTopItem(), 0);
    }

    // What is drawn again is the changed row's line alone.
    wxRect line;
    ASSERT_TRUE(list->GetItemRect(2, line));
    wxRect drawn;
    table->ListBody()->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        // Collects the area of all paints since the last reset, so several small drawings far
        // apart would show up as one tall rectangle.
        drawn.Union(table->ListBody()->GetUpdateRegion().GetBox());
        event.Skip();
    });
    bool oneLine = false;
    for (int attempt = 0; attempt < 8 && !oneLine; ++attempt) {
        // About a tenth of a second of event handling lets late drawings arrive before the
        // rectangle is emptied. The same wait after the update gives its own drawing time to come
        // through.
        for (int i = 0; i < 10; ++i) {
            Pump(2);
            wxMilliSleep(10);
        }
        drawn = wxRect();
        std::vector<DataRow> rows = Rows(1, 200);
        // The attempt number changes the text each time; equal rows would draw nothing, and a
        // repeated attempt could not succeed.
        rows[2].cells[1] = wxString::Format("again %d", attempt);
        table->SetRows(std::move(rows), true);
        for (int i = 0; i < 10; ++i) {
            Pump(2);
            wxMilliSleep(10);
        }
        // A loaded machine may deliver a late drawing of the whole window: one clean round shows it.
        oneLine = !drawn.IsEmpty() && drawn.GetHeight() <= line.GetHeight() + 2;
    }
    EXPECT_TRUE(oneLine) << "drawn " << drawn.GetHeight() << " pixels high, a line is " << line.GetHeight();
}

// A log read again whole, its oldest entries gone and new ones added, is taken as a log that moved on:
// its columns do not narrow as a long entry leaves, widen for a longer one, and the selection stays.
TEST_F(DataTableGui, ALogReadAgainWholeKeepsItsColumnsAndSelection) {
    DataTable* table = Make(false, false);
    // Builds the entries with keys first to last and gives the long text to longKey. If that key
    // lies outside the range no row gets it, which is how the long entry leaves the log.
    const auto log = [](std::uint64_t first, std::uint64_t last, std::uint64_t longKey,
                        const wxString& longText) {
        std::vector<DataRow> rows = Rows(first, static_cast<std::size_t>(last - first + 1));
        for (DataRow& row : rows)
            if (row.key == longKey)
                row.cells[1] = longText;
        return rows;
    };
    const wxString longer = "an entry longer than every other entry of the log";
    table->SetRows(log(1, 10, 2, longer), false);
    Pump();
    wxListCtrl* list = table->GetList();
    const int width = list->GetColumnWidth(1);
    ASSERT_TRUE(table->SelectRowByKey(6, false));

    // Keys 1 to 3 are gone, 11 and 12 are new, and 4 to 10 are shared with the old content. That
    // overlap is what marks a log that moved on, even though the rows arrive as a full
    // replacement.
    table->SetRows(log(4, 12, 2, longer), true);
    Pump();
    EXPECT_EQ(list->GetItemCount(), 9);
    EXPECT_EQ(list->GetItemText(0, 0), "4");
    EXPECT_EQ(list->GetItemText(8, 0), "12");
    EXPECT_EQ(list->GetColumnWidth(1), width) << "the column narrowed as the long entry left";
    // Key 6 was item 5 and is now item 2, so a selection kept by position would point to another
    // row.
    EXPECT_EQ(table->KeyOfItem(table->SelectedItem()), std::optional<std::uint64_t>(6));

    table->SetRows(log(5, 13, 13, longer + longer), true);
    Pump();
    EXPECT_EQ(list->GetItemText(8, 1), longer + longer);
    EXPECT_GT(list->GetColumnWidth(1), width);
    EXPECT_EQ(table->KeyOfItem(table->SelectedItem()), std::optional<std::uint64_t>(6));

    // Any other change is a new content, fitted anew.
    table->SetRows(Rows(100, 3), true);
    Pump();
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_LT(list->GetColumnWidth(1), width);
}

TEST_F(DataTableGui, SelectionFollowsRowIdentityAcrossUpdates) {
    DataTable* table = Make(true, false);
    int selected = 0;
    int cleared = 0;
    // The hooks record what the table reports, which lets the test tell a selection made on
    // request from one the table merely carries along.
    table->onRowSelected = [&](const DataRow& row) { selected = static_cast<int>(row.key); };
    table->onSelectionCleared = [&] { ++cleared; };
    table->SetRows(Rows(10, 5), false);
    ASSERT_TRUE(table->SelectRowByKey(12, false));
    EXPECT_EQ(selected, 12);
    EXPECT_FALSE(table->SelectRowByKey(99, false));

    // New rows in front: the selection moves with its row, silently.
    selected = 0;
    // Keys 7 to 14 put three rows in front, so key 12 moves from item 2 to item 5.
    table->SetRows(Rows(7, 8), true);
    EXPECT_EQ(table->SelectedItem(), 5);
    EXPECT_EQ(table->GetList()->GetItemText(5, 0), "12");
    EXPECT_EQ(selected, 0);

    // Filtered out: cleared by the table itself, without the hook.
    table->SetFilterText("11");
    EXPECT_EQ(table->SelectedItem(), -1);
    EXPECT_EQ(cleared, 0);
}

TEST_F(DataTableGui, FollowKeepsTheNewestRowInViewAndSelectingUnticksIt) {
    DataTable* table = Make(true, true);
    table->SetRows(Rows(0, 300), false);
    Pump();
    const long perPage = table->GetList()->GetCountPerPage();
    // The last item is 299, so the first visible item plus a page has to reach it.
    EXPECT_GE(table->GetList()->GetTopItem() + perPage, 299);

    // Newest first: the newest row stays at the top.
    table->ClickColumn(0);
    table->ClickColumn(0);
    table->AppendRows(0, Rows(300, 1));
    Pump();
    EXPECT_EQ(table->GetList()->GetItemText(0, 0), "300");
    EXPECT_EQ(table->GetList()->GetTopItem(), 0);

    // Back to ascending; new content with keep view false does not scroll to the top while following.
    table->ClickColumn(0);
    table->SetRows(Rows(1000, 300), false);
    Pump();
    EXPECT_GT(table->GetList()->GetTopItem(), 0);

    // With true the row is also scrolled into view. Selecting a row means the user wants to read
    // it, so following ends; otherwise the 50 rows appended next would carry it out of sight.
    ASSERT_TRUE(table->SelectRowByKey(1010, true));
    EXPECT_FALSE(Follow()->GetValue());
    table->AppendRows(0, Rows(2000, 50));
    Pump();
    const long top = table->GetList()->GetTopItem();
    // Key 1010 is item 10 and has to lie between the first visible item and the end of the page.
    EXPECT_LE(top, 10);
    EXPECT_GE(top + perPage, 10);
}

TEST_F(DataTableGui, DroppedRowsAboveLeaveTheTopRowAtTheTop) {
    DataTable* table = Make(false, true);
    // SetValue on a check box sends no event, so the table has to go by the state of the box when
    // rows arrive.
    Follow()->SetValue(false);
    table->SetRows(Rows(0, 200), false);
    // Scrolling down and then back up leaves the view in the middle. More than 30 rows must lie
    // above it, or the top row itself would be among those dropped below.
    table->GetList()->EnsureVisible(150);
    table->GetList()->EnsureVisible(100);
    Pump();
    const long top = table->GetList()->GetTopItem();
    const wxString topKey = table->GetList()->GetItemText(top, 0);
    // Drops the 30 oldest rows and adds as many, so the count stays at 200 while each remaining
    // row moves up by 30. The scroll position has to move with them, or the text would jump under
    // the reader.
    table->AppendRows(30, Rows(200, 30));
    Pump();
    EXPECT_EQ(table->GetList()->GetItemText(table->GetList()->GetTopItem(), 0), topKey);
    EXPECT_EQ(table->GetList()->GetTopItem(), top - 30);

    // Dropping more than is stored empties the table first.
    table->AppendRows(1000, Rows(5000, 2));
    EXPECT_EQ(ShownColumn(table, 0), (std::vector<wxString>{"5000", "5001"}));
}

TEST_F(DataTableGui, HeaderClicksSortStablyAndSurviveUpdates) {
    DataTable* table = Make(false, false);
    // The cells mix numbers, a word, an empty text and a row with no cells at all, which reads as
    // empty.
    table->SetRows(
        {Row(0, {"10", "b"}), Row(1, {"9", "a"}), Row(2, {"abc", "a"}), Row(3, {"", "c"}), Row(4, {})},
        false);
    // The event goes through the list's own handler, the way a click on the header arrives, and
    // not through the table's ClickColumn.
    wxListEvent click(wxEVT_LIST_COL_CLICK, table->GetList()->GetId());
    click.SetEventObject(table->GetList());
    click.m_col = 0;
    table->GetList()->GetEventHandler()->ProcessEvent(click);
    // Numbers are compared by value and come before texts, so "9" precedes "10". Empty cells count
    // as texts and sort before "abc".
    EXPECT_EQ(ShownColumn(table, 0), (std::vector<wxString>{"9", "10", "", "", "abc"}));
    table->GetList()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(ShownColumn(table, 0), (std::vector<wxString>{"abc", "", "", "10", "9"}));
    // Downwards is not the upward list read backwards: that would put row 4, which has no cells,
    // before row 3. Equal cells keep their stored order in both directions.
    EXPECT_EQ(ShownColumn(table, 1)[1], "c"); // the two empty cells in stored order
    // The downward order chosen by the clicks is applied to the new rows as well.
    table->SetRows({Row(0, {"1", "x"}), Row(1, {"2", "y"})}, true);
    EXPECT_EQ(ShownColumn(table, 0), (std::vector<wxString>{"2", "1"}));
}

TEST_F(DataTableGui, RowLimitsGiveTheAutomaticHeight) {
    // A compact table inside a scrolled page.
    auto* page = new wxScrolledWindow(panel, wxID_ANY);
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    page->SetSizer(pageSizer);
    sizer->Add(page, 1, wxEXPAND);
    DataTableOptions options;
    options.emptyText = "None";
    auto* table = new DataTable(page, "Compact", {{"Name", false, ""}}, options);
    // Proportion 0 means the sizer does not stretch the table vertically, so its height comes from
    // the minimum size it works out itself.
    pageSizer->Add(table, 0, wxEXPAND);
    panel->Layout();
    Pump();
    table->SetRowLimits(1, 5);
    Pump();

    // With no row to measure, the height of a line is estimated from the font. The expected height
    // is two such lines, the header and the least of one row, plus the status label, which is
    // visible while the table is empty.
    const int rowHeight = table->GetCharHeight() + table->FromDIP(8);
    auto* status = Status(table);
    EXPECT_EQ(table->GetMinSize().GetHeight(),
              2 * rowHeight + table->FromDIP(16) + status->GetSize().GetHeight());

    table->SetRows(Rows(0, 3), false);
    Pump();
    wxRect rect;
    ASSERT_TRUE(table->GetList()->GetItemRect(0, rect));
    // Now a real line can be measured. Three rows and the header make four lines, and the hidden
    // status label no longer counts.
    EXPECT_EQ(table->GetMinSize().GetHeight(), 4 * rect.GetHeight() + table->FromDIP(16));
    table->SetRows(Rows(0, 9), false);
    // Nine rows exceed the limit of five, so the height stops at six lines and the list scrolls.
    EXPECT_EQ(table->GetMinSize().GetHeight(), 6 * rect.GetHeight() + table->FromDIP(16));
}

TEST_F(DataTableGui, ColumnsFitTheirContentAndLeaveUserSizedOnesAlone) {
    DataTable* table = Make(false, false);
    wxListCtrl* list = table->GetList();
    // The same margins as in the width calculation: 30 for a title and 14 for a cell, here scaled
    // to the display.
    const int titleWidth = list->GetTextExtent("Event").GetWidth() + list->FromDIP(30);
    EXPECT_EQ(list->GetColumnWidth(1), titleWidth);

    const wxString longText = "a rather long event text that needs room";
    table->SetRows({Row(1, {"1", longText})}, false);
    const int fitted = list->GetTextExtent(longText).GetWidth() + list->FromDIP(14);
    EXPECT_EQ(list->GetColumnWidth(1), fitted);

    // Appended rows only widen.
    table->AppendRows(1, {Row(2, {"2", "short"})});
    EXPECT_EQ(list->GetColumnWidth(1), fitted);
    // New content narrows.
    table->SetRows({Row(3, {"3", "short"})}, false);
    // "short" plus 14 is narrower than the title plus 30, so the title decides.
    EXPECT_EQ(list->GetColumnWidth(1), titleWidth);
    // Capped at 480.
    table->SetRows({Row(4, {"4", wxString('x', 400)})}, false);
    EXPECT_EQ(list->GetColumnWidth(1), list->FromDIP(480));

    // The user drags column 1: no later fit changes it, column 0 still fits.
    wxListEvent drag(wxEVT_LIST_COL_END_DRAG, list->GetId());
    drag.SetEventObject(list);
    drag.m_col = 1;
    list->GetEventHandler()->ProcessEvent(drag);
    list->SetColumnWidth(1, 77);
    // "x" would bring column 1 back to its title width if it were still fitted. The long number
    // shows that column 0 still is.
    table->SetRows({Row(5, {"123456789012345678901234567890", "x"})}, false);
    EXPECT_EQ(list->GetColumnWidth(1), 77);
    EXPECT_GT(list->GetColumnWidth(0), titleWidth);
    Pump();
}

// A refresh that changes rows in place: a changed row far out of sight still widens its column, the
// same first cells never narrow one, and other first cells fit every row afresh.
TEST_F(DataTableGui, RowsChangedInPlaceRefitTheirColumns) {
    DataTable* table = Make(false, false);
    wxListCtrl* list = table->GetList();
    std::vector<DataRow> rows = Rows(1, 400);
    table->SetRows(rows, false);
    const int plainWidth = list->GetColumnWidth(1);
    // The later steps need the cells, and not the title, to set the width at the start.
    ASSERT_EQ(plainWidth, list->GetTextExtent("event text").GetWidth() + list->FromDIP(14));

    const wxString longText = "a rather long event text that needs room";
    // Row 390 is far below the visible page, so looking at the rows in sight alone would miss the
    // wider text.
    rows[390].cells[1] = longText;
    const int fits = table->UpdateCounters().fits;
    table->SetRows(rows, true);
    EXPECT_EQ(table->UpdateCounters().fits, fits + 1);
    const int fitted = list->GetTextExtent(longText).GetWidth() + list->FromDIP(14);
    EXPECT_EQ(list->GetColumnWidth(1), fitted);
    EXPECT_EQ(list->GetTopItem(), 0);

    // The first cells are unchanged, so the rows count as the same ones and the column keeps its
    // width although no cell needs it now.
    rows[390].cells[1] = "short";
    table->SetRows(rows, true);
    EXPECT_EQ(list->GetColumnWidth(1), fitted);

    // One different first cell makes this new content. The columns are measured from nothing, and
    // the width kept for the long text is given up.
    rows[0].cells[0] = "first";
    table->SetRows(rows, true);
    EXPECT_EQ(list->GetColumnWidth(1), plainWidth);
    Pump();
}

TEST_F(DataTableGui, CopyAndTheCopyKeyPutTabSeparatedTextOnTheClipboard) {
    DataTable* table = Make(true, false);
    // The first row has one cell more than there are columns. It is not displayed, but copying
    // must not lose it.
    table->SetRows({Row(1, {"2", "b", "extra"}), Row(2, {"1", "b"}), Row(3, {"3", "other"})}, false);
    // The filter leaves the rows with "b" and the sort puts "1" before "2", so the copied text
    // shows that displayed order is used and not stored order.
    table->SetFilterText("b");
    table->ClickColumn(0);

    // Returns an empty text if the clipboard cannot be opened or holds no text, which then fails
    // the comparison. It is closed only after a successful opening.
    auto clipboardText = []() {
        wxString text;
        if (wxTheClipboard->Open()) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data))
                text = data.GetText();
            wxTheClipboard->Close();
        }
        return text;
    };
    table->CopyToClipboard(false);
    EXPECT_EQ(clipboardText(), "Tick\tEvent\n1\tb\n2\tb\textra\n");

    // Ctrl+C with no selection copies the header line alone; with one, that row.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_controlDown = true;
    key.m_keyCode = 'C';
    // Sent to the inner window that draws the items and not to the list around it.
    key.SetEventObject(table->ListBody());
    table->ListBody()->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(clipboardText(), "Tick\tEvent\n");
    table->SelectRowByKey(1, false);
    table->ListBody()->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(clipboardText(), "Tick\tEvent\n2\tb\textra\n");
}

TEST_F(DataTableGui, ContextMenuModelSelectsTheRowAndRunsItsEntries) {
    DataTable* table = Make(false, false);
    DataRow row = Row(5, {"5", "has agents"});
    // Covers the values a row may bring along: 0 names no agent and is left out, and the repeated
    // 17 gets a single entry. That leaves one entry each for 17 and 5.
    row.unids = {0, 17, 17, 5};
    table->SetRows({Row(4, {"4", "plain"}), row}, false);
    std::vector<std::uint32_t> shown;
    int opened = 0;
    int selected = -1;
    table->showAgentInGame = [&](std::uint32_t unid) { shown.push_back(unid); };
    table->onRowSelected = [&](const DataRow& r) { selected = static_cast<int>(r.key); };
    // An activation without a function to run counts as no action: it adds no entry to the menu
    // and a double-click on the row does nothing.
    table->activationForRow = [&](const DataRow& r) {
        if (r.key == 4)
            return DataActivation{"Open event", [&] { ++opened; }};
        return DataActivation{"No action", nullptr};
    };

    // Opening the menu selects the row under it first and reports the selection, so the entries
    // and the visible selection agree.
    auto menu = table->PrepareContextMenu(1);
    EXPECT_EQ(selected, 5);
    EXPECT_EQ(table->SelectedItem(), 1);
    ASSERT_EQ(menu.size(), 5u);
    EXPECT_EQ(menu[0].label, "Copy row");
    EXPECT_EQ(menu[3].label, "Show UNID 17 in game");
    EXPECT_EQ(menu[4].label, "Show UNID 5 in game");
    table->RunMenuEntry(menu[4]);
    EXPECT_EQ(shown, (std::vector<std::uint32_t>{5}));

    menu = table->PrepareContextMenu(0);
    ASSERT_EQ(menu.front().label, "Open event");
    table->RunMenuEntry(menu.front());
    EXPECT_EQ(opened, 1);

    // Item 7 does not exist, as on a click below the last row. Entries that concern a row are left
    // out.
    EXPECT_EQ(table->PrepareContextMenu(7).size(), 1u); // "Copy table" alone

    // Activation (double-click or Enter) runs the row's action; a row without one does nothing.
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, table->GetList()->GetId());
    activate.SetEventObject(table->GetList());
    // Activation is given by item index; item 0 is key 4, the row that has an action.
    activate.m_itemIndex = 0;
    table->GetList()->GetEventHandler()->ProcessEvent(activate);
    EXPECT_EQ(opened, 2);
    activate.m_itemIndex = 1;
    table->GetList()->GetEventHandler()->ProcessEvent(activate);
    EXPECT_EQ(opened, 2);
}

TEST_F(DataTableGui, TooltipsForRowsAndHeaderColumns) {
    // The third column has no title but has a help text, the reverse of the second.
    DataTable* table =
        Make(false, false, {{"Tick", true, "World tick"}, {"Event", false, ""}, {"", false, "Third"}});
    table->SetRows({Row(1, {"1", "first"}), Row(2, {"2", "second", "third"})}, false);
    Pump();
    wxListCtrl* list = table->GetList();

    wxWindow* body = table->ListBody();
    ASSERT_NE(body, list);
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(1, rect));
    // The item rectangle is relative to the list, while the mouse event needs positions relative
    // to the inner window below the header. Going through screen coordinates takes out that
    // offset.
    const wxPoint inBody =
        body->ScreenToClient(list->ClientToScreen(rect.GetPosition() + wxPoint(5, rect.height / 2)));
    wxMouseEvent move(wxEVT_MOTION);
    move.SetEventObject(body);
    move.m_x = inBody.x;
    move.m_y = inBody.y;
    body->GetEventHandler()->ProcessEvent(move);
    // A cell whose column has no title is left out, so "third" does not appear.
    EXPECT_EQ(body->GetToolTipText(), "Tick: 2\nEvent: second");

    wxWindow* header = table->HeaderWindow();
    ASSERT_NE(header, nullptr);
    EXPECT_LT(header->GetPosition().y, body->GetPosition().y);
    wxMouseEvent over(wxEVT_MOTION);
    over.SetEventObject(header);
    over.m_x = 3;
    over.m_y = 3;
    header->GetEventHandler()->ProcessEvent(over);
    EXPECT_EQ(header->GetToolTipText(), "World tick");
    // Three pixels past the first column lies the second, which has no help. The tooltip must be
    // emptied, or "World tick" would stay up over the wrong column.
    over.m_x = list->GetColumnWidth(0) + 3;
    header->GetEventHandler()->ProcessEvent(over);
    EXPECT_EQ(header->GetToolTipText(), "");
    over.m_x = list->GetColumnWidth(0) + list->GetColumnWidth(1) + 3;
    header->GetEventHandler()->ProcessEvent(over);
    EXPECT_EQ(header->GetToolTipText(), "Third");
}

TEST_F(DataTableGui, ThemeColoursThePanelAndItsLabels) {
    DataTable* table = Make(false, true);
    // Dark mode is one setting for the whole program. It is put back at the end so that later
    // tests start with the theme they expect.
    const bool saved = Theme::IsDark();
    Theme::SetDark(true);
    table->ApplyTheme();
    EXPECT_EQ(table->GetBackgroundColour(), wxColour(30, 30, 30));
    EXPECT_EQ(Status(table)->GetForegroundColour(), wxColour(212, 212, 212));
    EXPECT_EQ(Follow()->GetForegroundColour(), wxColour(212, 212, 212));
    Theme::SetDark(false);
    table->ApplyTheme();
    EXPECT_EQ(table->GetBackgroundColour(), wxColour(255, 255, 255));
    Theme::SetDark(saved);
}

TEST_F(DataTableGui, SetColumnTitleRenamesAndRefits) {
    DataTable* table = Make(false, false);
    table->SetColumnTitle(1, "A much longer column title");
    wxListItem item;
    // The mask tells GetColumn which fields to fill in; without it the text would not be fetched.
    item.SetMask(wxLIST_MASK_TEXT);
    table->GetList()->GetColumn(1, item);
    EXPECT_EQ(item.GetText(), "A much longer column title");
    EXPECT_EQ(table->GetList()->GetColumnWidth(1),
              table->GetList()->GetTextExtent("A much longer column title").GetWidth() + table->FromDIP(30));
    // Indexes outside the columns are ignored on both sides: nothing is added and nothing is
    // renamed.
    table->SetColumnTitle(5, "ignored");
    table->SetColumnTitle(-1, "ignored");
    EXPECT_EQ(table->Columns().size(), 2u);
    EXPECT_EQ(table->FormatRows(false), "Tick\tA much longer column title\n");
}

} // namespace

namespace {

// A table that stores no rows: it knows a count and asks the owner for a cell's text when it needs
// one. The fixture is that owner and counts the questions.
class OwnerRowsGui : public QuorlinUiTest::HarnessTest {
protected:
    QuorlinUiTest::ClipboardLock clipboardLock_;
    void SetUp() override {
        HarnessTest::SetUp();
        // Skipping here also skips the test body, so the tests can use the table pointer without
        // checking it.
        if (!QuorlinUiTest::GuiReady())
            GTEST_SKIP() << "no display";
        DataTableOptions options;
        options.ownerRows = true;
        options.filter = true; // ignored: the owner narrows its rows
        options.emptyText = "Nothing here";
        table = new DataTable(panel, "Owned", {{"Item", true, ""}, {"Text", false, ""}}, options);
        sizer->Add(table, 1, wxEXPAND);
        // A fixed size limits how many rows fit on a page, and with it how many cells a painting
        // may ask for.
        frame->SetSize(600, 400);
        panel->Layout();
        Pump();
    }
    // Rows "item" and "row <item>"; every text asked for is counted.
    void Show(std::size_t count) {
        // The function is kept and called later, while painting or copying, so what it captures
        // has to live as long as the table uses it.
        table->SetOwnerRows(count, [this](std::size_t item, int column) {
            ++asked;
            return column == 0 ? wxString::Format("%zu", item) : wxString::Format("row %zu", item);
        });
    }

    DataTable* table = nullptr;
    std::size_t asked = 0;
};

TEST_F(OwnerRowsGui, ManyRowsCostOnlyThePaintedCells) {
    EXPECT_EQ(FindByName(frame, "Owned filter"), nullptr);
    EXPECT_EQ(dynamic_cast<wxStaticText*>(FindByName(table, "staticText"))->GetLabel(), "Nothing here");
    Show(200000);
    // Refresh marks the window as outdated and Update paints it at once, so the count below
    // includes a full drawing.
    frame->Refresh();
    frame->Update();
    Pump();
    wxListCtrl* list = table->GetList();
    EXPECT_EQ(list->GetItemCount(), 200000);
    EXPECT_EQ(table->ShownCount(), 200000u);
    // Asking for each of the two columns in 200000 rows would give 400000 questions.
    EXPECT_LT(asked, 2000u); // a page of cells, however many rows
    EXPECT_EQ(list->GetItemText(123456, 1), "row 123456");
    EXPECT_FALSE(dynamic_cast<wxStaticText*>(FindByName(table, "staticText"))->IsShown());

    // The table has nothing stored that it could sort, so the click leaves the items in place.
    table->ClickColumn(0); // the owner orders its rows
    EXPECT_EQ(list->GetItemText(0, 0), "0");
}

TEST_F(OwnerRowsGui, CopyTooltipAndMenuSeeTheOwnersCells) {
    Show(5);
    EXPECT_EQ(table->RowTooltipFor(3), "Item: 3\nText: row 3");
    // Item 5 is one past the last and gives an empty text; the owner is not asked for a row it
    // does not have.
    EXPECT_EQ(table->RowTooltipFor(5), "");
    // As long as the owner names no keys, the item number serves as the key.
    EXPECT_TRUE(table->SelectRowByKey(2, false));
    EXPECT_EQ(table->SelectedItem(), 2);
    EXPECT_EQ(table->FormatRows(true), "Item\tText\n2\trow 2\n");
    EXPECT_EQ(table->FormatRows(false), "Item\tText\n0\trow 0\n1\trow 1\n2\trow 2\n3\trow 3\n4\trow 4\n");

    std::vector<wxString> selected;
    // Set only after the first selection, so the list holds just the one made by the menu. The row
    // handed over is filled with the owner's cells.
    table->onRowSelected = [&](const DataRow& row) { selected.push_back(row.Cell(1)); };
    const auto entries = table->PrepareContextMenu(4);
    EXPECT_EQ(table->SelectedItem(), 4);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().label, "Copy row");
    EXPECT_EQ(selected, (std::vector<wxString>{"row 4"}));
}

TEST_F(OwnerRowsGui, ASelectionBeyondASmallerCountGoes) {
    Show(10);
    table->SelectRowByKey(8, false);
    // Item 8 no longer exists with four rows. The selection is dropped for good and not remembered
    // for when the count grows again.
    Show(4);
    EXPECT_EQ(table->SelectedItem(), -1);
    Show(10); // it does not come back with the row
    EXPECT_EQ(table->SelectedItem(), -1);
    table->SelectRowByKey(3, false);
    Show(10);
    EXPECT_EQ(table->SelectedItem(), 3); // the owner decides what an item is
}

// An owner that filters and sorts its rows itself keeps the table's filter box, Follow box and header
// clicks, and names its rows' keys and agents.
class OwnerFilteredRowsGui : public QuorlinUiTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        if (!QuorlinUiTest::GuiReady())
            GTEST_SKIP() << "no display";
    }
};

TEST_F(OwnerFilteredRowsGui, TheOwnerGetsTheFilterTheClicksAndNamesItsRows) {
    DataTableOptions options;
    options.ownerRows = true;
    // This is what brings back the filter box, which a table with owner rows otherwise does not
    // create even when asked to.
    options.ownerFilterAndSort = true;
    options.filter = true;
    options.follow = true;
    options.emptyText = "Nothing here";
    auto* table = new DataTable(panel, "Narrowed", {{"Item", true, ""}, {"Text", false, ""}}, options);
    sizer->Add(table, 1, wxEXPAND);
    frame->SetSize(600, 400);
    panel->Layout();
    Pump();
    auto* filter = dynamic_cast<wxSearchCtrl*>(FindByName(frame, "Narrowed filter"));
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(FindByName(frame, "Narrowed follow newest"), nullptr);
    EXPECT_TRUE(table->FollowTicked());

    // The owner's rows: items show keys 10, 20, 30 ... in reverse.
    std::vector<std::uint64_t> keys = {30, 20, 10};
    std::vector<wxString> filters;
    std::vector<int> clicks;
    table->onOwnerFilterChanged = [&](const wxString& text) { filters.push_back(text); };
    table->onOwnerColumnClicked = [&](int column) { clicks.push_back(column); };
    // Gives each item a key and an agent number that differ from its position, so a mix-up between
    // item and key would be noticed: item 1 has key 20 and agent 21.
    table->ownerRowIdentity = [&](std::size_t item, DataRow& row) {
        row.key = keys[item];
        row.unids = {static_cast<std::uint32_t>(keys[item] + 1)};
    };
    // The way back from key to item. The -1 for an unknown key is what makes SelectRowByKey return
    // false below.
    table->ownerItemOfKey = [&](std::uint64_t key) -> long {
        const auto found = std::find(keys.begin(), keys.end(), key);
        return found == keys.end() ? -1 : static_cast<long>(found - keys.begin());
    };
    // Looks the key up at the time of the call, so keys must always have at least as many entries
    // as the count last given to the table.
    const auto cell = [&](std::size_t item, int column) {
        return column == 0 ? wxString::Format("%llu", static_cast<unsigned long long>(keys[item])) : "text";
    };
    DataTable::OwnerView view;
    view.count = keys.size();
    table->SetOwnerView(view, cell);

    table->SetFilterText("abc");
    filter->SetValue("abcd"); // typed: the text event reaches the owner
    // Each change is reported once, whether set by the program or typed. The table only passes the
    // text on and hides no rows itself.
    EXPECT_EQ(filters, (std::vector<wxString>{"abc", "abcd"}));
    EXPECT_EQ(table->FilterText(), "abcd");
    table->ClickColumn(1);
    EXPECT_EQ(clicks, (std::vector<int>{1}));

    EXPECT_EQ(table->KeyOfItem(0), 30u);
    EXPECT_EQ(table->KeyOfItem(3), std::nullopt);
    EXPECT_TRUE(table->SelectRowByKey(10, false));
    EXPECT_EQ(table->SelectedItem(), 2);
    EXPECT_FALSE(table->SelectRowByKey(40, false));
    std::vector<std::uint64_t> activated;
    table->activationForRow = [&](const DataRow& row) {
        // The key is copied into the action, because the row is only lent for this call while the
        // action runs later from the menu.
        return DataActivation{"Open", [&activated, key = row.key] { activated.push_back(key); }};
    };
    table->showAgentInGame = [](std::uint32_t) {};
    const auto menu = table->PrepareContextMenu(1);
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu.front().label, "Open");
    table->RunMenuEntry(menu.front());
    EXPECT_EQ(activated, (std::vector<std::uint64_t>{20}));
    EXPECT_TRUE(
        std::any_of(menu.begin(), menu.end(), [](const ContextMenuEntry& e) { return e.unid == 21; }));

    // The owner says where the selection goes and whether rows were filtered out.
    auto* status = dynamic_cast<wxStaticText*>(FindByName(table, "staticText"));
    ASSERT_NE(status, nullptr);
    // The menu had selected item 1; the selection given with the view replaces it.
    view.selection = 0;
    table->SetOwnerView(view, cell);
    EXPECT_EQ(table->SelectedItem(), 0);
    EXPECT_FALSE(status->IsShown());
    // The emptied keys are followed at once by a view with a count of 0, so no painting in between
    // can ask for a cell that is gone.
    keys.clear();
    view = DataTable::OwnerView{};
    // An empty table has two messages. Only the owner knows whether rows exist that the filter
    // hides, so this flag chooses between "No matching rows" and the usual empty text.
    view.filteredOut = true;
    table->SetOwnerView(view, cell);
    EXPECT_EQ(table->ShownCount(), 0u);
    EXPECT_EQ(table->SelectedItem(), -1);
    EXPECT_EQ(status->GetLabel(), "No matching rows");
    view.filteredOut = false;
    table->SetOwnerView(view, cell);
    EXPECT_EQ(status->GetLabel(), "Nothing here");
}

TEST_F(OwnerRowsGui, ColumnsFitTheOwnersSamplesAndNarrowOnlyForNewContent) {
    wxListCtrl* list = table->GetList();
    const wxString wide = "a rather long text that needs room";
    const int titleWidth = list->GetTextExtent("Text").GetWidth() + list->FromDIP(30);
    const int fitted = list->GetTextExtent(wide).GetWidth() + list->FromDIP(14);
    Show(3);
    // The table cannot measure rows it does not store, so the owner hands over sample texts for
    // each column. The number identifies the content: while it stays the same columns only widen,
    // and a new one lets them narrow.
    table->FitOwnerColumns({{}, {wide}}, 1);
    EXPECT_EQ(list->GetColumnWidth(1), fitted);
    table->FitOwnerColumns({{}, {"short"}}, 1); // the same content: only widens
    EXPECT_EQ(list->GetColumnWidth(1), fitted);
    table->FitOwnerColumns({{}, {"short"}}, 2);
    // The content number changed from 1 to 2, so the width kept for the long text is given up and
    // the title decides.
    EXPECT_EQ(list->GetColumnWidth(1), titleWidth);
}

} // namespace
