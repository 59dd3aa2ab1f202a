// For people to look at: with QUORLIN_PAGE_SHOTS naming a folder, the Overview and Body pages of
// Docking Station and Creatures 2 against the stand-in at 760x600 in the light and the dark theme, the
// Body page also with the chemical list scrolled into sight and to its last row (where the rows kept
// to spare for the scroll range show).
#include "ui/GuiTest.h"
#include "ui/Screenshot.h"
#include "ui/mainwindow/RunningProgram.h"
#include "ui/tabs/body/BodyLists.h"
#include "ui/theme/ControlStyle.h"

#include <gtest/gtest.h>
#include <wx/scrolwin.h>

#include <cstdlib>
#include <string>
#include <tuple>

namespace {

class PageShots : public testing::TestWithParam<std::tuple<int, bool>> {
protected:
    void TearDown() override { QuorlinUiTest::UseSystemTheme(); }
};

TEST_P(PageShots, AtTheSmallestWindow) {
    const char* folder = std::getenv("QUORLIN_PAGE_SHOTS");
    if (folder == nullptr || *folder == '\0')
        GTEST_SKIP() << "set QUORLIN_PAGE_SHOTS to a folder to take the screenshots";
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    Theme::KeepScrollBarsShown();
    const auto [game, dark] = GetParam();
    QuorlinUiTest::UseTheme(dark);
    QuorlinUiTest::RunningProgram program;
    ASSERT_TRUE(program.Start(game)) << program.Error();
    program.Resize(760, 600);
    const std::string gameName = game == 0 ? std::string("DS") : "C" + std::to_string(game);
    const std::string prefix = std::string(folder) + "/" + gameName + (dark ? "-dark" : "-light");
    ASSERT_TRUE(program.RunUntil([&] { return program.ShowPage("Overview"); }));
    program.RunFor(3000);
    EXPECT_TRUE(QuorlinUiTest::SaveScreenshot(program.Frame(), prefix + "-overview.png"));
    ASSERT_TRUE(program.ShowPage("Body"));
    auto* list = dynamic_cast<Body::TextList*>(QuorlinUiTest::FindByName(program.Frame(), "Chemical values"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(program.RunUntil([&] { return list->GetItemCount() > list->GetCountPerPage(); }));
    program.RunFor(3000);
    EXPECT_TRUE(QuorlinUiTest::SaveScreenshot(program.Frame(), prefix + "-body.png"));
    auto* scrolled = dynamic_cast<wxScrolledWindow*>(list->GetGrandParent());
    ASSERT_NE(scrolled, nullptr);
    int unitX = 0;
    int unitY = 0;
    scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
    scrolled->Scroll(0, unitY > 0 ? list->GetParent()->GetPosition().y / unitY : 0);
    list->EnsureVisible(list->GetItemCount() - 1);
    // As far down as the scroll bar goes.
    list->ScrollList(0, list->GetScrollRange(wxVERTICAL) * list->GetCharHeight() * 4);
    program.RunFor(600);
    EXPECT_TRUE(QuorlinUiTest::SaveScreenshot(program.Frame(), prefix + "-body-chemicals-end.png"));
}

INSTANTIATE_TEST_SUITE_P(Games, PageShots, testing::Combine(testing::Values(0, 2), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return std::string(std::get<0>(info.param) == 0 ? "DS" : "C2") +
                                    (std::get<1>(info.param) ? "Dark" : "Light");
                         });

} // namespace
