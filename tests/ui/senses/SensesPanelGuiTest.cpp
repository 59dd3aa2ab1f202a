// The Senses tab in a harness frame: its controls by window name, the three column sets and the switch
// between them, sorting and its reset, the filter, selections kept across rebuilds, the pop-up menu
// and activation, copying, the narrow layout, lazy rendering on a hidden page and the theme.
#include "ui/tabs/senses/SensesPanel.h"

#include "engine/model/C2MonitorSnapshot.h"
#include "ui/GuiTest.h"
#include "ui/senses/SensesSnapshots.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/WrappedText.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/srchctrl.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using QuorlinUiTest::Click;
using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;
using Senses::MemoryLayout;
using SensesTest::Shared;

// Runs a real SensesPanel inside a test frame and checks what its controls show after snapshots,
// clicks and typed text. The fixture finds the controls by window name, a test hands the panel a
// snapshot through SetSnapshot, and the free helpers read list rows, the selection and the
// clipboard back. Rows are followed by the key in their item data, since filters and sorts change
// their positions. A second fixture puts the panel on a notebook page to check that a hidden panel
// postpones its work. Failures to read the clipboard come back as marker texts, so they show up in
// a failed comparison.
wxString ClipboardText() {
    wxTextDataObject data;
    if (!wxTheClipboard->Open())
        return "<clipboard closed>";
    // The result is kept until the clipboard is closed, so a failed read closes it as well.
    const bool ok = wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    return ok ? data.GetText() : wxString("<no text>");
}

// Returns nothing because ASSERT_TRUE can only be used in a void function.
void PutOnClipboard(const wxString& text) {
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

std::vector<wxString> ColumnTitles(wxListCtrl* list) {
    std::vector<wxString> titles;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        wxListItem item;
        // The mask tells GetColumn which fields to fill in; without it the title would not be
        // fetched.
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(column, item);
        titles.push_back(item.GetText());
    }
    return titles;
}

std::vector<wxString> FirstCells(wxListCtrl* list) {
    std::vector<wxString> cells;
    for (long row = 0; row < list->GetItemCount(); ++row)
        cells.push_back(list->GetItemText(row, 0));
    return cells;
}

// Finds the row that holds a key, which is the category or CA number stored as item data. Returns
// -1 when the filter has removed it.
long ItemWithKey(wxListCtrl* list, long key) {
    for (long row = 0; row < list->GetItemCount(); ++row) {
        if (static_cast<long>(list->GetItemData(row)) == key)
            return row;
    }
    return -1;
}

// Searching from -1 starts before the first row. The result is the key of the first selected row,
// or -1 with no selection, a value no row uses as its key.
long SelectedKey(wxListCtrl* list) {
    const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return row < 0 ? -1 : static_cast<long>(list->GetItemData(row));
}

// Drops the actions, which can't be compared, so that a whole menu can be checked by its texts and
// their order.
std::vector<wxString> Labels(const std::vector<SensesPanel::MenuEntry>& entries) {
    std::vector<wxString> labels;
    for (const auto& entry : entries)
        labels.push_back(entry.label);
    return labels;
}

// Puts the panel into the harness frame and looks its controls up by window name, which makes
// those names something the tests depend on: renaming a window fails every test of this fixture in
// SetUp.
class SensesPanelGui : public QuorlinUiTest::HarnessTest {
protected:
    // As a member it is created before SetUp and destroyed after TearDown, so it covers the whole
    // life of a test.
    QuorlinUiTest::ClipboardLock clipboardLock_;
    void SetUp() override {
        HarnessTest::SetUp();
        // Wide enough for the lists to stand side by side, which needs 900 pixels.
        frame->SetSize(wxSize(1300, 800));
        // The parent window owns the panel and destroys it, so the fixture never deletes it.
        tab = new SensesPanel(panel);
        sizer->Add(tab, 1, wxEXPAND);
        panel->Layout();
        Pump();
        // The cast gives null for a missing window and for one of the wrong type, so the
        // assertions below catch both. A failed assertion in SetUp keeps the test body from
        // running with null pointers.
        remembered = dynamic_cast<wxListCtrl*>(FindByName(tab, "Remembered agents"));
        signals = dynamic_cast<wxListCtrl*>(FindByName(tab, "Room chemical signals"));
        search = dynamic_cast<wxSearchCtrl*>(FindByName(tab, "Sensory search"));
        rememberedOnly = dynamic_cast<wxCheckBox*>(FindByName(tab, "Remembered only"));
        includeZero = dynamic_cast<wxCheckBox*>(FindByName(tab, "Include zero room signals"));
        summary = dynamic_cast<InspectorUi::FactText*>(FindByName(tab, "Senses summary"));
        context = dynamic_cast<InspectorUi::FactText*>(FindByName(tab, "Sensory room context"));
        ASSERT_NE(remembered, nullptr);
        ASSERT_NE(signals, nullptr);
        ASSERT_NE(search, nullptr);
        ASSERT_NE(rememberedOnly, nullptr);
        ASSERT_NE(includeZero, nullptr);
        ASSERT_NE(summary, nullptr);
        ASSERT_NE(context, nullptr);
    }
    void TearDown() override {
        // The theme is global state; without this reset a test that stops while dark would pass
        // its colours on to the next one.
        Theme::SetDark(false);
        HarnessTest::TearDown();
    }

