// The Creatures 3 / Docking Station Learning tab of the running program, fed by the stand-in game and its
// monitor: each of its four views, selected as a user selects it, fills from what the reader brings
// back: the learning signals of the monitor log (one of them opened in the Events tab), the dream
// knowledge and the instinct queue of the monitor's sections, and the dendrites of the migrating tracts
// with those seen to move between two captures.
#include "ui/MainWindow.h"
#include "ui/tabs/c3events/C3EventsPanel.h"
#include "ui/tabs/c3learning/C3LearningCapture.h"
#include "ui/tabs/c3learning/C3LearningPanel.h"
#include "ui/tabs/c3learning/TractTable.h"

#include "engine/model/C3MonitorCapture.h"
#include "session/EngineSession.h"
#include "ui/GuiTest.h"
#include "ui/mainwindow/LiveStandin.h"
#include "ui/mainwindow/RunningProgram.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>

namespace {

using QuorlinUiTest::FindByName;

wxString FactsOf(const InspectorUi::FactText* facts) {
    return facts != nullptr ? facts->GetLabel() : wxString("(no status)");
}

bool HasFactLabelled(const InspectorUi::FactText* facts, const wxString& label) {
    if (facts == nullptr)
        return false;
    for (const auto& fact : facts->Facts())
        if (fact.label == label)
            return true;
    return false;
}

bool HasFactValue(const InspectorUi::FactText* facts, const wxString& value) {
    if (facts == nullptr)
        return false;
    for (const auto& fact : facts->Facts())
        if (fact.value == value)
            return true;
    return false;
}

// The texts a list shows in one column, as the user reads them (owner rows included).
std::vector<wxString> ListColumn(const InspectorUi::DataTable& table, int column) {
    std::vector<wxString> texts;
    const wxListCtrl* list = table.GetList();
    for (long item = 0; item < list->GetItemCount(); ++item)
        texts.push_back(list->GetItemText(item, column));
    return texts;
}

class C3LearningFromTheStandin : public testing::TestWithParam<QuorlinUiTest::LiveGame> {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
        ASSERT_TRUE(live.Start(GetParam())) << live.Error();
        ASSERT_TRUE(program.RunUntil([&] { return program.ShowPage("Learning"); }))
            << "Docking Station offers no Learning page";
        tab = dynamic_cast<C3LearningPanel*>(FindByName(program.Frame(), "C3 learning"));
        ASSERT_NE(tab, nullptr);
    }

    void SelectView(int page) {
        tab->Views()->SetSelection(static_cast<std::size_t>(page));
        program.RunFor(100);
    }

    QuorlinUiTest::LiveStandin live;
    QuorlinUiTest::RunningProgram& program = live.Program();
    C3LearningPanel* tab = nullptr;
};

TEST_P(C3LearningFromTheStandin, LearningSignalsFromTheMonitorLogOpenInTheEventsTab) {
    SelectView(C3Learning::kLearningSignalsPage);
    InspectorUi::DataTable* signals = tab->TableNamed("Learning signals");
    ASSERT_NE(signals, nullptr);
    ASSERT_TRUE(program.RunUntil([&] { return signals->GetList()->GetItemCount() >= 3; }, 30))
        << "no learning signal listed: " << FactsOf(tab->StatusOf(C3Learning::kLearningSignalsPage));
    EXPECT_TRUE(HasFactLabelled(tab->StatusOf(C3Learning::kLearningSignalsPage), "Events in the log"))
        << FactsOf(tab->StatusOf(C3Learning::kLearningSignalsPage));
    for (const wxString& kind : ListColumn(*signals, 1))
        EXPECT_FALSE(kind.empty());
    for (const wxString& tick : ListColumn(*signals, 0))
        EXPECT_FALSE(tick.empty());

    // "Open event" of the newest signal: the Events page, with that event selected and detailed.
    const long item = signals->GetList()->GetItemCount() - 1;
    const std::vector<InspectorUi::ContextMenuEntry> menu = signals->PrepareContextMenu(item);
    const auto open =
        std::find_if(menu.begin(), menu.end(), [](const auto& entry) { return entry.label == "Open event"; });
    ASSERT_NE(open, menu.end()) << "the signal offers no Open event";
    const wxString kind = signals->GetList()->GetItemText(item, 1);
    signals->RunMenuEntry(*open);
    program.RunFor(300);
    auto* events = dynamic_cast<C3EventsPanel*>(FindByName(program.Frame(), "C3 events"));
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(program.Book()->GetCurrentPage(), events);
    const long selected = events->Timeline().SelectedItem();
    ASSERT_GE(selected, 0) << "the opened event is not selected in the timeline";
    EXPECT_GT(events->DetailTable().Model().ViewSize(), 3u) << "the opened " << kind << " is not detailed";

    // "Record events" turned off on the Events tab reaches the reader, and the signals say so.
    QuorlinUiTest::Click(events->RecordBox(), false);
    ASSERT_TRUE(program.ShowPage("Learning"));
    ASSERT_TRUE(program.RunUntil([&] {
        const auto latest = program.Session()->Latest();
        return latest && latest->monitorCapture && !latest->monitorCapture->recording &&
               HasFactValue(tab->StatusOf(C3Learning::kLearningSignalsPage),
                            "Recording is off. Earlier records are still shown.");
    })) << FactsOf(tab->StatusOf(C3Learning::kLearningSignalsPage));
    EXPECT_GT(signals->GetList()->GetItemCount(), 0) << "the signals recorded before were dropped";
}

