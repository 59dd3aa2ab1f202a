// The Brain tab and a Brain Scan window in the running program against the stand-in, at the window
// sizes users meet (760 x 600, the default 1180 x 840 and a full screen), in every game and both
// themes: every lobe's title reads whole on the map, no empty band stands above the map options, and
// the Neuron page keeps rows to read. With QUORLIN_BRAIN_SHOTS naming a folder, the screenshots test
// writes every details page at each size, and a Brain Scan window at the size it opens at and at each
// size, there.
#include "ui/BrainScanFrame.h"
#include "ui/GuiTest.h"
#include "ui/Screenshot.h"
#include "ui/mainwindow/RunningProgram.h"
#include "ui/tabs/brain/BrainMap.h"
#include "ui/tabs/brain/BrainPanel.h"
#include "ui/tabs/brain/BrainPanelImpl.h"
#include "ui/tabs/brain/MapFont.h"
#include "ui/widgets/DataTable.h"
#include "ui/widgets/FactText.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/splitter.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <tuple>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::RunningProgram;

// The game as the stand-in serves it (0 Docking Station, 1 or 2 the classic games) and the dark theme.
using GameAndTheme = std::tuple<int, bool>;

std::string Describe(const testing::TestParamInfo<GameAndTheme>& info) {
    const auto [game, dark] = info.param;
    return "C" + std::to_string(game == 0 ? 3 : game) + (dark ? "Dark" : "Light");
}

class BrainTabAtItsSizes : public testing::TestWithParam<GameAndTheme> {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
        const auto [game, dark] = GetParam();
        game_ = game;
        QuorlinUiTest::UseTheme(dark);
    }
    void TearDown() override {
        program.Close();
        QuorlinUiTest::UseSystemTheme();
    }

    // Starts the game, sizes the window and waits for its brain on the Brain tab.
    void Start(int width, int height) {
        ASSERT_TRUE(program.Start(game_)) << program.Error();
        program.Resize(width, height);
        panel = dynamic_cast<BrainPanel*>(FindByName(program.Frame(), "Brain"));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(program.RunUntil([&] { return program.ShowPage("Brain") && ShowsBrain(panel); }))
            << "the brain never arrived";
        program.RunFor(300);
    }
    static bool ShowsBrain(BrainPanel* brain) {
        return brain->Internals().metricChoice->IsEnabled() && !brain->Internals().map->Placements().empty();
    }
    // Maximised, or where no window manager maximises (a bare display), sized to the whole screen.
    void Maximise(wxTopLevelWindow* window) {
        window->Move(0, 0);
        const wxSize before = window->GetSize();
        window->Maximize();
        program.RunFor(600);
        if (window->GetSize() == before) {
            window->SetSize(wxGetClientDisplayRect());
            program.RunFor(600);
        }
    }
    BrainScanFrame* OpenBrainScan() {
        wxCommandEvent event(wxEVT_MENU, 6007); // View > New brain window
        event.SetEventObject(program.Frame());
        program.Frame()->ProcessWindowEvent(event);
        QuorlinUiTest::Pump();
        BrainScanFrame* scan = nullptr;
        for (wxWindow* child : program.Frame()->GetChildren())
            if (auto* window = dynamic_cast<BrainScanFrame*>(child))
                scan = window;
        return scan;
    }
    static void PressFit(BrainPanel* brain) {
        auto* fit = dynamic_cast<wxButton*>(FindByName(brain, "Brain zoom to fit"));
        ASSERT_NE(fit, nullptr);
        QuorlinUiTest::Click(fit);
        QuorlinUiTest::Pump();
    }

    int game_ = 0;
    RunningProgram program;
    BrainPanel* panel = nullptr;
};

// The lobe titles that do not read whole as the map draws them, one a line: a title in a spot of its
// own must hold its text, clear of every grid and every other title; a title without a spot is drawn
// inside its grid, cut at the grid's width.
std::string CutTitles(BrainView::BrainMap* map) {
    wxClientDC dc(map);
    dc.SetFont(BrainView::SmallFont(map));
    const auto& placements = map->Placements();
    const wxRect area(map->GetVirtualSize());
    std::ostringstream cut;
    for (const BrainView::LobePlacement& p : placements) {
        const wxString title = map->LobeTitle(p.lobe);
        const wxSize text = dc.GetTextExtent(title);
        const std::string name = title.utf8_string();
        if (p.title.IsEmpty()) {
            if (p.grid.width < text.x)
                cut << name << ": inside a grid " << p.grid.width << " px wide, text " << text.x << "\n";
            continue;
        }
        // The text is drawn FromDIP(2) into its box.
        if (p.title.width < text.x + map->FromDIP(2) || p.title.height < text.y)
            cut << name << ": box " << p.title.width << "x" << p.title.height << ", text " << text.x << "x"
                << text.y << "\n";
        if (!area.Contains(p.title))
            cut << name << ": outside the map's area\n";
        for (const BrainView::LobePlacement& other : placements) {
            if (p.title.Intersects(wxRect(other.grid).Inflate(1)))
                cut << name << ": over the grid of " << map->LobeTitle(other.lobe).utf8_string() << "\n";
            if (other.lobe != p.lobe && !other.title.IsEmpty() && p.title.Intersects(other.title))
                cut << name << ": over the title of " << map->LobeTitle(other.lobe).utf8_string() << "\n";
        }
    }
    return cut.str();
}