    SensesPanel* tab = nullptr;
    wxListCtrl* remembered = nullptr;
    wxListCtrl* signals = nullptr;
    wxSearchCtrl* search = nullptr;
    wxCheckBox* rememberedOnly = nullptr;
    wxCheckBox* includeZero = nullptr;
    InspectorUi::FactText* summary = nullptr;
    InspectorUi::FactText* context = nullptr;
};

TEST_F(SensesPanelGui, StartsWaitingWithTheAgentColumns) {
    EXPECT_EQ(tab->GetName(), "Senses");
    ASSERT_EQ(summary->Facts().size(), 1u);
    EXPECT_EQ(summary->Facts()[0].value, "Waiting for sensory data...");
    EXPECT_TRUE(context->Facts().empty());
    EXPECT_EQ(ColumnTitles(remembered), (std::vector<wxString>{"Category", "Remembered agent", "ID",
                                                               "Can see", "Classifier", "X", "Y", "Room"}));
    EXPECT_EQ(ColumnTitles(signals), (std::vector<wxString>{"CA #", "CA Name", "Raw level"}));
    EXPECT_EQ(rememberedOnly->GetLabel(), "Remembered agents only");
    EXPECT_EQ(includeZero->GetLabel(), "Show zero levels");
    EXPECT_EQ(search->GetDescriptiveText(), "Filter categories or agents");
    // Before any snapshot the panel already has the agent columns, the layout it also uses for
    // older builds of Creatures 1 and 2.
    EXPECT_EQ(tab->Layout(), MemoryLayout::Agents);
    EXPECT_EQ(tab->SortColumn(), -1);
}

TEST_F(SensesPanelGui, ShowsACreatures3CreaturesSenses) {
    tab->SetSnapshot(Shared(SensesTest::Creatures3Snapshot()));
    EXPECT_EQ(summary->Facts().size(), 3u);
    ASSERT_EQ(context->Facts().size(), 4u);
    EXPECT_EQ(context->Facts()[1].value, "12");
    EXPECT_EQ(FirstCells(remembered),
              (std::vector<wxString>{"Self (0)", "Toy (1)", "Creature (2)", "Door (3)"}));
    EXPECT_EQ(remembered->GetItemText(1, 1), "Agent (2 15 3)");
    EXPECT_EQ(remembered->GetItemText(1, 5), "10.500");
    // The room has three signals, but two are at zero and stay hidden while the box is not ticked.
    ASSERT_EQ(signals->GetItemCount(), 1);
    EXPECT_EQ(signals->GetItemText(0, 1), "Light");
    EXPECT_EQ(signals->GetItemText(0, 2), "0.5");
    EXPECT_TRUE(tab->SignalsShown());
}

