// Column widths as a user meets them in the running program against the stand-in: at the default
// window the lists whose titles alone ask for more than their width give up title margin rather than
// their last columns, at the smallest window the Events timeline keeps its event texts in sight and a
// narrow table keeps a filter box to type into, and the Events page lists the log on its first show.
#include "ui/GuiTest.h"
#include "ui/mainwindow/RunningProgram.h"
#include "ui/tabs/brain/BrainPanel.h"
#include "ui/tabs/brain/BrainPanelImpl.h"
#include "ui/tabs/c3events/C3EventsPanel.h"
#include "ui/tabs/events/EventsPanel.h"
#include "ui/widgets/DataTable.h"

#include "engine/model/EngineSnapshot.h"

#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/srchctrl.h>

#include <algorithm>
#include <string>

namespace {

using QuorlinUiTest::RunningProgram;

std::string GameName(int game) {
    return game == 0 ? std::string("Docking Station") : "Creatures " + std::to_string(game);
}

// The shown list of this name on the current page (both Events tabs have an "Event timeline").
wxListCtrl* ShownList(RunningProgram& program, const char* name) {
    wxWindow* page = program.Book()->GetCurrentPage();
    auto* list = dynamic_cast<wxListCtrl*>(QuorlinUiTest::FindByName(page, name));
    return list != nullptr && list->IsShownOnScreen() ? list : nullptr;
}

// What the generic list leaves beside a cell's text: the text is cut with an ellipsis in less.
constexpr int kCellPadding = 8;

// The widest text a column shows, its title included, as the list measures it.
int TextNeed(wxListCtrl* list, int column) {
    wxListItem header;
    header.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(column, header);
    int need = list->GetTextExtent(header.GetText()).GetWidth();
    for (long i = 0; i < list->GetItemCount(); ++i)
        need = std::max(need, list->GetTextExtent(list->GetItemText(i, column)).GetWidth());
    return need;
}

// Every column shows its texts whole and ends inside the list's client area.
void ExpectEveryColumnWholeInSight(wxListCtrl* list, const std::string& where) {
    int right = 0;
    for (int c = 0; c < list->GetColumnCount(); ++c) {
        EXPECT_GE(list->GetColumnWidth(c), TextNeed(list, c) + kCellPadding)
            << where << ": column " << c << " cuts its text";
        right += list->GetColumnWidth(c);
    }
    EXPECT_LE(right, list->GetClientSize().GetWidth())
        << where << ": the last columns lie beyond the list's " << list->GetClientSize().GetWidth() << " px";
}

// The Docking Station organs list at the default window: its titles with their full margins ask for a
// few pixels more than the list has, so the "ATP cost" column ended past the list's edge.
TEST(ColumnsInTheRunningProgram, TheOrgansListShowsEveryColumnAtTheDefaultWindow) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    RunningProgram program;
    ASSERT_TRUE(program.Start(0)) << program.Error();
    program.Resize(1180, 840);
    ASSERT_TRUE(program.RunUntil([&] { return program.ShowPage("Body"); }));
    wxListCtrl* organs = nullptr;
    ASSERT_TRUE(program.RunUntil([&] {
        organs = ShownList(program, "Organs");
        return organs != nullptr && organs->GetItemCount() > 0;
    })) << "no organs were listed";
    program.RunFor(600);
    ExpectEveryColumnWholeInSight(organs, "Organs");
}

// Every column shows its texts whole, up to the widest a fitted column may grow (the texts of a wider
// cell stay whole in the row's tooltip), and when the columns need more than the list's width the
// list scrolls sideways as far as the end of its last column.
void ExpectEveryColumnWholeWithinReach(wxListCtrl* list, const std::string& where) {
    const int widest = list->FromDIP(480);
    int right = 0;
    for (int c = 0; c < list->GetColumnCount(); ++c) {
        EXPECT_GE(list->GetColumnWidth(c), std::min(TextNeed(list, c) + kCellPadding, widest))
            << where << ": column " << c << " cuts its text";
        right += list->GetColumnWidth(c);
    }
    if (right <= list->GetClientSize().GetWidth())
        return;
    // The list scrolls in whole units, so the end of its last column's margin may stay out of reach;
    // the text and its padding may not.
    const int last = list->GetColumnCount() - 1;
    const int margin = list->GetColumnWidth(last) - TextNeed(list, last) - kCellPadding;
    int unitX = 0, unitY = 0;
    list->GetScrollPixelsPerUnit(&unitX, &unitY);
    const int reach = list->GetScrollRange(wxHORIZONTAL) * std::max(unitX, 1);
    EXPECT_GT(reach, list->GetClientSize().GetWidth()) << where << ": the list does not scroll sideways";
    EXPECT_GE(reach, right - std::max(margin, 0)) << where << ": the list scrolls short of its last column";
}

