/*
 * Runs the real learning tab inside a notebook, hands it built snapshots through SetSnapshot and
 * reads the result back from its tables, filter, tooltip and rendered pixels. Controls are looked
 * up by window name, so those names are part of what the tests hold fixed. Steps that depend on
 * window events are followed by Pump, because sizes and page changes may arrive only once events
 * are handled. The theme is shared by the whole process, which is why the fixture puts it back
 * after each test.
 */
#include "ui/tabs/learning/LearningPanel.h"

#include "LearningSnapshots.h"
#include "ui/GuiTest.h"
#include "ui/tabs/learning/GoalHeatmap.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/WrappedText.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/splitter.h>

namespace {

using LearningTest::LearningEvent;
using LearningTest::MakeParts;
using LearningTest::Snapshot;
using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

// Hosts the tab as the selected page of a notebook, with an empty second page that a test can
// select to hide it.
class LearningPanelGui : public QuorlinUiTest::HarnessTest {
protected:
    void SetUp() override {
        // The base class has to run first: the panel, sizer and frame used below come from it.
        HarnessTest::SetUp();
        book = new wxNotebook(panel, wxID_ANY);
        tab = new LearningPanel(book);
        book->AddPage(tab, "Learning", true);
        book->AddPage(new wxPanel(book), "Other");
        sizer->Add(book, 1, wxEXPAND);
        frame->SetSize(1200, 800);
        panel->Layout();
        // The pages get their sizes before the events are pumped, so that tests on sash positions
        // and wrapping start from a laid-out tab.
        QuorlinUiTest::LayOutPages(book);
        Pump();
    }
    void TearDown() override {
        // Light is restored even after a failed assertion, since later tests compare against light
        // colours and the setting outlives the window.
        Theme::SetDark(false);
        HarnessTest::TearDown();
    }
    InspectorUi::DataTable* Table(const wxString& name) {
        // "Reinforcement" finds the window named "Reinforcement table". The result is null when
        // nothing has that name or the window is of another class.
        return dynamic_cast<InspectorUi::DataTable*>(FindByName(tab, name + " table"));
    }
    Learning::GoalHeatmap* Heatmap() {
        return dynamic_cast<Learning::GoalHeatmap*>(FindByName(tab, "Goal table heatmap"));
    }
    // Returns the text the list control holds, from top to bottom, so a row hidden by the filter
    // is missing here too.
    std::vector<wxString> Column(InspectorUi::DataTable* table, int column) {
        std::vector<wxString> cells;
        for (long i = 0; i < table->GetList()->GetItemCount(); ++i)
            cells.push_back(table->GetList()->GetItemText(i, column));
        return cells;
    }

