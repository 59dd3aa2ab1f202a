// The Body tab in a harness frame, for snapshots of all three games: its sections per game and build,
// the locus flow and its resets, the chemical list rewritten in place with its filter and zero toggle,
// the set-chemical round trip, rendering only while shown, the two-column switch and the row copy.
#include "ui/tabs/body/BodyPanel.h"

#include "BodySnapshots.h"
#include "ui/GuiTest.h"
#include "ui/PageLayoutWatch.h"
#include "ui/tabs/body/BodyLists.h"
#include "ui/tabs/body/BodyRules.h"
#include "ui/tabs/body/ChemicalRules.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <vector>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

wxString ClipboardText() {
    wxTextDataObject data;
    if (!wxTheClipboard->Open())
        return "<clipboard closed>";
    const bool ok = wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    return ok ? data.GetText() : wxString("<no text>");
}

class BodyPanelGui : public QuorlinUiTest::HarnessTest {
protected:
    QuorlinUiTest::ClipboardLock clipboardLock_;
    void SetUp() override {
        HarnessTest::SetUp();
        if (!QuorlinUiTest::GuiReady())
            GTEST_SKIP() << "no display";
        Theme::SetDark(false);
        tab = new BodyPanel(panel, [this](std::optional<LocusQuery> q) { loci.push_back(q); });
        tab->SetChemicalSelectionHandler([this] { ++chemicalChanges; });
        // Wherever the display's pointer rests, it is not over the list unless a test says so.
        tab->SetPointerProbe([] { return wxPoint(-10000, -10000); });
        sizer->Add(tab, 1, wxEXPAND);
        frame->SetSize(1200, 900);
        panel->Layout();
        Pump();
    }

    template <typename T> T* Find(const char* name) {
        auto* window = dynamic_cast<T*>(FindByName(tab, name));
        EXPECT_NE(window, nullptr) << name;
        return window;
    }
    wxListCtrl* Chemicals() { return Find<wxListCtrl>("Chemical values"); }
    wxString Facts(const char* name) { return Find<InspectorUi::FactText>(name)->GetLabel(); }
    wxString Label(const char* name) { return Find<wxWindow>(name)->GetLabel(); }
    // The label in front of the concentration box.
    wxString ScaleLabel() {
        wxWindow* label = Find<wxWindow>("New chemical concentration")->GetPrevSibling();
        return label != nullptr ? label->GetLabel() : wxString("<none>");
    }
    bool Shown(const char* name) { return Find<wxWindow>(name)->IsShown(); }
    std::vector<wxString> Column(wxListCtrl* list, int column) {
        std::vector<wxString> cells;
        for (long i = 0; i < list->GetItemCount(); ++i)
            cells.push_back(list->GetItemText(i, column));
        return cells;
    }
    void PickLocus(int item) { QuorlinUiTest::Pick(Find<wxChoice>("Locus selection"), item); }
    void SelectChemical(const wxString& index) {
        wxListCtrl* list = Chemicals();
        for (long i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItemText(i, 0) == index)
                list->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Pump(1);
    }
    long SelectedRow(wxListCtrl* list) {
        return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    }
    void Type(const wxString& text) { Find<wxTextCtrl>("New chemical concentration")->ChangeValue(text); }
    void ClickSet() { QuorlinUiTest::Click(Find<wxButton>("Set chemical concentration")); }
    void Search(const wxString& text) { Find<wxSearchCtrl>("Chemical search")->SetValue(text); }
    void ShowZero(bool show) {
        wxCheckBox* box = Find<wxCheckBox>("Include zero chemical concentrations");
        QuorlinUiTest::Click(box, show);
    }
    // A sender that answers with the next id, or 0 while `busy`.
    void InstallSender() {
        tab->SetCommandSender([this](const EngineCommand& command) -> std::uint64_t {
            commands.push_back(command);
            return busy ? 0 : commands.size() + 10;
        });
    }

    BodyPanel* tab = nullptr;
    std::vector<std::optional<LocusQuery>> loci;
    std::vector<EngineCommand> commands;
    bool busy = false;
    int chemicalChanges = 0;
};

