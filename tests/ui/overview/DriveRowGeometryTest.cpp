/*
 * Checks the pixel layout of one drive row and the colour chosen for a level. LayoutDriveRow
 * places the name, track, fill, value text and history line from left to right, using only numbers
 * passed in, so no window is needed. Track and history line share the width left over by the fixed
 * columns, and the line disappears when the row is too narrow or has fewer than two samples.
 */
#include "ui/tabs/overview/DriveRowGeometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Overview;

constexpr int kHeight = 24;
constexpr int kCharHeight = 16;

// The value text is taken to be 20 pixels wide. The default history has two samples, the fewest
// that give a line, so width alone decides whether it appears.
DriveRowGeometry Layout(int width, float level, const std::vector<float>& history = {0.5f, 0.5f}) {
    return LayoutDriveRow(width, kHeight, kCharHeight, 20, DriveRowMetrics{}, level, history);
}

TEST(DriveLevelColour, StrictThresholds) {
    struct Case {
        float level;
        wxColour colour;
    };
    const wxColour red(214, 48, 39), amber(214, 160, 0), green(46, 160, 67);
    // The levels 0.6666667 and 0.2509804 sit on the limits and take the lower colour, amber and
    // green. NaN and negative levels also end up green.
    const Case cases[] = {{0.7f, red},   {0.6666667f, amber},
                          {0.3f, amber}, {0.2509804f, green},
                          {0.0f, green}, {std::numeric_limits<float>::quiet_NaN(), green},
                          {1.5f, red},   {-0.2f, green}};
    for (const Case& c : cases)
        EXPECT_EQ(DriveLevelColour(c.level), c.colour) << c.level;
}

TEST(DriveRowGeometry, TrackAndHistoryByWidth) {
    struct Case {
        int width;
        int trackWidth;
        int historyWidth; // 0: no history line
    };
    // Together the track and line get the width less 222: 125 + 153 = 278 at 500, and 35 + 43 = 78
    // at 300. The track takes about 45 percent of it. At 260 the line is dropped, but the track
    // does not grow.
    const Case cases[] = {{500, 125, 153}, {300, 35, 43}, {260, 17, 0}};
    for (const Case& c : cases) {
        const DriveRowGeometry g = Layout(c.width, 0.5f);
        EXPECT_EQ(g.track, wxRect(148, 6, c.trackWidth, 12)) << c.width;
        if (c.historyWidth == 0) {
            EXPECT_FALSE(g.historyFrame) << c.width;
            EXPECT_TRUE(g.historyPoints.empty());
        } else {
            ASSERT_TRUE(g.historyFrame) << c.width;
            EXPECT_EQ(*g.historyFrame, wxRect(148 + c.trackWidth - 1 + 58 + 16, 2, c.historyWidth, 20));
        }
    }
}

TEST(DriveRowGeometry, TextPlaces) {
    const DriveRowGeometry g = Layout(500, 0.5f);
    // The name column is 140 wide and the track starts 8 further right, at 148. Text of height 16
    // in a row of 24 starts at (24 - 16) / 2 = 4.
    EXPECT_EQ(g.nameClip, wxRect(0, 0, 140, kHeight));
    EXPECT_EQ(g.namePosition, wxPoint(0, 4));
    // The value text ends at the value column's right edge.
    EXPECT_EQ(g.valuePosition, wxPoint(148 + 125 - 1 + 8 + 58 - 20, 4));
}

TEST(DriveRowGeometry, FillFollowsTheClampedLevel) {
    struct Case {
        float level;
        int fill;
    };
    // The track of 125 has a one-pixel border, which leaves 123 to fill. Level 0.5 gives 61.5, cut
    // to 61; levels are clamped to 0 through 1, and NaN fills nothing.
    const Case cases[] = {
        {0.5f, 61}, {1.5f, 123}, {1.0f, 123}, {-0.2f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        const DriveRowGeometry g = Layout(500, c.level);
        EXPECT_EQ(g.fill, wxRect(149, 7, c.fill, 10)) << c.level;
    }
}

TEST(DriveRowGeometry, TooNarrowForTheTrackBorderFillsNothing) {
    // Only 224 - 222 = 2 pixels are left to share, so the track gets none. Taking off the border
    // would make the fill width -2, hence the limit at 0.
    const DriveRowGeometry g = Layout(224, 1.0f);
    EXPECT_EQ(g.track.width, 0);
    EXPECT_EQ(g.fill.width, 0);
}

TEST(DriveRowGeometry, HistoryPointsSpanTheFrameOldestLeft) {
    const DriveRowGeometry g =
        Layout(500, 0.5f, {1.5f, -0.2f, 0.5f, std::numeric_limits<float>::quiet_NaN()});
    ASSERT_TRUE(g.historyFrame);
    const int left = g.historyFrame->x + 1;
    ASSERT_EQ(g.historyPoints.size(), 4u);
    // R = 20: the top is P + R - 2 - (R - 3) = 3, the bottom P + R - 2 = 20.
    EXPECT_EQ(g.historyPoints[0], wxPoint(left, 3));
    // The frame is 153 wide, so its inside has 151 columns and 150 steps. Four samples make three
    // gaps of 50 pixels, and the last point lands on the last inner column.
    EXPECT_EQ(g.historyPoints[1], wxPoint(left + 150 / 3, 20));
    // The line can rise 20 - 3 = 17 pixels. Level 0.5 gives 8.5, cut to 8, so the point lies at
    // 12.
    EXPECT_EQ(g.historyPoints[2], wxPoint(left + 300 / 3, 20 - 8));
    EXPECT_EQ(g.historyPoints[3], wxPoint(left + 150, 20));
}

TEST(DriveRowGeometry, NoHistoryLineBeforeTheSecondSample) {
    // Samples are spread over one gap fewer than their number, so a single sample has no gap to
    // span.
    EXPECT_FALSE(Layout(500, 0.5f, {0.5f}).historyFrame);
    EXPECT_FALSE(Layout(500, 0.5f, {}).historyFrame);
}

} // namespace
