// The Connections tab in a harness frame: its controls by window name, the tract choice and the
// request callback, the dendrite table's filter, order and kept selection, the reset for a new
// creature, the Creatures 2 notice, the right-click inspection and rendering only while shown.
#include "ui/tabs/connections/TractPanel.h"

#include "ConnectionsSnapshots.h"
#include "ui/GuiTest.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <utility>
#include <vector>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

// Puts one panel into the harness frame and records what it reports through its two callbacks. The
// tests feed it snapshots and send control events directly, then compare its windows and the
// recorded calls, without a reader or a game.
class TractPanelGui : public QuorlinUiTest::HarnessTest {
protected:
    void SetUp() override {
        // The base class goes first, since the lines below use its panel, sizer and frame. When
        // there is no display the skip leaves SetUp early, and the test body does not run with a
        // null tab.
        HarnessTest::SetUp();
        if (!QuorlinUiTest::GuiReady())
            GTEST_SKIP() << "no display";
        // An empty optional is recorded too: it is how the panel reports that no tract is wanted.
        tab = new TractPanel(panel, [this](std::optional<std::int32_t> t) { requested.push_back(t); });
        tab->onInspectNeuron = [this](std::int32_t lobe, std::int32_t neuron) {
            inspected.emplace_back(lobe, neuron);
        };
        sizer->Add(tab, 1, wxEXPAND);
        frame->SetSize(1000, 800);
        panel->Layout();
        Pump();
    }

    template <typename T> T* Find(const char* name) {
        auto* window = dynamic_cast<T*>(FindByName(tab, name));
        EXPECT_NE(window, nullptr) << name;
        return window;
    }
    wxChoice* Tracts() { return Find<wxChoice>("Tract selection"); }
    wxListCtrl* List() { return Find<wxListCtrl>("Dendrite values"); }
    wxString Facts(const char* name) { return Find<InspectorUi::FactText>(name)->GetLabel(); }
    wxString Label(const char* name) { return Find<wxStaticText>(name)->GetLabel(); }
    // SetSelection changes the item without sending an event, so the event a user's choice would
    // cause is built by hand. ProcessEvent runs the handlers before it returns, which lets a test
    // check the result on its next line.
    void Pick(wxChoice* choice, int item) {
        choice->SetSelection(item);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(item);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    // SetValue, unlike ChangeValue, sends a text event, so the panel filters as if the text had
    // been typed.
    void Filter(const wxString& text) { Find<wxTextCtrl>("Endpoint neuron filter")->SetValue(text); }
    void ClickHeader(int column) {
        wxListEvent click(wxEVT_LIST_COL_CLICK, List()->GetId());
        click.SetEventObject(List());
        click.m_col = column;
        List()->GetEventHandler()->ProcessEvent(click);
    }
    std::vector<wxString> Column(int column) {
        std::vector<wxString> cells;
        for (long i = 0; i < List()->GetItemCount(); ++i)
            cells.push_back(List()->GetItemText(i, column));
        return cells;
    }
    wxString SelectedId() {
        const long item = List()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        // Returns a word that can never be an ID, which keeps "nothing selected" apart from
        // dendrite 0.
        return item < 0 ? wxString("none") : List()->GetItemText(item, 0);
    }
    void SelectRow(long item) {
        List()->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Pump(1);
    }
    // Tract 2 chosen and read.
    void ShowTract() {
        // The order matters: the brain fills the choice, the pick of item 3 selects tract 2, and
        // only then does a reading of tract 2 have a selected tract to belong to.
        tab->SetSnapshot(ConnectionsTest::Brain(1));
        Pick(Tracts(), 3);
        tab->SetSnapshot(ConnectionsTest::WithTract(2, 2));
    }

    TractPanel* tab = nullptr;
    std::vector<std::optional<std::int32_t>> requested;
    std::vector<std::pair<std::int32_t, std::int32_t>> inspected;
};

TEST_F(TractPanelGui, StartsWaitingWithNothingToChoose) {
    EXPECT_EQ(tab->GetName(), "panel");
    EXPECT_EQ(Facts("Tract capture status"), "Waiting for brain data...");
    EXPECT_EQ(Tracts()->GetCount(), 1u);
    EXPECT_EQ(Tracts()->GetString(0), "None");
    EXPECT_FALSE(Tracts()->IsEnabled());
    EXPECT_FALSE(Find<wxTextCtrl>("Endpoint neuron filter")->IsEnabled());
    EXPECT_FALSE(Find<wxChoice>("choice")->IsEnabled());
    // One ID, two neurons and eight weights make eleven columns.
    EXPECT_EQ(List()->GetColumnCount(), 11);
}

TEST_F(TractPanelGui, ChoosingATractAsksForItAndShowsItsReading) {
    tab->SetSnapshot(ConnectionsTest::Brain(1));
    EXPECT_TRUE(Tracts()->IsEnabled());
    // Four tracts and "None".
    EXPECT_EQ(Tracts()->GetCount(), 5u);
    EXPECT_EQ(Facts("Tract capture status"), "Select a tract to see its connections.");
    Pick(Tracts(), 3);
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0], std::optional<std::int32_t>(2));
    EXPECT_EQ(tab->SelectedTract(), std::optional<std::int32_t>(2));
    EXPECT_EQ(Facts("Tract capture status"), "Reading tract connections...");

    tab->SetSnapshot(ConnectionsTest::WithTract(2, 2));
    EXPECT_EQ(Facts("Tract capture status"), "Captured at tick 99, Creature data tick 100");
    EXPECT_EQ(Tracts()->GetString(3), "Tract 2: Attention -> verb (4 dendrites)");
    EXPECT_EQ(Label("Tract update order"), "3");
    EXPECT_EQ(Label("Tract source lobe"), "Attention (lobe 0)");
    EXPECT_EQ(Label("Tract destination neurons"), "0 to 1 (2 neurons)");
    EXPECT_EQ(Label("Tract init rule"), "Unavailable in brain dump v1.0");
    EXPECT_EQ(Column(0), (std::vector<wxString>{"0", "1", "2", "3"}));
    EXPECT_EQ(Column(1)[1], "door (1)");
    EXPECT_EQ(Facts("Dendrite filter status"), "Showing 4 of 4 dendrites, Sorted by ID, ascending");
    // The value is 2 with a reading on show, 0 with no tract picked and 1 under the Creatures 2
    // notice.
    EXPECT_EQ(tab->LayoutStateValue(), 2);

    Pick(Tracts(), 0);
    EXPECT_EQ(requested.back(), std::nullopt);
    EXPECT_EQ(Facts("Tract capture status"), "Select a tract to see its connections.");
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_EQ(tab->LayoutStateValue(), 0);
}