// Feeds one panel a row of snapshots, because the switch itself is under test: titles, labels,
// note and signals must all change together, and change back. Builds 45 of Creatures 2 and 6 of
// Creatures 1 are the first with object memory.
TEST_F(SensesPanelGui, ObjectMemoryBuildsSwitchTheColumnsAndHideTheSignals) {
    tab->SetSnapshot(Shared(SensesTest::Creatures2Snapshot(44)));
    EXPECT_EQ(tab->Layout(), MemoryLayout::Agents);
    EXPECT_EQ(remembered->GetColumnCount(), 8);
    EXPECT_TRUE(tab->SignalsShown());

    tab->SetSnapshot(Shared(SensesTest::Creatures2Snapshot(45)));
    EXPECT_EQ(tab->Layout(), MemoryLayout::C2Objects);
    const auto titles = ColumnTitles(remembered);
    ASSERT_EQ(titles.size(), 10u);
    EXPECT_EQ(titles[1], "Remembered object ID (UNID)");
    EXPECT_EQ(titles[9], "Goal score");
    EXPECT_FALSE(tab->SignalsShown());
    EXPECT_EQ(rememberedOnly->GetLabel(), "Remembered objects only");
    EXPECT_TRUE(tab->NoteText().StartsWith("The Visible and Seen flags come from the creature's memory."));
    // All 40 categories are listed, as the box for remembered objects is not ticked.
    EXPECT_EQ(remembered->GetItemCount(), 40);
    EXPECT_EQ(remembered->GetItemText(1, 9), "238");
    EXPECT_EQ(signals->GetItemCount(), 0);
    ASSERT_EQ(context->Facts().size(), 3u);
    EXPECT_EQ(context->Facts()[0].label, "Focus");

    // Goes straight from one object layout to the other; both have ten columns, so the title shows
    // whether they were rebuilt.
    tab->SetSnapshot(Shared(SensesTest::Creatures1Snapshot(6)));
    EXPECT_EQ(ColumnTitles(remembered)[1], "Remembered object");
    // Back to the agent layout, where nothing of the object memory may linger, the note included.
    tab->SetSnapshot(Shared(SensesTest::Creatures1Snapshot(5)));
    EXPECT_EQ(tab->Layout(), MemoryLayout::Agents);
    EXPECT_EQ(rememberedOnly->GetLabel(), "Remembered agents only");
    EXPECT_TRUE(tab->SignalsShown());
    EXPECT_TRUE(tab->NoteText().empty());
}

