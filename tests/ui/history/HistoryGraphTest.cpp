// The graph's geometry without a window: ranges, plot rectangle, ticks, segments, markers, the hover
// readout's place, and zoom, pan and drag of the view.
#include "ui/tabs/history/HistoryGraph.h"
#include "ui/tabs/history/HistorySeriesPainter.h"

#include "common/CommaLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

using namespace HistoryGraph;
using HistorySeries::SeriesEntry;

// Stands in for a missing level, a broken view and a bad zoom factor in the tests below.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// At scale 1 the expected pixel numbers are the unscaled margins.
const DipScale kDip{1.0};

// Sets both clocks, because Creatures 1 is graphed by elapsed seconds and the other games by world
// tick. Ten ticks make one second here: tick 10 is 1.0 s.
HistorySample At(std::int32_t tick, float drive0 = 0.5f, bool gap = false) {
    HistorySample s;
    s.world_tick = tick;
    s.elapsed_capture_seconds = tick / 10.0;
    s.drives[0] = drive0;
    s.gap_before = gap;
    return s;
}

// The second argument is a number of samples, not an end: Ticks(10, 11, 5) runs from 10 to 60.
Samples Ticks(std::int32_t first, std::int32_t count, std::int32_t every = 1) {
    Samples samples;
    for (std::int32_t i = 0; i < count; ++i)
        samples.push_back(At(first + i * every));
    return samples;
}

// False picks the drives and true the chemicals; the second value is the index in that array.
const SeriesEntry kDrive0{false, 0, 0};

TEST(HistoryGraphRanges, TheFullRangeIsAtLeastOneUnitAndEndsAtTheNewestSample) {
    // A single sample at 50 has no width of its own. The range is widened backwards to 49, so the
    // newest sample stays at the right edge and the mapping to x never divides by zero.
    const TimeRange one = FullRange(Ticks(50, 1), GameKind::Creatures3);
    EXPECT_DOUBLE_EQ(one.fullStart, 49);
    EXPECT_DOUBLE_EQ(one.fullSpan, 1);
    const TimeRange many = FullRange(Ticks(10, 11, 5), GameKind::Creatures2);
    EXPECT_DOUBLE_EQ(many.fullStart, 10);
    EXPECT_DOUBLE_EQ(many.xLast, 60);
    // Creatures 1 runs on seconds since the first sample.
    const TimeRange seconds = FullRange(Ticks(0, 31), GameKind::Creatures1);
    EXPECT_DOUBLE_EQ(seconds.xLast, 3.0);
    EXPECT_DOUBLE_EQ(seconds.fullStart, 0.0);
}

TEST(HistoryGraphRanges, TheValueRangeHoldsZeroOneAndEveryUsableLevelOfTheGraphedSeries) {
    // The first level pulls the minimum down to -0.5. The infinite one is passed over, since it
    // would leave a range in which nothing could be placed. Chemical 4 raises the maximum to 3
    // only once its series is in the list.
    Samples samples = Ticks(0, 3);
    samples[0].drives[0] = -0.5f;
    samples[1].drives[0] = std::numeric_limits<float>::infinity();
    samples[2].chemicals[4] = 3.0f; // not graphed
    const ValueRange range = ComputeValueRange(samples, {kDrive0});
    EXPECT_DOUBLE_EQ(range.min, -0.5);
    EXPECT_DOUBLE_EQ(range.max, 1.0);
    const ValueRange both = ComputeValueRange(samples, {kDrive0, SeriesEntry{true, 4, 1}});
    EXPECT_DOUBLE_EQ(both.max, 3.0);
    const ValueRange none = ComputeValueRange(samples, {});
    EXPECT_DOUBLE_EQ(none.min, 0.0);
    EXPECT_DOUBLE_EQ(none.max, 1.0);
}

TEST(HistoryGraphRanges, TheEffectiveViewFollowsOrStaysInsideTheRecordedRange) {
    const TimeRange range{100, 200, 100, 100};
    ViewState state;
    View view = EffectiveView(range, state);
    EXPECT_DOUBLE_EQ(view.start, 100);
    EXPECT_DOUBLE_EQ(view.end, 200);
    state.zoomed = true;
    // While the view follows the newest sample, the stored end of 150 is ignored and 200 is used.
    // With following off it counts: 150 - 20 gives a start of 130.
    state.visibleSpan = 20;
    state.viewEnd = 150;
    view = EffectiveView(range, state);
    EXPECT_DOUBLE_EQ(view.end, 200); // following
    state.followLatest = false;
    view = EffectiveView(range, state);
    EXPECT_DOUBLE_EQ(view.start, 130);
    // The end may not lie closer to the start of the range than one span: 100 + 20 = 120. On the
    // other side it stops at the newest time, and a span of 1000 is cut to the 100 recorded.
    state.viewEnd = 105; // old samples left the ring
    EXPECT_DOUBLE_EQ(EffectiveView(range, state).end, 120);
    state.viewEnd = 500;
    EXPECT_DOUBLE_EQ(EffectiveView(range, state).end, 200);
    state.visibleSpan = 1000;
    EXPECT_DOUBLE_EQ(EffectiveView(range, state).span, 100);
}