TEST_P(BrainTabAtItsSizes, EveryLobeTitleReadsWholeAtTheDefaultSizesAndAtFit) {
    Start(1180, 840);
    BrainView::BrainMap* map = panel->Internals().map;
    EXPECT_EQ(map->Zoom(), 1.0);
    EXPECT_EQ(CutTitles(map), "");
    // Zoomed in and back to the fit.
    auto* zoomIn = dynamic_cast<wxButton*>(FindByName(panel, "Brain zoom in"));
    ASSERT_NE(zoomIn, nullptr);
    QuorlinUiTest::Click(zoomIn);
    program.RunFor(100);
    PressFit(panel);
    program.RunFor(200);
    EXPECT_EQ(map->Zoom(), 1.0);
    EXPECT_EQ(CutTitles(map), "") << "at Fit";
    Maximise(program.Frame());
    EXPECT_EQ(CutTitles(map), "") << "maximised";

    // A Brain Scan window at the size it opens at.
    BrainScanFrame* scan = OpenBrainScan();
    ASSERT_NE(scan, nullptr);
    auto* brain = dynamic_cast<BrainPanel*>(scan->Tab().window);
    ASSERT_NE(brain, nullptr);
    ASSERT_TRUE(program.RunUntil([&] { return ShowsBrain(brain); }));
    program.RunFor(300);
    EXPECT_EQ(CutTitles(brain->Internals().map), "") << "in a Brain Scan window";
}

// Below the tab's top margin the map options begin: no status line without a status holds a row.
TEST_P(BrainTabAtItsSizes, NoEmptyBandAboveTheMapOptions) {
    Start(1180, 840);
    const BrainPanel::Impl& m = panel->Internals();
    const int margin = panel->FromDIP(12);
    // The option row's first control sits under its label.
    const int top = m.metricChoice->GetPosition().y - m.metricChoice->GetCharHeight() - panel->FromDIP(8);
    EXPECT_FALSE(m.statusFacts->IsShown()) << "a status line of nothing to say";
    EXPECT_LE(top, margin) << "the map options begin " << top << " px below the tab's top";

    BrainScanFrame* scan = OpenBrainScan();
    ASSERT_NE(scan, nullptr);
    scan->SetSize(scan->FromDIP(wxSize(1180, 840)));
    auto* brain = dynamic_cast<BrainPanel*>(scan->Tab().window);
    ASSERT_NE(brain, nullptr);
    ASSERT_TRUE(program.RunUntil([&] { return ShowsBrain(brain); }));
    program.RunFor(300);
    const BrainPanel::Impl& s = brain->Internals();
    EXPECT_FALSE(s.statusFacts->IsShown());
    const wxPoint metric = scan->ScreenToClient(s.metricChoice->GetScreenPosition());
    EXPECT_LE(metric.y - s.metricChoice->GetCharHeight() - brain->FromDIP(8), margin)
        << "the Brain Scan window's options begin " << metric.y << " px below its top";
    // "Always on top" stands with the option check boxes, in their panel, and takes no line of its own:
    // the map begins as far below the options as in the main window.
    wxWindow* onTop = FindByName(scan, "check");
    ASSERT_NE(onTop, nullptr);
    EXPECT_TRUE(onTop->IsShownOnScreen());
    EXPECT_EQ(onTop->GetParent(), s.activeSourcesCheck->GetParent());
    const wxRect checks = s.activeSourcesCheck->GetParent()->GetScreenRect();
    EXPECT_TRUE(checks.Contains(onTop->GetScreenRect()));
    EXPECT_LE(checks.GetRight(), scan->GetScreenRect().GetRight());
    const auto optionsHeight = [](const BrainPanel::Impl& in) {
        return in.splitter->GetScreenPosition().y - in.metricChoice->GetScreenPosition().y;
    };
    EXPECT_EQ(optionsHeight(s), optionsHeight(m));
}

