// The Creatures 3 Learning tab on a notebook page of a harness frame: its controls by window name,
// rendering only while shown and only the selected view, the view-changed handler after the render,
// the common status, the row actions and their handlers, the learning signals kept in place across
// snapshots, and the theme.
#include "ui/tabs/c3learning/C3LearningPanel.h"

#include "C3LearningSnapshots.h"
#include "ui/GuiTest.h"
#include "ui/tabs/c3learning/MonitorPages.h"
#include "ui/tabs/c3learning/SignalLog.h"
#include "ui/tabs/c3learning/TractPage.h"
#include "ui/tabs/c3learning/TractTable.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace C3LearningTest;
using InspectorUi::DataRow;
using InspectorUi::DataTable;
using InspectorUi::Fact;
using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;
using Facts = std::vector<Fact>;

constexpr int kTracts = 0;
constexpr int kKnowledge = 1;
constexpr int kSignals = 2;
constexpr int kInstincts = 3;

class C3LearningPanelGui : public QuorlinUiTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        if (!QuorlinUiTest::GuiReady())
            GTEST_SKIP() << "no display";
        book = new wxNotebook(panel, wxID_ANY);
        tab = new C3LearningPanel(book);
        book->AddPage(tab, "Learning");
        book->AddPage(new wxPanel(book), "Other");
        sizer->Add(book, 1, wxEXPAND);
        frame->SetSize(1100, 800);
        panel->Layout();
        QuorlinUiTest::LayOutPages(book);
        Pump();
    }
    void TearDown() override {
        Theme::SetDark(false);
        HarnessTest::TearDown();
    }

    DataTable* Table(const char* name) {
        DataTable* table = tab->TableNamed(name);
        EXPECT_NE(table, nullptr) << name;
        return table;
    }
    // The rows a table holds; the signals stay with the tab, which hands the table those that pass
    // the filter.
    std::size_t Rows(const char* name) {
        DataTable* table = Table(name);
        if (wxString(name) == "Migrating tracts") {
            if (FilterOf(name).empty()) {
                EXPECT_EQ(table->ShownCount(), tab->Tracts().Rows().Size());
            }
            return tab->Tracts().Rows().Size();
        }
        if (wxString(name) != "Learning signals")
            return table->Model().StoredCount();
        if (FilterOf(name).empty()) {
            EXPECT_EQ(table->ShownCount(), tab->Signals().RowCount());
        }
        return tab->Signals().RowCount();
    }
    wxString FilterOf(const char* name) {
        return dynamic_cast<wxSearchCtrl*>(FindByName(tab, wxString(name) + " filter"))->GetValue();
    }
    const Facts& Status(int page) { return tab->StatusOf(page)->Facts(); }
    void View(int page) {
        tab->Views()->SetSelection(static_cast<std::size_t>(page));
        Pump(1);
    }
    // A snapshot with a tract capture and a monitor log of three signals (four rows).
    EngineSnapshot Everything(std::shared_ptr<const C3Monitor::Capture> capture) {
        EngineSnapshot s = TractSnapshot();
        s.catalogue = catalogue;
        s.monitorSupported = true;
        s.monitorCapture = std::move(capture);
        return s;
    }
    std::shared_ptr<C3Monitor::Capture> Log(std::uint64_t serial,
                                            std::vector<std::uint64_t> stimulusIndexes) {
        std::vector<std::shared_ptr<const C3Monitor::Event>> events;
        for (std::uint64_t index : stimulusIndexes)
            events.push_back(StimulusEvent(index, {0, 1}));
        return MonitorCapture(serial, std::move(events));
    }

    wxNotebook* book = nullptr;
    C3LearningPanel* tab = nullptr;
    // One catalogue for the whole test: another one would make the signals be described afresh.
    std::shared_ptr<const Catalogue> catalogue = MakeCatalogue();
};

