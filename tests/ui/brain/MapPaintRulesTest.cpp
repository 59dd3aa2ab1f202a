// Paint decisions without a device context: visible cells, cell sizes, cell texts and their colours,
// line colours and the piece of a line inside a firing cell.
#include "ui/tabs/brain/MapPaintRules.h"

#include "ui/brain/BrainFixtures.h"
#include "ui/tabs/brain/MapColours.h"

#include <gtest/gtest.h>

namespace {

using namespace BrainView;
using BrainFixtures::FixedMeasure;

struct ThemeScope {
    explicit ThemeScope(bool dark) : before(Theme::IsDark()) { Theme::SetDark(dark); }
    ~ThemeScope() { Theme::SetDark(before); }
    bool before;
};

TEST(MapPaintRules, VisibleCellsAreARangeOfRowsAndColumns) {
    const LobePlacement placement{0, wxRect(100, 100, 40, 30), 4, 10, {}};
    const CellRange all = VisibleCells(placement, wxRect(0, 0, 1000, 1000));
    EXPECT_TRUE(all.any);
    EXPECT_EQ(all.firstColumn, 0);
    EXPECT_EQ(all.lastColumn, 3);
    EXPECT_EQ(all.lastRow, 2);
    const CellRange corner = VisibleCells(placement, wxRect(125, 115, 3, 3));
    EXPECT_EQ(corner.firstColumn, 2);
    EXPECT_EQ(corner.lastColumn, 2);
    EXPECT_EQ(corner.firstRow, 1);
    EXPECT_EQ(corner.lastRow, 1);
    EXPECT_FALSE(VisibleCells(placement, wxRect(0, 0, 100, 100)).any);
    std::vector<std::int32_t> visited;
    ForEachVisibleCell(placement, all, 10, [&](std::int32_t n) { visited.push_back(n); });
    EXPECT_EQ(visited, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})); // stops at the count
}

TEST(MapPaintRules, CellsOfSevenDipOrMoreLeaveAGap) {
    const FixedMeasure measure;
    EXPECT_EQ(DrawnCellSide(6, measure), 6);
    EXPECT_EQ(DrawnCellSide(7, measure), 6);
    EXPECT_EQ(DrawnCellSide(12, measure), 11);
    // Texts need two lines of 12 and 2 + 2 of margin: a drawn side of 28.
    EXPECT_TRUE(CellTextsShown(29, 12, measure));
    EXPECT_FALSE(CellTextsShown(28, 12, measure));
}

TEST(MapPaintRules, ValuesShortenThenDisappear) {
    const FixedMeasure measure; // 6 pixels a character
    EXPECT_EQ(CellValueText(0.123456789f, false, 8 * 6, measure), "0.123457");
    EXPECT_EQ(CellValueText(0.123456789f, false, 7 * 6, measure), "0.123");
    EXPECT_EQ(CellValueText(0.123456789f, false, 4 * 6, measure), "");
    EXPECT_EQ(CellValueText(200.0f, true, 3 * 6, measure), "200");
    EXPECT_EQ(CellValueText(200.0f, true, 2 * 6, measure), ""); // whole numbers are never reformatted
}

TEST(MapPaintRules, LabelsShortenWithAnEllipsis) {
    const FixedMeasure measure;
    EXPECT_EQ(CellLabelText("", 100, measure), "");
    EXPECT_EQ(CellLabelText("hunger", 36, measure), "hunger");
    EXPECT_EQ(CellLabelText("hunger for protein", 36, measure), "hun...");
    EXPECT_EQ(CellLabelText("hunger", 23, measure), ""); // not even one character and "..."
    EXPECT_EQ(CellLabelText("hunger", 17, measure), ""); // "..." alone does not fit
}

TEST(MapPaintRules, CellTextTakesTheColourThatContrastsMore) {
    for (const bool dark : {false, true}) {
        ThemeScope theme(dark);
        EXPECT_EQ(CellTextColour(NeutralFill()), Theme::CurrentColour(Theme::Role::Text)) << dark;
        EXPECT_EQ(CellTextColour(PositiveColour.Current()),
                  Theme::CurrentColour(Theme::Role::WindowBackground))
            << dark;
    }
}