TEST_F(SensesPanelGui, SortingByObjectColumnsAndItsResetOnASwitch) {
    // The panel still has its agent columns, so the click must not leave a sort behind that would
    // take effect later.
    tab->ClickColumn(3);
    EXPECT_EQ(tab->SortColumn(), -1) << "the agent columns are not sorted";

    tab->SetSnapshot(Shared(SensesTest::Creatures2Snapshot()));
    // Leaves the three remembered categories, which keeps the expected orders short.
    Click(rememberedOnly, true);
    ASSERT_EQ(tab->VisibleRows(), (std::vector<std::size_t>{1, 2, 3}));
    tab->ClickColumn(3); // Magnitude: 5, 5, 2
    EXPECT_TRUE(tab->SortAscending());
    EXPECT_EQ(tab->VisibleRows(), (std::vector<std::size_t>{3, 1, 2}));
    // A second click on the same column turns the direction round; categories 1 and 2, equal at
    // magnitude 5, keep their order.
    tab->ClickColumn(3);
    EXPECT_FALSE(tab->SortAscending());
    EXPECT_EQ(tab->VisibleRows(), (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_EQ(FirstCells(remembered), (std::vector<wxString>{"Toy (1)", "Creature (2)", "Door (3)"}));
    // Another column starts ascending again, although the last sort was descending.
    tab->ClickColumn(4); // Last X: 100, -1, 300
    EXPECT_TRUE(tab->SortAscending());
    EXPECT_EQ(tab->VisibleRows(), (std::vector<std::size_t>{2, 1, 3}));
    // Takes category numbers, not row positions: category 2 with last X -1 comes before category 1
    // with 100.
    EXPECT_TRUE(tab->CompareRows(2, 1));
    EXPECT_FALSE(tab->CompareRows(1, 2));

    // A new snapshot keeps the sort.
    tab->SetSnapshot(Shared(SensesTest::Creatures2Snapshot()));
    EXPECT_EQ(tab->VisibleRows(), (std::vector<std::size_t>{2, 1, 3}));

    // Passing through the agent layout drops the sort, so coming back to the object columns starts
    // in category order.
    tab->SetSnapshot(Shared(SensesTest::Creatures3Snapshot()));
    tab->SetSnapshot(Shared(SensesTest::Creatures2Snapshot()));
    EXPECT_EQ(tab->SortColumn(), -1);
    EXPECT_EQ(tab->VisibleRows(), (std::vector<std::size_t>{1, 2, 3}));
    // The column is the one sorted before the switch. If it had been remembered, this click would
    // turn the order to descending.
    tab->ClickColumn(4);
    EXPECT_TRUE(tab->SortAscending());
}

TEST_F(SensesPanelGui, TheSelectedCategoryStaysSelectedWhenTheFilterMovesIt) {
    tab->SetSnapshot(Shared(SensesTest::Creatures3Snapshot()));
    // Selects by key; category 2 stands in row 2 now and in row 1 once the filter has removed
    // category 0.
    remembered->SetItemState(ItemWithKey(remembered, 2), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    search->SetValue("#15"); // sends the text event
    Pump();
    // "#15" finds the ids 15 and 150, so two rows are left.
    EXPECT_EQ(FirstCells(remembered), (std::vector<wxString>{"Toy (1)", "Creature (2)"}));
    EXPECT_EQ(SelectedKey(remembered), 2);
    Click(rememberedOnly, true);
    EXPECT_EQ(SelectedKey(remembered), 2);
    search->SetValue("");
    Pump();
    // The text filter is gone, but the tick box still limits the list to the two remembered
    // agents.
    EXPECT_EQ(remembered->GetItemCount(), 2);
    Click(rememberedOnly, false);
    EXPECT_EQ(remembered->GetItemCount(), 4);
    EXPECT_EQ(SelectedKey(remembered), 2);
}

TEST_F(SensesPanelGui, ShowingZeroLevelsKeepsTheSelectedSignal) {
    tab->SetSnapshot(Shared(SensesTest::Creatures3Snapshot()));
    ASSERT_EQ(signals->GetItemCount(), 1);
    // Row 0 is CA 1 here, because CA 0 is at zero and hidden.
    signals->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Click(includeZero, true);
    ASSERT_EQ(signals->GetItemCount(), 3);
    EXPECT_EQ(signals->GetItemText(0, 2), "0");
    // With the zero levels shown, CA 1 has moved to row 1. A selection kept by row number would
    // have ended up on CA 0.
    EXPECT_EQ(SelectedKey(signals), 1);
    Click(includeZero, false);
    EXPECT_EQ(signals->GetItemCount(), 1);
    EXPECT_EQ(SelectedKey(signals), 1);

    EngineSnapshot noTick = SensesTest::Creatures3Snapshot();
    // Without a tick the capture counts as incomplete, even though the senses reading itself is
    // still there.
    noTick.inspection.tick.reset();
    tab->SetSnapshot(Shared(noTick));
    EXPECT_EQ(signals->GetItemCount(), 0) << "only a complete capture shows signals";
    EXPECT_EQ(remembered->GetItemCount(), 4) << "but the remembered list is still filled";
}

TEST_F(SensesPanelGui, TheMenuOffersWhatTheRowAllows) {
    std::vector<std::uint32_t> shown;
    std::vector<std::pair<std::int32_t, std::int32_t>> moves;
    // The callbacks note down what they are given, so the test can tell which id or position a
    // menu action passed on.
    tab->onShowInGame = [&](std::uint32_t id) { shown.push_back(id); };
    tab->onMoveCamera = [&](std::int32_t x, std::int32_t y) { moves.emplace_back(x, y); };

    tab->SetSnapshot(Shared(SensesTest::Creatures3Snapshot()));
    // Nothing is remembered for category 0, which leaves copying as the sole entry.
    EXPECT_EQ(Labels(tab->PrepareMenu(0)), (std::vector<wxString>{"Copy selected row"}));
    EXPECT_EQ(SelectedKey(remembered), 0) << "the right-clicked row is selected";
    auto ball = tab->PrepareMenu(1);
    // Asserted before the actions are called by index, as a shorter menu would make those indexes
    // invalid.
    ASSERT_EQ(Labels(ball),
              (std::vector<wxString>{"Copy selected row", "Show object in game", "Move camera to 11, -4"}));
    ball[1].action();
    ball[2].action();
    EXPECT_EQ(shown, (std::vector<std::uint32_t>{15}));
    // The agent is at 10.5, -3.5; halves round away from zero, which gives 11, -4 in both the
    // label and the call.
    EXPECT_EQ(moves, (std::vector<std::pair<std::int32_t, std::int32_t>>{{11, -4}}));

    tab->SetSnapshot(Shared(SensesTest::Creatures2Snapshot()));
    // The last X of this object is -1, so it can be shown but offers no position for the camera.
    EXPECT_EQ(Labels(tab->PrepareMenu(ItemWithKey(remembered, 2))),
              (std::vector<wxString>{"Copy selected row", "Show object in game"}));
    EXPECT_EQ(Labels(tab->PrepareMenu(ItemWithKey(remembered, 1))),
              (std::vector<wxString>{"Copy selected row", "Show object in game", "Move camera to 100, 200"}));
    // Category 5 remembers no object, so there is neither an id nor a position to offer.
    EXPECT_EQ(Labels(tab->PrepareMenu(ItemWithKey(remembered, 5))),
              (std::vector<wxString>{"Copy selected row"}));

    // Creatures 1 gets neither game entry, even for a remembered object with a known position.
    tab->SetSnapshot(Shared(SensesTest::Creatures1Snapshot()));
    EXPECT_EQ(Labels(tab->PrepareMenu(ItemWithKey(remembered, 1))),
              (std::vector<wxString>{"Copy selected row"}));

    // Without callbacks the entries are left out, not shown with nothing behind them.
    tab->onShowInGame = nullptr;
    tab->onMoveCamera = nullptr;
    tab->SetSnapshot(Shared(SensesTest::Creatures2Snapshot()));
    EXPECT_EQ(Labels(tab->PrepareMenu(ItemWithKey(remembered, 1))),
              (std::vector<wxString>{"Copy selected row"}));
}

TEST_F(SensesPanelGui, ActivationShowsACreatures2ObjectOrCopies) {
    std::vector<std::uint32_t> shown;
    tab->onShowInGame = [&](std::uint32_t id) { shown.push_back(id); };
    tab->SetSnapshot(Shared(SensesTest::Creatures2Snapshot()));

    // A known text makes an unwanted copy visible; an empty clipboard would not tell it from a
    // failed read.
    PutOnClipboard("untouched");
    remembered->SetItemState(ItemWithKey(remembered, 5), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    tab->ActivateSelectedRow();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ClipboardText(), "untouched") << "an object id of 0 neither copies nor calls the game";

    // For an object with an id, activation calls the game and does not need the menu.
    remembered->SetItemState(ItemWithKey(remembered, 1), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    tab->ActivateSelectedRow();
    EXPECT_EQ(shown, (std::vector<std::uint32_t>{501}));

    // In the agent layout activation copies the row, even though a callback is set and the agent
    // has an id.
    tab->SetSnapshot(Shared(SensesTest::Creatures3Snapshot()));
    remembered->SetItemState(ItemWithKey(remembered, 1), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    tab->ActivateSelectedRow();
    EXPECT_EQ(shown.size(), 1u);
    // The eight cells in column order, with tabs between them.
    EXPECT_EQ(ClipboardText(), "Toy (1)\tAgent (2 15 3)\t15\tYes\t2 15 3\t10.500\t-3.500\t12");
}

TEST_F(SensesPanelGui, CopyWithNothingSelectedLeavesTheClipboard) {
    tab->SetSnapshot(Shared(SensesTest::Creatures3Snapshot()));
    PutOnClipboard("kept");
    tab->CopySelectedRow();
    EXPECT_EQ(ClipboardText(), "kept");
    EXPECT_TRUE(tab->SelectedRowText().empty());
}

TEST_F(SensesPanelGui, WithoutASnapshotItWaitsAndKeepsItsLayout) {
    tab->SetSnapshot(Shared(SensesTest::Creatures2Snapshot()));
    ASSERT_EQ(tab->Layout(), MemoryLayout::C2Objects);
    // A missing snapshot names no game, so the columns stay as they were while the contents are
    // cleared.
    tab->SetSnapshot(nullptr);
    EXPECT_EQ(tab->Layout(), MemoryLayout::C2Objects);
    EXPECT_EQ(summary->Facts()[0].value, "Waiting for sensory data...");
    EXPECT_TRUE(context->Facts().empty());
    EXPECT_EQ(remembered->GetItemCount(), 0);
    EXPECT_EQ(signals->GetItemCount(), 0);
}

TEST_F(SensesPanelGui, BelowNineHundredPixelsTheListsStack) {
    tab->SetSnapshot(Shared(SensesTest::Creatures3Snapshot()));
    frame->SetClientSize(wxSize(899, 700));
    Pump();
    // The frame must really give the panel this width, or the checks on either side of the limit
    // would prove nothing.
    ASSERT_EQ(tab->GetClientSize().GetWidth(), 899);
    EXPECT_TRUE(tab->ListsStacked());
    // Stacked lists share the height equally; side by side the remembered list gets twice the
    // share of the signals.
    EXPECT_EQ(tab->RememberedProportion(), 1);
    EXPECT_LT(remembered->GetScreenPosition().y, signals->GetScreenPosition().y);

    frame->SetClientSize(wxSize(900, 700));
    Pump();
    ASSERT_EQ(tab->GetClientSize().GetWidth(), 900);
    EXPECT_FALSE(tab->ListsStacked());
    EXPECT_EQ(tab->RememberedProportion(), 2);
    const int left = remembered->GetSize().GetWidth();
    // Compares the right edge of one list with the left edge of the other in screen coordinates,
    // which holds whatever their parent windows are.
    EXPECT_LE(remembered->GetScreenPosition().x + left, signals->GetScreenPosition().x) << "side by side";
    const int right = signals->GetSize().GetWidth();
    // Two thirds of the width less the gap, as far as the signals column's header leaves room.
    EXPECT_NEAR(left, 2 * right, 40);
    // The gap of 16 and a margin of 16 on both sides leave 900 - 48 = 852 pixels for the lists. An
    // exact split would be 568 and 284; the tolerance above allows for a wider signals list.
    EXPECT_EQ(left + right + 16 + 2 * 16, 900);
}

TEST_F(SensesPanelGui, BothThemesReachEveryControl) {
    // Dark comes first, so the light pass checks a real change back and not just the colours the
    // panel started with.
    for (const bool dark : {true, false}) {
        Theme::SetDark(dark);
        tab->ApplyTheme();
        const wxColour background = dark ? wxColour(30, 30, 30) : wxColour(255, 255, 255);
        const wxColour text = dark ? wxColour(212, 212, 212) : wxColour(0, 0, 0);
        // The casts give the list one element type, which the loop needs for windows of different
        // classes.
        for (wxWindow* window : {static_cast<wxWindow*>(tab), static_cast<wxWindow*>(remembered),
                                 static_cast<wxWindow*>(signals), static_cast<wxWindow*>(search),
                                 static_cast<wxWindow*>(rememberedOnly), static_cast<wxWindow*>(summary)}) {
            EXPECT_EQ(window->GetBackgroundColour(), background) << window->GetName();
            EXPECT_EQ(window->GetForegroundColour(), text) << window->GetName();
        }
    }
}

// Places the panel on the first of two notebook pages, so that selecting the other page hides it.
class SensesPanelNotebookGui : public QuorlinUiTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        book = new wxNotebook(panel, wxID_ANY);
        tab = new SensesPanel(book);
        // Selected from the start, so the panel has been on screen once before a test hides it.
        book->AddPage(tab, "Senses", true);
        book->AddPage(new wxPanel(book), "Other");
        sizer->Add(book, 1, wxEXPAND);
        panel->Layout();
        Pump();
    }

    wxNotebook* book = nullptr;
    SensesPanel* tab = nullptr;
};

TEST_F(SensesPanelNotebookGui, ASnapshotWhileHiddenRendersWhenShown) {
    book->SetSelection(1);
    Pump();
    // If the page were still visible, the snapshot would be rendered at once and the test would
    // lose its point.
    ASSERT_FALSE(tab->IsShownOnScreen());
    tab->SetSnapshot(Shared(SensesTest::Creatures2Snapshot()));
    EXPECT_TRUE(tab->RefreshPending());
    // The old columns are still there: the snapshot is stored, but the layout is not switched
    // until the page is shown.
    EXPECT_EQ(tab->Layout(), MemoryLayout::Agents);
    book->SetSelection(0);
    // Showing the page is enough to render the stored snapshot; no second SetSnapshot is needed.
    Pump();
    EXPECT_FALSE(tab->RefreshPending());
    EXPECT_EQ(tab->Layout(), MemoryLayout::C2Objects);
}

} // namespace