    // Plain pointers are enough: wxWidgets parents destroy their children, and the harness panel
    // is the ancestor of both.
    wxNotebook* book = nullptr;
    LearningPanel* tab = nullptr;
};

TEST_F(LearningPanelGui, HasThreePagesAndWaitsWithoutASnapshot) {
    EXPECT_EQ(tab->GetName(), "Learning");
    auto* views = dynamic_cast<wxNotebook*>(FindByName(tab, "Learning views"));
    ASSERT_NE(views, nullptr);
    ASSERT_EQ(views->GetPageCount(), 3u);
    EXPECT_EQ(views->GetPageText(0), "Reinforcement");
    EXPECT_EQ(views->GetPageText(1), "Goal table");
    EXPECT_EQ(views->GetPageText(2), "Instincts");
    for (const char* name : {"Reinforcement", "Reinforcement detail", "Goal score changes", "Instinct queue"})
        EXPECT_NE(Table(name), nullptr) << name;
    EXPECT_EQ(Table("Reinforcement")->Columns().size(), 10u);
    EXPECT_NE(FindByName(tab, "Reinforcement filter"), nullptr);
    EXPECT_NE(FindByName(tab, "Goal score changes follow newest"), nullptr);
    // The instinct queue is the table without a filter box, so a lookup has to find none.
    EXPECT_EQ(FindByName(tab, "Instinct queue filter"), nullptr);

    tab->SetSnapshot(nullptr);
    // A null snapshot on a fresh tab does not count as a refresh and leaves the tables empty.
    EXPECT_EQ(tab->RefreshCount(), 0);
    EXPECT_EQ(Table("Reinforcement")->GetList()->GetItemCount(), 0);
    EXPECT_EQ(Heatmap()->Details(), nullptr);
}

TEST_F(LearningPanelGui, ASnapshotTakenWhileHiddenIsShownOnceWhenTheTabIs) {
    // Selecting the other page hides the tab, so the snapshot below arrives while nobody can see
    // it.
    book->SetSelection(1);
    Pump();
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    parts.capture->reinforcements.push_back(LearningEvent(7, 300, 12, 50, 46));
    const auto snapshot = Snapshot(GameKind::Creatures2, parts);
    tab->SetSnapshot(snapshot);
    EXPECT_EQ(tab->RefreshCount(), 0);
    // The hidden tab only remembers that it has something to show. The work is done once, when its
    // page is selected again.
    EXPECT_TRUE(tab->RefreshPending());

    book->SetSelection(0);
    Pump();
    EXPECT_EQ(tab->RefreshCount(), 1);
    // Column 9 holds the record's sequence number.
    EXPECT_EQ(Column(Table("Reinforcement"), 9), std::vector<wxString>{"7"});
    // The same snapshot a second time is recognised and causes no further refresh.
    tab->SetSnapshot(snapshot);
    EXPECT_EQ(tab->RefreshCount(), 1);
}

TEST_F(LearningPanelGui, TheSelectedRecordsDetailFollowsItThroughSnapshots) {
    std::vector<std::pair<char, std::uint32_t>> opened;
    std::vector<std::pair<std::int32_t, std::int32_t>> inspected;
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    // The event is copied so that its link can be set before it goes into the capture.
    auto event = std::make_shared<C2Details::Event>(*LearningEvent(7, 300, 12, 50, 46));
    event->linkedStimulus = 5;
    parts.capture->reinforcements.push_back(event);
    tab->SetSnapshot(Snapshot(GameKind::Creatures2, parts));
    // A record's row key is its sequence number. That lets the selection survive a new snapshot in
    // which the row has moved.
    ASSERT_TRUE(Table("Reinforcement")->SelectRowByKey(7, false));
    EXPECT_EQ(tab->SelectedRecord(), 7u);
    InspectorUi::DataTable* detail = Table("Reinforcement detail");
    const std::vector<wxString> fields = Column(detail, 0);
    ASSERT_FALSE(fields.empty());

    // Without handlers the links do nothing; with them they reach the handlers.
    const auto neuron = std::find(fields.begin(), fields.end(), "Neuron");
    const auto stimulus = std::find(fields.begin(), fields.end(), "Linked stimulus");
    ASSERT_NE(neuron, fields.end());
    ASSERT_NE(stimulus, fields.end());
    // Detail rows are keyed by their position, so the index of a field name in the first column is
    // also the key that DetailActivation expects.
    const std::uint64_t neuronKey = static_cast<std::uint64_t>(neuron - fields.begin());
    const std::uint64_t stimulusKey = static_cast<std::uint64_t>(stimulus - fields.begin());
    // The action has to be callable before a handler is set. It must then do nothing, and it
    // leaves no entry in the lists checked below.
    tab->DetailActivation(neuronKey).action();
    tab->SetOpenEventHandler([&](char kind, std::uint32_t sequence) {
        opened.emplace_back(kind, sequence);
        return true;
    });
    tab->SetInspectNeuronHandler(
        [&](std::int32_t lobe, std::int32_t cell) { inspected.emplace_back(lobe, cell); });
    EXPECT_EQ(tab->DetailActivation(stimulusKey).label, "Open linked event");
    tab->DetailActivation(stimulusKey).action();
    tab->DetailActivation(neuronKey).action();
    // 'S' marks a stimulus event, and 5 is the sequence stored in linkedStimulus. The single entry
    // also shows that the neuron link does not go to this handler.
    EXPECT_EQ(opened, (std::vector<std::pair<char, std::uint32_t>>{{'S', 5}}));
    // Lobe 6 comes from the test event, and 12 is the neuron passed to LearningEvent.
    EXPECT_EQ(inspected, (std::vector<std::pair<std::int32_t, std::int32_t>>{{6, 12}}));

    // The record leaves the capture: no detail; it comes back: the detail returns.
    LearningTest::Parts later = MakeParts(GameKind::Creatures2);
    // Only record 8 is in this capture. The selection of 7 is kept although there is nothing to
    // show for it.
    later.capture->reinforcements.push_back(LearningEvent(8, 310, 3, 50, 51));
    tab->SetSnapshot(Snapshot(GameKind::Creatures2, later));
    EXPECT_EQ(detail->GetList()->GetItemCount(), 0);
    later.capture->reinforcements.push_back(event);
    // A new Snapshot is made rather than handing over the previous one again, because the tab
    // ignores a snapshot it already has. Record 7 now stands second, yet its detail returns
    // without a new selection.
    tab->SetSnapshot(Snapshot(GameKind::Creatures2, later));
    EXPECT_EQ(Column(detail, 0), fields);
}

TEST_F(LearningPanelGui, TheHeatMapPaintsScoresAndOutlinesRecentChanges) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    parts.capture->hasGoals = true;
    // The three cells cover the cases of the painting: full score, zero score and a score with a
    // recent change.
    parts.capture->goals[0][0] = 255;
    parts.capture->goals[1][3] = 0;
    parts.capture->goals[2][4] = 90;
    // The fields are category, drive, old score, new score and tick, so this outlines cell (2, 4).
    parts.capture->goalChanges.push_back({2, 4, 80, 90, 900});
    tab->SetSnapshot(Snapshot(GameKind::Creatures2, parts));
    Learning::GoalHeatmap* heatmap = Heatmap();
    ASSERT_NE(heatmap, nullptr);
    ASSERT_NE(heatmap->Details(), nullptr);
    const Learning::HeatmapMetrics metrics = heatmap->Metrics();
    // The scrolled area holds the grid (it is never smaller than the window).
    EXPECT_EQ(heatmap->GetVirtualSize().GetHeight(), Learning::VirtualSize(metrics).GetHeight());
    EXPECT_GE(heatmap->GetVirtualSize().GetWidth(), Learning::VirtualSize(metrics).GetWidth());