TEST(HistoryGraphLayout, TheRectangleLeavesRoomForLabelsAndIsEmptyWhenNothingFits) {
    // Left is the label width plus 10 (40), top is the text height plus 8 (23), and 12 stay free
    // on the right: 800 - 40 - 12 = 748. At scale 2 the margins double but the measured text sizes
    // do not, so left is 30 + 20 and top 15 + 16.
    const PlotRect rect = ComputePlotLayout(wxSize(800, 400), 15, 30, kDip);
    EXPECT_EQ(rect, (PlotRect{40, 23, 748, 400 - 42 - 23}));
    const PlotRect doubled = ComputePlotLayout(wxSize(800, 400), 15, 30, DipScale{2.0});
    EXPECT_EQ(doubled.left, 50);
    EXPECT_EQ(doubled.top, 31);
    // 52 is exactly the left and right margins together, so no column is left over. A height of 60
    // falls short of 42 + 23, and the result is then the default rectangle, not one with a
    // negative height.
    EXPECT_TRUE(ComputePlotLayout(wxSize(52, 400), 15, 30, kDip).Empty());
    EXPECT_EQ(ComputePlotLayout(wxSize(800, 60), 15, 30, kDip), PlotRect{});
}

TEST(HistoryGraphLayout, AxisLabelsHaveTwoDecimalsInAnyLocale) {
    // Five labels divide the range into quarters, from the minimum at index 0 to the maximum at
    // index 4.
    const auto labels = AxisLabels(ValueRange{-1.0, 1.0});
    EXPECT_EQ(labels[0], "-1.00");
    EXPECT_EQ(labels[1], "-0.50");
    EXPECT_EQ(labels[2], "0.00");
    EXPECT_EQ(labels[4], "1.00");
    QUORLIN_UNDER_COMMA_LOCALE();
    EXPECT_EQ(FormatAxisValue(0.25), "0.25");
    EXPECT_EQ(FormatReadoutValue(0.1234), "0.123");
    EXPECT_EQ(FormatTickLabel(1.5, 1), "1.5");
}

TEST(HistoryGraphLayout, TheTimeAxisIsNamedForTheGame) {
    EXPECT_EQ(TimeAxisTitle(GameKind::Creatures1), "Seconds since the first sample");
    EXPECT_EQ(TimeAxisTitle(GameKind::Creatures2), "World tick (C2 STIK)");
    EXPECT_EQ(TimeAxisTitle(GameKind::Creatures3), "World tick (simulation time)");
}

