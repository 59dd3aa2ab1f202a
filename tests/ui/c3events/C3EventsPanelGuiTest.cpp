// The Creatures 3 / Docking Station Events tab in a harness frame: its first state, the status texts
// without a log, the category boxes over the timeline, appending and trimming between snapshots, the
// detail that follows every refresh, OpenEvent, the record box and its handler, rendering only while
// shown, and the sash at its first size.
#include "ui/tabs/c3events/C3EventsPanel.h"

#include "C3EventSnapshots.h"
#include "describe/C3EventTexts.h"
#include "ui/GuiTest.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/splitter.h>
#include <wx/srchctrl.h>

#include <algorithm>
#include <vector>

namespace {

using C3EventsTest::MakeLog;
using C3EventsTest::MonitorSnapshot;
using QuorlinUiTest::Click;
using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

// Puts a fresh Events panel into the harness frame for each test, hands it snapshots built from
// numbered logs, and reads the result back from the real widgets. The helpers turn what is on
// screen into plain lists of fact texts, event numbers and field names, so a test can compare a
// whole view in one line. Event numbers decide the kind (number modulo 11), which is how the tests
// know what a category box must hide. The two handlers set on the panel only record their calls,
// in recordingChanges and shown.
class C3EventsPanelGui : public QuorlinUiTest::HarnessTest {
protected:
    // The base class has to run first, because panel and sizer are used right after it. Without a
    // display the skip returns before the tab is created, and GoogleTest then does not run the
    // test body, so the tests may use tab without checking it for null.
    void SetUp() override {
        HarnessTest::SetUp();
        if (!QuorlinUiTest::GuiReady())
            GTEST_SKIP() << "no display";
        tab = new C3EventsPanel(panel);
        tab->SetRecordingChangedHandler([this] { ++recordingChanges; });
        tab->SetShowAgentHandler([this](std::uint32_t id) { shown.push_back(id); });
        sizer->Add(tab, 1, wxEXPAND);
        panel->Layout();
        Pump();
    }

    std::vector<wxString> Facts() {
        std::vector<wxString> texts;
        // A fact without a label gives its value alone, as in "Not recording"; one with a label
        // gives both, as in "Events in log: 12". The expected lists in the tests are written in
        // this form.
        for (const auto& fact : tab->StatusFacts().Facts())
            texts.push_back(fact.label.empty() ? fact.value : fact.label + ": " + fact.value);
        return texts;
    }
    // Walks the view, not the stored rows, so events hidden by a box or by the filter text are
    // missing from the list. The key of a row is the number of its event, which makes the result
    // comparable with the range given to MakeLog.
    std::vector<std::uint64_t> TimelineKeys() {
        std::vector<std::uint64_t> keys;
        const auto& model = tab->Timeline().Model();
        for (std::size_t i = 0; i < model.ViewSize(); ++i)
            keys.push_back(model.RowAtItem(static_cast<long>(i))->key);
        return keys;
    }
    std::vector<wxString> DetailFields() {
        std::vector<wxString> names;
        const auto& model = tab->DetailTable().Model();
        for (std::size_t i = 0; i < model.ViewSize(); ++i)
            names.push_back(model.RowAtItem(static_cast<long>(i))->Cell(0));
        return names;
    }
    // Answers with the event number and not with the row position, since the position of a
    // selected event changes when rows are trimmed or shown above it. A negative item means that
    // nothing is selected and gives nullopt.
    std::optional<std::uint64_t> SelectedKey() {
        const long item = tab->Timeline().SelectedItem();
        if (item < 0)
            return std::nullopt;
        return tab->Timeline().Model().RowAtItem(item)->key;
    }
    // The item is the position in the current view, counted from 0, so the event it means depends
    // on the boxes and the filter text. Pumping afterwards lets pending events run before the test
    // reads the selection or the detail.
    void SelectTimelineRow(long item) {
        tab->Timeline().GetList()->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Pump(1);
    }