TEST_F(BodyPanelGui, StartsEmptyAndWaiting) {
    EXPECT_EQ(tab->GetName(), "Body");
    EXPECT_EQ(Facts("Body summary"), "Waiting for creature data");
    EXPECT_EQ(ScaleLabel(), "Set to (0-1)");
    EXPECT_EQ(Chemicals()->GetItemCount(), 0);
    EXPECT_EQ(Chemicals()->GetColumnCount(), 3);
    EXPECT_EQ(Label("Chemical change note"), "This window cannot send commands.");
    EXPECT_FALSE(Find<wxTextCtrl>("New chemical concentration")->IsEnabled());
    EXPECT_TRUE(Shown("Locus selection"));
    EXPECT_FALSE(Find<wxChoice>("Locus selection")->IsEnabled());
    EXPECT_EQ(Find<wxChoice>("Locus selection")->GetCount(), 15u);
    EXPECT_FALSE(Shown("Chemical sources table"));
    EXPECT_FALSE(Shown("Chemical injections table"));
    EXPECT_EQ(tab->RenderCounters().layoutRebuilds, 1);
}

TEST_F(BodyPanelGui, SectionsPerGameAndBuild) {
    struct Case {
        std::shared_ptr<EngineSnapshot> snapshot;
        bool organs, locus, injections, note, sources;
        int chemicalColumns;
        const char* valueTitle;
    };
    auto c3Monitor = BodyTest::C3WithOrgans();
    c3Monitor->monitorSupported = true;
    const Case cases[] = {
        {BodyTest::C3WithOrgans(), true, true, false, false, false, 3, "Concentration"},
        {c3Monitor, true, true, false, false, true, 3, "Concentration"},
        {BodyTest::C2WithSlots(44), false, false, false, false, false, 3, "Raw (0-255) / scaled (0-1)"},
        {BodyTest::C2WithSlots(45), true, false, true, true, false, 3, "Raw (0-255) / scaled (0-1)"},
        {BodyTest::C2WithSlots(46), true, false, true, false, false, 3, "Raw (0-255) / scaled (0-1)"},
        {BodyTest::Creature(GameKind::Creatures1, 5), false, false, false, false, false, 4,
         "Raw (0-255) / scaled (0-1)"},
        {BodyTest::Creature(GameKind::Creatures1, 6), false, false, true, false, false, 4,
         "Raw (0-255) / scaled (0-1)"},
        {BodyTest::C3WithOrgans(), true, true, false, false, false, 3, "Concentration"},
    };
    for (const Case& c : cases) {
        tab->SetSnapshot(c.snapshot);
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.snapshot->game) << " build " << c.snapshot->engineBuild);
        EXPECT_EQ(Find<wxWindow>("Organs")->IsShownOnScreen(), c.organs);
        EXPECT_EQ(Shown("Locus selection"), c.locus);
        EXPECT_EQ(Shown("Chemical injections table"), c.injections);
        EXPECT_EQ(Shown("Chemical sources table"), c.sources);
        EXPECT_EQ(Shown("Chemical injection status"), c.injections);
        ASSERT_EQ(Chemicals()->GetColumnCount(), c.chemicalColumns);
        wxListItem title;
        title.SetMask(wxLIST_MASK_TEXT);
        Chemicals()->GetColumn(2, title);
        EXPECT_EQ(title.GetText(), c.valueTitle);
        const int organColumns = Find<wxListCtrl>("Organs")->GetColumnCount();
        EXPECT_EQ(organColumns, c.snapshot->game == GameKind::Creatures2 ? 5 : 4);
    }
    // Rendering the same game again keeps the columns.
    const int rebuilds = tab->RenderCounters().layoutRebuilds;
    tab->SetSnapshot(BodyTest::C3WithOrgans());
    EXPECT_EQ(tab->RenderCounters().layoutRebuilds, rebuilds);
}

TEST_F(BodyPanelGui, OrgansAndTheirValues) {
    tab->SetSnapshot(BodyTest::C3WithOrgans());
    wxListCtrl* organs = Find<wxListCtrl>("Organs");
    EXPECT_EQ(Column(organs, 0), (std::vector<wxString>{"0", "1", "2"}));
    EXPECT_EQ(SelectedRow(organs), 0);
    EXPECT_EQ(Label("Body summary"), Facts("Body summary"));
    wxListCtrl* values = Find<wxListCtrl>("Organ values");
    EXPECT_EQ(values->GetItemCount(), 13);
    organs->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Pump(1);
    EXPECT_EQ(values->GetItemText(12, 1), "6");
    // The selection survives the next reading of the creature.
    tab->SetSnapshot(BodyTest::C3WithOrgans());
    EXPECT_EQ(SelectedRow(organs), 2);

    tab->SetSnapshot(BodyTest::C2WithSlots(46));
    EXPECT_EQ(Column(organs, 1), (std::vector<wxString>{"Organ 3 (3)", "Empty", "Organ 5 (5)"}));
    EXPECT_EQ(values->GetItemCount(), 4);
}