TEST_F(TractPanelGui, FilterNarrowsAndRejectsWhatIsNoNeuronId) {
    ShowTract();
    // Sends no event by itself; the text set next makes the panel apply both. The sources of
    // dendrites 0 to 3 are 0, 1, 2 and 1, so neuron 1 leaves dendrites 1 and 3.
    Find<wxChoice>("choice")->SetSelection(1);
    Filter("1");
    EXPECT_EQ(Column(0), (std::vector<wxString>{"1", "3"}));
    EXPECT_EQ(Facts("Dendrite filter status"), "Showing 2 of 4 dendrites, Sorted by ID, ascending");
    // One above the highest ID, a negative number, trailing letters and a leading space: each
    // empties the table and shows the hint, and none is trimmed or cut to a number.
    for (const char* bad : {"65025", "-1", "12a", " 12"}) {
        Filter(bad);
        EXPECT_EQ(List()->GetItemCount(), 0) << bad;
        EXPECT_EQ(Facts("Dendrite filter status"), "Enter a neuron ID from 0 to 65024, or clear the filter.")
            << bad;
    }
    // The highest ID is accepted although no dendrite has it, so the count returns in place of the
    // hint.
    Filter("65024");
    EXPECT_EQ(Facts("Dendrite filter status"), "Showing 0 of 4 dendrites, Sorted by ID, ascending");
    Filter("");
    EXPECT_EQ(List()->GetItemCount(), 4); // "Source" without a text filters nothing
}

