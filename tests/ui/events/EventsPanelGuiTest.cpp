// The Creatures 1 and 2 Events tab in a harness frame: its first state and status texts, the kind
// filters over the timeline, the detail with its linked events and neuron, OpenEvent, the selection
// that belongs to its log, the record box, the agents offered, rendering only while shown, and the
// sash at its first size.
#include "ui/tabs/events/EventsPanel.h"

#include "ClassicEventSnapshots.h"
#include "ui/GuiTest.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/splitter.h>
#include <wx/srchctrl.h>

#include <utility>
#include <vector>

namespace {

using EventsTest::ClassicSnapshot;
using EventsTest::MakeCapture;
using QuorlinUiTest::Click;
using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

// The panel's three outward calls are replaced by recorders, so a test can check what was asked
// for and in which order without a main window.
class EventsPanelGui : public QuorlinUiTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // Skips after the base SetUp has run; the test body is then not executed, so `tab` staying
        // null does no harm there.
        if (!QuorlinUiTest::GuiReady())
            GTEST_SKIP() << "no display";
        tab = new EventsPanel(panel);
        tab->SetRecordingChangedHandler([this] { ++recordingChanges; });
        tab->SetShowAgentHandler([this](std::uint32_t id) { shown.push_back(id); });
        tab->SetInspectNeuronHandler(
            [this](std::int32_t lobe, std::int32_t neuron) { inspected.emplace_back(lobe, neuron); });
        sizer->Add(tab, 1, wxEXPAND);
        panel->Layout();
        Pump();
    }

    std::vector<wxString> Facts() {
        std::vector<wxString> texts;
        // Facts without a label appear as their bare value, so the expected lists read like the
        // status line: "Awake", but "Events in log: 2".
        for (const auto& fact : tab->StatusFacts().Facts())
            texts.push_back(fact.label.empty() ? fact.value : fact.label + ": " + fact.value);
        return texts;
    }
    static std::vector<std::uint64_t> Keys(const InspectorUi::DataTable& table) {
        std::vector<std::uint64_t> keys;
        const auto& model = table.Model();
        for (std::size_t i = 0; i < model.ViewSize(); ++i)
            keys.push_back(model.RowAtItem(static_cast<long>(i))->key);
        return keys;
    }
    std::vector<std::uint64_t> TimelineKeys() { return Keys(tab->Timeline()); }
    // The detail row with this field name, or null.
    const InspectorUi::DataRow* Detail(const wxString& name) {
        // The pointer leads into the table's model. Look the row up again after anything that may
        // refill the detail, as the linked-event test does.
        const auto& model = tab->DetailTable().Model();
        for (std::size_t i = 0; i < model.ViewSize(); ++i)
            if (model.RowAtItem(static_cast<long>(i))->Cell(0) == name)
                return model.RowAtItem(static_cast<long>(i));
        return nullptr;
    }
    std::size_t DetailCount() { return tab->DetailTable().Model().ViewSize(); }
    // Gives nullopt and not 0 for no selection, so it cannot be mistaken for a row's key.
    std::optional<std::uint64_t> SelectedKey() {
        const long item = tab->Timeline().SelectedItem();
        if (item < 0)
            return std::nullopt;
        return tab->Timeline().Model().RowAtItem(item)->key;
    }
    void SelectKey(std::uint64_t key) {
        const long item = tab->Timeline().Model().FindItemByKey(key);
        ASSERT_GE(item, 0);
        // Selecting through the list control raises its selection event, so the panel fills the
        // detail as it would for a user's click.
        tab->Timeline().GetList()->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Pump(1);
    }
    wxCheckBox* Follow() {
        return dynamic_cast<wxCheckBox*>(FindByName(tab, "Event timeline follow newest"));
    }
    wxSearchCtrl* FilterBox() {
        return dynamic_cast<wxSearchCtrl*>(FindByName(tab, "Event timeline filter"));
    }

    EventsPanel* tab = nullptr;
    int recordingChanges = 0;
    std::vector<std::uint32_t> shown;
    std::vector<std::pair<std::int32_t, std::int32_t>> inspected;
};

