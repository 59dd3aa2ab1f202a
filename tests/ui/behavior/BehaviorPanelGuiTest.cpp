/*
 * Feeds handmade snapshots to a BehaviorPanel, with no engine running, and reads the result back
 * from windows found by name. The panel is one page of an outer notebook, so a test can hide it by
 * selecting the other page, while an inner notebook switches between its Sleep and Eating views.
 * Refresh counters show which view rendered and when. Handlers set on the panel decide what its
 * tables offer for a row.
 */
#include "ui/tabs/behavior/BehaviorPanel.h"

#include "ui/GuiTest.h"
#include "ui/learning/LearningSnapshots.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/DataTable.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

namespace {

using LearningTest::MakeParts;
using LearningTest::Snapshot;
using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

// The tick grows with the sequence, so sequence 8 gets tick 108 and 9 gets 109, and both orders
// agree on which one is newest. The kind is the letter the open handler later receives for a row
// of the interruptions table.
C2Details::EventPtr Interruption(std::uint32_t sequence, std::uint32_t trigger) {
    auto event = std::make_shared<C2Details::Event>();
    event->kind = 'P';
    event->sequence = sequence;
    event->tick = 100 + sequence;
    event->triggerId = trigger;
    return event;
}

class BehaviorPanelGui : public QuorlinUiTest::HarnessTest {
protected:
    // The base set-up runs first because the frame, panel and sizer used here are inherited from
    // it. The tab is added as the selected page, so snapshots render at once; the empty second
    // page exists to be selected in its place.
    void SetUp() override {
        HarnessTest::SetUp();
        book = new wxNotebook(panel, wxID_ANY);
        tab = new BehaviorPanel(book);
        book->AddPage(tab, "Behavior", true);
        book->AddPage(new wxPanel(book), "Other");
        sizer->Add(book, 1, wxEXPAND);
        frame->SetSize(1200, 900);
        panel->Layout();
        QuorlinUiTest::LayOutPages(book);
        Pump();
    }
    // The dark setting is not tied to a window and would carry over into later tests, so it is
    // reset here, where it also runs after a failed assertion.
    void TearDown() override {
        Theme::SetDark(false);
        HarnessTest::TearDown();
    }
    // Gives null when no window has that name or it is not a DataTable. Cell uses the result
    // unchecked, so its table name must exist.
    InspectorUi::DataTable* Table(const wxString& name) {
        return dynamic_cast<InspectorUi::DataTable*>(FindByName(tab, name + " table"));
    }
    wxString Cell(const wxString& table, long item, int column) {
        return Table(table)->GetList()->GetItemText(item, column);
    }
    // Two interruptions, 8 and 9, a list of known objects that is present but empty, and one
    // detailed neuron under {6, 12}, the pair the Eat neuron's action must report. The tests rely
    // on the panel taking the result of each call as a new snapshot.
    std::shared_ptr<const EngineSnapshot> Sleeper() {
        LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
        parts.capture->sleepInterrupts = {Interruption(8, 55), Interruption(9, 56)};
        parts.capture->hasKnownObjects = true;
        C2Details::NeuronDetail detail;
        detail.dendrites[0] = {{-1, 0, 0, 0, std::nullopt, 4, 1, 2, 3},
                               {3, 7, 0, 0, std::nullopt, 9, 1, 2, 3}};
        parts.capture->neuronDetails[{6, 12}] = detail;
        return Snapshot(GameKind::Creatures2, parts);
    }