TEST_F(TractPanelGui, HeaderClicksSortWithNanLastAndKeepTheSelectedDendrite) {
    ShowTract();
    SelectRow(3);
    EXPECT_EQ(tab->SelectedDendrite(), 3);
    // Weights start at column 3, so column 6 is Weight 3.
    ClickHeader(6);
    EXPECT_EQ(Column(0), (std::vector<wxString>{"1", "0", "3", "2"}));
    ClickHeader(6);
    // Descending is not the ascending list turned round, which would be 2, 3, 0, 1. The equal
    // weights of dendrites 0 and 3 stay in ID order, and dendrite 2 with its NaN stays last in
    // both directions.
    EXPECT_EQ(Column(0), (std::vector<wxString>{"0", "3", "1", "2"}));
    EXPECT_EQ(Column(6).back(), "nan");
    EXPECT_EQ(Facts("Dendrite filter status"), "Showing 4 of 4 dendrites, Sorted by Weight 3, descending");
    EXPECT_EQ(SelectedId(), "3");

    // The selection follows the dendrite and not the row: dendrite 3 was selected in row 3 and now
    // stands in row 1.
    tab->SetSnapshot(ConnectionsTest::WithTract(2, 3)); // the same creature, later
    EXPECT_EQ(SelectedId(), "3");
    EXPECT_EQ(tab->SortColumn(), 6);
    // Dendrite 3 runs from neuron 1 to neuron 1, so neither end matches 0.
    Filter("0");
    EXPECT_EQ(SelectedId(), "none"); // dendrite 3 is filtered out
}

TEST_F(TractPanelGui, ANewCreatureDropsSelectionAndFilter) {
    ShowTract();
    // Both filter controls are moved off their start values, so that the reset can be seen.
    Find<wxChoice>("choice")->SetSelection(2);
    Filter("1");
    auto other = ConnectionsTest::WithTract(2, 3);
    // A different unique ID is enough to make it another creature, even though everything else in
    // the snapshot matches.
    other->creature.uniqueId = 77;
    tab->SetSnapshot(other);
    EXPECT_EQ(tab->SelectedTract(), std::nullopt);
    EXPECT_EQ(Tracts()->GetSelection(), 0);
    EXPECT_EQ(Find<wxTextCtrl>("Endpoint neuron filter")->GetValue(), "");
    EXPECT_EQ(Find<wxChoice>("choice")->GetSelection(), 0);
    EXPECT_EQ(tab->SelectedDendrite(), -1);
    // The new snapshot still carries four dendrites of tract 2, but with no tract selected none of
    // them is listed.
    EXPECT_EQ(List()->GetItemCount(), 0);
}

TEST_F(TractPanelGui, Creatures2ShowsOnlyItsNotice) {
    auto c2 = ConnectionsTest::Brain(1);
    // Only the game differs from the other tests' snapshot, so the controls are hidden because of
    // the game and not for lack of brain data.
    c2->game = GameKind::Creatures2;
    tab->SetSnapshot(c2);
    EXPECT_TRUE(Facts("Tract capture status").StartsWith("C2 connects neurons through dendrites"));
    EXPECT_EQ(tab->LayoutStateValue(), 1);
    EXPECT_FALSE(Tracts()->IsShown());
    EXPECT_FALSE(Find<InspectorUi::FactText>("Dendrite filter status")->IsShown());
    EXPECT_FALSE(Find<InspectorUi::DataTable>("Dendrite values table")->IsShown());
    EXPECT_FALSE(Find<wxStaticText>("Tract update order")->IsShown());
}

TEST_F(TractPanelGui, RightClickInspectsTheChosenNeuronOfTheSameCreatureOnly) {
    ShowTract();
    auto kept = tab->PrepareInspection(1); // dendrite 1: source neuron 1 of lobe 0, destination 0 of lobe 1
    ASSERT_TRUE(kept);
    EXPECT_EQ(SelectedId(), "1");
    // Choice 1 is the destination, neuron 0 of lobe 1, and choice 0 the source, neuron 1 of lobe
    // 0. The call with -1 adds nothing, which leaves the two pairs expected below.
    tab->FinishInspection(*kept, 1);
    tab->FinishInspection(*kept, 0);
    tab->FinishInspection(*kept, -1); // dismissed
    EXPECT_EQ(inspected, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 0}, {0, 1}}));

    kept = tab->PrepareInspection(0);
    ASSERT_TRUE(kept);
    auto other = ConnectionsTest::WithTract(2, 3);
    // Changes the captured creature between the two halves of an inspection, as can happen while a
    // menu is open. The kept neuron belongs to the old creature, so finishing must report nothing
    // and the count stays at two.
    other->captured = CreatureIdentity{"Albia", "other", 9};
    tab->SetSnapshot(other);
    tab->FinishInspection(*kept, 1);
    EXPECT_EQ(inspected.size(), 2u);
    EXPECT_FALSE(tab->PrepareInspection(99));
}