TEST_F(BodyPanelGui, TheLocusFlow) {
    tab->SetSnapshot(BodyTest::C3WithOrgans());
    EXPECT_TRUE(Find<wxChoice>("Locus selection")->IsEnabled());
    PickLocus(1);
    ASSERT_EQ(loci.size(), 1u);
    EXPECT_EQ(loci[0], (std::optional<LocusQuery>(LocusQuery{1, 1, 4, 9})));
    EXPECT_EQ(tab->CurrentLocusQuery(), loci[0]);
    EXPECT_EQ(Facts("Locus value"), "LOCI 1 1 4 9, Waiting for locus data...");
    tab->SetSnapshot(BodyTest::C3WithOrgans(LocusQuery{1, 1, 4, 9}, 0.25f));
    EXPECT_EQ(Facts("Locus value"), "LOCI 1 1 4 9, Value 0.25");

    PickLocus(0);
    EXPECT_EQ(loci.back(), std::nullopt) << "None still tells the window";
    EXPECT_EQ(Facts("Locus value"), "");

    // A Creatures 2 reading of the same creature drops the locus, the organ and the search text, and
    // says so after rendering; the chemical selection stays.
    PickLocus(5);
    SelectChemical("35");
    Search("3");
    const std::size_t told = loci.size();
    auto c2 = BodyTest::C2WithSlots(46);
    c2->generation = 3;
    tab->SetSnapshot(c2);
    ASSERT_EQ(loci.size(), told + 1);
    EXPECT_EQ(loci.back(), std::nullopt);
    EXPECT_EQ(Find<wxChoice>("Locus selection")->GetSelection(), 0);
    EXPECT_EQ(Find<wxSearchCtrl>("Chemical search")->GetValue(), "");
    EXPECT_EQ(tab->SelectedChemical(), std::optional<unsigned>(35));
    // Choosing a locus on Creatures 2 does nothing.
    PickLocus(3);
    EXPECT_EQ(loci.size(), told + 1);
    EXPECT_EQ(tab->CurrentLocusQuery(), std::nullopt);
}

TEST_F(BodyPanelGui, ANewCreatureClearsEverySelection) {
    InstallSender();
    tab->SetSnapshot(BodyTest::C3WithOrgans());
    PickLocus(2);
    SelectChemical("35");
    Type("0.75");
    ClickSet();
    ASSERT_EQ(commands.size(), 1u);
    const std::size_t told = loci.size();
    auto other = BodyTest::C3WithOrgans();
    other->creature.uniqueId = 43;
    tab->SetSnapshot(other);
    EXPECT_EQ(tab->SelectedChemical(), std::nullopt);
    EXPECT_EQ(tab->CurrentLocusQuery(), std::nullopt);
    EXPECT_EQ(loci.size(), told + 1);
    EXPECT_EQ(Find<wxTextCtrl>("New chemical concentration")->GetValue(), "");
    EXPECT_EQ(Label("Chemical change note"), "");
    // The same chemical chosen again does not bring the old command's status back.
    SelectChemical("35");
    EXPECT_EQ(Label("Chemical change note"), "");
    // A null snapshot forgets the creature too.
    tab->SetSnapshot(nullptr);
    EXPECT_EQ(tab->SelectedChemical(), std::nullopt);
    EXPECT_EQ(Facts("Body summary"), "Waiting for creature data");
}

TEST_F(BodyPanelGui, ChemicalListFilterAndZeroToggle) {
    tab->SetSnapshot(BodyTest::Creature(GameKind::Creatures3));
    EXPECT_EQ(Column(Chemicals(), 0), (std::vector<wxString>{"1", "12", "35", "112"}));
    EXPECT_EQ(Column(Chemicals(), 1)[2], "ATP");
    SelectChemical("35");
    EXPECT_EQ(tab->SelectedChemical(), std::optional<unsigned>(35));
    EXPECT_EQ(chemicalChanges, 1);
    Search("  GLYCO ");
    EXPECT_EQ(Column(Chemicals(), 0), std::vector<wxString>{"12"});
    EXPECT_EQ(SelectedRow(Chemicals()), -1);
    EXPECT_EQ(tab->SelectedChemical(), std::optional<unsigned>(35)) << "kept while filtered out";
    Search("");
    EXPECT_EQ(Chemicals()->GetItemCount(), 4);
    EXPECT_EQ(Chemicals()->GetItemText(SelectedRow(Chemicals()), 0), "35");
    ShowZero(true);
    EXPECT_EQ(Chemicals()->GetItemCount(), 256);
    EXPECT_EQ(Chemicals()->GetItemText(SelectedRow(Chemicals()), 0), "35");
    EXPECT_EQ(dynamic_cast<Body::TextList*>(Chemicals())->RowData(200), 200u);
    ShowZero(false);
    EXPECT_EQ(Chemicals()->GetItemCount(), 4);

    tab->SetSnapshot(BodyTest::Creature(GameKind::Creatures2, 46));
    EXPECT_EQ(Chemicals()->GetItemText(2, 2), "128 / 0.5") << "127.5 rounds half away from zero";
    EXPECT_EQ(Chemicals()->GetItemText(3, 2), "255 / 1");
    auto gone = BodyTest::Creature(GameKind::Creatures2, 46);
    gone->creature.valid = false;
    tab->SetSnapshot(gone);
    EXPECT_EQ(Chemicals()->GetItemCount(), 0);
    EXPECT_EQ(Facts("Chemical injection status"), "Select a chemical");
}

