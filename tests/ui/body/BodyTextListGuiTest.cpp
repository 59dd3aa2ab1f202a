// The Body tab's report list that keeps its own texts: what it shows, and that only a changed text
// redraws anything.
#include "ui/tabs/body/BodyLists.h"

#include "ui/GuiTest.h"
#include "ui/PageLayoutWatch.h"

#include <gtest/gtest.h>
#include <wx/listctrl.h>
#include <wx/utils.h>

namespace {

class BodyTextListGui : public QuorlinUiTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        list = new Body::TextList(panel, "Test values");
        list->AppendColumn("Index");
        list->AppendColumn("Value", wxLIST_FORMAT_RIGHT);
        sizer->Add(list, 1, wxEXPAND);
        panel->Layout();
        // The items are drawn by a child window of the list, below the header, another child at its top.
        for (wxWindow* child : list->GetChildren()) {
            const bool header = child->GetPosition().y == 0 && list->GetChildren().size() > 1;
            child->Bind(wxEVT_PAINT, [this, header](wxPaintEvent& event) {
                ++(header ? headerPaints : paints);
                event.Skip();
            });
        }
    }
    // The paints the toolkit delivers once every pending event has been handled.
    int PaintsAfterPump() {
        paints = 0;
        QuorlinUiTest::DrawPending();
        return paints;
    }

    Body::TextList* list = nullptr;
    int paints = 0;
    int headerPaints = 0;
};

TEST_F(BodyTextListGui, RowsShowTheirTextsAndCarryTheirNumbers) {
    list->SetRowCount(3);
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_TRUE(list->SetCell(0, 0, "12"));
    EXPECT_TRUE(list->SetCell(0, 1, "0.5"));
    EXPECT_TRUE(list->SetCell(2, 0, "35"));
    list->SetRowData(2, 35);
    EXPECT_EQ(list->GetItemText(0, 1), "0.5");
    EXPECT_EQ(list->GetItemText(1, 0), "");
    EXPECT_EQ(list->GetItemText(2, 0), "35");
    EXPECT_EQ(Body::RowText(list, 0), "12\t0.5");
    EXPECT_EQ(list->RowData(2), 35u);
    EXPECT_EQ(list->RowData(1), 0u);
    EXPECT_EQ(list->FindRowData(35), 2);
    EXPECT_EQ(list->FindRowData(36), -1);
    // Out of range: nothing happens.
    EXPECT_FALSE(list->SetCell(3, 0, "x"));
    EXPECT_EQ(list->RowData(7), 0u);

    // A selected row beyond a smaller count goes with it.
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SetRowCount(2);
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetSelectedItemCount(), 0);
    EXPECT_EQ(list->FindRowData(35), -1);

    list->ClearRowsAndColumns();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->GetColumnCount(), 0);
}

TEST_F(BodyTextListGui, AnEqualTextCostsNoWriteNorRedraw) {
    list->SetRowCount(4);
    for (long row = 0; row < 4; ++row)
        list->SetCell(row, 0, wxString::Format("%ld", row));
    paints = 0;
    ASSERT_TRUE(QuorlinUiTest::PumpUntil([this] { return paints > 0; })) << "the list was never drawn";
    const int writes = list->CellWrites();

    // The same texts again: no write, and nothing to draw. A loaded machine may still deliver a late
    // drawing of the window (its first, or on activation), so a round of equal writes that draws
    // nothing is what shows it; a list that redrew for each would draw in every round.
    bool quietRound = false;
    for (int round = 0; round < 10 && !quietRound; ++round) {
        for (long row = 0; row < 4; ++row)
            EXPECT_FALSE(list->SetCell(row, 0, wxString::Format("%ld", row)));
        EXPECT_FALSE(list->SetCell(1, 1, wxString())) << "a missing cell reads as empty";
        list->SetRowCount(4);
        quietRound = PaintsAfterPump() == 0;
    }
    EXPECT_TRUE(quietRound);
    EXPECT_EQ(list->CellWrites(), writes);

    EXPECT_TRUE(list->SetCell(1, 1, "0.25"));
    EXPECT_EQ(list->CellWrites(), writes + 1);
    paints = 0;
    EXPECT_TRUE(QuorlinUiTest::PumpUntil([this] { return paints > 0; }));
    EXPECT_EQ(list->GetItemText(1, 1), "0.25");
}

