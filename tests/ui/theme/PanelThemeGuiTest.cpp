// The shared theme walk of the tabs: a data table met on the way takes its own palette and is not
// walked into, while the windows after it still are.
#include "ui/theme/PanelTheme.h"

#include "ui/GuiTest.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/DataTable.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>

namespace {

class PanelThemeTableGui : public QuorlinUiTest::HarnessTest {
protected:
    void TearDown() override {
        Theme::SetDark(false);
        HarnessTest::TearDown();
    }
};

TEST_F(PanelThemeTableGui, ATableThemesItselfAndTheWalkGoesOnPastIt) {
    auto* root = new wxPanel(panel, wxID_ANY);
    auto* table = new InspectorUi::DataTable(root, "Themed", {{"Column"}}, {});
    auto* after = new wxStaticText(root, wxID_ANY, "After");
    sizer->Add(root, 1, wxEXPAND);
    panel->Layout();
    const wxColour listBefore = table->GetList()->GetBackgroundColour();

    Theme::SetDark(true);
    ApplyPanelTheme(root);
    const wxColour dark(30, 30, 30);
    EXPECT_EQ(root->GetBackgroundColour(), dark);
    EXPECT_EQ(table->GetBackgroundColour(), dark);
    EXPECT_EQ(table->GetForegroundColour(), wxColour(212, 212, 212));
    EXPECT_EQ(after->GetBackgroundColour(), dark);
    // The table's list keeps what the table gave it: the walk did not reach it.
    EXPECT_EQ(table->GetList()->GetBackgroundColour(), listBefore);
    EXPECT_NE(table->GetList()->GetBackgroundColour(), dark);
}

} // namespace