TEST_F(BodyPanelGui, AnUnchangedSnapshotWritesNoCell) {
    for (const auto& make : std::vector<std::function<std::shared_ptr<EngineSnapshot>()>>{
             [] {
                 return BodyTest::C3WithOrgans(LocusQuery{1, 1, 4, 9}, 0.5f);
             },
             [] { return BodyTest::C2WithSlots(46); },
             [] { return BodyTest::WithInjections(GameKind::Creatures1); }}) {
        tab->SetSnapshot(make());
        SelectChemical("35");
        // The rows the selection brought are laid out at the next reading.
        tab->SetSnapshot(make());
        const BodyPanel::Counters before = tab->RenderCounters();
        const int summaryLayouts = Find<InspectorUi::FactText>("Body summary")->RelayoutCount();
        tab->SetSnapshot(make()); // an equal reading in a new snapshot
        const BodyPanel::Counters after = tab->RenderCounters();
        EXPECT_EQ(after.renders, before.renders + 1);
        EXPECT_EQ(after.cellWrites, before.cellWrites);
        EXPECT_EQ(after.rowsInserted, before.rowsInserted);
        EXPECT_EQ(after.layoutRebuilds, before.layoutRebuilds);
        EXPECT_EQ(after.relayouts, before.relayouts);
        EXPECT_EQ(Find<InspectorUi::FactText>("Body summary")->RelayoutCount(), summaryLayouts);
    }
    // One changed level rewrites its one cell.
    auto changed = BodyTest::WithInjections(GameKind::Creatures1);
    changed->creature.chemicals[35] = 0.25f;
    const int writes = tab->RenderCounters().cellWrites;
    tab->SetSnapshot(changed);
    EXPECT_EQ(tab->RenderCounters().cellWrites, writes + 1);
    EXPECT_EQ(Chemicals()->GetItemText(2, 2), "64 / 0.25");
}

TEST_F(BodyPanelGui, TheAreaIsLaidOutAgainOnlyWhenAWindowAsksForOtherRoom) {
    tab->SetSnapshot(BodyTest::C3WithOrgans(std::nullopt, 0.5f));
    Pump();
    auto* summary = Find<InspectorUi::FactText>("Body summary");
    auto* scrolled = dynamic_cast<wxScrolledWindow*>(summary->GetParent());
    ASSERT_NE(scrolled, nullptr);
    const int oneLine = summary->GetSize().GetHeight();
    wxWindow* below = summary->GetNextSibling();
    ASSERT_NE(below, nullptr);
    const int belowTop = below->GetPosition().y;

    // A name long enough to wrap the summary onto more lines pushes everything below it down.
    auto longer = BodyTest::C3WithOrgans(std::nullopt, 0.5f);
    for (int i = 0; i < 40; ++i)
        longer->creature.name += " Alba";
    const int relayouts = tab->RenderCounters().relayouts;
    tab->SetSnapshot(longer);
    Pump();
    EXPECT_GT(tab->RenderCounters().relayouts, relayouts);
    const int grown = summary->GetSize().GetHeight() - oneLine;
    EXPECT_GT(grown, 0);
    EXPECT_EQ(summary->GetSize().GetHeight(), summary->GetMinSize().GetHeight());
    EXPECT_EQ(below->GetPosition().y, belowTop + grown);
    EXPECT_GE(scrolled->GetVirtualSize().GetHeight(), scrolled->GetSizer()->GetMinSize().GetHeight());

    // The same reading again, and one whose level changes in place, find every window where it was.
    const int settled = tab->RenderCounters().relayouts;
    tab->SetSnapshot(longer);
    auto level = BodyTest::C3WithOrgans(std::nullopt, 0.5f);
    level->creature.name = longer->creature.name;
    level->creature.chemicals[35] = 0.125f;
    const int writes = tab->RenderCounters().cellWrites;
    tab->SetSnapshot(level);
    Pump();
    EXPECT_GT(tab->RenderCounters().cellWrites, writes);
    EXPECT_EQ(tab->RenderCounters().relayouts, settled);
}

