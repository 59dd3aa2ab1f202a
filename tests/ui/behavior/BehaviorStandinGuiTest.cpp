// The Creatures 2 Behavior tab of the running program, fed by the stand-in game over its socket, whose
// creature gets sleepy, naps, is woken, gets hungry and eats: the "Sleep" page follows its state, its
// rest script runs and what interrupted them, and the "Eating" page its hunger, its eating signals and
// stimuli, its Eat neuron and the instincts queued for eating.
#include "ui/MainWindow.h"
#include "ui/tabs/behavior/BehaviorPanel.h"
#include "ui/tabs/events/EventsPanel.h"

#include "engine/connection/ClassicSocketSupport.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "session/EngineSession.h"
#include "ui/GuiTest.h"
#include "ui/mainwindow/RunningProgram.h"
#include "ui/widgets/DataTable.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>

namespace {

using QuorlinUiTest::FindByName;

InspectorUi::DataTable* TableIn(wxWindow* root, const wxString& name) {
    return dynamic_cast<InspectorUi::DataTable*>(FindByName(root, name + " table"));
}

std::vector<const InspectorUi::DataRow*> Shown(const InspectorUi::DataTable& table) {
    std::vector<const InspectorUi::DataRow*> rows;
    for (std::size_t i = 0; i < table.Model().ViewSize(); ++i)
        rows.push_back(table.Model().RowAtItem(static_cast<long>(i)));
    return rows;
}

// The value of a Field/Value row; empty when the table has no such row.
wxString ValueOf(const InspectorUi::DataTable& table, const wxString& field) {
    for (const auto* row : Shown(table))
        if (row->Cell(0) == field)
            return row->Cell(1);
    return wxString();
}

class BehaviorFromTheStandin : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
        ASSERT_TRUE(range.Valid());
        ASSERT_TRUE(
            ClassicTest::StartClassic(standin, 2, 0, {"--classic-build", "46", "--classic-tick-ms", "10"}))
            << standin.Error();
        ASSERT_TRUE(program.Open(QuorlinUiTest::TargetOf(standin, TargetGame::Creatures2)))
            << program.Error();
        ASSERT_TRUE(program.RunUntil([&] { return program.ShowPage("Behavior"); }))
            << "Creatures 2 build 46 offers no Behavior page";
        tab = dynamic_cast<BehaviorPanel*>(FindByName(program.Frame(), "Behavior"));
        ASSERT_NE(tab, nullptr);
        views = dynamic_cast<wxNotebook*>(FindByName(tab, "Behavior views"));
        ASSERT_NE(views, nullptr);
    }

    InspectorUi::DataTable& Table(const wxString& name) {
        InspectorUi::DataTable* table = TableIn(tab, name);
        EXPECT_NE(table, nullptr) << name;
        return *table;
    }

    ClassicTest::ScopedScanRange range;
    QuorlinTest::StandinProcess standin;
    QuorlinUiTest::RunningProgram program;
    BehaviorPanel* tab = nullptr;
    wxNotebook* views = nullptr;
};

TEST_F(BehaviorFromTheStandin, SleepFollowsTheCreaturesNapsAndWhatWokeIt) {
    InspectorUi::DataTable& state = Table("Current state");
    InspectorUi::DataTable& runs = Table("Rest script runs (newest first)");
    InspectorUi::DataTable& interruptions = Table("Rest interruptions (newest first)");
    InspectorUi::DataTable& selected = Table("Selected interruption");
    ASSERT_TRUE(program.RunUntil([&] { return ValueOf(state, "Tiredness").EndsWith(" / 255"); }))
        << "the sleep state never filled: " << ValueOf(state, "State");
    const wxString first = ValueOf(state, "State");
    EXPECT_TRUE(first == "Awake" || first == "Asleep" || first == "Dreaming (processing instincts)") << first;
    EXPECT_FALSE(ValueOf(state, "Times observed falling asleep").empty());

    // The creature falls asleep and is woken early often enough that a minute sees both.
    ASSERT_TRUE(program.RunUntil(
        [&] {
            return runs.Model().ViewSize() >= 1 && interruptions.Model().ViewSize() >= 1 &&
                   ValueOf(state, "Times observed falling asleep") != "0";
        },
        90))
        << "no rest script run or interruption reached the page; falling asleep observed "
        << ValueOf(state, "Times observed falling asleep");
    const auto latest = program.Session()->Latest();
    ASSERT_TRUE(latest && latest->classicDetails);
    const wxString script = Shown(runs).front()->Cell(0);
    EXPECT_TRUE(script == "Voluntary rest (41)" || script == "Involuntary nap (69)") << script;
    const auto* newest = Shown(interruptions).front();
    EXPECT_FALSE(newest->Cell(1).empty()) << "an interruption without its cause";
    EXPECT_TRUE(newest->Cell(4).StartsWith("Offset ")) << newest->Cell(4);

    // With no choice made, the newest interruption is detailed: its fields as the Events tab lists them.
    EXPECT_EQ(ValueOf(selected, "Sequence"),
              wxString::Format("%llu", static_cast<unsigned long long>(newest->key)));
    EXPECT_FALSE(ValueOf(selected, "Triggered by").empty());
    EXPECT_GT(selected.Model().ViewSize(), 8u);
}