TEST_F(BodyTextListGui, ANewRowCountRedrawsTheRowsButNotTheHeader) {
    ASSERT_EQ(list->GetChildren().size(), 2u) << "the list has a header and a rows window";
    list->SetRowCount(4);
    for (long row = 0; row < 4; ++row)
        list->SetCell(row, 0, wxString::Format("%ld", row));
    paints = 0;
    ASSERT_TRUE(QuorlinUiTest::PumpUntil([this] { return paints > 0; })) << "the list was never drawn";

    // The count going up and down, as when a value crosses zero while zeros are hidden: the rows are
    // drawn again each time, the header stays as it was. A loaded machine may still deliver a late
    // drawing of the whole window, so one quiet round for the header is what shows it.
    bool headerQuiet = false;
    for (int round = 0; round < 10 && !headerQuiet; ++round) {
        const long count = round % 2 == 0 ? 6 : 4;
        list->SetRowCount(count);
        list->SetCell(count - 1, 0, wxString::Format("%ld", count - 1));
        headerPaints = 0;
        const int rowPaints = PaintsAfterPump();
        EXPECT_GT(rowPaints, 0) << "round " << round << ": the new rows were not drawn";
        EXPECT_EQ(list->GetItemCount(), count);
        headerQuiet = headerPaints == 0;
    }
    EXPECT_TRUE(headerQuiet) << "the header was drawn again at every new row count";
}

TEST_F(BodyTextListGui, ACountMovingALittleKeepsTheScrollRangeAndLaysNothingOut) {
    // A short list, without resizing the frame (which would uncover other tests' windows).
    sizer->GetItem(list)->SetProportion(0);
    list->SetMinSize(wxSize(-1, list->FromDIP(220)));
    panel->Layout();
    const auto fill = [this](long count) {
        list->SetRowCount(count);
        for (long row = 0; row < count; ++row)
            list->SetCell(row, 0, wxString::Format("%ld", row));
    };
    fill(40);
    QuorlinUiTest::DrawPending();
    const int inSight = list->GetCountPerPage();
    ASSERT_GT(inSight, 2);
    ASSERT_LT(inSight, 40) << "the test needs a list that scrolls";
    const int range = list->GetScrollRange(wxVERTICAL);
    EXPECT_GE(list->ScrollRows(), 40);
    EXPECT_GT(range, list->GetScrollThumb(wxVERTICAL)) << "forty rows need a scroll bar";

    // Rows coming and going within the spare, as chemicals crossing zero with zeros hidden: the rows
    // are drawn, the range and the window's layout stay.
    QuorlinUiTest::PageLayoutWatch watch(panel);
    ASSERT_TRUE(watch.SeesLayouts());
    ASSERT_TRUE(watch.Settle()) << watch.LayoutsText();
    for (const long count : {41L, 39L, 42L, 40L, 37L}) {
        watch.Clear();
        paints = 0;
        fill(count);
        list->SetCell(count - 1, 1, "last");
        QuorlinUiTest::DrawPending();
        EXPECT_EQ(list->GetItemCount(), count);
        EXPECT_EQ(list->GetScrollRange(wxVERTICAL), range) << count << " rows";
        EXPECT_EQ(watch.Layouts(), 0) << count << " rows:\n" << watch.LayoutsText();
        // The end of the list still shows its last row (a scroll lays the list out: settled first).
        list->EnsureVisible(count - 1);
        EXPECT_GE(list->GetTopItem() + list->GetCountPerPage(), count) << count << " rows";
        QuorlinUiTest::DrawPending();
    }

    // Far more rows get a range that holds them all; few enough to fit need no scroll bar.
    fill(80);
    QuorlinUiTest::DrawPending();
    EXPECT_GE(list->ScrollRows(), 80);
    EXPECT_GT(list->GetScrollRange(wxVERTICAL), range);
    list->EnsureVisible(79);
    EXPECT_GE(list->GetTopItem() + list->GetCountPerPage(), 80);
    fill(2);
    QuorlinUiTest::DrawPending();
    EXPECT_LE(list->GetScrollRange(wxVERTICAL), list->GetScrollThumb(wxVERTICAL)) << "two rows fit";
    EXPECT_EQ(list->GetTopItem(), 0);
}

} // namespace