// With zero values hidden, a chemical crossing zero adds or drops a row at most readings: the rows show
// it at once, and the tab is not laid out again for it (which would draw all of it again).
TEST_F(BodyPanelGui, AChemicalCrossingZeroLaysNothingOut) {
    const auto reading = [](int nonZero, float level) {
        auto snapshot = BodyTest::Creature(GameKind::Creatures2, 46);
        snapshot->creature.chemicals = {};
        for (int chemical = 1; chemical <= nonZero; ++chemical)
            snapshot->creature.chemicals[static_cast<std::size_t>(chemical)] = level;
        return snapshot;
    };
    tab->SetSnapshot(reading(60, 0.5f));
    QuorlinUiTest::DrawPending();
    ASSERT_EQ(Chemicals()->GetItemCount(), 60);
    ASSERT_LT(Chemicals()->GetCountPerPage(), 60) << "the test needs a list that scrolls";
    // The list draws its rows in a child window of its own, below its header.
    wxWindow* rows = nullptr;
    for (wxWindow* child : Chemicals()->GetChildren())
        if (child->GetName() != "wxlistctrlcolumntitles")
            rows = child;
    ASSERT_NE(rows, nullptr);

    QuorlinUiTest::PageLayoutWatch watch(tab);
    ASSERT_TRUE(watch.SeesLayouts());
    ASSERT_TRUE(watch.Settle()) << watch.LayoutsText();
    int step = 0;
    for (const int nonZero : {61, 59, 62, 58, 60}) {
        watch.Clear();
        const float level = 0.25f + 0.01f * static_cast<float>(++step);
        tab->SetSnapshot(reading(nonZero, level));
        QuorlinUiTest::DrawPending();
        EXPECT_EQ(Chemicals()->GetItemCount(), nonZero);
        EXPECT_EQ(Chemicals()->GetItemText(nonZero - 1, 0), wxString::Format("%d", nonZero));
        EXPECT_EQ(Chemicals()->GetItemText(0, 2), Body::ChemicalValueText(GameKind::Creatures2, level));
        EXPECT_EQ(watch.Layouts(), 0) << nonZero << " chemicals:\n" << watch.LayoutsText();
        EXPECT_GT(watch.PaintsOf(rows), 0) << nonZero << " chemicals: the rows were not drawn";
    }
}

TEST_F(BodyPanelGui, SetChemicalRoundTrip) {
    InstallSender();
    auto reading = BodyTest::C3WithOrgans();
    tab->SetSnapshot(reading);
    EXPECT_EQ(ScaleLabel(), "Set to (0-1)");
    SelectChemical("35");
    EXPECT_EQ(Find<wxTextCtrl>("New chemical concentration")->GetValue(), "0.5");
    EXPECT_TRUE(Find<wxButton>("Set chemical concentration")->IsEnabled());
    Type("1.5");
    ClickSet();
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(Label("Chemical change note"), "Enter a number from 0 to 1.");
    Type(" 0.25 ");
    ClickSet();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, CommandKind::SetChemical);
    EXPECT_EQ(commands[0].chemical, 35);
    EXPECT_EQ(commands[0].value, 0.25);
    EXPECT_EQ(commands[0].creature, (CreatureIdentity{"Albia", "001-alba", 42}));
    EXPECT_EQ(commands[0].worldTick, 100);
    EXPECT_EQ(Label("Chemical change note"), "Sent ATP = 0.25");

    // The outcome comes with a later snapshot, under the id the sender gave.
    auto failed = BodyTest::Copy(*reading);
    failed->commandResults = {{11, "Engine reported chemical 35 at 0.3"}};
    tab->SetSnapshot(failed);
    EXPECT_EQ(Label("Chemical change note"), "Sent ATP = 0.25. Failed: Engine reported chemical 35 at 0.3");
    auto succeeded = BodyTest::Copy(*reading);
    succeeded->commandResults = {{10, "another command"}};
    tab->SetSnapshot(succeeded);
    EXPECT_EQ(Label("Chemical change note"), "Sent ATP = 0.25");

    // Another chemical hides the status; the same one shows it again.
    SelectChemical("12");
    EXPECT_EQ(Label("Chemical change note"), "");
    SelectChemical("35");
    EXPECT_EQ(Label("Chemical change note"), "Sent ATP = 0.25");

    busy = true;
    Type("0.5");
    ClickSet();
    EXPECT_EQ(commands.size(), 2u);
    EXPECT_EQ(Label("Chemical change note"), "The game is busy. Try again in a moment.");
    tab->SetSnapshot(failed); // id 0 looks up no result
    EXPECT_EQ(Label("Chemical change note"), "The game is busy. Try again in a moment.");

    // Hidden by the filter, the row is disabled and Enter sends nothing.
    Search("glyco");
    EXPECT_EQ(Label("Chemical change note"), "The selected chemical is hidden by the list filter.");
    EXPECT_FALSE(Find<wxButton>("Set chemical concentration")->IsEnabled());
    ClickSet();
    EXPECT_EQ(commands.size(), 2u);
}