// At the default window the lists whose columns together need more than the width their page gives
// them (the organ values beside the chemicals, the brain's details pane of the width it starts at) keep
// every text whole and scroll to their last columns.
TEST(ColumnsInTheRunningProgram, WideListsScrollToTheirLastColumnAtTheDefaultWindow) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    RunningProgram program;
    ASSERT_TRUE(program.Start(0)) << program.Error();
    program.Resize(1180, 840);
    ASSERT_TRUE(program.RunUntil([&] { return program.ShowPage("Body"); }));
    wxListCtrl* values = nullptr;
    ASSERT_TRUE(program.RunUntil([&] {
        values = ShownList(program, "Organ values");
        return values != nullptr && values->GetItemCount() > 0;
    })) << "no organ values were listed";
    program.RunFor(600);
    ExpectEveryColumnWholeWithinReach(values, "Organ values");

    ASSERT_TRUE(program.RunUntil([&] { return program.ShowPage("Brain"); }));
    auto* brain = dynamic_cast<BrainPanel*>(QuorlinUiTest::FindByName(program.Book(), "Brain"));
    ASSERT_NE(brain, nullptr);
    wxNotebook* details = brain->Internals().details;
    for (std::size_t i = 0; i < details->GetPageCount(); ++i)
        if (details->GetPageText(i) == "All lobes")
            details->SetSelection(i);
    wxListCtrl* lobes = nullptr;
    ASSERT_TRUE(program.RunUntil([&] {
        lobes = ShownList(program, "All lobes");
        return lobes != nullptr && lobes->GetItemCount() > 0;
    })) << "no lobes were listed";
    program.RunFor(600);
    ExpectEveryColumnWholeWithinReach(lobes, "All lobes");
}

// At the smallest window the timeline's last column, the event's text, keeps a width to read in sight
// beside the fields of the chosen event, in every game.
class EventsAtTheSmallestWindow : public testing::TestWithParam<int> {};

TEST_P(EventsAtTheSmallestWindow, TheEventColumnHasRoomToRead) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    const int game = GetParam();
    RunningProgram program;
    ASSERT_TRUE(program.Start(game)) << program.Error();
    program.Resize(760, 600);
    wxListCtrl* timeline = nullptr;
    ASSERT_TRUE(program.RunUntil([&] {
        timeline = program.ShowPage("Events") ? ShownList(program, "Event timeline") : nullptr;
        return timeline != nullptr && timeline->GetItemCount() > 3;
    })) << GameName(game)
        << ": no events were listed";
    program.RunFor(600);
    const int last = timeline->GetColumnCount() - 1;
    int start = 0;
    for (int c = 0; c < last; ++c)
        start += timeline->GetColumnWidth(c);
    const int inSight =
        std::min(timeline->GetColumnWidth(last), timeline->GetClientSize().GetWidth() - start);
    // With the scroll bars shown, the columns before it and the fields pane's least width leave the
    // Docking Station's event text about 110 px at 760 wide: some fifteen characters.
    const int wanted = std::min(TextNeed(timeline, last) + kCellPadding, timeline->FromDIP(100));
    EXPECT_GE(inSight, wanted) << GameName(game) << ": the Event column shows " << inSight << " px";
    // The columns before it show their texts whole.
    for (int c = 0; c < last; ++c)
        EXPECT_GE(timeline->GetColumnWidth(c), TextNeed(timeline, c) + kCellPadding) << "column " << c;
}

INSTANTIATE_TEST_SUITE_P(Games, EventsAtTheSmallestWindow, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("DockingStation")
                                                    : "Creatures" + std::to_string(info.param);
                         });

