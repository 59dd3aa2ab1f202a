// What the fact display draws again when its facts change while it is on screen: the pieces whose text
// or place changed, where they were and where they are now; the whole control when its height changes
// or it is uncovered.
#include "ui/widgets/FactText.h"

#include "ui/GuiTest.h"

#include <gtest/gtest.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

using namespace InspectorUi;

class FactTextRepaintGui : public QuorlinUiTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        host = new wxPanel(panel);
        hostSizer = new wxBoxSizer(wxVERTICAL);
        host->SetSizer(hostSizer);
        sizer->Add(host, 0, wxEXPAND);
        panel->Layout();
    }
    FactText* Make(std::vector<Fact> facts) {
        auto* text = new FactText(host, std::move(facts));
        hostSizer->Add(text, 0, wxEXPAND);
        host->SetSize(700, 200);
        host->Layout();
        QuorlinUiTest::DrawPending();
        return text;
    }
    wxPanel* host = nullptr;
    wxBoxSizer* hostSizer = nullptr;
};

bool Touches(const std::vector<wxRect>& rects, const wxRect& piece) {
    for (const wxRect& rect : rects)
        if (rect.Intersects(piece))
            return true;
    return false;
}

bool Covers(const std::vector<wxRect>& rects, const wxRect& piece) {
    for (const wxRect& rect : rects)
        if (rect.Contains(piece))
            return true;
    return false;
}

std::vector<Fact> WithAge(const wxString& age) {
    return {{"Creature", "Alba"}, {"Life stage", "Child"}, {"Age", age}};
}

// Pieces: 0 "Creature", 1 "Alba", 2 "Life stage", 3 "Child", 4 "Age", 5 the age.
TEST_F(FactTextRepaintGui, AnAgeCountingUpIsDrawnAgainAlone) {
    FactText* facts = Make(WithAge("1.0"));
    ASSERT_EQ(facts->Pieces().size(), 6u);
    const int pieces = 6;
    const int paintsBefore = facts->PaintCount();
    const int drawnBefore = facts->PiecesDrawn();
    for (int step = 1; step <= 8; ++step) {
        const wxRect oldAge = facts->PieceRect(5);
        const int relayouts = facts->RelayoutCount();
        facts->SetFacts(WithAge(wxString::Format("1.%d", step)));
        EXPECT_EQ(facts->RelayoutCount(), relayouts + 1);
        const FactText::Repaint& repaint = facts->LastRepaint();
        ASSERT_FALSE(repaint.whole) << step;
        EXPECT_TRUE(Covers(repaint.rects, oldAge)) << step;
        EXPECT_TRUE(Covers(repaint.rects, facts->PieceRect(5))) << step;
        for (std::size_t unchanged = 0; unchanged < 5; ++unchanged)
            EXPECT_FALSE(Touches(repaint.rects, facts->PieceRect(unchanged))) << step << " " << unchanged;
        QuorlinUiTest::DrawPending();
    }
    EXPECT_EQ(facts->Pieces()[5].text, "1.8");
    EXPECT_EQ(facts->GetLabel(), "Creature Alba, Life stage Child, Age 1.8");
    // Other tests' windows share the display and may uncover the control now and then, which draws
    // all of it: fewer pieces than all at every paint, not one.
    const int paints = facts->PaintCount() - paintsBefore;
    EXPECT_GE(paints, 8);
    EXPECT_LE(facts->PiecesDrawn() - drawnBefore, paints * pieces / 2);

    // Uncovered (a whole repaint), every piece is drawn.
    const int drawnAtRefresh = facts->PiecesDrawn();
    facts->Refresh();
    QuorlinUiTest::DrawPending();
    EXPECT_GE(facts->PiecesDrawn() - drawnAtRefresh, pieces);
}

// The tooltip follows the facts where the user can see it: when the pointer comes, and at once while it
// is there.
TEST_F(FactTextRepaintGui, TheTooltipTakesTheNewFactsWhenThePointerComes) {
    FactText* facts = Make(WithAge("1.0"));
    const auto tip = [facts] {
        return facts->GetToolTip() != nullptr ? facts->GetToolTip()->GetTip() : "<none>";
    };
    const auto pointer = [facts](wxEventType type) {
        wxMouseEvent event(type);
        event.SetEventObject(facts);
        facts->GetEventHandler()->ProcessEvent(event);
    };
    EXPECT_EQ(tip(), "Creature: Alba\nLife stage: Child\nAge: 1.0");
    facts->SetFacts(WithAge("1.1"));
    EXPECT_EQ(facts->ToolTipText(), "Creature: Alba\nLife stage: Child\nAge: 1.1");
    pointer(wxEVT_ENTER_WINDOW);
    EXPECT_EQ(tip(), "Creature: Alba\nLife stage: Child\nAge: 1.1");
    facts->SetFacts(WithAge("1.2"));
    EXPECT_EQ(tip(), "Creature: Alba\nLife stage: Child\nAge: 1.2");
    pointer(wxEVT_LEAVE_WINDOW);
    facts->SetFacts({});
    EXPECT_EQ(facts->ToolTipText(), "");
    pointer(wxEVT_ENTER_WINDOW);
    EXPECT_EQ(tip(), "");
}

TEST_F(FactTextRepaintGui, WhatAChangeDrawsAgain) {
    struct Case {
        const char* name;
        std::vector<Fact> next;
        bool whole;
        std::vector<std::size_t> kept;  // pieces left as drawn
        std::vector<std::size_t> moved; // pieces drawn again where they were
    };
    wxString sentence;
    for (int i = 0; i < 60; ++i)
        sentence += " word";
    const std::vector<Case> cases = {
        {"first value wider",
         {{"Creature", "Alba the Second"}, {"Life stage", "Child"}, {"Age", "1.0"}},
         false,
         {0},
         {1, 2, 3, 4, 5}},
        {"last fact gone", {{"Creature", "Alba"}, {"Life stage", "Child"}}, false, {0, 1, 2, 3}, {4, 5}},
        {"a label changed",
         {{"Creature", "Alba"}, {"Stage", "Child"}, {"Age", "1.0"}},
         false,
         {0, 1},
         {2, 3, 4, 5}},
        {"taller", WithAge("1.0" + sentence), true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FactText* facts = Make(WithAge("1.0"));
        ASSERT_EQ(facts->Pieces().size(), 6u);
        std::vector<wxRect> before;
        for (std::size_t i = 0; i < 6; ++i)
            before.push_back(facts->PieceRect(i));
        facts->SetFacts(c.next);
        const FactText::Repaint& repaint = facts->LastRepaint();
        EXPECT_EQ(repaint.whole, c.whole);
        if (!c.whole) {
            for (std::size_t kept : c.kept)
                EXPECT_FALSE(Touches(repaint.rects, before[kept])) << kept;
            for (std::size_t moved : c.moved)
                EXPECT_TRUE(Covers(repaint.rects, before[moved])) << moved;
            for (std::size_t i = 0; i < facts->Pieces().size(); ++i)
                if (std::find(c.kept.begin(), c.kept.end(), i) == c.kept.end())
                    EXPECT_TRUE(Covers(repaint.rects, facts->PieceRect(i))) << i;
        } else {
            EXPECT_GT(facts->GetMinSize().GetHeight(), before[0].height + facts->FromDIP(2));
        }
        EXPECT_EQ(facts->Facts(), c.next);
        facts->Destroy();
        hostSizer->Clear();
    }
}

} // namespace
