// What a user meets at the window sizes the program allows, in the running program against the
// stand-in game: no control is given a size the toolkit cannot take (GTK says so on the terminal), at
// the smallest size, the default size and a full screen, on every page of every game.
#include "ui/GuiTest.h"
#include "ui/Screenshot.h"
#include "ui/mainwindow/RunningProgram.h"
#include "ui/tabs/brain/BrainPanel.h"
#include "ui/theme/ControlStyle.h"

#include "engine/model/EngineSnapshot.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <tuple>

namespace {

using QuorlinUiTest::RunningProgram;
using QuorlinUiTest::ToolkitWarnings;

struct WindowSize {
    int width;
    int height;
};

constexpr WindowSize kSizes[] = {{760, 600}, {1180, 840}, {1920, 1080}, {800, 600}, {760, 600}};

// The game as the stand-in serves it (0 Docking Station, 1 or 2 the classic games), and whether GTK's
// dark variant is in force: its entries and spin buttons have other least sizes.
class ToolkitWarningsInEveryGame : public testing::TestWithParam<std::tuple<int, bool>> {
protected:
    void TearDown() override { QuorlinUiTest::UseSystemTheme(); }
};

TEST_P(ToolkitWarningsInEveryGame, NoControlIsGivenASizeItCannotTake) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    const auto [game, dark] = GetParam();
    QuorlinUiTest::UseTheme(dark);
    ToolkitWarnings warnings;
    warnings.WatchWindows();
    RunningProgram program;
    ASSERT_TRUE(program.Start(game)) << program.Error();
    program.Resize(760, 600);
    ASSERT_TRUE(program.RunUntil([&] { return program.PageLabels().size() >= 4; }))
        << "the game's pages never appeared";
    program.RunFor(500);
    for (const WindowSize size : kSizes) {
        program.Resize(size.width, size.height);
        for (const wxString& label : program.PageLabels())
            ASSERT_TRUE(program.ShowPage(label));
    }
    EXPECT_TRUE(warnings.Messages().empty())
        << "at " << warnings.Messages().size() << " points the toolkit warned:\n"
        << warnings.Text();
}

INSTANTIATE_TEST_SUITE_P(Games, ToolkitWarningsInEveryGame,
                         testing::Combine(testing::Values(0, 1, 2), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             const int game = std::get<0>(info.param);
                             return (game == 0 ? std::string("DockingStation")
                                               : "Creatures" + std::to_string(game)) +
                                    (std::get<1>(info.param) ? "Dark" : "Light");
                         });

} // namespace

namespace {

wxWindow* Named(wxWindow* root, const char* name) {
    wxWindow* window = QuorlinUiTest::FindByName(root, name);
    EXPECT_NE(window, nullptr) << name;
    return window;
}

// The Brain tab's controls that can do nothing are disabled: with no brain, the choices of what to
// draw; with no neuron selected, setting its state; with Connections at "None", the ways to draw them.
TEST(BrainControlsInTheRunningProgram, AControlThatCanDoNothingIsDisabled) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    RunningProgram program;
    ASSERT_TRUE(program.Start(0)) << program.Error();
    wxWindow* frame = program.Frame();
    auto* brain = Named(frame, "Brain");
    auto* metric = Named(frame, "Brain metric");
    auto* connections = dynamic_cast<wxChoice*>(Named(frame, "Brain connections"));
    ASSERT_TRUE(brain && metric && connections);

    ASSERT_TRUE(program.RunUntil([&] { return program.ShowPage("Brain") && metric->IsEnabled(); }))
        << "the brain never arrived";
    EXPECT_TRUE(connections->IsEnabled());
    EXPECT_EQ(connections->GetSelection(), 0) << "None";
    for (const char* name : {"Brain trace direction", "Brain connection drawing",
                             "Brain connection strength filter", "Brain connection measure"})
        EXPECT_FALSE(Named(frame, name)->IsEnabled()) << name << " with no connections drawn";
    for (const char* name :
         {"Brain set neuron state", "Brain neuron state variable", "Brain neuron state value"})
        EXPECT_FALSE(Named(frame, name)->IsEnabled()) << name << " with no neuron selected";

    // Tracing from a neuron: the direction and the filters mean something now.
    connections->SetSelection(4);
    wxCommandEvent choose(wxEVT_CHOICE, connections->GetId());
    choose.SetEventObject(connections);
    choose.SetInt(4);
    connections->GetEventHandler()->ProcessEvent(choose);
    program.RunFor(200);
    EXPECT_TRUE(Named(frame, "Brain trace direction")->IsEnabled());
    EXPECT_FALSE(Named(frame, "Brain connection drawing")->IsEnabled())
        << "a trace is drawn dendrite by dendrite";
}

