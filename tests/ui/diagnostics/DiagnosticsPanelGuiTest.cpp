// The Diagnostics tab in a harness frame: its controls by window name, the list kept in step with the
// rows, the selection by field name, lazy refreshing on a hidden notebook page, copying and theming.
#include "ui/tabs/diagnostics/DiagnosticsPanel.h"

#include "engine/model/EngineSnapshot.h"
#include "ui/GuiTest.h"
#include "ui/theme/Palette.h"
#include "ui/theme/PanelTheme.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

// Without a control error this gives six rows: the status, world, selection, pause and sequence
// rows at indexes 0 to 4, then Message at 5. A non-empty controlError adds a row.
std::shared_ptr<const EngineSnapshot> Snapshot(std::uint64_t sequence, const std::string& controlError = "") {
    auto snapshot = std::make_shared<EngineSnapshot>();
    snapshot->status = SnapshotStatus::NoCreature;
    snapshot->worldName = "Albia";
    snapshot->sequence = sequence;
    snapshot->controlError = controlError;
    return snapshot;
}

// Copies the snapshot without a creature and then overrides its status, so world and sequence stay
// the same and only the creature part differs.
std::shared_ptr<const EngineSnapshot> CreatureSnapshotOf(std::uint64_t sequence) {
    auto snapshot = std::make_shared<EngineSnapshot>(*Snapshot(sequence));
    snapshot->status = SnapshotStatus::CreatureData;
    snapshot->creature.valid = true;
    snapshot->creature.name = "Carol";
    return snapshot;
}

// Reads the cells from the control itself rather than from the panel's Rows(), so a test compares
// what is displayed.
std::vector<std::pair<wxString, wxString>> Items(wxListCtrl* list) {
    std::vector<std::pair<wxString, wxString>> items;
    for (long i = 0; i < list->GetItemCount(); ++i)
        items.emplace_back(list->GetItemText(i, 0), list->GetItemText(i, 1));
    return items;
}

wxString SelectedField(wxListCtrl* list) {
    // Starting at -1 includes the first item in the search. The result is -1 when nothing is
    // selected, which becomes an empty string.
    const long item = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return item < 0 ? wxString() : list->GetItemText(item, 0);
}