TEST(HistoryGraphTicks, StepsAreRoundAndWholeTicksExceptForCreatures1) {
    struct Case {
        View view;
        int width;
        GameKind game;
        double step;
        int decimals;
        std::vector<double> times;
    };
    // The first tick is the first multiple of the step inside the view: from 33 with step 200 that
    // is 200. Tick games never go below a step of 1, so a view one tick wide gets its two ends.
    // Creatures 1 may use fractions: 1.3 seconds over 400 pixels give a step of 0.5 with one
    // decimal. In the last case the step would need seven decimals, but the count stops at 3.
    const Case cases[] = {
        {{0, 100, 100}, 800, GameKind::Creatures3, 10, 0, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {{-1, 0, 1}, 800, GameKind::Creatures3, 1, 0, {-1, 0}},
        {{0, 1.3, 1.3}, 400, GameKind::Creatures1, 0.5, 1, {0, 0.5, 1.0}},
        {{7, 8, 1}, 100, GameKind::Creatures2, 1, 0, {7, 8}}, // fewer than 3 fit: 2
        {{33, 1033, 1000}, 400, GameKind::Creatures3, 200, 0, {200, 400, 600, 800, 1000}},
        {{0, 0.000001, 0.000001}, 200, GameKind::Creatures1, 0.0000005, 3, {0, 0.0000005, 0.000001}},
    };
    for (const Case& c : cases) {
        const TimeTicks ticks = ComputeTimeTicks(c.view, c.width, c.game, kDip);
        EXPECT_DOUBLE_EQ(ticks.step, c.step) << c.view.start << " " << c.view.end;
        EXPECT_EQ(ticks.decimals, c.decimals) << c.view.start;
        // Must be an ASSERT, since the loop below indexes both lists by the expected size.
        ASSERT_EQ(ticks.times.size(), c.times.size()) << c.view.start;
        for (std::size_t i = 0; i < c.times.size(); ++i)
            EXPECT_NEAR(ticks.times[i], c.times[i], 1e-12);
    }
    // A view that is not a number gives no ticks at all.
    EXPECT_TRUE(ComputeTimeTicks(View{kNaN, kNaN, kNaN}, 400, GameKind::Creatures3, kDip).times.empty());
}

TEST(HistoryGraphTicks, LabelsNeverReadMinusZeroAndStayInsideTheWindow) {
    // This value rounds to zero at one decimal, where plain formatting would keep the sign and
    // print -0.0. A real -0.5 keeps its minus.
    EXPECT_EQ(FormatTickLabel(-1e-17, 1), "0.0");
    EXPECT_EQ(FormatTickLabel(-0.0, 0), "0");
    EXPECT_EQ(FormatTickLabel(-0.5, 1), "-0.5");
    EXPECT_EQ(FormatTickLabel(1200, 0), "1200");
    // The label is centred on its tick, 100 - 40 / 2 = 80, and then pushed inside: 775 becomes 800
    // - 40 = 760, and -15 becomes 0. For a label wider than the window the left bound wins, so its
    // beginning stays readable.
    EXPECT_EQ(TickLabelLeft(100, 40, 800), 80);
    EXPECT_EQ(TickLabelLeft(795, 40, 800), 760);
    EXPECT_EQ(TickLabelLeft(5, 40, 800), 0);
    EXPECT_EQ(TickLabelLeft(5, 900, 800), 0);
}

TEST(HistoryGraphSeries, GapsAndMissingLevelsSplitTheLine) {
    Samples samples = Ticks(0, 6);
    // The two breaks differ. A level that is not a number drops its own sample, while gap_before
    // keeps the sample and starts a new line with it. Sample 3 lies between both and becomes a
    // segment of one point.
    samples[2].drives[0] = std::numeric_limits<float>::quiet_NaN();
    samples[4].gap_before = true;
    // Five ticks over 50 pixels make 10 pixels a tick, and the level 0.5 lies halfway down the 100
    // pixels.
    const Mapping mapping{PlotRect{0, 0, 50, 100}, View{0, 5, 5}, ValueRange{0, 1}};
    const std::vector<Segment> segments = BuildSegments(samples, kDrive0, GameKind::Creatures3, mapping);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0], (Segment{{0, 50}, {10, 50}}));
    EXPECT_EQ(segments[1], (Segment{{30, 50}}));
    EXPECT_EQ(segments[2], (Segment{{40, 50}, {50, 50}}));
}

TEST(HistoryGraphSeries, AStepHoldsEachValueUntilTheNextSample) {
    const Segment segment{{0, 80}, {100, 50}};
    // The extra corner at (100, 80) takes the x of the new sample and the y of the old one. A lone
    // point has nothing to hold towards and stays as it is.
    EXPECT_EQ(StepPath(segment), (Segment{{0, 80}, {100, 80}, {100, 50}}));
    EXPECT_EQ(StepPath(Segment{{3, 4}}), (Segment{{3, 4}}));
    EXPECT_TRUE(StepPath(Segment{}).empty());
    // Levels 0.2 and 0.5 over a plot 100 high.
    const Mapping mapping{PlotRect{0, 0, 100, 100}, View{0, 10, 10}, ValueRange{0, 1}};
    // Pixel y grows downwards, so the low level 0.2 lies at 80, near the bottom.
    EXPECT_DOUBLE_EQ(mapping.Y(0.2), 80);
    EXPECT_DOUBLE_EQ(mapping.X(10), 100);
}

