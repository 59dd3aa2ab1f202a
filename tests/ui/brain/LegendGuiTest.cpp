// The legends as windows: names, nothing shown until a brain is, and a height that follows the width
// inside a vertical sizer on wxWidgets 3.2.
#include "ui/tabs/brain/Legend.h"

#include "ui/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

namespace {

using namespace BrainView;
using QuorlinUiTest::Pump;

class LegendGui : public QuorlinUiTest::HarnessTest {
protected:
    // Gives the panel a width of its own (a child window, so no window manager is asked) and lays it
    // out, as a resize of the tab would.
    void Resize(int width) {
        panel->SetSize(wxSize(width, 600));
        panel->Layout();
        Pump();
        panel->Layout();
        ASSERT_EQ(panel->GetClientSize().x, width);
    }
};

TEST_F(LegendGui, HeightFollowsTheWidthOfAVerticalSizer) {
    auto* keys = new Legend(panel, LegendPart::Keys);
    auto* scale = new Legend(panel, LegendPart::Scale);
    sizer->Add(keys, 0, wxEXPAND);
    sizer->Add(scale, 0, wxEXPAND);
    sizer->AddStretchSpacer();
    panel->Layout();
    Pump();
    EXPECT_EQ(QuorlinUiTest::FindByName(frame, "Brain legend keys"), keys);
    EXPECT_EQ(QuorlinUiTest::FindByName(frame, "Brain legend"), scale);
    EXPECT_EQ(scale->GetSize().y, 0); // nothing until a brain is shown

    scale->SetState(true, false, kLegendHint);
    keys->SetState(true, false, "");
    keys->SetLineLabels("Positive weight", "Negative weight", "Perception copy");
    Resize(1400);
    const int wide = scale->GetSize().y;
    const int oneLine = scale->GetCharHeight();
    EXPECT_EQ(wide, oneLine + scale->FromDIP(4) + oneLine + scale->FromDIP(2));
    EXPECT_EQ(scale->GetSize().x, panel->GetClientSize().x);

    Resize(220);
    const int narrow = scale->GetSize().y;
    EXPECT_GT(narrow, wide + oneLine); // the hint wraps onto more lines and the legend grows
    EXPECT_EQ(narrow, scale->Measure(scale->GetSize().x).height);
    EXPECT_GT(keys->GetSize().y, keys->GetCharHeight() + keys->FromDIP(2)); // the keys wrap too

    Resize(1400);
    EXPECT_EQ(scale->GetSize().y, wide); // and shrinks back
}

TEST_F(LegendGui, EqualValuesCostNoRelayout) {
    auto* keys = new Legend(panel, LegendPart::Keys);
    sizer->Add(keys, 0, wxEXPAND);
    keys->SetState(true, true, "");
    keys->SetLineLabels("Type 0 dendrite", "Type 1 dendrite", "");
    const int count = keys->RelayoutCount();
    keys->SetState(true, true, "");
    keys->SetLineLabels("Type 0 dendrite", "Type 1 dendrite", "");
    EXPECT_EQ(keys->RelayoutCount(), count);
    keys->SetState(false, false, "");
    EXPECT_GT(keys->RelayoutCount(), count);
    EXPECT_EQ(keys->GetMinSize().y, 0);
}

} // namespace
