// A page whose log grows at every reading, in the real program against the stand-in: the log's new rows
// and scroll position are drawn, and the page's other windows are not laid out and drawn again with it.
#include "ui/tabs/events/EventsPanel.h"

#include "ui/GuiTest.h"
#include "ui/PageLayoutWatch.h"
#include "ui/mainwindow/RunningProgram.h"
#include "ui/widgets/DataTable.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>

namespace {

using QuorlinUiTest::RunningProgram;

TEST(PageResizesInTheRunningProgram, AFollowedGrowingLogRedrawsOnlyItself) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    RunningProgram program;
    ASSERT_TRUE(program.Start(2)) << program.Error();
    program.Resize(760, 600);
    ASSERT_TRUE(program.RunUntil([&] { return program.ShowPage("Events"); })) << "no Events page";
    auto* events = dynamic_cast<EventsPanel*>(QuorlinUiTest::FindByName(program.Frame(), "Events"));
    ASSERT_NE(events, nullptr);
    InspectorUi::DataTable& timeline = events->Timeline();
    const auto rows = [&] { return timeline.Model().ViewSize(); };
    ASSERT_TRUE(program.RunUntil([&] { return rows() >= 5; })) << "no events arrived";

    QuorlinUiTest::PageLayoutWatch watch(events);
    ASSERT_TRUE(watch.SeesLayouts());
    ASSERT_TRUE(watch.Settle()) << watch.LayoutsText();
    const std::size_t before = rows();
    ASSERT_TRUE(program.RunUntil([&] { return rows() >= before + 3; })) << "the log stopped growing";
    QuorlinUiTest::DrawPending();

    // The newest entry is the last row shown, and the rows were drawn.
    auto& list = dynamic_cast<wxListCtrl&>(*QuorlinUiTest::FindByName(events, "Event timeline"));
    const long count = list.GetItemCount();
    ASSERT_EQ(static_cast<std::size_t>(count), rows());
    EXPECT_GE(list.GetTopItem() + list.GetCountPerPage(), count) << "the newest entry is out of sight";
    EXPECT_GT(watch.PaintsOf(&list), 0) << watch.PaintsText();
    // Nothing was selected, so the event's detail beside the log did not change: before, each new row
    // count laid the whole page out again and drew it again with it.
    wxWindow* detail = QuorlinUiTest::FindByName(events, "Event fields table");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(watch.Paints() - watch.PaintsOutside(detail), 0) << watch.PaintsText();
}

} // namespace