TEST(HistoryGraphSeries, StraightRunsAreDrawnAsOneSegmentAndNothingVisibleIsLost) {
    // Nearly level points between two ends: one segment.
    EXPECT_EQ(SimplifyPath(Segment{{0, 10}, {1, 10.1}, {2, 9.9}, {3, 10}}, 0.25),
              (Segment{{0, 10}, {3, 10}}));
    // A bend is kept.
    EXPECT_EQ(SimplifyPath(Segment{{0, 10}, {1, 10}, {2, 20}}, 0.25), (Segment{{0, 10}, {1, 10}, {2, 20}}));
    // A slow curve: every dropped point stays within the tolerance of the chord that replaced it.
    Segment curve;
    // One and a quarter units of sine per 50 points, 300 pixels wide in total: smooth enough to
    // drop many points, but never straight.
    for (int i = 0; i <= 200; ++i)
        curve.push_back(PlotPoint{i * 1.5, 100 + 40 * std::sin(i / 40.0)});
    const Segment simple = SimplifyPath(curve, 0.25);
    EXPECT_LT(simple.size(), curve.size() / 3);
    std::size_t k = 0;
    for (const PlotPoint& point : curve) {
        // Walks along the kept points in step with the original ones, so that k is the start of
        // the chord that covers this x. It works because both lists run in rising x.
        while (k + 1 < simple.size() && simple[k + 1].x < point.x)
            ++k;
        const PlotPoint& a = simple[k];
        const PlotPoint& b = simple[std::min(k + 1, simple.size() - 1)];
        // Height of the chord at this x. When both ends share an x, as when the last kept point is
        // paired with itself, the slope would divide by zero, so the start height is used.
        const double y = b.x == a.x ? a.y : a.y + (b.y - a.y) * (point.x - a.x) / (b.x - a.x);
        // The small addition absorbs rounding in the interpolation above.
        EXPECT_LE(std::abs(y - point.y), 0.25 + 1e-9) << point.x;
    }
    // Steps keep their vertical jumps.
    const Segment step = StepPath(Segment{{0, 50}, {10, 50}, {20, 30}, {30, 30}});
    // The level stretch from 0 to 20 melts into one line, while both ends of the jump at x 20
    // survive. Losing either would turn the jump into a slope.
    EXPECT_EQ(SimplifyPath(step, 0.25), (Segment{{0, 50}, {20, 50}, {20, 30}, {30, 30}}));
}

TEST(HistoryGraphSeries, LongLinesAreStrokedInPiecesThatMeet) {
    Segment path;
    // A zigzag in which each step climbs or falls 100 pixels, so the two limits can be tested
    // apart.
    for (int i = 0; i < 10; ++i)
        path.push_back(PlotPoint{static_cast<double>(i), i % 2 == 0 ? 0.0 : 100.0});
    // The huge travel limit leaves the point limit in charge. Pieces of four share their end
    // points: 0 to 3, 3 to 6, 6 to 9. Without the shared point the stroked line would show holes.
    const std::vector<Segment> byPoints = SplitForStroking(path, 4, 1e9);
    ASSERT_EQ(byPoints.size(), 3u);
    EXPECT_EQ(byPoints[0].size(), 4u);
    EXPECT_EQ(byPoints[0].back(), byPoints[1].front());
    EXPECT_EQ(byPoints[2].back(), path.back());
    const std::vector<Segment> byTravel = SplitForStroking(path, 100, 250);
    // Two steps travel 200, still under 250; the third takes the piece past the limit and it ends
    // there.
    ASSERT_EQ(byTravel.size(), 3u); // 300 pixels of climbing and falling per piece
    EXPECT_EQ(byTravel[0].size(), 4u);
    std::size_t points = 0;
    // Each joint belongs to two pieces, so counting lines instead of points gives 9, and one more
    // is the length of the path.
    for (const Segment& piece : byTravel)
        points += piece.size() - 1;
    EXPECT_EQ(points + 1, path.size());
    EXPECT_EQ(SplitForStroking(Segment{{1, 1}}, 4, 10).size(), 1u);
    EXPECT_TRUE(SplitForStroking(Segment{}, 4, 10).empty());
}

TEST(HistoryGraphSeries, MarkersShowWhenSamplesInViewAreTwelvePixelsApart) {
    const Samples samples = Ticks(0, 10);
    // The width is divided by the number of samples in view, not by the gaps: 120 / 10 is just 12,
    // and 119 falls short although its nine gaps are over 13 pixels wide. In the narrower view
    // five samples share 60 pixels. With no sample in view the answer is false.
    EXPECT_TRUE(MarkersShown(samples, GameKind::Creatures3, View{0, 9, 9}, 120, kDip));
    EXPECT_FALSE(MarkersShown(samples, GameKind::Creatures3, View{0, 9, 9}, 119, kDip));
    EXPECT_TRUE(MarkersShown(samples, GameKind::Creatures3, View{0, 4, 4}, 60, kDip));
    EXPECT_FALSE(MarkersShown(samples, GameKind::Creatures3, View{20, 30, 10}, 600, kDip));
}

TEST(HistoryGraphHover, TheNearestSampleWinsAndTheNewerOfTwoEquallyNear) {
    const Samples samples = Ticks(0, 3, 10);
    // Returns an index. Time 5 is midway between samples 0 and 1, and the newer one is taken; a
    // time past the end gives the last sample.
    EXPECT_EQ(NearestSample(samples, GameKind::Creatures3, 4), 0u);
    EXPECT_EQ(NearestSample(samples, GameKind::Creatures3, 5), 1u);
    EXPECT_EQ(NearestSample(samples, GameKind::Creatures3, 1000), 2u);
    EXPECT_EQ(HoverHeader(samples[1], GameKind::Creatures3), "Tick 10");
    EXPECT_EQ(HoverHeader(samples[1], GameKind::Creatures1), "1.0 s");
    EXPECT_EQ(FormatReadoutValue(kNaN), "n/a");
    EXPECT_EQ(FormatReadoutValue(std::numeric_limits<double>::infinity()), "n/a");
}