// If no row has the field, nothing changes and nothing is reported, so a misspelt name shows up
// only in a later expectation.
void SelectField(wxListCtrl* list, const wxString& field) {
    for (long i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i, 0) == field)
            list->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void PutOnClipboard(const wxString& text) {
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes ownership of the data object, so it must not be deleted here. Closing it
    // afterwards lets the panel open it for its own copy.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

// The two bracketed texts keep a clipboard that would not open and one without text apart from
// each other and from an empty string.
wxString ClipboardText() {
    wxTextDataObject data;
    if (!wxTheClipboard->Open())
        return "<clipboard closed>";
    const bool ok = wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    return ok ? data.GetText() : wxString("<no text>");
}

class DiagnosticsPanelGui : public QuorlinUiTest::HarnessTest {
protected:
    // As a member it is held from before SetUp until after TearDown, so it spans the whole test.
    QuorlinUiTest::ClipboardLock clipboardLock_;
    void SetUp() override {
        HarnessTest::SetUp();
        // The theme is shared by all tests in the process, so it is set before the panel is built
        // and put back in TearDown.
        Theme::SetDark(false);
        tab = new DiagnosticsPanel(panel);
        sizer->Add(tab, 1, wxEXPAND);
        panel->Layout();
        Pump();
        list = dynamic_cast<wxListCtrl*>(FindByName(frame, "Diagnostic fields"));
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use list without checking it.
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override {
        Theme::SetDark(false);
        HarnessTest::TearDown();
    }

    DiagnosticsPanel* tab = nullptr;
    wxListCtrl* list = nullptr;
};

TEST_F(DiagnosticsPanelGui, ConstructionShowsTheWaitingRow) {
    EXPECT_EQ(FindByName(frame, "Diagnostics"), tab);
    ASSERT_EQ(list->GetColumnCount(), 2);
    wxListItem column;
    // GetColumn fills in the parts the mask names, so the text has to be asked for before reading
    // the headings.
    column.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(0, column);
    EXPECT_EQ(column.GetText(), "Field");
    list->GetColumn(1, column);
    EXPECT_EQ(column.GetText(), "Current value");
    EXPECT_TRUE(list->HasFlag(wxLC_SINGLE_SEL));
    const std::vector<std::pair<wxString, wxString>> waiting = {
        {"Refresh status", "Waiting for current creature data"}};
    EXPECT_EQ(Items(list), waiting);
    auto* button = dynamic_cast<wxButton*>(tab->FindWindow(wxID_COPY));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetLabel(), "Copy selected row");

    tab->SetSnapshot(CreatureSnapshotOf(1));
    // Six is the row count without a creature, so more than six means that creature rows were
    // added.
    EXPECT_GT(list->GetItemCount(), 6);
    // A null snapshot is valid input and brings back the single waiting row.
    tab->SetSnapshot(nullptr);
    EXPECT_EQ(Items(list), waiting);
}

TEST_F(DiagnosticsPanelGui, ListMirrorsTheRowsGrowingAndShrinkingAtTheEnd) {
    tab->SetSnapshot(CreatureSnapshotOf(1));
    const long longer = list->GetItemCount();
    // This is a copy, taken before the next snapshot changes the panel's rows.
    const auto rows = tab->Rows();
    ASSERT_EQ(static_cast<std::size_t>(longer), rows.size());
    for (long i = 0; i < longer; ++i) {
        EXPECT_EQ(list->GetItemText(i, 0), rows[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(list->GetItemText(i, 1), rows[static_cast<std::size_t>(i)].second);
    }
    tab->SetSnapshot(Snapshot(2));
    // Going from a creature to none must delete the surplus items at the end and rewrite the cells
    // that remain, such as the sequence at index 4.
    ASSERT_EQ(list->GetItemCount(), 6);
    EXPECT_EQ(list->GetItemText(5, 0), "Message");
    EXPECT_EQ(list->GetItemText(5, 1), "No creature selected");
    EXPECT_EQ(list->GetItemText(4, 1), "2");
}

TEST_F(DiagnosticsPanelGui, SelectionFollowsTheFieldName) {
    tab->SetSnapshot(Snapshot(1));
    SelectField(list, "Simulation paused");
    ASSERT_EQ(SelectedField(list), "Simulation paused");

    // A row appears before it and one after it: the field stays selected.
    tab->SetSnapshot(Snapshot(2, "Step failed"));
    EXPECT_EQ(SelectedField(list), "Simulation paused");
    // Indexes count from zero, so 3 is the fourth row, behind Refresh status, World and Selection.
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 3);

    SelectField(list, "Control error");
    // This snapshot has no control error, so the selected row disappears. The selection must then
    // be cleared, not passed to a neighbouring row.
    tab->SetSnapshot(Snapshot(3));
    EXPECT_EQ(SelectedField(list), "");
    // Checked as well because SelectedField would also return an empty string for a selected row
    // with an empty field name.
    EXPECT_EQ(list->GetSelectedItemCount(), 0);
}

TEST_F(DiagnosticsPanelGui, AnUnchangedSnapshotWritesNoCell) {
    const auto snapshot = Snapshot(1);
    tab->SetSnapshot(snapshot);
    SelectField(list, "World");
    const std::uint64_t writes = tab->CellWrites();
    tab->SetSnapshot(snapshot);
    // A separate object with equal content: comparing pointers alone would not be enough to avoid
    // the writes.
    tab->SetSnapshot(Snapshot(1));
    EXPECT_EQ(tab->CellWrites(), writes);
    EXPECT_EQ(SelectedField(list), "World");
    tab->SetSnapshot(Snapshot(2));
    // Only the sequence value differs, 1 becoming 2, so exactly one cell is written.
    EXPECT_EQ(tab->CellWrites(), writes + 1);
}

TEST_F(DiagnosticsPanelGui, CopiesTheSelectedRowAsFieldColonValue) {
    // An empty value still leaves the colon and the space after it.
    EXPECT_EQ(DiagnosticsPanel::CopyText({"Control error", ""}), "Control error: ");
    tab->SetSnapshot(Snapshot(7));
    // A known text is put there first, so that copying with no row selected can be seen to leave
    // the clipboard alone.
    PutOnClipboard("untouched");
    tab->CopySelectedRow();
    EXPECT_EQ(ClipboardText(), "untouched");

    SelectField(list, "Snapshot sequence");
    tab->CopySelectedRow();
    EXPECT_EQ(ClipboardText(), "Snapshot sequence: 7");

    // Control+Shift+C copies like Control+C; other keys pass.
    SelectField(list, "World");
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.SetEventObject(list);
    key.m_keyCode = 'C';
    key.SetControlDown(true);
    key.SetShiftDown(true);
    // Passing the event straight to the handler runs it before the next line, without needing
    // keyboard focus.
    list->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(ClipboardText(), "World: Albia");

    SelectField(list, "Selection");
    wxKeyEvent plain(wxEVT_KEY_DOWN);
    plain.SetEventObject(list);
    plain.m_keyCode = 'C';
    list->GetEventHandler()->ProcessEvent(plain);
    // The selection has moved to another row, so the old text proves that C without Control copied
    // nothing.
    EXPECT_EQ(ClipboardText(), "World: Albia");

    // No item index is set on the event, so the expected text depends on the selected row.
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    activated.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(activated);
    EXPECT_EQ(ClipboardText(), "Selection: Follow game selection");

    SelectField(list, "Refresh status");
    wxCommandEvent click(wxEVT_BUTTON, wxID_COPY);
    auto* button = tab->FindWindow(wxID_COPY);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(ClipboardText(), "Refresh status: No creature available");
}

TEST_F(DiagnosticsPanelGui, DarkThemeOnThePanelAndItsChildren) {
    Theme::SetDark(true);
    tab->ApplyTheme();
    const wxColour background(30, 30, 30);
    const wxColour text(212, 212, 212);
    // The colours are checked on the panel, the list and the button separately, since a themed
    // parent does not prove that its children were themed.
    for (wxWindow* window :
         {static_cast<wxWindow*>(tab), static_cast<wxWindow*>(list), tab->FindWindow(wxID_COPY)}) {
        EXPECT_EQ(window->GetBackgroundColour(), background) << window->GetName();
        EXPECT_EQ(window->GetForegroundColour(), text) << window->GetName();
    }
    Theme::SetDark(false);
    tab->ApplyTheme();
    EXPECT_EQ(list->GetBackgroundColour(), wxColour(255, 255, 255));
    EXPECT_EQ(list->GetForegroundColour(), wxColour(0, 0, 0));
}

// The tab on a notebook page, as the main window holds it.
class DiagnosticsPanelNotebookGui : public QuorlinUiTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        book = new wxNotebook(panel, wxID_ANY);
        tab = new DiagnosticsPanel(book);
        // The last argument selects this page, so the tab starts out visible, at index 0.
        book->AddPage(tab, "Diagnostics", true);
        book->AddPage(new wxPanel(book), "Other");
        sizer->Add(book, 1, wxEXPAND);
        panel->Layout();
        Pump();
    }

    wxNotebook* book = nullptr;
    DiagnosticsPanel* tab = nullptr;
};