TEST_F(C3LearningPanelGui, ControlsCarryTheirNames) {
    EXPECT_EQ(tab->GetName(), "C3 learning");
    auto* views = dynamic_cast<wxNotebook*>(FindByName(tab, "C3 learning views"));
    ASSERT_EQ(views, tab->Views());
    ASSERT_EQ(views->GetPageCount(), 4u);
    EXPECT_EQ(views->GetPageText(0), "Migrating tracts");
    EXPECT_EQ(views->GetPageText(1), "Dream knowledge");
    EXPECT_EQ(views->GetPageText(2), "Learning signals");
    EXPECT_EQ(views->GetPageText(3), "Instincts");
    EXPECT_EQ(views->GetSelection(), 0);
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(Status(page), (Facts{{"", "Waiting for learning data..."}})) << page;

    for (const char* name : {"Migrating tracts", "Moved dendrites", "Dream knowledge", "Learning signals"})
        EXPECT_NE(dynamic_cast<wxSearchCtrl*>(FindByName(tab, wxString(name) + " filter")), nullptr) << name;
    EXPECT_EQ(FindByName(tab, "Instinct queue filter"), nullptr);
    EXPECT_NE(dynamic_cast<wxCheckBox*>(FindByName(tab, "Learning signals follow newest")), nullptr);
    EXPECT_EQ(FindByName(tab, "Migrating tracts follow newest"), nullptr);
    EXPECT_EQ(dynamic_cast<wxSearchCtrl*>(FindByName(tab, "Migrating tracts filter"))->GetDescriptiveText(),
              "Filter by text or use attn:norn decn:push");
    EXPECT_NE(dynamic_cast<wxListCtrl*>(FindByName(tab, "Instinct queue")), nullptr);

    const auto& signalColumns = Table("Learning signals")->Columns();
    ASSERT_EQ(signalColumns.size(), 7u);
    EXPECT_EQ(signalColumns[3].title, "Amount");
    EXPECT_TRUE(signalColumns[3].alignRight);
    EXPECT_FALSE(signalColumns[3].tooltip.empty());
    EXPECT_EQ(Table("Migrating tracts")->Columns().size(), 9u);
    EXPECT_EQ(Table("Moved dendrites")->Columns()[0].tooltip,
              "The first sample that showed different endpoints for this dendrite.");
    EXPECT_EQ(Table("Instinct queue")->Columns()[4].title, "Gene amount");
    EXPECT_EQ(Table("Dream knowledge")->Model().StatusText("No dream knowledge available yet"),
              "No dream knowledge available yet");
}

TEST_F(C3LearningPanelGui, OnlyANewSnapshotOrAPendingRefreshRenders) {
    const auto s = Share(TractSnapshot());
    tab->SetSnapshot(s);
    EXPECT_EQ(tab->PageRenders()[kTracts], 1);
    EXPECT_EQ(Rows("Migrating tracts"), 2u);
    tab->SetSnapshot(s);
    EXPECT_EQ(tab->PageRenders()[kTracts], 1);

    // Hidden: kept, not rendered; shown again: rendered once.
    book->SetSelection(1);
    Pump();
    const auto next = Share(TractSnapshot());
    tab->SetSnapshot(next);
    EXPECT_TRUE(tab->RefreshPending());
    EXPECT_EQ(tab->PageRenders()[kTracts], 1);
    book->SetSelection(0);
    Pump();
    EXPECT_FALSE(tab->RefreshPending());
    EXPECT_EQ(tab->PageRenders()[kTracts], 2);
    tab->SetSnapshot(next);
    EXPECT_EQ(tab->PageRenders()[kTracts], 2);
}