// Rows a report list shows whole at its size, below its header.
int VisibleRows(wxListCtrl* list) {
    wxRect row;
    const int rowHeight =
        list->GetItemCount() > 0 && list->GetItemRect(0, row) ? row.height : list->GetCharHeight() + 8;
    const int header = list->GetCharHeight() + 10;
    return (list->GetClientSize().GetHeight() - header) / std::max(rowHeight, 1);
}

// At the smallest window the Neuron page's table keeps rows to read, as the Senses and Learning lists
// do (the tab scrolls to them), in the main window and in a Brain Scan window.
TEST_P(BrainTabAtItsSizes, TheNeuronTableKeepsRowsAtTheSmallestWindow) {
    Start(760, 600);
    const std::int32_t lobe = game_ == 0 ? 13 : 6; // Decision
    panel->SelectNeuron(lobe, 0);
    program.RunFor(300);
    wxListCtrl* list = panel->Internals().neuronTable->GetList();
    ASSERT_TRUE(program.RunUntil([&] { return list->GetItemCount() > 7; }));
    EXPECT_GE(VisibleRows(list), 7);
    BrainScanFrame* scan = OpenBrainScan();
    ASSERT_NE(scan, nullptr);
    scan->SetSize(scan->FromDIP(wxSize(760, 600)));
    auto* brain = dynamic_cast<BrainPanel*>(scan->Tab().window);
    ASSERT_NE(brain, nullptr);
    ASSERT_TRUE(program.RunUntil([&] { return ShowsBrain(brain); }));
    brain->SelectNeuron(lobe, 0);
    wxListCtrl* scanList = brain->Internals().neuronTable->GetList();
    ASSERT_TRUE(program.RunUntil([&] { return scanList->GetItemCount() > 7; }));
    program.RunFor(300);
    EXPECT_GE(VisibleRows(scanList), 7);
}

// Screenshots for people to look at: every details page at each size, then a Brain Scan window.
TEST_P(BrainTabAtItsSizes, Screenshots) {
    const char* folder = std::getenv("QUORLIN_BRAIN_SHOTS");
    if (folder == nullptr || *folder == '\0')
        GTEST_SKIP() << "set QUORLIN_BRAIN_SHOTS to a folder to take the screenshots";
    Start(1180, 840);
    const auto [game, dark] = GetParam();
    const std::string base = std::string(folder) + "/brain-tab-c" + std::to_string(game == 0 ? 3 : game) +
                             (dark ? "-dark" : "-light");
    panel->SelectNeuron(game == 0 ? 13 : 6, 0);
    program.RunFor(300);
    wxNotebook* details = panel->Internals().details;
    const struct {
        int width;
        int height;
        const char* name;
    } sizes[] = {{760, 600, "smallest"}, {1180, 840, "default"}, {0, 0, "maximised"}};
    for (const auto& size : sizes) {
        if (size.width == 0)
            Maximise(program.Frame());
        else
            program.Resize(size.width, size.height);
        for (std::size_t page = 0; page < details->GetPageCount(); ++page) {
            details->SetSelection(page);
            program.RunFor(400);
            std::string title = details->GetPageText(page).utf8_string();
            std::replace(title.begin(), title.end(), ' ', '-');
            EXPECT_TRUE(QuorlinUiTest::SaveScreenshot(program.Frame(),
                                                      base + "-" + size.name + "-" + title + ".png"));
        }
    }
    program.Frame()->Maximize(false);
    program.Resize(1180, 840);
    BrainScanFrame* scan = OpenBrainScan();
    ASSERT_NE(scan, nullptr);
    auto* brain = dynamic_cast<BrainPanel*>(scan->Tab().window);
    ASSERT_NE(brain, nullptr);
    ASSERT_TRUE(program.RunUntil([&] { return ShowsBrain(brain); }));
    brain->SelectNeuron(game == 0 ? 13 : 6, 0);
    program.RunFor(300);
    scan->Raise();
    EXPECT_TRUE(QuorlinUiTest::SaveScreenshot(scan, base + "-scan-opened.png", 300));
    for (const auto& size : sizes) {
        if (size.width == 0) {
            Maximise(scan);
        } else {
            scan->Move(0, 0);
            scan->SetSize(scan->FromDIP(wxSize(size.width, size.height)));
            program.RunFor(600);
        }
        scan->Raise();
        program.RunFor(200);
        EXPECT_TRUE(QuorlinUiTest::SaveScreenshot(scan, base + "-scan-" + size.name + ".png", 300));
    }
}

INSTANTIATE_TEST_SUITE_P(Games, BrainTabAtItsSizes,
                         testing::Combine(testing::Values(0, 1, 2), testing::Values(false, true)), Describe);

} // namespace