TEST(HistoryGraphHover, TheReadoutFlipsLeftNearTheRightEdgeAndNeverStartsLeftOfThePlot) {
    const BoxSize box = HoverBoxSize(50, 100, 40, 2, 15, kDip);
    // The columns add up to 176, which is wider than the 50 of the header, so the header does not
    // decide the width. The height counts three lines, the header and two rows, at 15 + 2 each.
    EXPECT_EQ(box.width, 8 + 8 + 100 + 8 + 40 + 12);
    EXPECT_EQ(box.height, 12 + 3 * 17);
    const PlotRect rect{40, 20, 500, 300};
    // Normally the box starts 10 right of the pointer and 4 below the top of the plot. At 500 it
    // would end at 686, past the plot's edge at 540, so it moves to the left of the pointer. The
    // wide box fits on neither side and is held at the plot's left edge, 40.
    EXPECT_EQ(HoverBoxPosition(100, box, rect, kDip), wxPoint(110, 24));
    EXPECT_EQ(HoverBoxPosition(500, box, rect, kDip), wxPoint(500 - 10 - box.width, 24));
    const BoxSize wide{600, 40};
    EXPECT_EQ(HoverBoxPosition(300, wide, rect, kDip).x, 40);
}

TEST(HistoryGraphView, ZoomNeedsThreeSamplesAndStopsAtTwiceTheAverageSpacing) {
    ViewState state;
    EXPECT_FALSE(ZoomAt(state, Ticks(0, 2), GameKind::Creatures3, 0.5, 0.5));
    EXPECT_FALSE(state.zoomed);
    const Samples samples = Ticks(0, 101); // 100 ticks, spacing 1
    // An anchor of 1.0 is the right edge. The newest sample stays there, so the view goes on
    // following.
    EXPECT_TRUE(ZoomAt(state, samples, GameKind::Creatures3, 0.5, 1.0));
    EXPECT_TRUE(state.zoomed);
    EXPECT_TRUE(state.followLatest);
    EXPECT_DOUBLE_EQ(state.visibleSpan, 50);
    // Far more halvings than needed; the span stops at 2, twice the spacing of 1, instead of
    // shrinking towards zero.
    for (int i = 0; i < 40; ++i)
        ZoomAt(state, samples, GameKind::Creatures3, 0.5, 0.5);
    EXPECT_DOUBLE_EQ(state.visibleSpan, 2);
    // Zooming out past the whole history ends the custom view.
    EXPECT_TRUE(ZoomAt(state, samples, GameKind::Creatures3, 1000, 0.5));
    EXPECT_FALSE(state.zoomed);
    // A change is what the return value reports. Zooming out with nothing zoomed changes nothing,
    // and a factor that is not a number is refused.
    EXPECT_FALSE(ZoomAt(state, samples, GameKind::Creatures3, 2, 0.5)) << "no repaint when nothing changed";
    EXPECT_FALSE(ZoomAt(state, samples, GameKind::Creatures3, kNaN, 0.5));
}

TEST(HistoryGraphView, TheAnchorKeepsItsTime) {
    ViewState state;
    const Samples samples = Ticks(0, 101);
    ASSERT_TRUE(ZoomAt(state, samples, GameKind::Creatures3, 0.5, 0.25)); // anchor at tick 25
    // The span is halved to 50 around tick 25, so the view runs from 12.5 to 62.5. Its end is no
    // longer at the newest sample, which is why following stops.
    const View view = EffectiveView(FullRange(samples, GameKind::Creatures3), state);
    EXPECT_DOUBLE_EQ(view.start + 0.25 * view.span, 25);
    EXPECT_FALSE(state.followLatest);
}