TEST_F(EventsPanelGui, StartsWaitingWithEveryBoxTicked) {
    EXPECT_EQ(tab->GetName(), "Events");
    EXPECT_EQ(Facts(), (std::vector<wxString>{"Waiting for events"}));
    EXPECT_TRUE(tab->IsRecording());
    EXPECT_EQ(tab->RecordBox()->GetLabel(), "Record events");
    // This order fixes what the box numbers in the other tests mean: 0 is Stimuli and 4 is Sleep.
    // Reordering the filters needs those tests changed as well.
    const char* labels[] = {"Stimuli", "Actions", "Attention", "Reflexes", "Sleep", "Learning", "Instincts"};
    for (std::size_t i = 0; i < Events::kFilterCount; ++i) {
        EXPECT_TRUE(tab->FilterBox(i)->GetValue());
        EXPECT_EQ(tab->FilterBox(i)->GetLabel(), labels[i]);
    }
    EXPECT_EQ(tab->Timeline().Columns().size(), 4u);
    EXPECT_EQ(tab->Timeline().Columns()[0].title, "BioTick");
    EXPECT_EQ(tab->Timeline().Model().StoredCount(), 0u);
    EXPECT_EQ(DetailCount(), 0u);
    EXPECT_NE(FilterBox(), nullptr);
    EXPECT_NE(Follow(), nullptr);
}

TEST_F(EventsPanelGui, StatusTextsWithoutACapture) {
    // Three kinds of emptiness are told apart: a snapshot with no capture shows the creature's
    // state, a capture with no events shows a count of 0, and no snapshot at all goes back to
    // waiting.
    auto snapshot = std::make_shared<EngineSnapshot>(*ClassicSnapshot(nullptr));
    tab->SetSnapshot(snapshot);
    EXPECT_EQ(Facts(), (std::vector<wxString>{"Awake"}));
    tab->SetSnapshot(ClassicSnapshot(MakeCapture("")));
    EXPECT_EQ(Facts(), (std::vector<wxString>{"Events in log: 0"}));
    tab->SetSnapshot(nullptr);
    EXPECT_EQ(Facts(), (std::vector<wxString>{"Waiting for events"}));
    EXPECT_EQ(tab->Timeline().Model().StoredCount(), 0u);
}

TEST_F(EventsPanelGui, SleepFilterHidesSleepAndInterruptions) {
    tab->SetSnapshot(ClassicSnapshot(MakeCapture("SAWTPIXRN")));
    EXPECT_EQ(TimelineKeys().size(), 9u);
    Click(tab->FilterBox(4), false);
    // The nine letters are numbered 1 to 9, so 'W' is 3 and 'P' is 5; those two go with the Sleep
    // box and the rest stay.
    EXPECT_EQ(TimelineKeys(), (std::vector<std::uint64_t>{1, 2, 4, 6, 7, 8, 9}));
    // Every box off: only the kind no filter lists stays.
    for (std::size_t i = 0; i < Events::kFilterCount; ++i)
        Click(tab->FilterBox(i), false);
    // Sequence 7 is the 'X', which belongs to no box and so cannot be switched off.
    EXPECT_EQ(TimelineKeys(), (std::vector<std::uint64_t>{7}));
    // Ticking a box must only choose among rows already built; a higher count afterwards would
    // mean that filtering rebuilds them.
    const auto built = tab->Cache().rowsBuilt;
    Click(tab->FilterBox(4), true);
    EXPECT_EQ(TimelineKeys(), (std::vector<std::uint64_t>{3, 5, 7}));
    EXPECT_EQ(tab->Cache().rowsBuilt, built);
}