// The goal table's changes beside the heat map get the splitter's least pane at the smallest window:
// their filter box keeps a width to type into, with the follow box below it; the heat map gets its
// width back once the window is larger.
TEST(ColumnsInTheRunningProgram, TheGoalChangesKeepAFilterBoxAtTheSmallestWindow) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    RunningProgram program;
    ASSERT_TRUE(program.Start(1)) << program.Error();
    program.Resize(760, 600);
    ASSERT_TRUE(program.RunUntil([&] { return program.ShowPage("Learning"); }));
    auto* views = dynamic_cast<wxNotebook*>(QuorlinUiTest::FindByName(program.Frame(), "Learning views"));
    ASSERT_NE(views, nullptr);
    for (std::size_t i = 0; i < views->GetPageCount(); ++i)
        if (views->GetPageText(i) == "Goal table")
            views->SetSelection(i);
    program.RunFor(600);
    wxWindow* filter = QuorlinUiTest::FindByName(program.Frame(), "Goal score changes filter");
    wxWindow* follow = QuorlinUiTest::FindByName(program.Frame(), "Goal score changes follow newest");
    ASSERT_TRUE(filter && follow);
    ASSERT_TRUE(filter->IsShownOnScreen());
    EXPECT_GE(filter->GetSize().GetWidth(), filter->FromDIP(160));
    // The follow box stays whole, inside the table.
    wxWindow* table = filter->GetParent();
    const wxRect inside(table->GetClientSize());
    const wxRect box(table->ScreenToClient(follow->GetScreenPosition()), follow->GetSize());
    EXPECT_TRUE(inside.Contains(box)) << "the follow box lies outside its table";
    EXPECT_GE(follow->GetSize().GetWidth(), follow->GetBestSize().GetWidth());

    // Made larger again, the window gives the heat map back its width.
    auto* splitter = dynamic_cast<wxSplitterWindow*>(table->GetParent());
    ASSERT_NE(splitter, nullptr);
    program.Resize(1180, 840);
    program.RunFor(300);
    const int total = splitter->GetClientSize().GetWidth();
    EXPECT_EQ(
        splitter->GetSashPosition(),
        std::min(splitter->FromDIP(732), total - splitter->GetMinimumPaneSize() - splitter->GetSashSize()))
        << "in a splitter of " << total;
}

// The Events page, shown right after the start and again at once after the first reading, lists the
// log as soon as a reading has brought events: it is not blank for a refresh or two.
class EventsOnTheFirstShow : public testing::TestWithParam<int> {};

std::size_t TimelineRows(RunningProgram& program, int game) {
    if (game == 0) {
        auto* tab = dynamic_cast<C3EventsPanel*>(QuorlinUiTest::FindByName(program.Frame(), "C3 events"));
        return tab != nullptr ? static_cast<std::size_t>(tab->Timeline().GetList()->GetItemCount()) : 0;
    }
    auto* tab = dynamic_cast<EventsPanel*>(QuorlinUiTest::FindByName(program.Frame(), "Events"));
    return tab != nullptr ? static_cast<std::size_t>(tab->Timeline().GetList()->GetItemCount()) : 0;
}

std::size_t EventsRead(RunningProgram& program, int game) {
    const auto latest = program.Session()->Latest();
    if (!latest)
        return 0;
    if (game == 0)
        return latest->monitorCapture ? latest->monitorCapture->events.size() : 0;
    return latest->classicDetails ? latest->classicDetails->events.size() : 0;
}

TEST_P(EventsOnTheFirstShow, TheTimelineIsFilledOnceEventsAreRead) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    const int game = GetParam();
    for (const bool afterFirstReading : {false, true}) {
        RunningProgram program;
        ASSERT_TRUE(program.Start(game)) << program.Error();
        program.Resize(1180, 840);
        if (afterFirstReading) {
            ASSERT_TRUE(program.RunUntil([&] { return EventsRead(program, game) > 0; }))
                << GameName(game) << ": no events were read";
        }
        // The page as early as it exists.
        ASSERT_TRUE(program.RunUntil([&] { return program.ShowPage("Events"); }))
            << GameName(game) << ": no Events page";
        // From the first reading with events on, the frame's next delivery lists them.
        ASSERT_TRUE(program.RunUntil([&] { return EventsRead(program, game) > 0; }));
        program.RunFor(100);
        EXPECT_GT(TimelineRows(program, game), 0u)
            << GameName(game) << (afterFirstReading ? ", shown after the first reading" : ", shown at start")
            << ": " << EventsRead(program, game) << " events read, none listed";
    }
}

INSTANTIATE_TEST_SUITE_P(Games, EventsOnTheFirstShow, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("DockingStation")
                                                    : "Creatures" + std::to_string(info.param);
                         });

} // namespace