TEST(HistoryGraphView, PanActsOnlyWhenZoomedAndFollowsAgainAtTheNewestSample) {
    ViewState state;
    Samples samples = Ticks(0, 101);
    EXPECT_FALSE(Pan(state, samples, GameKind::Creatures3, -0.1));
    ASSERT_TRUE(ZoomAt(state, samples, GameKind::Creatures3, 0.5, 1.0));
    // The fraction is taken of the visible span: a tenth of 50 moves the end from 100 to 95.
    ASSERT_TRUE(Pan(state, samples, GameKind::Creatures3, -0.1));
    EXPECT_FALSE(state.followLatest);
    EXPECT_DOUBLE_EQ(state.viewEnd, 95);
    // New samples no longer move the view.
    samples.push_back(At(101));
    EXPECT_DOUBLE_EQ(EffectiveView(FullRange(samples, GameKind::Creatures3), state).end, 95);
    // A full span forward would reach 145. The end is held at 101, the sample just added, and
    // touching the newest sample turns following on again.
    ASSERT_TRUE(Pan(state, samples, GameKind::Creatures3, 1.0));
    EXPECT_TRUE(state.followLatest);
    EXPECT_DOUBLE_EQ(state.viewEnd, 101);
    // The view never leaves the recorded range.
    ASSERT_TRUE(Pan(state, samples, GameKind::Creatures3, -100));
    // Held at the first tick plus the span, 0 + 50, so the view cannot slide into empty time.
    EXPECT_DOUBLE_EQ(state.viewEnd, 50);
    EXPECT_TRUE(ResetView(state));
    EXPECT_FALSE(state.zoomed);
    EXPECT_FALSE(ResetView(state));
}

TEST(HistoryGraphView, DraggingRightShowsOlderSamples) {
    ViewState state;
    const Samples samples = Ticks(0, 101);
    ASSERT_TRUE(ZoomAt(state, samples, GameKind::Creatures3, 0.5, 1.0)); // [50, 100]
    // Sets by hand what DragTo relies on: the pointer's x and the view's end at the start of the
    // drag.
    state.dragging = true;
    state.dragStartX = 100;
    state.dragStartEnd = 100;
    ASSERT_TRUE(DragTo(state, samples, GameKind::Creatures3, 150, 500)); // 50 px of 500 = 5 ticks
    EXPECT_DOUBLE_EQ(state.viewEnd, 95);
    EXPECT_FALSE(state.followLatest);
    // Ten pixels to the left ask for one tick more, 101. The end is held at 100, which counts as
    // being at the newest sample, so following resumes.
    ASSERT_TRUE(DragTo(state, samples, GameKind::Creatures3, 90, 500));
    EXPECT_DOUBLE_EQ(state.viewEnd, 100);
    EXPECT_TRUE(state.followLatest);
}

TEST(HistoryGraphView, OneWheelNotchNarrowsTheViewByExpMinusPointTwo) {
    EXPECT_DOUBLE_EQ(WheelZoomFactor(120, 120), std::exp(-0.2));
    EXPECT_DOUBLE_EQ(WheelZoomFactor(-120, 120), std::exp(0.2));
    // A wheel that reports 0 per notch must not cause a division by zero. The divisor becomes 1,
    // so a rotation of 1 counts as a whole notch.
    EXPECT_DOUBLE_EQ(WheelZoomFactor(1, 0), std::exp(-0.2));
    EXPECT_DOUBLE_EQ(WheelPanFraction(120, 120), 0.1);
    // The anchor is the pointer's share of the plot width: (90 - 40) / 100 = 0.5. Beyond the right
    // edge it is held at 1.
    EXPECT_DOUBLE_EQ(AnchorAt(40, PlotRect{40, 0, 100, 10}), 0.0);
    EXPECT_DOUBLE_EQ(AnchorAt(90, PlotRect{40, 0, 100, 10}), 0.5);
    EXPECT_DOUBLE_EQ(AnchorAt(900, PlotRect{40, 0, 100, 10}), 1.0);
}

} // namespace

