/*
 * Checks the geometry, colour and text functions behind the goal heat map without opening a
 * window. MakeHeatmapMetrics turns a game and a pixel height into column and row sizes, and the
 * other layout functions take those metrics, so hit testing and cell rectangles have to agree on
 * them. Expected values are spelled out as label width, header height and pitch, which shows where
 * a failing pixel lies.
 */
#include "ui/tabs/learning/GoalHeatmapLayout.h"

#include "engine/model/C2DetailsCapture.h"

#include <gtest/gtest.h>

namespace {

using Learning::HeatmapCell;

TEST(GoalHeatmapLayout, HitTestFindsTheCellUnderAPointAndNothingOutsideTheGrid) {
    const Learning::HeatmapMetrics c2 = Learning::MakeHeatmapMetrics(GameKind::Creatures2, 16);
    const Learning::HeatmapMetrics c1 = Learning::MakeHeatmapMetrics(GameKind::Creatures1, 16);
    // Every y below is built on a pitch of 20, so the test stops here if the pitch differs.
    ASSERT_EQ(c2.rowPitch, 20);
    EXPECT_EQ(c2.columns, 17);
    EXPECT_EQ(c1.columns, 13);
    struct Case {
        const Learning::HeatmapMetrics* metrics;
        wxPoint point;
        std::optional<HeatmapCell> cell;
    };
    // A column is (x - 130) / 34 and a row (y - 24) / 20: the point (163, 43) gives 33 / 34 = 0
    // and 19 / 20 = 0, still the first cell.
    const Case cases[] = {
        {&c2, {129, 30}, std::nullopt},                // the label column
        {&c2, {140, 23}, std::nullopt},                // the header band
        {&c2, {130, 24}, HeatmapCell{0, 0}},           // the first cell's corner
        {&c2, {130 + 33, 24 + 19}, HeatmapCell{0, 0}}, // its gap pixels belong to it
        {&c2, {130 + 34, 24}, HeatmapCell{0, 1}},
        {&c2, {130 + 16 * 34 + 5, 24 + 39 * 20 + 5}, HeatmapCell{39, 16}},
        {&c2, {130 + 17 * 34, 30}, std::nullopt}, // right of the last drive
        {&c2, {140, 24 + 40 * 20}, std::nullopt}, // below the last category
        {&c1, {130 + 12 * 34 + 1, 30}, HeatmapCell{0, 12}},
        {&c1, {130 + 13 * 34 + 1, 30}, std::nullopt}, // Creatures 1 has 13 drives
    };
    for (const Case& c : cases)
        EXPECT_EQ(Learning::HitTest(*c.metrics, c.point), c.cell) << c.point.x << "," << c.point.y;
}

TEST(GoalHeatmapLayout, CellsLeaveAPixelGapAndTheAreaHoldsTheGridAndAMargin) {
    const Learning::HeatmapMetrics metrics = Learning::MakeHeatmapMetrics(GameKind::Creatures2, 16);
    EXPECT_EQ(Learning::CellRect(metrics, 2, 3), wxRect(130 + 3 * 34, 24 + 2 * 20, 33, 19));
    EXPECT_EQ(Learning::VirtualSize(metrics), wxSize(130 + 17 * 34 + 8, 24 + 40 * 20 + 8));
    // The scale function doubles the fixed sizes, but the 30 is taken as given: 38 fits 30 + 2 *
    // 4, as 20 fits 16 + 4.
    const Learning::HeatmapMetrics doubled =
        Learning::MakeHeatmapMetrics(GameKind::Creatures1, 30, [](int value) { return value * 2; });
    EXPECT_EQ(doubled.labelWidth, 260);
    EXPECT_EQ(doubled.rowPitch, 38);
    EXPECT_EQ(Learning::VirtualSize(doubled), wxSize(260 + 13 * 68 + 16, 48 + 40 * 38 + 16));
}

TEST(GoalHeatmapLayout, ScoresShadeFromThePanelColourToBlueAndPrintWhiteAboveTheThreshold) {
    EXPECT_EQ(Learning::ScoreColour(0, Theme::LightPalette), wxColour(240, 240, 240));
    EXPECT_EQ(Learning::ScoreColour(0, Theme::DarkPalette), wxColour(37, 37, 38));
    EXPECT_EQ(Learning::ScoreColour(255, Theme::LightPalette), wxColour(40, 96, 200));
    // Scores above 255 are clamped. Cutting 4000000000 to its low byte would give 0 and the panel
    // colour.
    EXPECT_EQ(Learning::ScoreColour(4000000000u, Theme::DarkPalette), wxColour(40, 96, 200));
    // Half way: each channel truncated toward zero.
    EXPECT_EQ(Learning::ScoreColour(128, Theme::LightPalette), wxColour(139, 167, 219));
    EXPECT_FALSE(Learning::ScorePrintsWhite(0));
    EXPECT_FALSE(Learning::ScorePrintsWhite(140));
    EXPECT_TRUE(Learning::ScorePrintsWhite(141));
    EXPECT_TRUE(Learning::ScorePrintsWhite(255));
    // 70000 has the low byte 112, so a score narrowed to a byte would wrongly print dark.
    EXPECT_TRUE(Learning::ScorePrintsWhite(70000));
}

TEST(GoalHeatmapLayout, OnlyTheFiftyNewestChangesAreOutlinedOncePerCell) {
    std::deque<C2Details::GoalChange> changes;
    changes.push_back({39, 16, 0, 1, 1}); // the 51st newest
    // 49 changes fall on ten cells, categories 0 to 9 of drive 2.
    for (int i = 0; i < 49; ++i)
        changes.push_back({i % 10, 2, 0, 1, 2});
    // The 51st change repeats cell {0, 2}, so the set stays at ten.
    changes.push_back({0, 2, 1, 2, 3});
    const auto cells = Learning::RecentCells(changes);
    EXPECT_EQ(cells.size(), 10u);
    EXPECT_EQ(cells.count({39, 16}), 0u);
    EXPECT_EQ(cells.count({0, 2}), 1u);
    // With 50 changes left, the oldest one is inside the window again.
    changes.pop_back();
    EXPECT_EQ(Learning::RecentCells(changes).count({39, 16}), 1u);
}

TEST(GoalHeatmapLayout, HeadersAreThreeCharactersAndTooltipsNeedAGoalTable) {
    EXPECT_EQ(Learning::HeaderLabel(GameKind::Creatures2, 5), "Dri");
    C2Details::Capture capture;
    EXPECT_EQ(Learning::CellTooltip(GameKind::Creatures2, &capture, {3, 5}), "");
    EXPECT_EQ(Learning::CellTooltip(GameKind::Creatures2, nullptr, {3, 5}), "");
    capture.hasGoals = true;
    capture.goals[3][5] = 77;
    EXPECT_EQ(Learning::CellTooltip(GameKind::Creatures2, &capture, {3, 5}),
              "Usefulness of Category 3 for reducing Drive 5: 77");
}

} // namespace