TEST_F(TractPanelGui, ColumnsFitTheWidestTextsAlsoOfRowsOutOfView) {
    tab->SetSnapshot(ConnectionsTest::Brain(1));
    Pick(Tracts(), 3);
    auto s = ConnectionsTest::WithTract(2, 2);
    BrainDump::Tract& tract = *s->inspection.tract;
    // Neuron 399 must exist before it can be given a name.
    s->brain.lobes[0].neurons.resize(400);
    const wxString longName = "a neuron with a long name that is far out of view";
    SetNeuronName(s->brain.lobes[0], 399, longName);
    // Adds to the four dendrites of the reading to make 3000. The last one gets both the longest
    // ID and the longest neuron name, and as the table is sorted by ID it lands in row 2999.
    for (std::int32_t i = 4; i < 3000; ++i) {
        BrainDump::Dendrite d;
        d.id = i == 2999 ? 1234567890 : i;
        d.sourceNeuron = i == 2999 ? 399 : i % 3;
        d.destinationNeuron = i % 2;
        tract.dendrites.push_back(d);
    }
    tab->SetSnapshot(s);
    Pump();
    ASSERT_EQ(List()->GetItemCount(), 3000);
    // Makes sure the widest row is really out of view; if it were visible, the width checks below
    // would not test anything special.
    EXPECT_LT(List()->GetTopItem() + List()->GetCountPerPage(), 2999);
    const int margin = List()->FromDIP(14);
    EXPECT_GE(List()->GetColumnWidth(1), List()->GetTextExtent(longName + " (399)").GetWidth() + margin);
    EXPECT_GE(List()->GetColumnWidth(0), List()->GetTextExtent("1234567890").GetWidth() + margin);
    EXPECT_EQ(List()->GetItemText(2999, 1), longName + " (399)");

    // Filtered down to the short names, the columns narrow again.
    const int wide = List()->GetColumnWidth(1);
    // The long-named dendrite runs from neuron 399 to neuron 1, as 2999 is odd, so a filter on 0
    // removes it.
    Filter("0");
    EXPECT_LT(List()->GetColumnWidth(1), wide);
}

TEST(TractPanelInNotebook, RendersASnapshotOnlyOnceItsPageIsShown) {
    if (!QuorlinUiTest::GuiReady())
        GTEST_SKIP() << "no display";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "harness", wxDefaultPosition, wxSize(900, 700));
    auto* book = new wxNotebook(frame, wxID_ANY);
    book->AddPage(new wxPanel(book), "Other", true);
    // Built without a request callback, as this test picks no tract.
    auto* tab = new TractPanel(book, {});
    book->AddPage(tab, "Connections", false);
    frame->SendSizeEvent(); // the frame gives its notebook its size now
    QuorlinUiTest::LayOutPages(book);
    frame->Show();
    Pump();
    tab->SetSnapshot(ConnectionsTest::Brain(1));
    auto* status = dynamic_cast<InspectorUi::FactText*>(FindByName(tab, "Tract capture status"));
    ASSERT_NE(status, nullptr);
    // The snapshot has been handed over but the page is hidden, so the old text must still stand.
    EXPECT_EQ(status->GetLabel(), "Waiting for brain data...");
    // Showing the page is what brings the waiting snapshot onto the screen; no second SetSnapshot
    // is made.
    book->SetSelection(1);
    Pump();
    EXPECT_EQ(status->GetLabel(), "Select a tract to see its connections.");
    // Destroy only marks a frame for deletion, along with the notebook and pages it owns; the Pump
    // after it lets the toolkit carry that out.
    frame->Destroy();
    Pump();
}

} // namespace