TEST_P(C3LearningFromTheStandin, DreamKnowledgeAndInstinctsFromTheMonitorSections) {
    SelectView(C3Learning::kDreamKnowledgePage);
    InspectorUi::DataTable* knowledge = tab->TableNamed("Dream knowledge");
    ASSERT_NE(knowledge, nullptr);
    ASSERT_TRUE(program.RunUntil([&] { return knowledge->Model().ViewSize() >= 1; }, 30))
        << "no dream knowledge listed: " << FactsOf(tab->StatusOf(C3Learning::kDreamKnowledgePage));
    std::size_t decisions = 0;
    for (std::size_t i = 0; i < knowledge->Model().ViewSize(); ++i) {
        const auto* row = knowledge->Model().RowAtItem(static_cast<long>(i));
        // Named by the game's catalogue, on either transport, not by number.
        EXPECT_FALSE(row->Cell(0).empty() || row->Cell(0).StartsWith("Drive ")) << row->Cell(0);
        // A drive with no decision yet has no strength either.
        const bool decided = row->Cell(1) != "No decision yet";
        decisions += decided;
        EXPECT_EQ(row->Cell(3).Contains("."), decided) << row->Cell(1) << ": " << row->Cell(3);
    }
    EXPECT_GT(decisions, 0u) << "no drive has a decision";

    SelectView(C3Learning::kInstinctsPage);
    InspectorUi::DataTable* instincts = tab->TableNamed("Instinct queue");
    ASSERT_NE(instincts, nullptr);
    ASSERT_TRUE(program.RunUntil([&] { return instincts->Model().ViewSize() >= 1; }, 30))
        << "no instinct listed: " << FactsOf(tab->StatusOf(C3Learning::kInstinctsPage));
    EXPECT_TRUE(HasFactLabelled(tab->StatusOf(C3Learning::kInstinctsPage), "Pending"))
        << FactsOf(tab->StatusOf(C3Learning::kInstinctsPage));
    const auto* first = instincts->Model().RowAtItem(0);
    EXPECT_EQ(first->Cell(0), "1");
    EXPECT_FALSE(first->Cell(2).empty()) << "an instinct without its decision";
    EXPECT_FALSE(first->Cell(3).empty() || first->Cell(3).StartsWith("Drive ")) << first->Cell(3);
}