TEST_F(EventsPanelGui, DetailOffersLinkedEventsAndTheNeuron) {
    tab->SetSnapshot(ClassicSnapshot(MakeCapture("STR")));
    SelectKey(3);
    // In "STR" the learning event is 3. Its stimulus link leads to sequence 1, while its action
    // link is 0, so one link can be opened and the other cannot.
    const InspectorUi::DataRow* stimulus = Detail("Linked stimulus");
    const InspectorUi::DataRow* action = Detail("Linked action change");
    const InspectorUi::DataRow* neuron = Detail("Neuron");
    ASSERT_TRUE(stimulus && action && neuron);
    const wxColour accent = Theme::CurrentColour(Theme::Role::Accent);
    EXPECT_EQ(stimulus->colour, std::optional<wxColour>(accent));
    EXPECT_EQ(neuron->colour, std::optional<wxColour>(accent));
    // Sequence 0: nothing to open, no accent.
    EXPECT_FALSE(action->colour.has_value());
    EXPECT_TRUE(tab->DetailActivation(action->key).label.empty());
    EXPECT_FALSE(tab->DetailActivation(action->key).action);
    // A key that no detail row has gives an empty activation, the same answer as for a row with
    // nothing to open.
    EXPECT_TRUE(tab->DetailActivation(999).label.empty());

    const auto inspect = tab->DetailActivation(neuron->key);
    EXPECT_EQ(inspect.label, "Inspect neuron");
    inspect.action();
    EXPECT_EQ(inspected, (std::vector<std::pair<std::int32_t, std::int32_t>>{{6, 3}}));

    // Opening the linked stimulus ticks "Stimuli" and clears the filter text.
    Click(tab->FilterBox(0), false);
    // The event to open is now hidden twice, by its box and by a text it does not match; opening
    // it has to lift both before the row can be selected.
    tab->Timeline().SetFilterText("Learning");
    const auto open = tab->DetailActivation(Detail("Linked stimulus")->key);
    EXPECT_EQ(open.label, "Open linked event");
    open.action();
    EXPECT_TRUE(tab->FilterBox(0)->GetValue());
    EXPECT_TRUE(FilterBox()->GetValue().empty());
    EXPECT_EQ(SelectedKey(), std::optional<std::uint64_t>(1));
    EXPECT_FALSE(Follow()->GetValue());
    ASSERT_NE(Detail("Source"), nullptr);
    EXPECT_EQ(Detail("Source")->unids, (std::vector<std::uint32_t>{501}));
}

TEST_F(EventsPanelGui, OpenEventOfAGoneEventChangesNothing) {
    // Numbering starts at 5, so the log holds 5 to 8 and sequence 1 counts as trimmed away. The
    // boxes, the text and the rows are then compared with their state before the call.
    tab->SetSnapshot(ClassicSnapshot(MakeCapture("SATR", 5)));
    Click(tab->FilterBox(0), false);
    tab->Timeline().SetFilterText("Attention");
    const auto keys = TimelineKeys();
    EXPECT_FALSE(tab->OpenEvent('S', 1));
    EXPECT_FALSE(tab->FilterBox(0)->GetValue());
    EXPECT_EQ(FilterBox()->GetValue(), "Attention");
    EXPECT_EQ(TimelineKeys(), keys);
    EXPECT_EQ(DetailCount(), 0u);
    // The letter asked for decides the boxes, not the event found.
    EXPECT_TRUE(tab->OpenEvent('W', 5));
    EXPECT_TRUE(tab->FilterBox(4)->GetValue());
    // Sequence 5 is an 'S' here but was asked for as 'W', which belongs to the Sleep box; Stimuli
    // therefore stays off although the event found is a stimulus.
    EXPECT_FALSE(tab->FilterBox(0)->GetValue());
    EXPECT_GT(DetailCount(), 0u);
}

TEST_F(EventsPanelGui, SelectionBelongsToItsLog) {
    tab->SetSnapshot(ClassicSnapshot(MakeCapture("SATI")));
    SelectKey(2);
    EXPECT_GT(DetailCount(), 0u);
    // New events of the same log keep it.
    tab->SetSnapshot(ClassicSnapshot(MakeCapture("SATIW")));
    EXPECT_EQ(SelectedKey(), std::optional<std::uint64_t>(2));
    EXPECT_GT(DetailCount(), 0u);
    // Another creature whose log also has a sequence 2: its event is not shown as the selected one.
    tab->SetSnapshot(ClassicSnapshot(MakeCapture("TTTT", 1, "002-ettn")));
    EXPECT_EQ(DetailCount(), 0u);
    EXPECT_FALSE(SelectedKey().has_value());
    // Nor after a change of creature through a null snapshot, back to a log holding that number.
    SelectKey(2);
    tab->SetSnapshot(nullptr);
    tab->SetSnapshot(ClassicSnapshot(MakeCapture("TTTT", 1, "002-ettn")));
    EXPECT_EQ(DetailCount(), 0u);
    // A new log session of the same creature is another log too.
    SelectKey(3);
    auto restarted = MakeCapture("TTTT", 1, "002-ettn");
    // Creature and sequences are unchanged; the restart count is the one thing that marks this as
    // a different log.
    restarted->restarts = 1;
    tab->SetSnapshot(ClassicSnapshot(restarted));
    EXPECT_EQ(DetailCount(), 0u);
}