TEST_F(BodyPanelGui, SetChemicalOnTheClassicGames) {
    InstallSender();
    tab->SetSnapshot(BodyTest::Creature(GameKind::Creatures2, 46));
    EXPECT_EQ(ScaleLabel(), "Set to (0-255)");
    SelectChemical("35");
    EXPECT_EQ(Find<wxTextCtrl>("New chemical concentration")->GetValue(), "128");
    for (const char* rejected : {"127.5", "256", "", "abc"}) {
        Type(rejected);
        ClickSet();
        EXPECT_EQ(Label("Chemical change note"), "Enter a whole number from 0 to 255.") << rejected;
    }
    EXPECT_TRUE(commands.empty());
    Type("128");
    ClickSet();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].value, 128.0);
    // Chemical 0 cannot be set.
    ShowZero(true);
    SelectChemical("0");
    EXPECT_EQ(Label("Chemical change note"), "Chemical 0 cannot be changed.");
    EXPECT_FALSE(Find<wxTextCtrl>("New chemical concentration")->IsEnabled());
}

TEST_F(BodyPanelGui, InjectionsAndSourcesFollowTheSelectedChemical) {
    tab->SetSnapshot(BodyTest::WithInjections(GameKind::Creatures2));
    EXPECT_EQ(Facts("Chemical injection status"), "Select a chemical");
    SelectChemical("35");
    auto* injections = dynamic_cast<InspectorUi::DataTable*>(FindByName(tab, "Chemical injections table"));
    ASSERT_NE(injections, nullptr);
    EXPECT_EQ(injections->Model().StoredCount(), 2u);
    EXPECT_EQ(Facts("Chemical injection status"),
              "Chemical Chemical 35 (35), Polls that may have missed injections 2");

    // The same creature on Creatures 3 keeps the chemical selection.
    auto ledger = BodyTest::WithLedger();
    ledger->generation = 4;
    tab->SetSnapshot(ledger);
    EXPECT_TRUE(Shown("Chemical sources table"));
    EXPECT_EQ(Facts("Chemical source status"), "Select a chemical");
    SelectChemical("35");
    auto* sources = dynamic_cast<InspectorUi::DataTable*>(FindByName(tab, "Chemical sources table"));
    ASSERT_NE(sources, nullptr);
    EXPECT_EQ(sources->Model().StoredCount(), 2u);
    EXPECT_NE(Facts("Chemical source status").Find("Total change since last sample +0.25"), wxNOT_FOUND);
}