class BrainWithoutABrain : public QuorlinUiTest::HarnessTest {};

TEST_F(BrainWithoutABrain, TheChoicesOfWhatToDrawAreDisabled) {
    auto* brain = new BrainPanel(panel);
    sizer->Add(brain, 1, wxEXPAND);
    panel->Layout();
    QuorlinUiTest::Pump();
    auto* connections = dynamic_cast<wxChoice*>(Named(brain, "Brain connections"));
    ASSERT_NE(connections, nullptr);
    connections->SetSelection(3);
    EngineSnapshot none;
    none.game = GameKind::Creatures3;
    none.status = SnapshotStatus::NoCreature;
    brain->SetSnapshot(std::make_shared<EngineSnapshot>(none));
    QuorlinUiTest::Pump();
    EXPECT_FALSE(Named(brain, "Brain metric")->IsEnabled());
    EXPECT_FALSE(connections->IsEnabled());
    EXPECT_EQ(connections->GetSelection(), 3) << "the user's choice stays for the next brain";
}

} // namespace

namespace {

// Rows a report list shows whole at its current size, below its header.
int VisibleRows(wxListCtrl* list) {
    const int rowHeight = list->GetItemCount() > 0 ? [&] {
        wxRect rect;
        return list->GetItemRect(0, rect) ? rect.height : list->GetCharHeight() + 8;
    }()
                                                   : list->GetCharHeight() + 8;
    const int header = list->GetCharHeight() + 10;
    return (list->GetClientSize().GetHeight() - header) / std::max(rowHeight, 1);
}

// At the smallest window the lists of a page keep rows to read (the page scrolls to them) rather than
// being squeezed to two rows each.
TEST(WindowSizesInTheRunningProgram, TheSmallestWindowKeepsRowsInEveryList) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    RunningProgram program;
    ASSERT_TRUE(program.Start(0)) << program.Error();
    program.Resize(760, 600);
    ASSERT_TRUE(program.RunUntil([&] { return program.ShowPage("Senses"); }));
    auto* remembered = dynamic_cast<wxListCtrl*>(Named(program.Frame(), "Remembered agents"));
    auto* signals = dynamic_cast<wxListCtrl*>(Named(program.Frame(), "Room chemical signals"));
    ASSERT_TRUE(remembered && signals);
    ASSERT_TRUE(
        program.RunUntil([&] { return remembered->GetItemCount() > 6 && signals->GetItemCount() > 6; }));
    EXPECT_GE(VisibleRows(remembered), 6);
    EXPECT_GE(VisibleRows(signals), 6);

    ASSERT_TRUE(program.ShowPage("Body"));
    auto* chemicals = dynamic_cast<wxListCtrl*>(Named(program.Frame(), "Chemical values"));
    ASSERT_NE(chemicals, nullptr);
    ASSERT_TRUE(program.RunUntil([&] { return chemicals->GetItemCount() > 6; }));
    EXPECT_GE(VisibleRows(chemicals), 6);
}

} // namespace

namespace {

// At the smallest window the Brain map keeps a height to read its neurons at rather than a strip
// below the map options; the tab scrolls to the zoom row, the legend and the details, which stay
// whole and unsqueezed.
TEST(WindowSizesInTheRunningProgram, TheSmallestWindowGivesTheBrainMapAHeightToReadAt) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    ToolkitWarnings warnings;
    warnings.WatchWindows();
    RunningProgram program;
    ASSERT_TRUE(program.Start(0)) << program.Error();
    program.Resize(760, 600);
    wxWindow* frame = program.Frame();
    auto* metric = Named(frame, "Brain metric");
    ASSERT_NE(metric, nullptr);
    ASSERT_TRUE(program.RunUntil([&] { return program.ShowPage("Brain") && metric->IsEnabled(); }))
        << "the brain never arrived";
    program.RunFor(300);
    auto* tab = dynamic_cast<wxScrolledWindow*>(Named(frame, "Brain"));
    wxWindow* map = Named(frame, "Brain map");
    ASSERT_TRUE(tab && map);
    const int page = tab->GetClientSize().GetHeight();
    EXPECT_GE(map->GetSize().GetHeight(), page / 2)
        << "the map is " << map->GetSize().GetHeight() << " px high in a tab of " << page;
    // Every control lies inside the tab's scrolled area, at its least height.
    const wxSize area = tab->GetVirtualSize();
    for (const char* name : {"Brain status", "Brain metric", "Brain connections", "Brain zoom out",
                             "Brain zoom to fit", "Brain zoom in", "Brain zoom", "Brain details"}) {
        wxWindow* control = Named(frame, name);
        ASSERT_NE(control, nullptr);
        const wxRect rect(tab->CalcUnscrolledPosition(tab->ScreenToClient(control->GetScreenPosition())),
                          control->GetSize());
        EXPECT_TRUE(wxRect(area).Contains(rect)) << name << " lies outside the tab";
        EXPECT_GE(rect.height,
                  std::min(control->GetEffectiveMinSize().GetHeight(), map->GetSize().GetHeight()))
            << name << " is squeezed";
    }
    // Scrolled to its end, the tab moves its controls without a complaint from the toolkit.
    tab->Scroll(0, area.GetHeight());
    program.RunFor(200);
    EXPECT_TRUE(warnings.Messages().empty()) << warnings.Text();
}

} // namespace