    // Both windows belong to their parents, which destroy them, so the fixture keeps plain
    // pointers and never deletes them.
    wxNotebook* book = nullptr;
    BehaviorPanel* tab = nullptr;
};

TEST_F(BehaviorPanelGui, HasTheSleepAndEatingPagesWithTheirTables) {
    EXPECT_EQ(tab->GetName(), "Behavior");
    auto* views = dynamic_cast<wxNotebook*>(FindByName(tab, "Behavior views"));
    ASSERT_NE(views, nullptr);
    ASSERT_EQ(views->GetPageCount(), 2u);
    EXPECT_EQ(views->GetPageText(0), "Sleep");
    EXPECT_EQ(views->GetPageText(1), "Eating");
    EXPECT_EQ(views->GetSelection(), 0);
    // The search starts at the page, not at the tab, so a table placed on the wrong page fails
    // too.
    for (const char* name : {"Current state", "Rest script", "Rest script runs (newest first)",
                             "Rest interruptions (newest first)", "Selected interruption"})
        EXPECT_NE(FindByName(views->GetPage(0), wxString(name) + " table"), nullptr) << name;
    for (const char* name : {"Hunger", "Eating signals", "Action changes in the last 200 BioTicks",
                             "Attention in the last 200 BioTicks", "Recent attention targets (newest first)",
                             "Remembered food", "Hunger-related stimuli (newest first)",
                             "Eat neuron (Action lobe, cell 12)", "Type 0 dendrites, strongest first",
                             "Type 1 dendrites, strongest first", "Instincts queued for the Eat action"})
        EXPECT_NE(FindByName(views->GetPage(1), wxString(name) + " table"), nullptr) << name;
    EXPECT_EQ(Table("Rest script runs (newest first)")->Columns().size(), 8u);
    // Before the first SetSnapshot the table has no rows at all; an explicit null snapshot, by
    // contrast, fills in a waiting message.
    EXPECT_EQ(Table("Current state")->GetList()->GetItemCount(), 0);
}

// Only the view on screen renders a snapshot: the other, with its rows and its captions (a new caption
// text lays the whole window out again), renders the snapshot held then when it is selected.
TEST_F(BehaviorPanelGui, RendersTheViewShownOnlyWhenShownAndOncePerSnapshot) {
    auto* views = dynamic_cast<wxNotebook*>(FindByName(tab, "Behavior views"));
    const auto snapshot = Sleeper();
    tab->SetSnapshot(snapshot);
    EXPECT_EQ(tab->SleepRefreshCount(), 1);
    EXPECT_EQ(tab->EatingRefreshCount(), 0);
    // The same snapshot a second time must not render again, so the count stays at 1.
    tab->SetSnapshot(snapshot);
    EXPECT_EQ(tab->SleepRefreshCount(), 1);

    book->SetSelection(1);
    Pump();
    // Two snapshots arrive while the whole tab is hidden. They only mark a refresh as pending, and
    // coming back renders once, for the later one: the count goes from 1 to 2, not to 3.
    tab->SetSnapshot(Sleeper());
    tab->SetSnapshot(Sleeper());
    EXPECT_EQ(tab->SleepRefreshCount(), 1);
    EXPECT_TRUE(tab->RefreshPending());
    book->SetSelection(0);
    Pump();
    EXPECT_EQ(tab->SleepRefreshCount(), 2);
    EXPECT_EQ(tab->EatingRefreshCount(), 0);

    // Null counts as a change and renders the waiting text. The Eating view has not rendered so
    // far, so selecting it below brings its count to 1 and shows the same text.
    tab->SetSnapshot(nullptr);
    EXPECT_EQ(tab->SleepRefreshCount(), 3);
    EXPECT_EQ(Cell("Current state", 0, 1), "Waiting for creature data...");
    views->SetSelection(1);
    Pump();
    EXPECT_EQ(tab->EatingRefreshCount(), 1);
    EXPECT_EQ(tab->SleepRefreshCount(), 3);
    EXPECT_EQ(Cell("Hunger", 0, 1), "Waiting for creature data...");
    tab->SetSnapshot(Sleeper());
    EXPECT_EQ(tab->EatingRefreshCount(), 2);
    EXPECT_EQ(tab->SleepRefreshCount(), 3);
    EXPECT_NE(Cell("Hunger", 0, 1), "Waiting for creature data...");
}

TEST_F(BehaviorPanelGui, SelectingAnInterruptionRebuildsTheSleepPageAlone) {
    tab->SetSnapshot(Sleeper());
    InspectorUi::DataTable* selected = Table("Selected interruption");
    // Reads the table anew on each call and drops the first line, so the comparison rests on the
    // lines after it.
    const auto triggeredBy = [&] {
        const wxString text = selected->FormatRows(false);
        return text.AfterFirst('\n');
    };
    const wxString newest = triggeredBy();
    // Row keys in this table are event sequences, so this picks the older of the two
    // interruptions. The details are on the Sleep page, which renders a second time, while Eating
    // stays at 0.
    ASSERT_TRUE(Table("Rest interruptions (newest first)")->SelectRowByKey(8, false));
    EXPECT_EQ(tab->SelectedInterruption(), 8u);
    EXPECT_EQ(tab->SleepRefreshCount(), 2);
    EXPECT_EQ(tab->EatingRefreshCount(), 0);
    EXPECT_NE(triggeredBy(), newest);
    EXPECT_NE(selected->FormatRows(false).Find("Sequence\t8\n"), wxNOT_FOUND) << selected->FormatRows(false);
}

TEST_F(BehaviorPanelGui, OffersOnlyWhatItsHandlersCanDo) {
    tab->SetSnapshot(Sleeper());
    // The activation is worked out from the row's key, so bare rows with no cells are enough to
    // ask for it.
    InspectorUi::DataRow row;
    row.key = 9;
    InspectorUi::DataRow loose;
    loose.key = ~std::uint64_t{0};
    InspectorUi::DataRow wired;
    // A dendrite's key holds the source lobe in the upper 32 bits and the neuron in the lower: 3
    // and 7 give 12884901895. The key with all bits set means there is no source neuron to
    // inspect.
    wired.key = (std::uint64_t{3} << 32) | 7u;
    InspectorUi::DataTable* interruptions = Table("Rest interruptions (newest first)");
    InspectorUi::DataTable* stimuli = Table("Hunger-related stimuli (newest first)");
    InspectorUi::DataTable* dendrites = Table("Type 0 dendrites, strongest first");
    InspectorUi::DataTable* eat = Table("Eat neuron (Action lobe, cell 12)");
    EXPECT_EQ(interruptions->activationForRow(row).label, "");
    EXPECT_EQ(stimuli->activationForRow(row).label, "");
    EXPECT_EQ(dendrites->activationForRow(wired).label, "");
    EXPECT_EQ(eat->activationForRow(row).label, "");
    interruptions->showAgentInGame(55); // nothing happens without a handler

    // The handlers write to these local lists by reference, so no action may run once the test
    // body has ended.
    std::vector<std::pair<char, std::uint32_t>> opened;
    std::vector<std::pair<std::int32_t, std::int32_t>> inspected;
    std::vector<std::uint32_t> shown;
    tab->SetOpenEventHandler([&](char kind, std::uint32_t sequence) {
        opened.emplace_back(kind, sequence);
        return true;
    });
    tab->SetInspectNeuronHandler(
        [&](std::int32_t lobe, std::int32_t neuron) { inspected.emplace_back(lobe, neuron); });
    tab->SetShowAgentHandler([&](std::uint32_t agent) { shown.push_back(agent); });
    EXPECT_EQ(interruptions->activationForRow(row).label, "Open event");
    interruptions->activationForRow(row).action();
    stimuli->activationForRow(row).action();
    EXPECT_EQ(dendrites->activationForRow(loose).label, "");
    EXPECT_EQ(dendrites->activationForRow(wired).label, "Inspect source neuron");
    dendrites->activationForRow(wired).action();
    EXPECT_EQ(eat->activationForRow(row).label, "Inspect Eat neuron");
    // The row's key, 9, plays no part here: this table always inspects lobe 6, neuron 12.
    eat->activationForRow(row).action();
    Table("Remembered food")->showAgentInGame(300);
    // The same key 9 was opened from two tables, so the letter depends on the table: P for
    // interruptions, S for stimuli.
    EXPECT_EQ(opened, (std::vector<std::pair<char, std::uint32_t>>{{'P', 9}, {'S', 9}}));
    EXPECT_EQ(inspected, (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 7}, {6, 12}}));
    EXPECT_EQ(shown, std::vector<std::uint32_t>{300});
}