TEST_F(C3LearningPanelGui, AReadingOfTheSameCaptureBuildsNothingAndEveryChangeShows) {
    EngineSnapshot first = TractSnapshot();
    LearningCapture& capture = *first.inspection.learning;
    capture.previousTracts = std::make_shared<const std::vector<BrainDump::Tract>>(capture.migratingTracts);
    capture.previousTick = 610;
    tab->SetSnapshot(Share(first));
    EXPECT_EQ(tab->TractPageBuilds(), 1);
    const auto cell = [this](std::uint64_t row, std::size_t column) {
        const C3Learning::TractRows& rows = tab->Tracts().Rows();
        return row < rows.Size() ? rows.Cell(row, static_cast<int>(column)) : wxString("<no row>");
    };
    EXPECT_EQ(cell(0, 6), "+0.0000");

    // A game standing still: a new snapshot of the same capture, whose previous tracts are a list
    // of their own.
    EngineSnapshot still = first;
    still.sequence += 1;
    still.inspection.learning->previousTracts =
        std::make_shared<const std::vector<BrainDump::Tract>>(*capture.previousTracts);
    tab->SetSnapshot(Share(still));
    EXPECT_EQ(tab->PageRenders()[kTracts], 2);
    EXPECT_EQ(tab->TractPageBuilds(), 1);

    struct Case {
        const char* name;
        std::function<void(EngineSnapshot&)> change;
        std::uint64_t row;
        std::size_t column;
        wxString shown;
    };
    const std::vector<Case> cases = {
        {"a weight",
         [](EngineSnapshot& s) { s.inspection.learning->migratingTracts[0].dendrites[0].weights[0] = 0.75f; },
         0, 6, "+0.5000"},
        {"a neuron's name", [](EngineSnapshot& s) { SetNeuronName(s.brain.lobes[kVisn], 1, "Ball"); }, 0, 1,
         "visn 1: Ball"},
        {"a dendrite moved",
         [](EngineSnapshot& s) {
             s.inspection.learning->migratingTracts[0].dendrites[1].destinationNeuron = 1;
         },
         1, 6, "Moved"},
    };
    EngineSnapshot next = still;
    int builds = tab->TractPageBuilds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(next);
        next.sequence += 1;
        tab->SetSnapshot(Share(next));
        EXPECT_EQ(tab->TractPageBuilds(), ++builds);
        EXPECT_EQ(cell(c.row, c.column), c.shown);
    }
    next.sequence += 1;
    next.inspection.tick = 630;
    tab->SetSnapshot(Share(next));
    EXPECT_EQ(tab->TractPageBuilds(), ++builds);
    EXPECT_NE(tab->StatusOf(kTracts)->GetLabel().Find("Captured at tick 630"), wxNOT_FOUND);

    // Without its catalogue the tab says why and empties the tables; the same capture back fills them.
    EngineSnapshot bare = next;
    bare.catalogue.reset();
    tab->SetSnapshot(Share(bare));
    EXPECT_EQ(Rows("Migrating tracts"), 0u);
    tab->SetSnapshot(Share(next));
    EXPECT_EQ(Rows("Migrating tracts"), 2u);
    EXPECT_EQ(cell(0, 1), "visn 1: Ball");
}

TEST_F(C3LearningPanelGui, OnlyTheSelectedViewRendersAndTheHandlerFollowsTheRender) {
    std::vector<std::pair<int, int>> changes; // selected view, its render count when told
    tab->SetViewChangedHandler([&] {
        const int page = tab->Views()->GetSelection();
        changes.emplace_back(page, tab->PageRenders()[static_cast<std::size_t>(page)]);
    });
    tab->SetSnapshot(Share(Everything(Log(4, {1, 2}))));
    EXPECT_TRUE(tab->ShowsMigratingTracts());
    EXPECT_EQ(Rows("Migrating tracts"), 2u);
    EXPECT_EQ(Rows("Learning signals"), 0u);
    EXPECT_EQ(Status(kSignals), (Facts{{"", "Waiting for learning data..."}}));

    View(kSignals);
    EXPECT_FALSE(tab->ShowsMigratingTracts());
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{kSignals, 1}}));
    EXPECT_EQ(Rows("Learning signals"), 4u);
    EXPECT_EQ(Status(kSignals), (Facts{{"Events in the log", "2"}}));

    // A new snapshot renders the signals alone; the tracts keep what they showed.
    EngineSnapshot fewer = Everything(Log(4, {1, 2, 3}));
    fewer.inspection.learning->migratingTracts[0].dendrites.pop_back();
    tab->SetSnapshot(Share(fewer));
    EXPECT_EQ(tab->PageRenders(), (std::array<int, 4>{1, 0, 2, 0}));
    EXPECT_EQ(Rows("Migrating tracts"), 2u);
    EXPECT_EQ(Rows("Learning signals"), 6u);

    View(kInstincts);
    EXPECT_EQ(Status(kInstincts), (Facts{{"", "Waiting for the instinct queue"}}));
    View(kKnowledge);
    EXPECT_EQ(Status(kKnowledge), (Facts{{"", "Waiting for dream knowledge..."}}));
    EXPECT_FALSE(tab->ShowsMigratingTracts());
    View(kTracts);
    EXPECT_TRUE(tab->ShowsMigratingTracts());
    EXPECT_EQ(Rows("Migrating tracts"), 1u);
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_EQ(tab->PageRenders(), (std::array<int, 4>{2, 1, 2, 1}));
}