TEST_F(EventsPanelGui, TrimmedSelectedEventEmptiesTheDetail) {
    tab->SetSnapshot(ClassicSnapshot(MakeCapture("SATI")));
    SelectKey(1);
    EXPECT_GT(DetailCount(), 0u);
    // The same log, now holding 2 to 5: the selected event 1 is gone, and its old detail must not
    // linger.
    tab->SetSnapshot(ClassicSnapshot(MakeCapture("ATIW", 2)));
    EXPECT_EQ(DetailCount(), 0u);
}

TEST_F(EventsPanelGui, CountersAndTheRecordBox) {
    auto capture = MakeCapture("SA");
    capture->discardedEvents = 7;
    capture->recordingGap = true;
    tab->SetSnapshot(ClassicSnapshot(capture));
    // The gap is a yes-or-no fact with no number to show, so it appears as bare text after the two
    // counters.
    EXPECT_EQ(Facts(), (std::vector<wxString>{"Events in log: 2", "Discarded while not recording: 7",
                                              "Gaps in recording"}));
    Click(tab->RecordBox(), false);
    // One click must report exactly one change, and the main window relies on this call to update
    // its request.
    EXPECT_EQ(recordingChanges, 1);
    EXPECT_FALSE(tab->IsRecording());
}

TEST_F(EventsPanelGui, AgentsOfCreatures2RowsAndNoneForCreatures1) {
    tab->SetSnapshot(ClassicSnapshot(MakeCapture("ST")));
    const auto& model = tab->Timeline().Model();
    EXPECT_EQ(model.RowAtItem(1)->unids, (std::vector<std::uint32_t>{501, 502}));
    // The callback is checked to be set before it is called, since calling an empty std::function
    // throws.
    ASSERT_TRUE(tab->Timeline().agentLabel);
    EXPECT_FALSE(tab->Timeline().agentLabel(501).empty());
    // Timeline and detail have separate callbacks that must both end in the panel's one handler;
    // the two ids show that each arrived, in order.
    tab->Timeline().showAgentInGame(501);
    tab->DetailTable().showAgentInGame(502);
    EXPECT_EQ(shown, (std::vector<std::uint32_t>{501, 502}));

    // `model` refers to the timeline's own model, so after this call it shows the Creatures 1
    // rows, which must offer no agents.
    tab->SetSnapshot(ClassicSnapshot(MakeCapture("STRP"), GameKind::Creatures1));
    for (std::size_t i = 0; i < model.ViewSize(); ++i)
        EXPECT_TRUE(model.RowAtItem(static_cast<long>(i))->unids.empty());
}

TEST_F(EventsPanelGui, HiddenTabRendersWhenShown) {
    tab->Hide();
    // While hidden, the panel keeps the snapshot and marks a refresh as pending instead of
    // building rows; showing it does the work that was put off.
    tab->SetSnapshot(ClassicSnapshot(MakeCapture("SAT")));
    EXPECT_TRUE(tab->RefreshPending());
    EXPECT_TRUE(TimelineKeys().empty());
    tab->Show();
    Pump();
    EXPECT_FALSE(tab->RefreshPending());
    EXPECT_EQ(TimelineKeys().size(), 3u);
}

TEST_F(EventsPanelGui, SashStartsAtSixtyPercentAndThenStays) {
    wxSplitterWindow* splitter = tab->Splitter();
    frame->SetClientSize(1000, 700);
    panel->Layout();
    Pump();
    const int width = splitter->GetClientSize().GetWidth();
    ASSERT_GT(width, 0);
    // Integer arithmetic rounds down: a width of 995 puts the sash at 597.
    EXPECT_EQ(splitter->GetSashPosition(), width * 60 / 100);
    splitter->SetSashPosition(320);
    wxSizeEvent size(splitter->GetSize(), splitter->GetId());
    size.SetEventObject(splitter);
    // A size event sent by hand runs the handler at once. The 60 percent is for the first sizing
    // only, so a sash moved to 320 must survive later ones.
    splitter->GetEventHandler()->ProcessEvent(size);
    EXPECT_EQ(splitter->GetSashPosition(), 320);
}

} // namespace