namespace {

TEST(HistoryGraphSeries, DecimatedRunsKeepEachColumnsLowestAndHighestPoint) {
    // Ten samples a pixel column, wandering up and down: the kept points are the original ones, in
    // order, at most four a column, with each column's first, last, lowest and highest among them.
    Segment points;
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same walk on every
    // run and platform, so a failure can be repeated.
    std::uint32_t noise = 7;
    double y = 50;
    for (int i = 0; i < 2000; ++i) {
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits scaled to a value from 0 to just under 1, less a half: each step moves
        // y by at most half a pixel either way.
        y += static_cast<double>(noise >> 8) / (1u << 24) - 0.5;
        // Ten samples a pixel from x 10 to 209.9, which fills the 200 columns checked below.
        points.push_back(PlotPoint{10 + i / 10.0, y});
    }
    Segment kept;
    DecimateColumns(points, 0, points.size(), kept);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.front(), points.front());
    EXPECT_EQ(kept.back(), points.back());
    // Moves forward only and is not reset between points, so a kept point that was altered or
    // comes too early in the list runs the search off the end.
    std::size_t at = 0;
    for (const PlotPoint& point : kept) {
        while (at < points.size() && !(points[at] == point))
            ++at;
        ASSERT_LT(at, points.size()) << "not an original point in order";
    }
    for (int column = 10; column < 210; ++column) {
        auto inColumn = [column](const PlotPoint& p) { return std::floor(p.x) == column; };
        std::vector<PlotPoint> all;
        std::vector<PlotPoint> left;
        std::copy_if(points.begin(), points.end(), std::back_inserter(all), inColumn);
        std::copy_if(kept.begin(), kept.end(), std::back_inserter(left), inColumn);
        // The calls below dereference the result of min_element and front(), which an empty list
        // would not allow.
        ASSERT_FALSE(all.empty());
        EXPECT_LE(left.size(), 4u);
        auto byY = [](const PlotPoint& a, const PlotPoint& b) { return a.y < b.y; };
        // Compares heights, not points, since several samples of a column may share the extreme.
        EXPECT_EQ(std::min_element(left.begin(), left.end(), byY)->y,
                  std::min_element(all.begin(), all.end(), byY)->y)
            << column;
        EXPECT_EQ(std::max_element(left.begin(), left.end(), byY)->y,
                  std::max_element(all.begin(), all.end(), byY)->y)
            << column;
        EXPECT_EQ(left.front(), all.front());
        EXPECT_EQ(left.back(), all.back());
    }
    // Sparse points pass unchanged; a sub-range is decimated alone.
    const Segment sparse{{0, 1}, {2, 5}, {4, 3}};
    // Passes the vector still full of the earlier result, so the equality also shows that the call
    // replaces its contents. The end index is exclusive.
    DecimateColumns(sparse, 0, 3, kept);
    EXPECT_EQ(kept, sparse);
    DecimateColumns(sparse, 1, 3, kept);
    EXPECT_EQ(kept, (Segment{{2, 5}, {4, 3}}));
}

TEST(HistoryGraphSeries, OnlyTheStretchThatCanShowIsDrawn) {
    Segment points;
    // Points every 10 pixels from 0 to 1000, so index 20 is x 200.
    for (int i = 0; i <= 100; ++i)
        points.push_back(PlotPoint{i * 10.0, 5});
    const PlotRect rect{200, 0, 300, 100}; // x 200 to 500
    // One point beyond the margin on each side, so that lines into the plot keep their slope.
    EXPECT_EQ(VisibleStretch(points, rect, 5), (std::pair<std::size_t, std::size_t>{19, 52}));
    EXPECT_EQ(VisibleStretch(points, PlotRect{2000, 0, 10, 10}, 5),
              (std::pair<std::size_t, std::size_t>{0, 0}));
    EXPECT_EQ(VisibleStretch(points, PlotRect{-500, 0, 10, 10}, 5),
              (std::pair<std::size_t, std::size_t>{0, 0}));
    // A line that crosses the whole plot between two points outside it still shows.
    const Segment across{{0, 0}, {1000, 100}};
    EXPECT_EQ(VisibleStretch(across, rect, 5), (std::pair<std::size_t, std::size_t>{0, 2}));
}

// The bands that threads draw the series in: whole columns, side by side, covering the plot exactly.
TEST(HistoryGraphSeries, BandsCoverThePlotSideBySide) {
    struct Case {
        int left;
        int width;
        std::size_t count;
        // One more edge than bands; neighbours share an edge, so no column is drawn twice or left
        // out.
        std::vector<int> edges;
    };
    const std::vector<Case> cases{
        {80, 1800, 1, {80, 1880}}, {0, 900, 3, {0, 300, 600, 900}}, {10, 1000, 4, {10, 260, 510, 760, 1010}},
        {0, 7, 3, {0, 2, 4, 7}}, // whole columns, none lost
        {5, 0, 3, {5, 5, 5, 5}}, // nothing to cut
        {0, 100, 0, {0, 100}},   // no band asked for is one band
    };
    for (const Case& c : cases)
        EXPECT_EQ(BandEdges(c.left, c.width, c.count), c.edges) << c.left << " " << c.width << " " << c.count;
}

TEST(HistoryGraphSeries, OneThreadOrANarrowPlotIsOneBandAndEveryThreadGetsAFew) {
    // The smaller of two limits wins. Eight threads would like 24 bands, but 1800 / 128 allows 14;
    // four threads ask for 12, which fits. A width of zero or less, or no threads, still gives one
    // band.
    EXPECT_EQ(HistoryPaint::BandCount(1800, 8), 14u); // none under 128 columns
    EXPECT_EQ(HistoryPaint::BandCount(1800, 4), 12u); // three for each thread
    EXPECT_EQ(HistoryPaint::BandCount(1800, 1), 1u);
    EXPECT_EQ(HistoryPaint::BandCount(1800, 0), 1u);
    EXPECT_EQ(HistoryPaint::BandCount(200, 8), 1u);
    EXPECT_EQ(HistoryPaint::BandCount(0, 8), 1u);
    EXPECT_EQ(HistoryPaint::BandCount(-5, 8), 1u);
}