TEST_F(C3LearningPanelGui, WithoutACreatureEveryViewSaysWhy) {
    View(kSignals);
    tab->SetSnapshot(Share(Everything(Log(4, {1}))));
    EXPECT_EQ(Rows("Learning signals"), 2u);
    EngineSnapshot gone = Everything(Log(4, {1}));
    gone.status = SnapshotStatus::NoCreature;
    gone.creature.valid = false;
    gone.creature.error = "The creature left the world";
    tab->SetSnapshot(Share(gone));
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(Status(page), (Facts{{"", "The creature left the world"}})) << page;
    for (const char* name :
         {"Migrating tracts", "Moved dendrites", "Dream knowledge", "Learning signals", "Instinct queue"})
        EXPECT_EQ(Rows(name), 0u) << name;
    EXPECT_EQ(tab->Signals().LogId(), 0u);

    // A creature without a catalogue to name its numbers is shown by its state alone.
    EngineSnapshot unnamed = Everything(Log(4, {1}));
    unnamed.catalogue.reset();
    tab->SetSnapshot(Share(unnamed));
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(Status(page), (Facts{{"", "Awake"}})) << page;
    EXPECT_EQ(Rows("Learning signals"), 0u);

    tab->SetSnapshot(nullptr);
    EXPECT_EQ(Status(kTracts), (Facts{{"", "Waiting for learning data..."}}));
}

