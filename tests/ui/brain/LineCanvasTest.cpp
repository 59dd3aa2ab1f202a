// The in-memory canvas of the map's lines: pixels of straight, wide and dashed lines, and a part of the
// map drawn alone showing the same pixels as the whole.
#include "ui/tabs/brain/LineCanvas.h"

#include <gtest/gtest.h>

namespace {

using BrainView::LineCanvas;

const wxColour white(255, 255, 255);
const wxColour red(200, 30, 20);

TEST(LineCanvas, LinesFromTheirOwnEndPoints) {
    LineCanvas canvas;
    canvas.Reset(wxRect(100, 100, 50, 50), white);
    EXPECT_EQ(canvas.Pixel(120, 120), white);
    canvas.DrawLine(90, 110, 200, 110, 1, red, false); // reaches past both edges
    EXPECT_EQ(canvas.Pixel(100, 110), red);
    EXPECT_EQ(canvas.Pixel(149, 110), red);
    EXPECT_EQ(canvas.Pixel(120, 111), white);
    canvas.DrawLine(120, 100, 120, 149, 3, red, false); // three pixels wide, centred
    EXPECT_EQ(canvas.Pixel(119, 130), red);
    EXPECT_EQ(canvas.Pixel(121, 130), red);
    EXPECT_EQ(canvas.Pixel(122, 130), white);
    canvas.FillRect(wxRect(140, 140, 100, 100), red);
    EXPECT_EQ(canvas.Pixel(149, 149), red);
    EXPECT_EQ(canvas.Pixel(139, 145), white);
    EXPECT_EQ(canvas.Pixel(300, 300), wxColour()); // outside the area
}

TEST(LineCanvas, DiagonalLinesKeepTheirWidthAcross) {
    LineCanvas canvas;
    canvas.Reset(wxRect(0, 0, 100, 100), white);
    canvas.DrawLine(0, 0, 99, 99, 2, red, false);
    int covered = 0;
    for (int y = 0; y < 100; ++y)
        covered += canvas.Pixel(50, y) == red ? 1 : 0;
    EXPECT_EQ(covered, 3); // 2 * sqrt(2), rounded
}

TEST(LineCanvas, DashesAreNineOnSixOff) {
    LineCanvas canvas;
    canvas.Reset(wxRect(0, 0, 60, 3), white);
    canvas.DrawLine(0, 1, 59, 1, 1, red, true);
    for (int x = 0; x < 60; ++x)
        EXPECT_EQ(canvas.Pixel(x, 1) == red, x % 15 < 9) << x;
}

TEST(LineCanvas, APartDrawnAloneMatchesTheWhole) {
    LineCanvas whole;
    whole.Reset(wxRect(0, 0, 400, 300), white);
    LineCanvas part;
    part.Reset(wxRect(133, 71, 37, 41), white);
    const double lines[][4] = {{3, 7, 391, 288}, {380, 5, 10, 290}, {150, 0, 152, 299}, {0, 90.4, 399, 95.6}};
    for (const auto& l : lines) {
        whole.DrawLine(l[0], l[1], l[2], l[3], 2, red, false);
        part.DrawLine(l[0], l[1], l[2], l[3], 2, red, false);
    }
    for (int y = 71; y < 112; ++y)
        for (int x = 133; x < 170; ++x)
            ASSERT_EQ(part.Pixel(x, y), whole.Pixel(x, y)) << x << "," << y;
}

} // namespace