TEST_F(BehaviorPanelGui, CaptionsFollowTheCaptureAndStayWithoutOne) {
    auto* views = dynamic_cast<wxNotebook*>(FindByName(tab, "Behavior views"));
    views->SetSelection(1);
    Pump();
    // Matches by the start of the label because the counts are appended to it. Without a match it
    // returns a text that makes the failure readable.
    const auto caption = [&](const wxString& start) {
        for (wxWindow* child : views->GetPage(1)->GetChildren()) {
            if (auto* text = dynamic_cast<wxStaticText*>(child);
                text != nullptr && text->GetLabel().StartsWith(start))
                return text->GetLabel();
        }
        return wxString("(none)");
    };
    EXPECT_EQ(caption("Remembered food"), "Remembered food");
    tab->SetSnapshot(Sleeper());
    EXPECT_EQ(caption("Remembered food"), "Remembered food (0 known, 0 visible now)");
    EXPECT_EQ(caption("Action changes"),
              "Action changes in the last 200 BioTicks (0 total, 0 switched to Eat)");
    // These parts are made with false, unlike Sleeper's. The caption must keep its counts and not
    // return to the bare title it had before the first snapshot.
    tab->SetSnapshot(Snapshot(GameKind::Creatures2, MakeParts(GameKind::Creatures2, false)));
    EXPECT_EQ(caption("Remembered food"), "Remembered food (0 known, 0 visible now)");
    EXPECT_EQ(Table("Remembered food")->GetList()->GetItemCount(), 0);
}