// The rows stay with the tab and the list asks for the cells it paints: what it shows, filters and
// sorts must still be what the rows say, across readings.
TEST_F(C3LearningPanelGui, TheTractsListFiltersSortsAndKeepsItsSelectionAcrossReadings) {
    EngineSnapshot s = TractSnapshot();
    // A second migrating tract that leads into attn itself.
    s.inspection.learning->migratingTracts.push_back(Tract(8, kVisn, kAttn, {Dendrite(0, 0, 3, 0.1f)}));
    tab->SetSnapshot(Share(s));
    DataTable* table = Table("Migrating tracts");
    wxListCtrl* list = table->GetList();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0, 1), "visn 1");
    EXPECT_EQ(list->GetItemText(0, 4), "0.2500");
    EXPECT_EQ(list->GetItemText(2, 0), "visn->attn (8)");

    struct Case {
        const char* filter;
        std::vector<wxString> dendrites; // column 8, in the order shown
        const char* status;
    };
    for (const Case& c :
         {Case{"attn:norn", {"0", "0"}, ""}, Case{"decn:push", {"0"}, ""}, Case{"ATTN:4", {"1"}, ""},
          Case{"visn", {"0", "1", "0"}, ""}, Case{"decn:norn", {}, "No matching rows"}}) {
        SCOPED_TRACE(c.filter);
        table->SetFilterText(c.filter);
        std::vector<wxString> shown;
        for (long item = 0; item < list->GetItemCount(); ++item)
            shown.push_back(list->GetItemText(item, 8));
        EXPECT_EQ(shown, c.dendrites);
        EXPECT_EQ(table->ShownCount(), c.dendrites.size());
        EXPECT_EQ(FindByName(table, "staticText")->GetLabel(), c.status);
    }
    table->SetFilterText("");

    // Sorted by Short-term, highest first, then lowest first; equal weights keep their order.
    const auto column = [list](int c) {
        std::vector<wxString> texts;
        for (long item = 0; item < list->GetItemCount(); ++item)
            texts.push_back(list->GetItemText(item, c));
        return texts;
    };
    table->ClickColumn(4);
    EXPECT_EQ(column(4), (std::vector<wxString>{"0.1000", "0.2500", "0.5000"}));
    table->ClickColumn(4);
    EXPECT_EQ(column(4), (std::vector<wxString>{"0.5000", "0.2500", "0.1000"}));

    // The selected row keeps its selection when a reading changes its weight and moves it.
    ASSERT_TRUE(table->SelectRowByKey(C3Learning::TractRowKey(kMigratingTract, 0), false));
    const int fullFits = tab->Tracts().FullFits();
    EngineSnapshot next = s;
    next.sequence += 1;
    next.inspection.learning->migratingTracts[0].dendrites[0].weights[0] = 0.75f;
    tab->SetSnapshot(Share(next));
    EXPECT_EQ(column(4), (std::vector<wxString>{"0.7500", "0.5000", "0.1000"}));
    EXPECT_EQ(table->SelectedItem(), 0);
    EXPECT_EQ(table->KeyOfItem(0), C3Learning::TractRowKey(kMigratingTract, 0));
    // The same rows with other weights: the columns are fitted to the rows in view, not all.
    EXPECT_EQ(tab->Tracts().FullFits(), fullFits);
    EXPECT_GT(tab->Tracts().ViewFits(), 0);

    // Copying the table gives every shown row's cells.
    const wxString copied = table->FormatRows(false);
    EXPECT_NE(copied.Find("visn->attn (8)\tvisn 0"), wxNOT_FOUND) << copied;

    // A dendrite gone: the content changed, and every row is fitted again.
    next.sequence += 1;
    next.inspection.learning->migratingTracts.pop_back();
    tab->SetSnapshot(Share(next));
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(tab->Tracts().FullFits(), fullFits + 1);
}

TEST_F(C3LearningPanelGui, ADestinationNeuronIsOfferedToTheBrainTab) {
    DataTable* table = Table("Migrating tracts");
    DataRow row;
    row.key = C3Learning::TractRowKey(kMigratingTract, 0);
    tab->SetSnapshot(Share(TractSnapshot()));
    EXPECT_TRUE(table->activationForRow(row).label.empty()); // no handler installed

    std::vector<std::pair<std::int32_t, std::int32_t>> inspected;
    tab->SetInspectNeuronHandler(
        [&](std::int32_t lobe, std::int32_t neuron) { inspected.emplace_back(lobe, neuron); });
    const auto activation = table->activationForRow(row);
    EXPECT_EQ(activation.label, "Inspect destination neuron");
    activation.action();
    EXPECT_EQ(inspected, (std::vector<std::pair<std::int32_t, std::int32_t>>{{kComb, 1}}));

    // Through the list: a double-click on the first row.
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, table->GetList()->GetId());
    activate.SetEventObject(table->GetList());
    activate.m_itemIndex = 1;
    table->GetList()->GetEventHandler()->ProcessEvent(activate);
    EXPECT_EQ(inspected.back(), (std::pair<std::int32_t, std::int32_t>{kComb, 0}));

    // A dendrite or tract that is not in the snapshot offers nothing.
    row.key = C3Learning::TractRowKey(kMigratingTract, 7);
    EXPECT_TRUE(table->activationForRow(row).label.empty());
    row.key = C3Learning::TractRowKey(11, 0);
    EXPECT_TRUE(table->activationForRow(row).label.empty());
    EngineSnapshot failed = TractSnapshot();
    failed.inspection.error = "cut short";
    tab->SetSnapshot(Share(failed));
    row.key = C3Learning::TractRowKey(kMigratingTract, 0);
    EXPECT_TRUE(table->activationForRow(row).label.empty());
    EXPECT_EQ(inspected.size(), 2u);
}