    C3EventsPanel* tab = nullptr;
    int recordingChanges = 0;
    std::vector<std::uint32_t> shown;
    // Shared by the snapshots of one test, so successive snapshots differ in their log and not in
    // their catalogue.
    std::shared_ptr<const Catalogue> catalogue = std::make_shared<const Catalogue>();
};

TEST_F(C3EventsPanelGui, StartsWaitingWithEveryBoxTicked) {
    EXPECT_EQ(tab->GetName(), "C3 events");
    EXPECT_EQ(Facts(), (std::vector<wxString>{"Waiting for events"}));
    EXPECT_TRUE(tab->RecordBox()->GetValue());
    EXPECT_EQ(tab->RecordBox()->GetName(), "Record events");
    // Listed in the order of the category indexes. The loop below runs to kCategoryCount and
    // indexes this array, so a new category needs its label here at the same position.
    const char* labels[] = {"Stimuli",      "Decisions", "Attention",     "Reflexes",
                            "Life changes", "Learning",  "Script changes"};
    for (std::size_t i = 0; i < C3Events::kCategoryCount; ++i) {
        EXPECT_TRUE(tab->CategoryBox(i)->GetValue());
        EXPECT_EQ(tab->CategoryBox(i)->GetLabel(), labels[i]);
        EXPECT_EQ(tab->CategoryBox(i)->GetName(), "check");
    }
    EXPECT_TRUE(tab->IsRecording());
    EXPECT_EQ(tab->Timeline().Model().StoredCount(), 0u);
    EXPECT_NE(FindByName(tab, "Event timeline"), nullptr);
    EXPECT_NE(FindByName(tab, "Event fields"), nullptr);
    EXPECT_NE(FindByName(tab, "Event timeline filter"), nullptr);
    EXPECT_NE(FindByName(tab, "Event timeline follow newest"), nullptr);
    EXPECT_EQ(tab->Timeline().Columns().size(), 5u);
    EXPECT_EQ(tab->Timeline().Columns()[0].tooltip, "Engine ticks continue while world time is paused.");
}

TEST_F(C3EventsPanelGui, StatusTextsWithoutALog) {
    // MonitorSnapshot returns a pointer to a const snapshot, so the test copies the object to
    // change one flag. The capture is null in this whole test, which leaves the status texts to
    // the other fields.
    auto unsupported = std::make_shared<EngineSnapshot>(*MonitorSnapshot(nullptr, catalogue));
    unsupported->monitorSupported = false;
    tab->SetSnapshot(unsupported);
    EXPECT_FALSE(tab->RecordBox()->IsEnabled());
    EXPECT_EQ(Facts(),
              (std::vector<wxString>{"This view requires a Community Edition engine with MON: support."}));

    auto supported = std::make_shared<EngineSnapshot>(*unsupported);
    supported->monitorSupported = true;
    tab->SetSnapshot(supported);
    EXPECT_TRUE(tab->RecordBox()->IsEnabled());
    EXPECT_EQ(Facts(), (std::vector<wxString>{"Awake"}));

    // Unticking calls the handler once and changes IsRecording at once. The status text is read
    // only after the next snapshot.
    Click(tab->RecordBox(), false);
    EXPECT_EQ(recordingChanges, 1);
    EXPECT_FALSE(tab->IsRecording());
    // A copy is needed here: passing the same snapshot pointer again does nothing, so the text
    // would not be looked at anew.
    tab->SetSnapshot(std::make_shared<EngineSnapshot>(*supported));
    EXPECT_EQ(Facts(), (std::vector<wxString>{"Not recording"}));

    // Losing the snapshot brings back the very first text, even though the box was unticked just
    // before and the last text was "Not recording".
    tab->SetSnapshot(nullptr);
    EXPECT_EQ(Facts(), (std::vector<wxString>{"Waiting for events"}));
    EXPECT_FALSE(tab->RecordBox()->IsEnabled());
}

TEST_F(C3EventsPanelGui, CountersOfTheLog) {
    auto log = MakeLog(4, 1, 12);
    // The record box is not clicked in this test, so "Not recording" here comes from the flag of
    // the log itself and not from the box.
    log->recording = false;
    log->restarted_sessions = 3;
    log->failures["monitor"] = "Monitor read failed: timeout";
    tab->SetSnapshot(MonitorSnapshot(log, catalogue));
    EXPECT_EQ(Facts(), (std::vector<wxString>{"Events in log: 12", "Not recording",
                                              "Monitor restarts: 3 (there may be gaps between sessions)",
                                              "Latest read failed: Monitor read failed: timeout"}));
    // The log keeps its rows while it does not record.
    EXPECT_EQ(TimelineKeys().size(), 12u);
}

TEST_F(C3EventsPanelGui, CategoryBoxesFilterTheTimelineKeepingTheSelection) {
    // Numbers 1 to 22 run through the eleven kinds twice. Kind 0 is held by events 11 and 22, kind
    // 1 by events 1 and 12, which gives the lists expected below.
    tab->SetSnapshot(MonitorSnapshot(MakeLog(4, 1, 22), catalogue));
    ASSERT_EQ(TimelineKeys().size(), 22u);
    for (std::size_t i = 0; i < C3Events::kCategoryCount; ++i)
        Click(tab->CategoryBox(i), false);
    EXPECT_TRUE(TimelineKeys().empty());
    EXPECT_EQ(tab->Timeline().Model().StatusText("No events recorded"), "No events recorded");
    // The counter tells the size of the log and is not affected by the boxes; it still says 22
    // while the timeline is empty.
    EXPECT_EQ(Facts().front(), "Events in log: 22");

    Click(tab->CategoryBox(0), true);
    EXPECT_EQ(TimelineKeys(), (std::vector<std::uint64_t>{11, 22}));
    SelectTimelineRow(1);
    EXPECT_EQ(SelectedKey(), std::optional<std::uint64_t>(22));
    // Showing the decisions puts events 1 and 12 above event 22, which moves from row 1 to row 3.
    // The selection has to follow the event by its key; kept by position it would land on event
    // 11.
    Click(tab->CategoryBox(1), true);
    EXPECT_EQ(TimelineKeys(), (std::vector<std::uint64_t>{1, 11, 12, 22}));
    EXPECT_EQ(SelectedKey(), std::optional<std::uint64_t>(22));
}

TEST_F(C3EventsPanelGui, SnapshotsAppendAndTrimRows) {
    tab->SetSnapshot(MonitorSnapshot(MakeLog(4, 1, 30), catalogue));
    // Same serial, so the panel treats this as the same log moved on: events 1 to 5 go and 31 to
    // 33 come, 30 - 5 + 3 = 28 rows.
    tab->SetSnapshot(MonitorSnapshot(MakeLog(4, 6, 33), catalogue));
    EXPECT_EQ(TimelineKeys().front(), 6u);
    EXPECT_EQ(TimelineKeys().back(), 33u);
    EXPECT_EQ(TimelineKeys().size(), 28u);
    EXPECT_EQ(tab->Rows().rows.size(), 28u);

    // Another log replaces the rows and drops the selection.
    SelectTimelineRow(3);
    ASSERT_TRUE(SelectedKey().has_value());
    tab->SetSnapshot(MonitorSnapshot(MakeLog(5, 1, 3), catalogue));
    EXPECT_EQ(TimelineKeys(), (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_FALSE(SelectedKey().has_value());
}

TEST_F(C3EventsPanelGui, TheSameSnapshotAgainDoesNothing) {
    // The snapshot is kept in a variable because the test is about the same pointer being set
    // twice. Both widgets must stay untouched: no rebuild or redraw of the timeline and no new
    // layout of the facts.
    const auto snapshot = MonitorSnapshot(MakeLog(4, 1, 5), catalogue);
    tab->SetSnapshot(snapshot);
    const auto counters = tab->Timeline().UpdateCounters();
    const int relayouts = tab->StatusFacts().RelayoutCount();
    tab->SetSnapshot(snapshot);
    EXPECT_EQ(tab->Timeline().UpdateCounters().rebuilds, counters.rebuilds);
    EXPECT_EQ(tab->Timeline().UpdateCounters().redraws, counters.redraws);
    EXPECT_EQ(tab->StatusFacts().RelayoutCount(), relayouts);
}

TEST_F(C3EventsPanelGui, DetailFollowsTheSelectedEventUntilItLeavesTheLog) {
    tab->SetSnapshot(MonitorSnapshot(MakeLog(4, 1, 10), catalogue));
    SelectTimelineRow(1); // event 2, an attention shift
    const auto fields = DetailFields();
    ASSERT_FALSE(fields.empty());
    // The expected rows are made from a log that holds only event 2. MakeEvent derives everything
    // from the kind and the number, so this separate event equals the selected one.
    const auto expected = Describe::C3EventFieldRows(*catalogue, *MakeLog(4, 2, 2)->events[0]);
    ASSERT_EQ(fields.size(), expected.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(fields[i], expected[i].name);
    // The agents of the event are offered on "From", "IT" and "Script running at the time" only.
    const auto& model = tab->DetailTable().Model();
    // The comparison works in both directions: the three named fields must carry agent numbers,
    // and the other fields must carry none.
    for (std::size_t i = 0; i < model.ViewSize(); ++i) {
        const auto* row = model.RowAtItem(static_cast<long>(i));
        const bool agentField =
            row->Cell(0) == "From" || row->Cell(0) == "IT" || row->Cell(0) == "Script running at the time";
        EXPECT_EQ(row->unids.empty(), !agentField) << row->Cell(0);
    }

    // Event 2 is now the oldest in the log, so the detail stays. The next snapshot starts at 3,
    // and the detail is cleared together with the event.
    tab->SetSnapshot(MonitorSnapshot(MakeLog(4, 2, 12), catalogue));
    EXPECT_EQ(DetailFields().size(), expected.size());
    tab->SetSnapshot(MonitorSnapshot(MakeLog(4, 3, 12), catalogue));
    EXPECT_TRUE(DetailFields().empty());
    // It stays empty, even when an event of that number comes back in another log.
    tab->SetSnapshot(MonitorSnapshot(MakeLog(6, 1, 12), catalogue));
    EXPECT_TRUE(DetailFields().empty());
}

TEST_F(C3EventsPanelGui, OpenEventShowsAHiddenEvent) {
    tab->SetSnapshot(MonitorSnapshot(MakeLog(4, 1, 40), catalogue));
    // Two obstacles are set up, the unticked reflex box and a filter text for another kind, and
    // follow newest is on. OpenEvent has to undo all three to bring event 25 into view and keep it
    // selected.
    Click(tab->CategoryBox(3), false);
    tab->Timeline().SetFilterText("Stimulus");
    const auto before = TimelineKeys();
    ASSERT_EQ(std::find(before.begin(), before.end(), 25u), before.end());
    auto* follow = dynamic_cast<wxCheckBox*>(FindByName(tab, "Event timeline follow newest"));
    ASSERT_NE(follow, nullptr);
    ASSERT_TRUE(follow->GetValue());

    EXPECT_TRUE(tab->OpenEvent(4, 25)); // event 25 is a reflex (kind 25 % 11)
    EXPECT_TRUE(tab->CategoryBox(3)->GetValue());
    auto* filter = dynamic_cast<wxSearchCtrl*>(FindByName(tab, "Event timeline filter"));
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(filter->GetValue().empty());
    EXPECT_EQ(SelectedKey(), std::optional<std::uint64_t>(25));
    EXPECT_FALSE(follow->GetValue());
    EXPECT_FALSE(DetailFields().empty());
}

TEST_F(C3EventsPanelGui, OpenEventOfAnotherLogOrAGoneEventChangesNothing) {
    // Event 11 is a stimulus in this log and hidden by box 0. The three refused calls are a wrong
    // serial with a number that does exist, a number before the first event and one after the
    // last. A refusal must leave the box, the filtered rows and the empty detail as they were.
    tab->SetSnapshot(MonitorSnapshot(MakeLog(4, 5, 40), catalogue));
    Click(tab->CategoryBox(0), false);
    tab->Timeline().SetFilterText("Decision");
    const auto keys = TimelineKeys();
    EXPECT_FALSE(tab->OpenEvent(3, 11));
    EXPECT_FALSE(tab->OpenEvent(4, 2));
    EXPECT_FALSE(tab->OpenEvent(4, 41));
    EXPECT_FALSE(tab->CategoryBox(0)->GetValue());
    EXPECT_EQ(TimelineKeys(), keys);
    EXPECT_TRUE(DetailFields().empty());
    // Event 11 of log 4 was there a moment ago, but without a snapshot there is no log to open it
    // from.
    tab->SetSnapshot(nullptr);
    EXPECT_FALSE(tab->OpenEvent(4, 11));
}

TEST_F(C3EventsPanelGui, HiddenTabOnlyMarksARefresh) {
    // Hidden before the first snapshot arrives, so the rows cannot come from an earlier rendering.
    tab->Hide();
    tab->SetSnapshot(MonitorSnapshot(MakeLog(4, 1, 5), catalogue));
    EXPECT_TRUE(tab->RefreshPending());
    EXPECT_TRUE(TimelineKeys().empty());
    // Opened while hidden: the detail is filled all the same, the timeline catches up when shown.
    EXPECT_TRUE(tab->OpenEvent(4, 2));
    EXPECT_FALSE(DetailFields().empty());
    tab->Show();
    Pump();
    EXPECT_FALSE(tab->RefreshPending());
    EXPECT_EQ(TimelineKeys().size(), 5u);
}

TEST_F(C3EventsPanelGui, AgentsAreNamedByNumberAndShownThroughTheHandler) {
    tab->SetSnapshot(MonitorSnapshot(MakeLog(4, 1, 3), catalogue));
    ASSERT_TRUE(tab->Timeline().agentLabel);
    EXPECT_EQ(tab->Timeline().agentLabel(77), "#77");
    // The largest 32-bit number checks that agents are written as unsigned; a signed conversion
    // would give "#-1".
    EXPECT_EQ(tab->DetailTable().agentLabel(4294967295u), "#4294967295");
    // The callbacks of the two tables are called directly, with different numbers, to show that
    // both end in the one handler given to the panel, in the order of the calls.
    tab->Timeline().showAgentInGame(88);
    tab->DetailTable().showAgentInGame(89);
    EXPECT_EQ(shown, (std::vector<std::uint32_t>{88, 89}));
}

TEST_F(C3EventsPanelGui, SashStartsAtSixtyPercentAndThenStays) {
    wxSplitterWindow* splitter = tab->Splitter();
    frame->SetClientSize(1100, 700);
    panel->Layout();
    Pump();
    const int width = splitter->GetClientSize().GetWidth();
    ASSERT_GT(width, 0);
    // The same integer arithmetic as a plain percentage, rounded down: a width of 1099 gives 659.
    EXPECT_EQ(splitter->GetSashPosition(), width * 60 / 100);
    splitter->SetSashPosition(300);
    // A size event is sent by hand with the size unchanged, since nothing else would resize the
    // splitter here. If the panel placed its sash on every size event, the position 300 would be
    // lost.
    wxSizeEvent size(splitter->GetSize(), splitter->GetId());
    size.SetEventObject(splitter);
    splitter->GetEventHandler()->ProcessEvent(size);
    EXPECT_EQ(splitter->GetSashPosition(), 300);
}

} // namespace