TEST_F(BehaviorPanelGui, CaptionsHaveRoomForTheirBoldText) {
    tab->SetSnapshot(Sleeper());
    Pump();
    auto* views = dynamic_cast<wxNotebook*>(FindByName(tab, "Behavior views"));
    int captions = 0;
    for (std::size_t page = 0; page < views->GetPageCount(); ++page) {
        // Each page is selected before it is measured, since a hidden view has not rendered its
        // captions yet. The text extent uses the control's own font, so bold text is measured as
        // bold.
        views->SetSelection(page);
        Pump();
        for (wxWindow* child : views->GetPage(page)->GetChildren()) {
            if (auto* text = dynamic_cast<wxStaticText*>(child)) {
                ++captions;
                EXPECT_GE(text->GetSize().GetWidth(), text->GetTextExtent(text->GetLabel()).GetWidth())
                    << text->GetLabel();
            }
        }
    }
    // One caption for each table, 5 on Sleep and 11 on Eating. The count also keeps the test from
    // passing when the loop finds no captions.
    EXPECT_EQ(captions, 16);
}

TEST_F(BehaviorPanelGui, TheThemeReachesThePagesAndTheTablesTakeTheirOwn) {
    Theme::SetDark(true);
    tab->ApplyTheme();
    auto* views = dynamic_cast<wxNotebook*>(FindByName(tab, "Behavior views"));
    // Eating is not the selected view here, so the theme has to reach hidden pages as well.
    EXPECT_EQ(views->GetPage(1)->GetBackgroundColour(), wxColour(30, 30, 30));
    EXPECT_EQ(Table("Hunger")->GetBackgroundColour(), wxColour(30, 30, 30));
    EXPECT_EQ(Table("Hunger")->GetForegroundColour(), wxColour(212, 212, 212));
}

} // namespace