TEST_F(C3LearningPanelGui, ASignalOpensItsEventAndShowsItsAgents) {
    View(kSignals);
    tab->SetSnapshot(Share(Everything(Log(4, {3}))));
    DataTable* table = Table("Learning signals");
    ASSERT_EQ(Rows("Learning signals"), 2u);
    auto menu = table->PrepareContextMenu(0);
    for (const auto& entry : menu)
        EXPECT_NE(entry.label, "Open event");

    std::vector<std::pair<std::uint64_t, std::uint64_t>> opened;
    std::vector<std::uint32_t> shown;
    tab->SetOpenEventHandler(
        [&](std::uint64_t log, std::uint64_t index) { opened.emplace_back(log, index); });
    tab->SetShowAgentHandler([&](std::uint32_t agent) { shown.push_back(agent); });
    menu = table->PrepareContextMenu(1);
    ASSERT_EQ(menu.front().label, "Open event");
    table->RunMenuEntry(menu.front());
    EXPECT_EQ(opened, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{4, 3}}));
    const auto show =
        std::find_if(menu.begin(), menu.end(), [](const auto& e) { return e.label == "Show #77 in game"; });
    ASSERT_NE(show, menu.end());
    table->RunMenuEntry(*show);
    EXPECT_EQ(shown, (std::vector<std::uint32_t>{77}));
}

TEST_F(C3LearningPanelGui, SignalRowsAreUpdatedInPlace) {
    View(kSignals);
    DataTable* table = Table("Learning signals");
    table->SetFilterText(wxString());
    tab->SetSnapshot(Share(Everything(Log(4, {1, 2, 3}))));
    ASSERT_EQ(Rows("Learning signals"), 6u);
    const auto* follow = dynamic_cast<wxCheckBox*>(FindByName(tab, "Learning signals follow newest"));
    const_cast<wxCheckBox*>(follow)->SetValue(false);
    ASSERT_TRUE(table->SelectRowByKey(2 * 4 + 1, false));

    // The first event left the log and two came: its rows go, the selection stays where it was.
    tab->SetSnapshot(Share(Everything(Log(4, {2, 3, 4, 5}))));
    EXPECT_EQ(Rows("Learning signals"), 8u);
    EXPECT_EQ(tab->Signals().Base(), 2u); // appended to, not replaced
    EXPECT_EQ(table->KeyOfItem(table->SelectedItem()), 2u * 4 + 1);

    // Another catalogue describes the rows afresh and keeps the selection.
    EngineSnapshot renamed = Everything(Log(4, {2, 3, 4, 5}));
    Catalogue::SectionMap sections = catalogue->Sections();
    sections["Creature Drives"][0] = "agony";
    renamed.catalogue = std::make_shared<const Catalogue>(std::move(sections), "");
    tab->SetSnapshot(Share(renamed));
    EXPECT_EQ(tab->Signals().Base(), 0u);
    EXPECT_EQ(table->GetList()->GetItemText(0, 2), "Agony");
    EXPECT_EQ(table->KeyOfItem(table->SelectedItem()), 2u * 4 + 1);

    // Another log replaces the rows and drops the selection.
    tab->SetSnapshot(Share(Everything(Log(5, {2, 3}))));
    EXPECT_EQ(Rows("Learning signals"), 4u);
    EXPECT_EQ(tab->Signals().Base(), 0u);
    EXPECT_LT(table->SelectedItem(), 0);

    // An engine without the monitor empties the view.
    EngineSnapshot without = Everything(nullptr);
    without.monitorSupported = false;
    tab->SetSnapshot(Share(without));
    EXPECT_EQ(Rows("Learning signals"), 0u);
    EXPECT_EQ(Status(kSignals),
              (Facts{{"", "This view requires a Community Edition engine with MON: support."}}));
}

// Keys of the signal rows in the order the list shows them.
std::vector<std::uint64_t> ShownKeys(const DataTable& table) {
    std::vector<std::uint64_t> keys;
    for (std::size_t i = 0; i < table.ShownCount(); ++i)
        keys.push_back(table.KeyOfItem(static_cast<long>(i)).value_or(~0ull));
    return keys;
}