    // The heat map's page is not the selected one here. RenderBitmap draws into a bitmap, so the
    // pixels can be checked without the window being visible.
    const wxImage image = heatmap->RenderBitmap().ConvertToImage();
    const auto colourAt = [&](int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    // CellRect gives the sampling points, so the test follows the layout when the pitch depends on
    // the font.
    const wxRect high = Learning::CellRect(metrics, 0, 0);
    const wxRect empty = Learning::CellRect(metrics, 1, 3);
    const wxRect changed = Learning::CellRect(metrics, 2, 4);
    // The sample lies two pixels from the corner, away from the number printed in the cell.
    EXPECT_EQ(colourAt(high.x + 2, high.y + 2), wxColour(40, 96, 200));
    // The middle of a zero cell shows the bare panel colour, so no digit may be drawn there.
    EXPECT_EQ(colourAt(empty.x + empty.width / 2, empty.y + empty.height / 2), wxColour(240, 240, 240));
    // The outline is drawn on the cell's own left edge. The same edge of the unchanged cell below
    // keeps the plain shade.
    EXPECT_EQ(colourAt(changed.x, changed.y + changed.height / 2), wxColour(255, 152, 0));
    EXPECT_EQ(colourAt(empty.x, empty.y + empty.height / 2), wxColour(240, 240, 240));
    // Right of the last drive is background.
    EXPECT_EQ(colourAt(metrics.labelWidth + 17 * metrics.columnPitch + 2, high.y + 2),
              wxColour(255, 255, 255));

    // No ApplyTheme call follows: RenderBitmap reads the palette each time it draws, so the switch
    // alone must change the colours.
    Theme::SetDark(true);
    const wxImage dark = heatmap->RenderBitmap().ConvertToImage();
    EXPECT_EQ(wxColour(dark.GetRed(empty.x + 3, empty.y + 3), dark.GetGreen(empty.x + 3, empty.y + 3),
                       dark.GetBlue(empty.x + 3, empty.y + 3)),
              wxColour(37, 37, 38));
    EXPECT_EQ(wxColour(dark.GetRed(changed.x, changed.y + 5), dark.GetGreen(changed.x, changed.y + 5),
                       dark.GetBlue(changed.x, changed.y + 5)),
              wxColour(255, 183, 77));
}

TEST_F(LearningPanelGui, ACreatures1HeatMapHasThirteenDrivesAndWaitsForItsTable) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures1);
    tab->SetSnapshot(Snapshot(GameKind::Creatures1, parts));
    Learning::GoalHeatmap* heatmap = Heatmap();
    // The column count follows the game of the snapshot, even before the capture has a goal table.
    EXPECT_EQ(heatmap->Metrics().columns, 13);
    // No goal table yet: only the waiting text on the background.
    const wxImage waiting = heatmap->RenderBitmap().ConvertToImage();
    const wxRect cell = Learning::CellRect(heatmap->Metrics(), 5, 5);
    EXPECT_EQ(wxColour(waiting.GetRed(cell.x + 2, cell.y + 2), waiting.GetGreen(cell.x + 2, cell.y + 2),
                       waiting.GetBlue(cell.x + 2, cell.y + 2)),
              wxColour(255, 255, 255));
    // The point lies inside a cell, but without a goal table there is no score to describe and the
    // tooltip stays empty.
    heatmap->PointAt({cell.x + 2, cell.y + 2});
    EXPECT_EQ(heatmap->GetToolTipText(), "");
}