TEST_F(BehaviorFromTheStandin, EatingFollowsHungerAndWhatTheCreatureAte) {
    views->SetSelection(1); // "Eating"
    InspectorUi::DataTable& hunger = Table("Hunger");
    InspectorUi::DataTable& signals = Table("Eating signals");
    InspectorUi::DataTable& stimuli = Table("Hunger-related stimuli (newest first)");
    InspectorUi::DataTable& eat = Table("Eat neuron (Action lobe, cell 12)");
    InspectorUi::DataTable& instincts = Table("Instincts queued for the Eat action");
    ASSERT_TRUE(program.RunUntil([&] { return ValueOf(hunger, "Hunger drive").EndsWith(" / 255"); }))
        << "the hunger table never filled: " << ValueOf(hunger, "Hunger");
    EXPECT_TRUE(ValueOf(hunger, "Hunger chemical").EndsWith(" / 255"));
    EXPECT_FALSE(ValueOf(hunger, "Current action").empty());

    // The creature gets hungry, chooses to eat and eats: the stimulus that fed it and the chemicals it
    // moved. (A creature already eating when the program began watching is seen choosing Eat only the
    // next time it does.)
    ASSERT_TRUE(program.RunUntil(
        [&] {
            return ValueOf(signals, "Eating stimulus (26)").Contains(" observed (most recent ") &&
                   stimuli.Model().ViewSize() >= 1 &&
                   ValueOf(signals, "Times Eat was chosen this session") != "0";
        },
        90))
        << "no eating reached the page: " << ValueOf(signals, "Eating stimulus (26)") << "; Eat chosen "
        << ValueOf(signals, "Times Eat was chosen this session");
    const auto* stimulus = Shown(stimuli).front();
    EXPECT_FALSE(stimulus->Cell(1).empty());
    EXPECT_TRUE(stimulus->Cell(2).Contains(" +")) << "no hunger chemical on " << stimulus->Cell(1);

    // "Open event" on the stimulus shows it in the Events tab.
    const std::uint64_t sequence = stimulus->key;
    const auto menu = stimuli.PrepareContextMenu(0);
    const auto open =
        std::find_if(menu.begin(), menu.end(), [](const auto& entry) { return entry.label == "Open event"; });
    ASSERT_NE(open, menu.end()) << "the stimulus offers no Open event";
    stimuli.RunMenuEntry(*open);
    program.RunFor(300);
    auto* events = dynamic_cast<EventsPanel*>(FindByName(program.Frame(), "Events"));
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(program.Book()->GetCurrentPage(), events);
    const long selected = events->Timeline().SelectedItem();
    ASSERT_GE(selected, 0) << "the stimulus is not selected in the Events tab";
    EXPECT_EQ(events->Timeline().Model().RowAtItem(selected)->key, sequence);
    ASSERT_TRUE(program.ShowPage("Behavior"));

    // The Eat neuron: its live output and, once captured, its own values.
    ASSERT_TRUE(program.RunUntil([&] { return !ValueOf(eat, "State / output / threshold").empty(); }, 30))
        << "the Eat neuron was never detailed: " << ValueOf(eat, "Wiring");
    EXPECT_FALSE(ValueOf(eat, "Live output").empty());
    EXPECT_TRUE(ValueOf(eat, "Dendrites").StartsWith("Type 0: ")) << ValueOf(eat, "Dendrites");

    // Instincts for eating wait for the creature's dreams.
    ASSERT_TRUE(program.RunUntil([&] { return instincts.Model().ViewSize() >= 1; }, 60))
        << "no instinct for the Eat action listed";
    EXPECT_FALSE(Shown(instincts).front()->Cell(0).empty());
}

// A reading the program took while another page was shown is on the Behavior page the moment it opens,
// with no reading in between.
TEST(BehaviorInTheRunningProgram, ShowsOnFirstShow) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(
        ClassicTest::StartClassic(standin, 2, 0, {"--classic-build", "46", "--classic-tick-ms", "20"}))
        << standin.Error();
    QuorlinUiTest::RunningProgram program;
    ASSERT_TRUE(program.Open(QuorlinUiTest::TargetOf(standin, TargetGame::Creatures2))) << program.Error();
    auto* tab = dynamic_cast<BehaviorPanel*>(
        program.HiddenPageWithReading("Behavior", [](const EngineSnapshot& latest) {
            return latest.creatureRecord && latest.classicDetails;
        }));
    ASSERT_NE(tab, nullptr) << "the Behavior page never waited, hidden, with a reading to show";
    ASSERT_FALSE(tab->IsShownOnScreen());
    EXPECT_TRUE(tab->RefreshPending());
    InspectorUi::DataTable* state = TableIn(tab, "Current state");
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(ValueOf(*state, "Tiredness").empty());
    program.BringToFront(tab);
    ASSERT_TRUE(tab->IsShownOnScreen());
    EXPECT_TRUE(ValueOf(*state, "Tiredness").EndsWith(" / 255")) << "the first show shows no state";
    EXPECT_FALSE(tab->RefreshPending());
}

} // namespace