TEST_F(C3LearningPanelGui, SignalsAreFilteredSortedAndCopiedAsShown) {
    View(kSignals);
    DataTable* table = Table("Learning signals");
    const auto signalsOf = [](std::vector<std::shared_ptr<const C3Monitor::Event>> events,
                              std::uint64_t log = 4) { return MonitorCapture(log, std::move(events)); };
    tab->SetSnapshot(Share(Everything(signalsOf(
        {StimulusEvent(1, {0, 1}), DriveEvent(2), RewardEvent(3, false), InstinctEvent(4, true)}))));
    ASSERT_EQ(ShownKeys(*table), (std::vector<std::uint64_t>{4, 5, 8, 12, 16}));
    auto* status = dynamic_cast<wxStaticText*>(FindByName(table, "staticText"));
    ASSERT_NE(status, nullptr);

    // The filter reads every cell, whatever its case: texts, amounts, ticks and sequences.
    struct Case {
        const char* filter;
        std::vector<std::uint64_t> keys;
    };
    for (const Case& c : {Case{"coldness", {8}}, Case{"+0.5", {16}}, Case{"30", {12}}, Case{"104", {16}},
                          Case{"EAT", {4, 5}}, Case{"zzz", {}}, Case{"", {4, 5, 8, 12, 16}}}) {
        table->SetFilterText(c.filter);
        EXPECT_EQ(ShownKeys(*table), c.keys) << c.filter;
        EXPECT_EQ(status->IsShown() ? status->GetLabel() : wxString(),
                  c.keys.empty() ? wxString("No matching rows") : wxString())
            << c.filter;
    }

    // A header click sorts by that column; the selection stays on its row; ties keep the oldest first.
    ASSERT_TRUE(table->SelectRowByKey(12, false));
    table->ClickColumn(1);
    EXPECT_EQ(ShownKeys(*table), (std::vector<std::uint64_t>{8, 16, 12, 4, 5}));
    EXPECT_EQ(table->KeyOfItem(table->SelectedItem()), 12u);
    table->ClickColumn(1);
    EXPECT_EQ(ShownKeys(*table), (std::vector<std::uint64_t>{4, 5, 12, 16, 8}));
    EXPECT_EQ(table->SelectedItem(), 2);
    EXPECT_EQ(table->GetList()->GetItemText(2, 4), "Level 0.5000; 2 dendrites on tract 9 changed by -0.0625");

    // Copy and the tooltip read the row the list shows.
    EXPECT_EQ(table->FormatRows(true), "Engine tick\tKind\tDrive\tAmount\tOutcome\tSource\tSeq\n"
                                       "30\tReward\t\t\tLevel 0.5000; 2 dendrites on tract 9 changed by "
                                       "-0.0625\tReward\t103\n");
    EXPECT_EQ(table->RowTooltipFor(3), "Engine tick: 40\nKind: Instinct: decn 1: Push\nDrive: Hunger for "
                                       "protein\nAmount: +0.5000\nOutcome: Response input +0.2500\nSource: "
                                       "Engine\nSeq: 104");
    EXPECT_EQ(wxSplit(table->FormatRows(false), '\n').size(), 7u); // the header, five rows, the end

    // A poll in the sorted view: the stimulus leaves, a drive request comes after the one with its kind.
    tab->SetSnapshot(Share(Everything(
        signalsOf({DriveEvent(2), RewardEvent(3, false), InstinctEvent(4, true), DriveEvent(5)}))));
    EXPECT_EQ(ShownKeys(*table), (std::vector<std::uint64_t>{12, 16, 8, 20}));
    EXPECT_EQ(table->KeyOfItem(table->SelectedItem()), 12u);
    // The filter and the sort outlast another log.
    table->SetFilterText("driv");
    tab->SetSnapshot(Share(Everything(signalsOf({DriveEvent(7), RewardEvent(8, true), DriveEvent(9)}, 5))));
    EXPECT_EQ(ShownKeys(*table), (std::vector<std::uint64_t>{28, 36}));
    EXPECT_LT(table->SelectedItem(), 0);
    // Rows none of which passes the filter, then a log without signals: the status says which.
    table->SetFilterText("zzz");
    EXPECT_EQ(status->GetLabel(), "No matching rows");
    tab->SetSnapshot(Share(Everything(signalsOf({DecisionEvent(10)}, 6))));
    EXPECT_EQ(status->GetLabel(), "No learning signals recorded");
    EXPECT_TRUE(status->IsShown());
}

