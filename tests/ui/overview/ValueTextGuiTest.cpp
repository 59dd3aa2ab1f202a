// The Overview's one-line value text: it shows its label as a static text does (mnemonics literally,
// cut at its end with an ellipsis when narrow), keeps the size of the text it was made with, and a new
// text draws it again without laying anything out.
#include "ui/tabs/overview/ValueText.h"

#include "ui/tabs/overview/OverviewCards.h"

#include "ui/GuiTest.h"
#include "ui/PageLayoutWatch.h"
#include "ui/widgets/SetLabelIfChanged.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>

namespace {

class ValueTextGui : public QuorlinUiTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        value = new Overview::ValueText(panel, "--", "Test value");
        sizer->Add(value, 0, wxEXPAND | wxALL, 10);
        panel->Layout();
        QuorlinUiTest::DrawPending();
    }

    Overview::ValueText* value = nullptr;
};

TEST_F(ValueTextGui, ShowsItsTextAsAStaticTextWould) {
    EXPECT_EQ(value->GetName(), "Test value");
    EXPECT_EQ(value->GetLabel(), "--");
    EXPECT_TRUE(SetLabelIfChanged(value, "Salt & pepper"));
    EXPECT_EQ(value->GetLabelText(), "Salt & pepper");
    EXPECT_EQ(value->ShownText(), "Salt & pepper");
    EXPECT_EQ(value->GetToolTipText(), "Salt & pepper");
    EXPECT_FALSE(SetLabelIfChanged(value, "Salt & pepper"));
    EXPECT_EQ(value->LabelChanges(), 1);

    // Its size is the made text's, as a static text that does not resize itself keeps; a narrow box
    // cuts a long text at its end.
    const wxSize made = value->GetBestSize();
    EXPECT_EQ(made.GetHeight(), value->GetTextExtent("--").GetHeight());
    const wxString longer = "Hunger for carbohydrate, protein and fat, all at once";
    SetLabelIfChanged(value, longer);
    EXPECT_EQ(value->GetBestSize(), made);
    EXPECT_EQ(value->ShownText(), longer) << "the sizer gives it the panel's width";
    sizer->GetItem(value)->SetFlag(wxALL);
    value->SetMinSize(wxSize(value->FromDIP(120), -1));
    panel->Layout();
    ASSERT_LT(value->GetClientSize().GetWidth(), value->GetTextExtent(longer).GetWidth());
    const wxString shown = value->ShownText();
    EXPECT_LT(shown.length(), longer.length());
    EXPECT_TRUE(longer.StartsWith(shown.BeforeLast('.').BeforeLast('.').BeforeLast('.'))) << shown;
    EXPECT_LE(value->GetTextExtent(shown).GetWidth(), value->GetClientSize().GetWidth());
}

// It takes the height the static text it stands in for took, in the plain font and in a card's large
// bold one, so that nothing around it moved.
TEST_F(ValueTextGui, TakesTheRoomOfTheStaticTextItReplaced) {
    for (const int points : {0, 14}) {
        auto* text = new Overview::ValueText(panel, "--", "Sized value");
        wxStaticText* label = points > 0
                                  ? Overview::MakeHeadingText(panel, "--", points)
                                  : new wxStaticText(panel, wxID_ANY, "--", wxDefaultPosition, wxDefaultSize,
                                                     wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
        if (points > 0)
            text->SetFont(label->GetFont());
        sizer->Add(text, 0, wxEXPAND);
        sizer->Add(label, 0, wxEXPAND);
        panel->Layout();
        QuorlinUiTest::DrawPending();
        EXPECT_EQ(text->GetSize().GetHeight(), label->GetSize().GetHeight()) << points << " points";
        text->Destroy();
        label->Destroy();
    }
}

TEST_F(ValueTextGui, ANewTextDrawsItAgainAndLaysNothingOut) {
    QuorlinUiTest::PageLayoutWatch watch(panel);
    ASSERT_TRUE(watch.SeesLayouts());
    ASSERT_TRUE(watch.Settle()) << watch.LayoutsText();
    for (int tick = 1; tick <= 5; ++tick) {
        const int paints = value->PaintCount();
        SetLabelIfChanged(value, wxString::Format("Tick %d", 1000 * tick));
        QuorlinUiTest::DrawPending();
        EXPECT_GT(value->PaintCount(), paints) << "tick " << tick;
        EXPECT_EQ(watch.Layouts(), 0) << "tick " << tick << ":\n" << watch.LayoutsText();
    }
}

} // namespace
