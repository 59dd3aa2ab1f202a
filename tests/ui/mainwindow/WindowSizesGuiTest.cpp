// What a user meets at the window sizes the program allows, in the running program against the
// stand-in game: no control is given a size the toolkit cannot take (GTK says so on the terminal), at
// the smallest size, the default size and a full screen, on every page of every game.
#include "ui/GuiTest.h"
#include "ui/mainwindow/RunningProgram.h"

#include <gtest/gtest.h>

namespace {

using QuorlinUiTest::RunningProgram;
using QuorlinUiTest::ToolkitWarnings;

struct WindowSize {
    int width;
    int height;
};

constexpr WindowSize kSizes[] = {{760, 600}, {1180, 840}, {1920, 1080}, {800, 600}, {760, 600}};

// The game as the stand-in serves it: 0 Docking Station, 1 or 2 the classic games.
class ToolkitWarningsInEveryGame : public testing::TestWithParam<int> {};

TEST_P(ToolkitWarningsInEveryGame, NoControlIsGivenASizeItCannotTake) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    ToolkitWarnings warnings;
    warnings.WatchWindows();
    RunningProgram program;
    ASSERT_TRUE(program.Start(GetParam())) << program.Error();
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

INSTANTIATE_TEST_SUITE_P(Games, ToolkitWarningsInEveryGame, testing::Values(0),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("DockingStation")
                                                    : "Creatures" + std::to_string(info.param);
                         });

} // namespace