TEST_F(C3LearningPanelGui, FollowKeepsTheNewestSignalInViewOtherwiseTheTopRowStays) {
    View(kSignals);
    DataTable* table = Table("Learning signals");
    wxListCtrl* list = table->GetList();
    std::vector<std::uint64_t> indexes;
    for (std::uint64_t i = 1; i <= 200; ++i)
        indexes.push_back(i);
    tab->SetSnapshot(Share(Everything(Log(4, indexes))));
    Pump();
    ASSERT_EQ(Rows("Learning signals"), 400u);
    ASSERT_GT(list->GetCountPerPage(), 2);
    // The last item in view, perhaps in part.
    const auto lastShown = [&] { return list->GetTopItem() + list->GetCountPerPage(); };
    EXPECT_GE(lastShown(), 399);

    indexes.erase(indexes.begin(), indexes.begin() + 10);
    for (std::uint64_t i = 201; i <= 230; ++i)
        indexes.push_back(i);
    tab->SetSnapshot(Share(Everything(Log(4, indexes))));
    Pump();
    ASSERT_EQ(table->ShownCount(), 440u);
    EXPECT_GE(lastShown(), 439);

    // Unticked: the row at the top stays at the top while rows leave before it and come after it.
    dynamic_cast<wxCheckBox*>(FindByName(tab, "Learning signals follow newest"))->SetValue(false);
    list->EnsureVisible(0);
    list->EnsureVisible(100);
    Pump();
    const long top = list->GetTopItem();
    ASSERT_GT(top, 20);
    const std::optional<std::uint64_t> topKey = table->KeyOfItem(top);
    indexes.erase(indexes.begin(), indexes.begin() + 10);
    for (std::uint64_t i = 231; i <= 240; ++i)
        indexes.push_back(i);
    tab->SetSnapshot(Share(Everything(Log(4, indexes))));
    Pump();
    EXPECT_EQ(list->GetTopItem(), top - 20);
    EXPECT_EQ(table->KeyOfItem(list->GetTopItem()), topKey);

    // A new log starts at the top.
    tab->SetSnapshot(Share(Everything(Log(5, indexes))));
    Pump();
    EXPECT_EQ(list->GetTopItem(), 0);
}

TEST_F(C3LearningPanelGui, TheThemeReachesEveryViewAndTable) {
    Theme::SetDark(true);
    tab->ApplyTheme();
    const wxColour dark(30, 30, 30);
    EXPECT_EQ(tab->GetBackgroundColour(), dark);
    EXPECT_EQ(tab->Views()->GetBackgroundColour(), dark);
    EXPECT_EQ(tab->StatusOf(kInstincts)->GetBackgroundColour(), dark);
    EXPECT_EQ(tab->StatusOf(kInstincts)->GetForegroundColour(), wxColour(212, 212, 212));
    EXPECT_EQ(Table("Learning signals")->GetBackgroundColour(), dark);
    Theme::SetDark(false);
    tab->ApplyTheme();
    EXPECT_EQ(tab->StatusOf(kSignals)->GetBackgroundColour(), wxColour(255, 255, 255));
}

TEST_F(C3LearningPanelGui, DestroyedWithItsHandlersSet) {
    tab->SetOpenEventHandler([](std::uint64_t, std::uint64_t) {});
    tab->SetInspectNeuronHandler([](std::int32_t, std::int32_t) {});
    tab->SetSnapshot(Share(Everything(Log(4, {1}))));
    book->DeletePage(0);
    Pump();
    SUCCEED();
}

} // namespace