TEST_F(BodyPanelGui, RendersOnlyWhileShown) {
    auto* book = new wxNotebook(panel, wxID_ANY);
    auto* other = new wxPanel(book);
    auto* hidden = new BodyPanel(book, nullptr);
    book->AddPage(other, "Other", true);
    book->AddPage(hidden, "Body", false);
    sizer->Add(book, 1, wxEXPAND);
    panel->Layout();
    QuorlinUiTest::LayOutPages(book);
    Pump();
    const int renders = hidden->RenderCounters().renders;
    hidden->SetSnapshot(BodyTest::C3WithOrgans());
    EXPECT_EQ(hidden->RenderCounters().renders, renders);
    book->SetSelection(1);
    // Under load the page may take a few rounds to be mapped.
    for (int round = 0; round < 50 && hidden->RenderCounters().renders == renders; ++round) {
        Pump();
        wxMilliSleep(10);
    }
    EXPECT_EQ(hidden->RenderCounters().renders, renders + 1);
    auto* list = dynamic_cast<wxListCtrl*>(FindByName(hidden, "Chemical values"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 4);
}

TEST_F(BodyPanelGui, StacksTheColumnsBelow900) {
    // A new frame size comes back from the X server in its own time, later on a loaded machine.
    const auto resizeTo = [&](int width, bool wide) {
        frame->SetSize(width, 900);
        for (int round = 0; round < 300 && tab->WideLayout() != wide; ++round) {
            wxMilliSleep(10);
            panel->Layout();
            Pump();
        }
        return tab->WideLayout();
    };
    EXPECT_TRUE(tab->WideLayout());
    EXPECT_FALSE(resizeTo(800, false));
    wxWindow* organs = Find<wxWindow>("Organs");
    wxWindow* chemicals = Chemicals();
    EXPECT_GT(chemicals->GetScreenPosition().y, organs->GetScreenPosition().y);
    EXPECT_TRUE(resizeTo(1200, true));
}

TEST_F(BodyPanelGui, RowCopyAndMenus) {
    tab->SetSnapshot(BodyTest::Creature(GameKind::Creatures3));
    wxListCtrl* list = Chemicals();
    EXPECT_EQ(list->GetToolTipText(), Body::kCopyHint);
    // Without a sender the set row is disabled: the menu has only the copy item, disabled with no row.
    std::unique_ptr<wxMenu> menu = Body::BuildRowMenu(
        list, [] { return InspectorUi::DataActivation{}; }, wxDefaultPosition);
    ASSERT_EQ(menu->GetMenuItemCount(), 1u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "Copy selected row");
    EXPECT_FALSE(menu->IsEnabled(wxID_COPY));

    InstallSender();
    // A right click on a row selects it and offers its action first.
    wxRect bounds;
    ASSERT_TRUE(list->GetItemRect(2, bounds));
    const wxPoint onRow = list->ClientToScreen(bounds.GetPosition() + wxPoint(4, bounds.height / 2));
    auto provider = [this] {
        return InspectorUi::DataActivation{"Edit concentration", [this] { ++chemicalChanges; }};
    };
    menu = Body::BuildRowMenu(list, provider, onRow);
    EXPECT_EQ(SelectedRow(list), 2);
    ASSERT_EQ(menu->GetMenuItemCount(), 3u);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "Edit concentration");
    EXPECT_TRUE(menu->FindItemByPosition(1)->IsSeparator());
    EXPECT_TRUE(menu->IsEnabled(wxID_COPY));
    // Below the last row: no row, only the copy item.
    const wxPoint below = list->ClientToScreen(wxPoint(4, list->GetClientSize().y - 2));
    menu = Body::BuildRowMenu(list, provider, below);
    EXPECT_EQ(menu->GetMenuItemCount(), 1u);
    EXPECT_TRUE(menu->IsEnabled(wxID_COPY)) << "a row is still selected";

    Body::CopySelectedRow(list);
    EXPECT_EQ(ClipboardText(), "35\tATP\t0.5");
    dynamic_cast<Body::TextList*>(list)->SetCell(2, 1, wxString());
    EXPECT_EQ(Body::RowText(list, 2), "35\t\t0.5");
}

TEST_F(BodyPanelGui, ATypedValueSurvivesTheNextReading) {
    InstallSender();
    tab->SetSnapshot(BodyTest::Creature(GameKind::Creatures3));
    SelectChemical("35");
    Type("0.3");
    SelectChemical("35"); // already selected
    tab->SetSnapshot(BodyTest::Creature(GameKind::Creatures3));
    EXPECT_EQ(Find<wxTextCtrl>("New chemical concentration")->GetValue(), "0.3");
    EXPECT_EQ(chemicalChanges, 1);
}

// A refused value stays named through later readings (which used to bring the last "Sent ..." back), until
// the user types again.
TEST_F(BodyPanelGui, ARefusedValueIsNamedUntilTheUserTypes) {
    InstallSender();
    auto reading = BodyTest::Creature(GameKind::Creatures2, 46);
    tab->SetSnapshot(reading);
    SelectChemical("35");
    Type("100");
    ClickSet();
    ASSERT_EQ(Label("Chemical change note"), "Sent ATP = 100");
    for (const char* refused : {"abc", "300", "12.5"}) {
        Type(refused);
        ClickSet();
        EXPECT_EQ(Label("Chemical change note"), "Enter a whole number from 0 to 255.") << refused;
        tab->SetSnapshot(BodyTest::Copy(*reading));
        EXPECT_EQ(Label("Chemical change note"), "Enter a whole number from 0 to 255.") << refused;
    }
    EXPECT_EQ(commands.size(), 1u);
    // Typing (a text event, as the keyboard gives) takes the note back to the last command's.
    Find<wxTextCtrl>("New chemical concentration")->SetValue("10");
    EXPECT_EQ(Label("Chemical change note"), "Sent ATP = 100");

    auto c3 = BodyTest::Creature(GameKind::Creatures3);
    tab->SetSnapshot(c3);
    SelectChemical("35");
    Type("2");
    ClickSet();
    tab->SetSnapshot(BodyTest::Copy(*c3));
    EXPECT_EQ(Label("Chemical change note"), "Enter a number from 0 to 1.");
    // Another chemical has its own value in the box: nothing was refused for it.
    SelectChemical("12");
    EXPECT_EQ(Label("Chemical change note"), "");
}