TEST_F(LearningPanelGui, ClickingACategoryFiltersTheGoalScoreChanges) {
    LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
    parts.capture->hasGoals = true;
    parts.capture->goals[3][2] = 50;
    // Two changes belong to category 3. Categories 12 and 30 are there to be filtered out, 30
    // because its label begins like "Category 3".
    parts.capture->goalChanges.push_back({3, 2, 40, 50, 900});
    parts.capture->goalChanges.push_back({12, 2, 40, 50, 901});
    parts.capture->goalChanges.push_back({3, 5, 40, 50, 902});
    parts.capture->goalChanges.push_back({30, 2, 40, 50, 903});
    tab->SetSnapshot(Snapshot(GameKind::Creatures2, parts));
    InspectorUi::DataTable* changes = Table("Goal score changes");
    EXPECT_EQ(changes->GetList()->GetItemCount(), 4);

    Learning::GoalHeatmap* heatmap = Heatmap();
    const wxRect cell = Learning::CellRect(heatmap->Metrics(), 3, 2);
    // One pixel inside the corner is enough to hit the cell. Pointing only sets the tooltip, while
    // the click further down sets the filter.
    heatmap->PointAt({cell.x + 1, cell.y + 1});
    EXPECT_EQ(heatmap->GetToolTipText(), "Usefulness of Category 3 for reducing Drive 2: 50");
    heatmap->ClickAt({cell.x + 1, cell.y + 1});
    // wxTextEntry is not derived from wxWindow, so this is a cast across to another base. It works
    // for any control that has an editable text.
    auto* filter = dynamic_cast<wxTextEntry*>(FindByName(tab, "Goal score changes filter"));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetValue(), "category:\"Category 3\"");
    // Category 3 alone, not Category 30.
    EXPECT_EQ(Column(changes, 0), (std::vector<wxString>{"900", "902"}));
    // The label column and the header band are no cells.
    heatmap->ClickAt({5, cell.y + 1});
    // A click outside the cells leaves the filter as it was instead of clearing it, whereas
    // pointing there removes the tooltip of the last cell.
    heatmap->PointAt({5, cell.y + 1});
    EXPECT_EQ(filter->GetValue(), "category:\"Category 3\"");
    EXPECT_EQ(heatmap->GetToolTipText(), "");
}

TEST_F(LearningPanelGui, TheRecordsTakeJustOverHalfTheWidthAtFirst) {
    auto* splitter = dynamic_cast<wxSplitterWindow*>(Table("Reinforcement")->GetParent());
    ASSERT_NE(splitter, nullptr);
    Pump();
    const int width = splitter->GetClientSize().GetWidth();
    // A client width of 1000 puts the sash at 550. Two pixels of tolerance leave room for rounding
    // and the sash itself.
    EXPECT_NEAR(splitter->GetSashPosition(), width * 55 / 100, 2) << width;
}

TEST_F(LearningPanelGui, TheHeatMapPaneStartsAt732Pixels) {
    auto* splitter = dynamic_cast<wxSplitterWindow*>(Heatmap()->GetParent());
    ASSERT_NE(splitter, nullptr);
    Pump();
    // The start position is given in device-independent pixels, so it has to be converted for the
    // display's scaling.
    EXPECT_EQ(splitter->GetSashPosition(), tab->FromDIP(732));
}