TEST_P(C3LearningFromTheStandin, MigratingTractsAndTheDendritesThatMoved) {
    SelectView(C3Learning::kMigratingTractsPage);
    ASSERT_TRUE(tab->ShowsMigratingTracts());
    InspectorUi::DataTable* tracts = tab->TableNamed("Migrating tracts");
    InspectorUi::DataTable* moved = tab->TableNamed("Moved dendrites");
    ASSERT_TRUE(tracts && moved);
    ASSERT_TRUE(program.RunUntil([&] { return tracts->GetList()->GetItemCount() >= 1; }, 30))
        << "no migrating tract listed: " << FactsOf(tab->StatusOf(C3Learning::kMigratingTractsPage));
    EXPECT_TRUE(HasFactLabelled(tab->StatusOf(C3Learning::kMigratingTractsPage), "Tracts"))
        << FactsOf(tab->StatusOf(C3Learning::kMigratingTractsPage));
    for (const wxString& tract : ListColumn(*tracts, 0))
        EXPECT_FALSE(tract.empty());

    // The stand-in moves dendrites as its world ticks: a later capture sees them at new neurons.
    ASSERT_TRUE(program.RunUntil([&] { return moved->GetList()->GetItemCount() >= 1; }, 40))
        << "no moved dendrite listed: " << FactsOf(tab->StatusOf(C3Learning::kMigratingTractsPage));
    const std::vector<wxString> before = ListColumn(*moved, 3);
    const std::vector<wxString> after = ListColumn(*moved, 4);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NE(before[i], after[i]) << "a dendrite listed as moved that kept its endpoints";
}

// Every reading of the stand-in changes the weights in sight and fits the columns to the rows in
// sight; while the tracts stay the same, no column narrows (a column that came and went with the texts
// in sight made the list lay out and draw itself twice a reading).
TEST_P(C3LearningFromTheStandin, TheTractsColumnsOnlyWidenWhileTheWeightsChange) {
    SelectView(C3Learning::kMigratingTractsPage);
    InspectorUi::DataTable* tracts = tab->TableNamed("Migrating tracts");
    ASSERT_NE(tracts, nullptr);
    ASSERT_TRUE(program.RunUntil([&] { return tracts->GetList()->GetItemCount() >= 1; }, 30));
    const std::uint64_t content = tab->Tracts().Rows().ContentKey();
    const auto widths = [&] {
        std::vector<int> w;
        for (int c = 0; c < tracts->GetList()->GetColumnCount(); ++c)
            w.push_back(tracts->GetList()->GetColumnWidth(c));
        return w;
    };
    const std::vector<wxString> weightsBefore = ListColumn(*tracts, 4);
    std::vector<int> last = widths();
    const int builds = tab->TractPageBuilds();
    int readings = 0;
    program.RunUntil(
        [&] {
            if (tab->TractPageBuilds() != builds + readings) {
                readings = tab->TractPageBuilds() - builds;
                if (tab->Tracts().Rows().ContentKey() == content) {
                    const std::vector<int> now = widths();
                    for (std::size_t c = 0; c < now.size(); ++c)
                        EXPECT_GE(now[c], last[c]) << "column " << c << " after " << readings << " readings";
                    last = now;
                }
            }
            return readings >= 8;
        },
        30);
    EXPECT_GE(readings, 8);
    EXPECT_NE(ListColumn(*tracts, 4), weightsBefore) << "the weights in sight never changed";
}

// The learning signals of a log the program recorded while another page was shown are listed the moment
// the Learning page opens on them, with no reading in between.
TEST_P(C3LearningFromTheStandin, SignalsOnFirstShow) {
    ASSERT_TRUE(program.ShowPage("Overview"));
    tab->Views()->SetSelection(C3Learning::kLearningSignalsPage);
    ASSERT_TRUE(program.RunUntil([&] {
        const auto latest = program.Session()->Latest();
        return !tab->IsShownOnScreen() && latest && latest->monitorCapture &&
               latest->monitorCapture->events.size() >= 20;
    })) << "no log recorded while the page was hidden";
    QuorlinUiTest::PollUntil(
        program.Frame(), [] { return false; }, 300);
    EXPECT_TRUE(tab->RefreshPending());
    program.BringToFront(tab);
    ASSERT_TRUE(tab->IsShownOnScreen());
    EXPECT_GT(tab->TableNamed("Learning signals")->GetList()->GetItemCount(), 0)
        << "the first show lists nothing";
    EXPECT_FALSE(tab->RefreshPending());
}

// Over the engine's shared memory and over TCP alone: the names come from the same catalogue either way.
INSTANTIATE_TEST_SUITE_P(Transports, C3LearningFromTheStandin,
                         testing::Values(QuorlinUiTest::LiveGame::C3SharedMemory,
                                         QuorlinUiTest::LiveGame::C3Tcp),
                         QuorlinUiTest::LiveGameName);

} // namespace