TEST_F(DiagnosticsPanelNotebookGui, HiddenSnapshotsRefreshOnceWhenThePageIsShown) {
    tab->SetSnapshot(Snapshot(1));
    EXPECT_FALSE(tab->RefreshPending());
    book->SetSelection(1);
    Pump();
    // The rest of the test means nothing unless the tab is really hidden, hence the fatal check.
    ASSERT_FALSE(tab->IsShownOnScreen());

    // The counters are cumulative, so the values at this point serve as the baseline for what
    // follows.
    const std::uint64_t refreshes = tab->RefreshCount();
    const std::uint64_t writes = tab->CellWrites();
    tab->SetSnapshot(Snapshot(2));
    tab->SetSnapshot(Snapshot(3));
    tab->SetSnapshot(Snapshot(4));
    EXPECT_EQ(tab->RefreshCount(), refreshes);
    EXPECT_EQ(tab->CellWrites(), writes);
    // While hidden, the three snapshots only mark a refresh as due; neither counter moves.
    EXPECT_TRUE(tab->RefreshPending());

    book->SetSelection(0);
    Pump();
    // Three snapshots cost one refresh, and it shows the last of them: the sequence cell goes from
    // 1 to 4, and 2 and 3 are never displayed.
    EXPECT_EQ(tab->RefreshCount(), refreshes + 1);
    EXPECT_FALSE(tab->RefreshPending());
    auto* list = dynamic_cast<wxListCtrl*>(FindByName(tab, "Diagnostic fields"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemText(4, 1), "4");

    // Switching away and back without a new snapshot does nothing.
    book->SetSelection(1);
    book->SetSelection(0);
    Pump();
    // The earlier refresh cleared the pending mark, so showing the page again finds nothing to do.
    EXPECT_EQ(tab->RefreshCount(), refreshes + 1);
}

class PanelThemeGui : public QuorlinUiTest::HarnessTest {
protected:
    void TearDown() override {
        // Tests here switch to dark, and a fatal failure could leave them before they switch back.
        Theme::SetDark(false);
        HarnessTest::TearDown();
    }
};

TEST_F(PanelThemeGui, EveryDescendantGetsTheBaseColours) {
    auto* root = new wxPanel(panel, wxID_ANY);
    auto* inner = new wxPanel(root, wxID_ANY);
    // The list, check box and search box sit two levels below root, so theming only its direct
    // children would miss them.
    std::vector<wxWindow*> windows = {
        root,
        inner,
        new wxListCtrl(inner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT),
        new wxCheckBox(inner, wxID_ANY, "Box"),
        new wxSearchCtrl(inner, wxID_ANY),
        new wxStaticText(root, wxID_ANY, "Label")};
    sizer->Add(root, 1, wxEXPAND);
    panel->Layout();

    Theme::SetDark(true);
    ApplyPanelTheme(root);
    for (wxWindow* window : windows) {
        EXPECT_EQ(window->GetBackgroundColour(), wxColour(30, 30, 30))
            << window->GetClassInfo()->GetClassName();
        EXPECT_EQ(window->GetForegroundColour(), wxColour(212, 212, 212));
    }
    // The window around it is left alone.
    EXPECT_NE(panel->GetBackgroundColour(), wxColour(30, 30, 30));

    Theme::SetDark(false);
    ApplyPanelTheme(root);
    // Going back to light must overwrite the dark colours explicitly on the same windows.
    for (wxWindow* window : windows) {
        EXPECT_EQ(window->GetBackgroundColour(), wxColour(255, 255, 255));
        EXPECT_EQ(window->GetForegroundColour(), wxColour(0, 0, 0));
    }

    // A window without children must still be coloured itself.
    auto* lone = new wxPanel(panel, wxID_ANY);
    Theme::SetDark(true);
    ApplyPanelTheme(lone);
    EXPECT_EQ(lone->GetBackgroundColour(), wxColour(30, 30, 30));
    EXPECT_EQ(lone->GetForegroundColour(), wxColour(212, 212, 212));
}

} // namespace

namespace {

TEST(DiagnosticsPanelFrameGui, ASnapshotTakenBeforeTheFrameAppearsIsShownWithIt) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    // The frame is not shown yet, so the panel inside it is not on screen when the snapshot
    // arrives.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Hidden harness");
    auto* tab = new DiagnosticsPanel(frame);
    tab->SetSnapshot(Snapshot(5));
    EXPECT_TRUE(tab->RefreshPending());
    // The one row is still the waiting row from construction; the snapshot is kept but not yet
    // turned into rows.
    EXPECT_EQ(tab->Rows().size(), 1u);
    frame->Show();
    Pump();
    // Showing the frame is enough to trigger the refresh; no second snapshot is sent.
    EXPECT_FALSE(tab->RefreshPending());
    ASSERT_EQ(tab->Rows().size(), 6u);
    EXPECT_EQ(tab->Rows()[4].second, "5");
    frame->Destroy();
    Pump();
}

} // namespace
