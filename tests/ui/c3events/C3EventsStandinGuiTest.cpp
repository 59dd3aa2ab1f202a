// The Creatures 3 / Docking Station Events tab of the running program while the stand-in's monitor records
// its creature: the timeline grows as the game runs, with the tab on screen, and the detail pane of an
// event of each kind lists the event's own field rows, the common ones first, in the order they are
// documented, and agrees with the timeline row it belongs to.
#include "ui/MainWindow.h"
#include "ui/tabs/c3events/C3EventsPanel.h"

#include "engine/model/C3MonitorCapture.h"
#include "session/EngineSession.h"
#include "ui/GuiTest.h"
#include "ui/mainwindow/LiveStandin.h"
#include "ui/mainwindow/RunningProgram.h"
#include "ui/widgets/DataTable.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>

#include <map>

namespace {

using QuorlinUiTest::FindByName;

// The rows every kind lists after the four common rows, as far as they are fixed for the kind.
const std::map<wxString, std::vector<wxString>>& KindRows() {
    // The keys are the texts of the timeline's kind column, and the number of entries is also the
    // number of kinds the test waits for. Names such as "From" and "To" occur under several kinds,
    // so the lists are compared by position. A kind may list further rows after these; the test
    // only demands that these come first.
    static const std::map<wxString, std::vector<wxString>> rows = {
        {"Stimulus",
         {"Stimulus", "From", "Source script event", "Delivery", "Attention cue", "Decision cue",
          "Attention override", "Decision override", "Flags", "Strength", "Learning disabled by script"}},
        {"Decision",
         {"From", "To", "Decision lobe winner", "Overridden", "IT", "Target category (IT)", "Outcome",
          "Script event"}},
        {"Attention", {"From", "To", "IT", "Overridden", "Out of sight"}},
        {"Reflex", {"Action", "Locus", "Script started"}},
        {"Life state", {"From", "To", "Cause"}},
        {"Life stage", {"From", "To"}},
        {"Instinct",
         {"Input 1", "Input 2", "Input 3", "Decision", "Reinforced drive", "Gene amount", "Applied",
          "Decision lobe winner", "Instincts still queued"}},
        {"Dream knowledge", {"Drive", "Decision", "Attention", "Strength"}},
        {"Script chemical", {"Chemical", "Requested", "Concentration change"}},
        {"Script drive", {"Drive", "Chemical", "Requested", "Concentration change", "Learning"}},
        {"Reward or punishment", {"Kind", "Tract", "Chemical", "Threshold", "Rate"}},
    };
    return rows;
}

// Copies name and value of each shown row in order. The program keeps running during the test, and
// the copy stays as it was read even if the table is filled again.
std::vector<std::pair<wxString, wxString>> DetailRows(const InspectorUi::DataTable& detail) {
    std::vector<std::pair<wxString, wxString>> rows;
    for (std::size_t i = 0; i < detail.Model().ViewSize(); ++i) {
        const auto* row = detail.Model().RowAtItem(static_cast<long>(i));
        rows.emplace_back(row->Cell(0), row->Cell(1));
    }
    return rows;
}

class C3EventsFromTheStandin : public testing::TestWithParam<QuorlinUiTest::LiveGame> {};

TEST_P(C3EventsFromTheStandin, EventsArriveLiveAndEachKindIsDetailedByItsFields) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    QuorlinUiTest::LiveStandin live;
    ASSERT_TRUE(live.Start(GetParam())) << live.Error();
    QuorlinUiTest::RunningProgram& program = live.Program();
    // Asked again until it succeeds, because the program has to run for a while before the page
    // can be shown.
    ASSERT_TRUE(program.RunUntil([&] { return program.ShowPage("Events"); })) << "no Events page";
    auto* tab = dynamic_cast<C3EventsPanel*>(FindByName(program.Frame(), "C3 events"));
    ASSERT_NE(tab, nullptr);
    // The tab must be the current page, as the panel fills its timeline only while it is shown;
    // behind another page the waits below would run out.
    ASSERT_EQ(program.Book()->GetCurrentPage(), tab);
    InspectorUi::DataTable& timeline = tab->Timeline();

    // Every kind the stand-in records, listed while the page is shown.
    const auto kinds = [&] {
        std::set<wxString> seen;
        for (std::size_t i = 0; i < timeline.Model().ViewSize(); ++i)
            seen.insert(timeline.Model().RowAtItem(static_cast<long>(i))->Cell(3));
        return seen;
    };
    ASSERT_TRUE(program.RunUntil([&] { return kinds().size() == KindRows().size(); }, 40))
        << "the timeline lists " << kinds().size() << " kinds";
    // The count is taken only after all kinds are listed, so the wait that follows proves that the
    // timeline still grows while it is on screen, and not just that it was filled once.
    const std::size_t listed = timeline.Model().StoredCount();
    ASSERT_TRUE(program.RunUntil([&] { return timeline.Model().StoredCount() > listed; }))
        << "no event arrived while the page was shown";

    for (const auto& [kind, expected] : KindRows()) {
        SCOPED_TRACE(kind.ToStdString());
        const InspectorUi::DataRow* row = nullptr;
        // The loop does not stop at the first match, so it ends with the last row of the kind, the
        // one nearest to the end of the timeline. Older rows are the first to be trimmed when the
        // log moves on.
        for (std::size_t i = 0; i < timeline.Model().ViewSize(); ++i)
            if (timeline.Model().RowAtItem(static_cast<long>(i))->Cell(3) == kind)
                row = timeline.Model().RowAtItem(static_cast<long>(i));
        ASSERT_NE(row, nullptr);
        // Copied before the event loop runs again, since live events may change the model and
        // leave the pointer without its row. The selection goes by key for the same reason:
        // positions shift when rows are trimmed.
        const InspectorUi::DataRow picked = *row;
        ASSERT_TRUE(timeline.SelectRowByKey(picked.key, true));
        QuorlinUiTest::Pump(1);
        const auto rows = DetailRows(tab->DetailTable());
        // Stops the test before the indexed reads below. A "Life stage" event needs at least 4 + 2
        // = 6 rows, a "Stimulus" at least 4 + 11 = 15.
        ASSERT_GE(rows.size(), 4 + expected.size());
        EXPECT_EQ(rows[0].first, "Session and sequence");
        // The timeline row holds the sequence in cell 2 but not the session, so only the end of
        // this value can be compared. Cells 1 and 0 hold the world tick and the engine tick.
        EXPECT_TRUE(rows[0].second.EndsWith(", " + picked.Cell(2))) << rows[0].second;
        EXPECT_EQ(rows[1], std::make_pair(wxString("World tick"), picked.Cell(1)));
        EXPECT_EQ(rows[2], std::make_pair(wxString("Engine tick"), picked.Cell(0)));
        EXPECT_EQ(rows[3].first, "Script running at the time");
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(rows[4 + i].first, expected[i]);
            EXPECT_FALSE(rows[4 + i].second.empty()) << expected[i] << " has no value";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, C3EventsFromTheStandin,
                         testing::Values(QuorlinUiTest::LiveGame::C3SharedMemory,
                                         QuorlinUiTest::LiveGame::C3Tcp),
                         QuorlinUiTest::LiveGameName);

} // namespace