TEST_F(LearningPanelGui, TheHeatMapSitsBelowTheWholeNote) {
    auto* views = dynamic_cast<wxNotebook*>(FindByName(tab, "Learning views"));
    views->SetSelection(1);
    tab->SetSnapshot(Snapshot(GameKind::Creatures2, MakeParts(GameKind::Creatures2)));
    Pump();
    // The test relies on the note being the first child created on the goals page.
    wxWindow* note = views->GetPage(1)->GetChildren().front();
    ASSERT_NE(dynamic_cast<InspectorUi::WrappedText*>(note), nullptr);
    // The minimum height is the height the wrapped text asks for. Comparing with it, rather than
    // with the current height, catches a note that was cut off.
    EXPECT_GE(Heatmap()->GetParent()->GetPosition().y,
              note->GetPosition().y + note->GetMinSize().GetHeight());
}

// Each reading laid the goals page out again, which sized every window on it anew, shown or not; now a
// reading does so only when the page or its note has another size, and what the page shows still
// follows the readings.
TEST_F(LearningPanelGui, AReadingAtTheSameSizeLaysTheGoalsPageOutOnlyOnce) {
    auto* views = dynamic_cast<wxNotebook*>(FindByName(tab, "Learning views"));
    // The first reading may lay the page out, so it is handled before the counter is attached.
    tab->SetSnapshot(Snapshot(GameKind::Creatures2, MakeParts(GameKind::Creatures2)));
    Pump();
    wxWindow* goalsSplitter = Heatmap()->GetParent();
    int sizes = 0;
    goalsSplitter->Bind(wxEVT_SIZE, [&](wxSizeEvent& event) {
        ++sizes;
        // Skip passes the event on to the splitter's own handling; without it the panes would no
        // longer follow the size.
        event.Skip();
    });
    InspectorUi::DataTable* records = Table("Reinforcement");
    // Every round uses a new snapshot with one record, of sequence 20, 21 and 22, so the tab
    // cannot skip it as already shown.
    for (std::uint32_t reading = 0; reading < 3; ++reading) {
        LearningTest::Parts parts = MakeParts(GameKind::Creatures2);
        parts.capture->reinforcements.push_back(LearningEvent(20 + reading, 400 + reading, 3, 50, 51));
        tab->SetSnapshot(Snapshot(GameKind::Creatures2, parts));
        Pump();
        EXPECT_EQ(sizes, 0) << "reading " << reading;
        // Selecting by the new key succeeds only if the table took this reading, which rules out a
        // tab that avoids layout by not refreshing at all.
        EXPECT_TRUE(records->SelectRowByKey(20 + reading, false)) << "reading " << reading;
    }

    // A new size lays it out, and the heat map stays below the whole note.
    views->SetSelection(1);
    // A narrower frame can make the note wrap into more lines, which is the case where the heat
    // map has to move down.
    frame->SetSize(frame->GetSize() + wxSize(-120, 0));
    // The size event may take more than one round of events to arrive, so the test waits for the
    // counter instead of pumping once.
    ASSERT_TRUE(QuorlinUiTest::PumpUntil([&] { return sizes > 0; }));
    sizes = 0;
    tab->SetSnapshot(Snapshot(GameKind::Creatures2, MakeParts(GameKind::Creatures2)));
    Pump();
    wxWindow* note = views->GetPage(1)->GetChildren().front();
    // The page is checked after another reading at the new width, so the refresh must not bring
    // back the old position.
    EXPECT_GE(goalsSplitter->GetPosition().y, note->GetPosition().y + note->GetMinSize().GetHeight());
}

TEST_F(LearningPanelGui, TheThemeReachesEveryControlAndTheTablesTakeTheirOwn) {
    // SetDark changes only the shared palette. Controls that already exist get their colours from
    // ApplyTheme on the tab.
    Theme::SetDark(true);
    tab->ApplyTheme();
    EXPECT_EQ(tab->GetBackgroundColour(), wxColour(30, 30, 30));
    EXPECT_EQ(FindByName(tab, "Learning views")->GetBackgroundColour(), wxColour(30, 30, 30));
    EXPECT_EQ(Heatmap()->GetForegroundColour(), wxColour(212, 212, 212));
    EXPECT_EQ(Table("Instinct queue")->GetBackgroundColour(), wxColour(30, 30, 30));
}

} // namespace