// A click into the box that holds the chosen chemical's level selects the level, so that what is typed
// replaces it; the click is not passed on, which would place the cursor instead.
TEST_F(BodyPanelGui, AClickIntoTheConcentrationSelectsItsValue) {
    InstallSender();
    tab->SetSnapshot(BodyTest::Creature(GameKind::Creatures2, 46));
    SelectChemical("35");
    auto* box = Find<wxTextCtrl>("New chemical concentration");
    ASSERT_EQ(box->GetValue(), "128");
    Find<wxWindow>("Chemical values")->SetFocus();
    box->SetSelection(3, 3);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(box);
    click.SetPosition(wxPoint(box->GetClientSize().x - 2, box->GetClientSize().y / 2));
    const bool handled = box->GetEventHandler()->ProcessEvent(click);
    Pump(2);
    long from = -1;
    long to = -1;
    box->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3);
    EXPECT_TRUE(handled);
    EXPECT_FALSE(click.GetSkipped());

    // A click into the box that already has the focus goes on to the box.
    if (box->HasFocus()) {
        wxMouseEvent again(wxEVT_LEFT_DOWN);
        again.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(again);
        EXPECT_TRUE(again.GetSkipped());
    }
    // Focus from the keyboard or the Edit concentration action selects the value too.
    Find<wxWindow>("Chemical values")->SetFocus();
    box->SetSelection(1, 1);
    box->SetFocus();
    Pump(2);
    box->GetSelection(&from, &to);
    if (box->HasFocus()) {
        EXPECT_EQ(from, 0);
        EXPECT_EQ(to, 3);
    }
}

// With zero levels hidden, a reading in which chemicals come and go leaves the rows under the pointer
// as they were; a click there selects the chemical that row showed, and the list catches up once the
// pointer leaves.
TEST_F(BodyPanelGui, AClickLandsOnTheChemicalUnderThePointer) {
    InstallSender();
    wxPoint pointer(-1000, -1000);
    tab->SetPointerProbe([&] { return pointer; });
    auto reading = BodyTest::Creature(GameKind::Creatures2, 46);
    tab->SetSnapshot(reading);
    wxListCtrl* list = Chemicals();
    ASSERT_EQ(Column(list, 0), (std::vector<wxString>{"1", "12", "35", "112"}));

    pointer = list->GetScreenRect().GetPosition() + wxPoint(10, list->GetScreenRect().height / 2);
    auto next = BodyTest::Copy(*reading);
    next->creature.chemicals[1] = 0.0f;
    next->creature.chemicals[5] = 10.0f / 255.0f;
    tab->SetSnapshot(next);
    EXPECT_EQ(Column(list, 0), (std::vector<wxString>{"1", "12", "35", "112"}));
    EXPECT_EQ(list->GetItemText(0, 2), "0 / 0");
    // The row the user aimed at, the third, still shows chemical 35 when the button goes down.
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Pump(1);
    EXPECT_EQ(tab->SelectedChemical(), std::optional<unsigned>(35));
    EXPECT_EQ(Find<wxTextCtrl>("New chemical concentration")->GetValue(), "128");

    // The user's own filter lists afresh even with the pointer over the list.
    Search("1");
    EXPECT_EQ(Column(list, 0), (std::vector<wxString>{"12", "112"}));
    Search("");
    EXPECT_EQ(Column(list, 0), (std::vector<wxString>{"5", "12", "35", "112"}));
    tab->SetSnapshot(BodyTest::Copy(*reading));
    EXPECT_EQ(Column(list, 0), (std::vector<wxString>{"5", "12", "35", "112"}));

    // Gone from the list, the rows catch up with the reading.
    pointer = wxPoint(-1000, -1000);
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ(Column(list, 0), (std::vector<wxString>{"1", "12", "35", "112"}));
    EXPECT_EQ(SelectedRow(list), 2);
    EXPECT_EQ(tab->SelectedChemical(), std::optional<unsigned>(35));
}

TEST_F(BodyPanelGui, ControlCCopiesTheSelectedRow) {
    tab->SetSnapshot(BodyTest::Creature(GameKind::Creatures3));
    SelectChemical("12");
    const auto press = [&](bool control, bool shift) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = 'C';
        key.SetControlDown(control);
        key.SetShiftDown(shift);
        key.SetEventObject(Chemicals());
        Chemicals()->GetEventHandler()->ProcessEvent(key);
    };
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject("before"));
    wxTheClipboard->Close();
    press(false, false);
    EXPECT_EQ(ClipboardText(), "before") << "C alone goes to the list";
    press(true, true);
    EXPECT_EQ(ClipboardText(), "12\tGlycogen\t0.000123");
}

} // namespace