// Bands drawn by other threads pay for images of their own: a few series of a young ring are drawn on
// the window's thread alone, eight series of a full ring or lines that cross the plot at every sample
// on all of them.
TEST(HistoryGraphSeries, OnlyMuchToDrawIsWorthMoreThreads) {
    // Each series is a single run with points one pixel apart whose height alternates by the jump,
    // so the number of points and the distance travelled can be varied apart.
    const auto series = [](std::size_t count, std::size_t samples, double jump) {
        std::vector<HistoryPaint::Series> all(count);
        for (HistoryPaint::Series& entry : all) {
            HistoryPaint::Run run;
            for (std::size_t i = 0; i < samples; ++i)
                run.line.push_back(PlotPoint{static_cast<double>(i), 100 + (i % 2 == 0 ? 0 : jump)});
            entry.runs.push_back(run);
        }
        return all;
    };
    struct Case {
        std::size_t series;
        std::size_t samples;
        double jump; // pixels between one sample and the next
        std::size_t threads;
        std::size_t expected;
    };
    // The two cases of 8 series and 100 samples have equally many points and differ only in the
    // jump, 500 against 2 pixels. The opposite answers show that the length of the lines counts,
    // not just their number of points.
    const std::vector<Case> cases{
        {3, 60, 2, 8, 1},    // the default series a half minute in
        {3, 1200, 2, 8, 1},  // ... and once the ring is full
        {8, 1200, 2, 8, 8},  // eight series, a full ring
        {8, 1200, 2, 4, 4},  // never more than allowed
        {8, 100, 500, 8, 8}, // few samples, each line crossing the plot
        {8, 100, 2, 8, 1},   // few samples, calm lines
        {8, 1200, 2, 1, 1},  // one thread allowed
        {0, 0, 0, 8, 1},     // nothing to draw
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoryPaint::ThreadsFor(series(c.series, c.samples, c.jump), c.threads), c.expected)
            << c.series << " series of " << c.samples << " samples, " << c.jump << " px apart";
}

TEST(HistoryGraphSeries, AStretchOfXTakesOneMorePointOnEachSide) {
    Segment points;
    for (int i = 0; i <= 10; ++i)
        points.push_back(PlotPoint{i * 10.0, 0});
    // Points 3 to 5 (x 30 to 50) lie inside; with one neighbour each side that is 2 to 6, and the
    // end 7 is exclusive. The next stretch has its borders exactly on points 3 and 5 and gives the
    // same pair.
    EXPECT_EQ(PointsWithin(points, 25, 55), (std::pair<std::size_t, std::size_t>{2, 7}));
    EXPECT_EQ(PointsWithin(points, 30, 50), (std::pair<std::size_t, std::size_t>{2, 7})); // edges included
    EXPECT_EQ(PointsWithin(points, 101, 200), (std::pair<std::size_t, std::size_t>{0, 0}));
    EXPECT_EQ(PointsWithin(points, -50, -1), (std::pair<std::size_t, std::size_t>{0, 0}));
    // Between two points: the two, so the line across the stretch is drawn.
    EXPECT_EQ(PointsWithin(points, 41, 49), (std::pair<std::size_t, std::size_t>{4, 6}));
    EXPECT_EQ(PointsWithin(Segment{}, 0, 10), (std::pair<std::size_t, std::size_t>{0, 0}));
}

TEST(HistoryGraphSeries, ATraceHoldsTheRunsTheSegmentsAreMadeOf) {
    Samples samples = Ticks(0, 6);
    samples[2].drives[0] = std::numeric_limits<float>::quiet_NaN();
    samples[4].gap_before = true;
    const Trace trace = BuildTrace(samples, kDrive0, GameKind::Creatures3);
    // The sample without a level leaves no entry, so from there on an index into the trace is one
    // less than the index of the sample.
    EXPECT_EQ(trace.times, (std::vector<double>{0, 1, 3, 4, 5}));
    // Starts are positions in the trace, not ticks: run 1 begins at entry 2, which is tick 3, and
    // run 2 at entry 3, tick 4. The last run goes on to the end of the trace.
    EXPECT_EQ(trace.runStarts, (std::vector<std::size_t>{0, 2, 3}));
    const Mapping mapping{PlotRect{0, 0, 50, 100}, View{0, 5, 5}, ValueRange{0, 1}};
    Segment run;
    MapRun(trace, 2, mapping, run);
    EXPECT_EQ(run, (Segment{{40, 50}, {50, 50}}));
    // There are runs 0 to 2. Asking for one past the last must empty the reused vector, or the
    // points of run 2 would be drawn again.
    MapRun(trace, 3, mapping, run);
    EXPECT_TRUE(run.empty());
}

} // namespace