TEST(MapPaintRules, LineColoursBlendFromTheBackground) {
    EXPECT_DOUBLE_EQ(LineColourShare(15, false, false, false), 1.0);
    EXPECT_DOUBLE_EQ(LineColourShare(5, false, true, false), 5.0 / 15.0);
    EXPECT_DOUBLE_EQ(LineColourShare(0, true, false, false), 0.18);
    EXPECT_DOUBLE_EQ(LineColourShare(0, true, true, false), 0.07);
    EXPECT_DOUBLE_EQ(LineColourShare(0, true, true, true), 0.18);
    EXPECT_DOUBLE_EQ(LineColourShare(15, true, true, false), 1.0);
    ThemeScope light(false);
    BrainMapLine copy;
    copy.perceptionCopy = true;
    copy.negative = true;
    EXPECT_EQ(LinePenColour(copy, 15, false, *wxWHITE), *wxBLACK);
    BrainMapLine negative;
    negative.negative = true;
    EXPECT_EQ(LinePenColour(negative, 15, false, *wxWHITE), NegativeColour.Current());
    EXPECT_EQ(LinePenColour(BrainMapLine(), 0, false, *wxWHITE), *wxWHITE);
}

TEST(MapPaintRules, FiringPieceLiesInsideTheTargetCell) {
    const wxPoint2DDouble p = FiringPieceStart({0, 0}, {100, 50}, 5.0);
    EXPECT_DOUBLE_EQ(p.m_x, 95.0);
    EXPECT_DOUBLE_EQ(p.m_y, 47.5);
    const wxPoint2DDouble vertical = FiringPieceStart({10, 200}, {10, 100}, 6.0);
    EXPECT_DOUBLE_EQ(vertical.m_x, 10.0);
    EXPECT_DOUBLE_EQ(vertical.m_y, 106.0);
    const wxPoint2DDouble inside = FiringPieceStart({98, 101}, {100, 100}, 5.0); // shorter than the half cell
    EXPECT_DOUBLE_EQ(inside.m_x, 98.0);
}

// A title inside its grid (no free spot beside it) keeps clear of the winner's mark when the grid's other
// top corner is free of it: the Verb lobe of a Creatures 2 brain, 16 cells of 10 pixels in one row, and
// a title 60 pixels wide.
TEST(MapPaintRules, InGridTitleAvoidsTheWinnersMark) {
    const FixedMeasure measure;
    const wxRect grid(100, 50, 16 * 10, 10);
    const wxSize text(60, 12);
    const auto mark = [&](int neuron) {
        return std::optional<wxRect>(
            CellMarkBounds(wxRect(grid.x + neuron * 10, grid.y, 10, 10), 2, measure));
    };
    const wxRect left(100, 50, 64, 12);
    const wxRect right(100 + 160 - 64, 50, 64, 12);
    const struct {
        std::optional<wxRect> winner;
        wxRect box;
    } cases[] = {
        {std::nullopt, left}, // no winner
        {mark(0), right},     // under the title's usual place
        {mark(6), right},     // only its mark's halo reaches the title
        {mark(7), left},      // clear of both places
        {mark(9), left},      // under the other place
        {mark(15), left},
    };
    for (const auto& c : cases) {
        const wxRect box = InGridTitleBox(grid, text, c.winner, measure);
        EXPECT_EQ(box, c.box) << (c.winner ? c.winner->x : -1);
        if (c.winner)
            EXPECT_FALSE(box.Intersects(*c.winner)) << c.winner->x;
    }
    // A grid too narrow for two places keeps the top-left one, cut at the grid's width.
    const wxRect narrow(10, 10, 40, 8);
    const std::optional<wxRect> winner = CellMarkBounds(wxRect(10, 10, 8, 8), 2, measure);
    EXPECT_EQ(InGridTitleBox(narrow, text, winner, measure), wxRect(10, 10, 40, 12));
    // Its text begins FromDIP(2) in, or less when the box is narrower than the text and that margin.
    EXPECT_EQ(InGridTitleTextX(wxRect(10, 10, 64, 12), 54, measure), 12);
    EXPECT_EQ(InGridTitleTextX(wxRect(10, 10, 64, 12), 62, measure), 11);
    EXPECT_EQ(InGridTitleTextX(wxRect(10, 10, 64, 12), 64, measure), 10);
    EXPECT_EQ(InGridTitleTextX(wxRect(10, 10, 40, 12), 60, measure), 10); // cut at the grid's width
    // The mark's halo lies outside the cell.
    EXPECT_TRUE(CellMarkBounds(wxRect(0, 0, 8, 8), 2, measure).Contains(wxRect(-3, -3, 14, 14)));
}

} // namespace
