// What a reading redraws while the window sits beside a game: a drive whose level moves draws its bar,
// value and history again, not its name.
#include "ui/tabs/overview/DriveRow.h"

#include "ui/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

namespace {

class IdleRedrawGui : public QuorlinUiTest::HarnessTest {};

// Other tests' windows share the display and may uncover the row now and then, which draws all of it:
// the name is drawn fewer times than the row, not never.
TEST_F(IdleRedrawGui, ADriveLevelMovingOnLeavesItsNameAsDrawn) {
    auto* row = new Overview::DriveRow(panel);
    sizer->Add(row, 0, wxEXPAND);
    panel->Layout();
    row->SetContent("Hunger for carbohydrate", 0.40f, "40.0%", {0.30f, 0.40f});
    QuorlinUiTest::DrawPending();
    const int paintsBefore = row->Paints();
    const int namesBefore = row->NamePaints();
    for (int step = 1; step <= 8; ++step) {
        const float level = 0.40f + 0.01f * static_cast<float>(step);
        ASSERT_TRUE(row->SetContent("Hunger for carbohydrate", level, wxString::Format("%d.0%%", 40 + step),
                                    {0.30f, 0.40f, level}));
        QuorlinUiTest::DrawPending();
    }
    EXPECT_GE(row->Paints() - paintsBefore, 8);
    EXPECT_LT(row->NamePaints() - namesBefore, row->Paints() - paintsBefore);

    // Another drive taking the row's place brings its own name.
    const int namesAtSwap = row->NamePaints();
    row->SetContent("Pain", 0.48f, "48.0%", {0.30f, 0.40f, 0.48f});
    QuorlinUiTest::DrawPending();
    EXPECT_GT(row->NamePaints(), namesAtSwap);
    EXPECT_EQ(row->name, "Pain");
}

} // namespace
