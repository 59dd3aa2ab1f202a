// The fact display and the wrapped text as windows: heights that follow the width, labels, tooltips
// and the cost of unchanged content.
#include "ui/widgets/DipScale.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/WrappedText.h"

#include "ui/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/tooltip.h>

namespace {

using namespace InspectorUi;
using QuorlinUiTest::Pump;

// Each test builds one control on host and adds it to hostSizer with wxEXPAND or measures it
// directly, so Resize decides the width the control wraps to.
class TextControlsGui : public QuorlinUiTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        host = new wxPanel(panel);
        hostSizer = new wxBoxSizer(wxVERTICAL);
        host->SetSizer(hostSizer);
    }
    // The controls' width is the host's, which is sized here alone: a frame resized on a busy display
    // can still be taking an earlier size from the server when its client size is read.
    void Resize(int width) {
        host->SetSize(width, 600);
        // Layout runs the sizer at once, so the control has its new width before a test reads a
        // height.
        host->Layout();
        Pump();
    }

    // Owned by panel as its child window, and hostSizer is owned by host after SetSizer, so
    // neither is deleted here.
    wxPanel* host = nullptr;
    wxBoxSizer* hostSizer = nullptr;
};

// Words are parted by single spaces with none at the ends: 3 gives "word word word", 0 gives an
// empty string.
wxString Sentence(int words) {
    wxString text;
    for (int i = 0; i < words; ++i)
        text += i == 0 ? "word" : " word";
    return text;
}

TEST_F(TextControlsGui, FactTextGrowsAsItNarrowsAndUnchangedFactsCostNothing) {
    auto* facts = new FactText(host, {{"Name", "Alice"}, {"Age", "12 & counting"}, {"Note", Sentence(30)}});
    hostSizer->Add(facts, 0, wxEXPAND);
    Resize(850);
    const int line = facts->GetCharHeight();
    const int wide = facts->GetMinSize().GetHeight();
    EXPECT_GE(wide, line + facts->FromDIP(2));
    Resize(200);
    const int narrow = facts->GetMinSize().GetHeight();
    EXPECT_GT(narrow, wide);
    // The minimum height must be the one computed for the present client width, and with
    // proportion 0 the sizer gives exactly that height.
    EXPECT_EQ(narrow, facts->NeededHeight(facts->GetClientSize().GetWidth()));
    EXPECT_EQ(facts->GetSize().GetHeight(), narrow);

    // wx reads a single & in a label as a mnemonic mark, so the label doubles it. The tooltip
    // keeps the text as given, one fact to a line.
    EXPECT_EQ(facts->GetLabel(), "Name Alice, Age 12 && counting, Note " + Sentence(30));
    ASSERT_NE(facts->GetToolTip(), nullptr);
    EXPECT_EQ(facts->GetToolTip()->GetTip(), "Name: Alice\nAge: 12 & counting\nNote: " + Sentence(30));

    // The facts are passed in a newly built list, so equal content alone must be enough to skip
    // the relayout.
    const int relayouts = facts->RelayoutCount();
    facts->SetFacts({{"Name", "Alice"}, {"Age", "12 & counting"}, {"Note", Sentence(30)}});
    EXPECT_EQ(facts->RelayoutCount(), relayouts);
    facts->SetText("");
    EXPECT_TRUE(facts->Facts().empty());
    EXPECT_EQ(facts->GetLabel(), "");
    // With no facts the height is still one text line, not zero.
    EXPECT_EQ(facts->NeededHeight(200), line);
    const int cleared = facts->RelayoutCount();
    facts->SetText("");
    EXPECT_EQ(facts->RelayoutCount(), cleared);
    facts->SetText("only this");
    // Plain text is held as a single fact with an empty name.
    EXPECT_EQ(facts->Facts(), (std::vector<Fact>{{"", "only this"}}));
}

TEST_F(TextControlsGui, FactTextGivesItsHeightForAKnownWidth) {
    auto* facts = new FactText(host, {{"Note", Sentence(40)}});
    hostSizer->Add(facts, 0, wxEXPAND);
    Resize(800);
    // The control is 800 wide here, so a height for 150 can come only from the width passed in.
    // True tells the sizer that the minimum size was adapted.
    EXPECT_TRUE(facts->InformFirstDirection(wxHORIZONTAL, 150, -1));
    EXPECT_EQ(facts->GetMinSize().GetHeight(), facts->NeededHeight(150));
    // A known height says nothing about wrapping, and a width of 0 gives nothing to wrap to, so
    // both are declined.
    EXPECT_FALSE(facts->InformFirstDirection(wxVERTICAL, 150, -1));
    EXPECT_FALSE(facts->InformFirstDirection(wxHORIZONTAL, 0, -1));
}

TEST_F(TextControlsGui, WrappedTextRewrapsToTheWidthAndItsHeightFollows) {
    auto* text = new WrappedText(host, Sentence(40) + "\nsecond paragraph & more");
    // Not laid out yet: split only at its own line breaks.
    EXPECT_EQ(text->WrappedLines(), Sentence(40) + "\nsecond paragraph & more");
    hostSizer->Add(text, 0, wxEXPAND);
    Resize(800);
    const int wide = text->GetMinSize().GetHeight();
    const wxString wideLines = text->WrappedLines();
    Resize(250);
    Pump();
    EXPECT_GT(text->GetMinSize().GetHeight(), wide);
    // Counting line breaks shows that the text itself was rewrapped, not just that the window
    // grew.
    EXPECT_GT(text->WrappedLines().Freq('\n'), wideLines.Freq('\n'));
    // Every line fits the width, except a single word wider than it.
    for (const wxString& line : wxSplit(text->WrappedLines(), '\n', '\0'))
        EXPECT_LE(text->GetTextExtent(line).GetWidth(), text->GetClientSize().GetWidth()) << line;
    EXPECT_TRUE(text->GetLabel().Contains("&& more"));
    ASSERT_NE(text->GetToolTip(), nullptr);
    EXPECT_EQ(text->GetToolTip()->GetTip(), Sentence(40) + "\nsecond paragraph & more");

    const int rewraps = text->RewrapCount();
    text->SetText(Sentence(40) + "\nsecond paragraph & more");
    EXPECT_EQ(text->RewrapCount(), rewraps);

    // A word without a space must stay whole; a break put inside it would make StartsWith fail.
    text->SetText("Averyveryveryveryveryverylongwordthatcannotbreak x");
    Pump();
    EXPECT_TRUE(text->WrappedLines().StartsWith("Averyveryveryveryveryverylongwordthatcannotbreak"));

    text->SetText("");
    EXPECT_EQ(text->WrappedLines(), "");
    // Empty text keeps room for one line.
    EXPECT_GE(text->GetMinSize().GetHeight(), text->GetCharHeight() + text->FromDIP(2));
}

TEST_F(TextControlsGui, FromDipWithAWindowUsesTheToolkitConversion) {
    EXPECT_EQ(InspectorUi::FromDIP(wxSize(1100, 660), frame), frame->FromDIP(wxSize(1100, 660)));
    // Xvfb reports no scale beyond 1.
    const wxSize plain = InspectorUi::FromDIP(wxSize(1100, 660), nullptr);
    // A lower bound, because without a window the scale is not known here: scale 1 gives 1100,
    // scale 2 would give 2200.
    EXPECT_GE(plain.GetWidth(), 1100);
}

} // namespace