namespace {

// The inner notebooks of a page (the Brain tab's details, for one), so that their pages are looked at
// too.
void CollectNotebooks(wxWindow* window, std::vector<wxNotebook*>& found) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* book = dynamic_cast<wxNotebook*>(child))
            found.push_back(book);
        CollectNotebooks(child, found);
    }
}

std::string FileSafe(const wxString& text) {
    std::string safe;
    for (const char c : text.ToStdString())
        safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return safe;
}

// For people to look at: with QUORLIN_WINDOW_SHOTS naming a folder, every page (and every page of a
// page's own notebooks) of every game at the smallest, the default and the largest window, in the light
// and the dark theme.
TEST_P(ToolkitWarningsInEveryGame, ScreenshotsOfEveryPageAtEverySize) {
    const char* folder = std::getenv("QUORLIN_WINDOW_SHOTS");
    if (folder == nullptr || *folder == '\0')
        GTEST_SKIP() << "set QUORLIN_WINDOW_SHOTS to a folder to take the screenshots";
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    // The scroll bars the program keeps shown (GTK reads this as each scrolled window is made), so that
    // the pictures show what a user sees.
    Theme::KeepScrollBarsShown();
    const auto [game, dark] = GetParam();
    QuorlinUiTest::UseTheme(dark);
    RunningProgram program;
    ASSERT_TRUE(program.Start(game)) << program.Error();
    ASSERT_TRUE(program.RunUntil([&] { return program.PageLabels().size() >= 4; }))
        << "the game's pages never appeared";
    program.RunFor(1000);
    const wxRect screen = wxGetClientDisplayRect();
    const std::string prefix = std::string(folder) + "/" +
                               (game == 0 ? std::string("DS") : "C" + std::to_string(game)) +
                               (dark ? "-dark-" : "-light-");
    const std::tuple<int, int, const char*> sizes[] = {
        {760, 600, "760x600"}, {1180, 840, "1180x840"}, {screen.width, screen.height, "max"}};
    for (const auto& [width, height, sizeName] : sizes) {
        if (std::string(sizeName) == "max") {
            program.Frame()->SetSize(screen);
            program.Frame()->Layout();
            program.RunFor(300);
        } else {
            program.Resize(width, height);
        }
        for (const wxString& label : program.PageLabels()) {
            ASSERT_TRUE(program.ShowPage(label));
            program.RunFor(300);
            const std::string file = prefix + sizeName + "-" + FileSafe(label);
            EXPECT_TRUE(QuorlinUiTest::SaveScreenshot(program.Frame(), file + ".png"));
            std::vector<wxNotebook*> inner;
            CollectNotebooks(program.Book()->GetCurrentPage(), inner);
            for (wxNotebook* book : inner) {
                if (!book->IsShownOnScreen())
                    continue;
                const int was = book->GetSelection();
                for (std::size_t i = 0; i < book->GetPageCount(); ++i) {
                    if (static_cast<int>(i) == was)
                        continue;
                    book->SetSelection(i);
                    program.RunFor(400);
                    EXPECT_TRUE(QuorlinUiTest::SaveScreenshot(
                        program.Frame(), file + "-" + FileSafe(book->GetPageText(i)) + ".png"));
                }
                if (was >= 0)
                    book->SetSelection(static_cast<std::size_t>(was));
            }
        }
    }
}

} // namespace
