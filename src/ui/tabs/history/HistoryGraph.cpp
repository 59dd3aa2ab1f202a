/*
 * Computes what the history graph shows, without painting or keeping state of its own. FullRange
 * and the caller's ViewState go into EffectiveView, whose View feeds the ticks, the marker test
 * and, together with the plot rectangle and value range, the Mapping to pixels. BuildTrace takes a
 * series out of the samples once and MapRun maps its runs; stepping, simplifying, decimating and
 * splitting are separate passes over the mapped points. ZoomAt, Pan and DragTo start from the
 * effective view, not the stored one, and write the clamped result back to ViewState. Samples are
 * expected in time order.
 */
#include "ui/tabs/history/HistoryGraph.h"

#include "labels/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace HistoryGraph {

namespace {

// A value within [low, high]; when rounding has left low above high, high wins, so a view never ends
// after the newest sample.
double ClampRange(double value, double low, double high) {
    // The order of min and max decides the crossed case: with low 10.0000001 and high 10 the
    // result is 10. std::clamp is undefined when low exceeds high.
    return std::min(std::max(value, low), high);
}

wxString FixedText(double value, int decimals) {
    const wxString text = InspectorUi::FormatFixedDecimals(value, decimals);
    return text.empty() ? wxString("n/a") : text;
}

bool Following(double end, double xLast, double span) {
    // Compares with a tolerance of a billionth of the span, so that a view whose end was rounded
    // slightly below the newest sample still counts as being on it.
    return end >= xLast - std::max(span, 1.0) * 1e-9;
}

// Stores a custom view ending at `end`, as pan and drag leave it.
void StoreView(ViewState& state, double span, double end, double xLast) {
    state.visibleSpan = span;
    state.viewEnd = end;
    // Reaching the newest sample turns following on again, and moving away from it turns it off.
    state.followLatest = Following(end, xLast, span);
    state.zoomed = true;
}

} // namespace

double SampleTime(const HistorySample& sample, GameKind game) {
    if (game == GameKind::Creatures1)
        return sample.elapsed_capture_seconds;
    return static_cast<double>(sample.world_tick);
}

double SeriesLevel(const HistorySample& sample, const HistorySeries::SeriesEntry& entry) {
    // Tested before the conversion to an unsigned type, which would turn a negative index into a
    // huge one.
    if (entry.index < 0)
        return std::numeric_limits<double>::quiet_NaN();
    const auto index = static_cast<std::size_t>(entry.index);
    if (entry.isChemical)
        return index < sample.chemicals.size() ? sample.chemicals[index]
                                               : std::numeric_limits<double>::quiet_NaN();
    return index < sample.drives.size() ? sample.drives[index] : std::numeric_limits<double>::quiet_NaN();
}

ValueRange ComputeValueRange(const Samples& samples, const std::vector<HistorySeries::SeriesEntry>& series) {
    // Starts from 0 to 1 and only widens, so max - min is at least 1 and Mapping::Y never divides
    // by zero, even without a usable level.
    ValueRange range;
    for (const HistorySample& sample : samples) {
        for (const HistorySeries::SeriesEntry& entry : series) {
            const double level = SeriesLevel(sample, entry);
            if (!Usable(level))
                continue;
            range.min = std::min(range.min, level);
            range.max = std::max(range.max, level);
        }
    }
    return range;
}

TimeRange FullRange(const Samples& samples, GameKind game) {
    TimeRange range;
    range.xFirst = SampleTime(samples.front(), game);
    range.xLast = SampleTime(samples.back(), game);
    // A single sample at time 500 gives a range from 499 to 500, so the span that Mapping::X and
    // the zoom divide by or scale is not zero.
    range.fullStart = range.xLast - std::max(range.xLast - range.xFirst, 1.0);
    range.fullSpan = range.xLast - range.fullStart;
    return range;
}

View EffectiveView(const TimeRange& range, const ViewState& state) {
    View view;
    if (!state.zoomed) {
        view.start = range.fullStart;
        view.end = range.xLast;
        view.span = view.end - view.start;
        return view;
    }
    // The stored span can exceed the recorded range, for instance after the samples were replaced,
    // so it is capped here at each use and the state stays untouched.
    view.span = std::min(range.fullSpan, state.visibleSpan);
    if (state.followLatest || state.viewEnd > range.xLast)
        view.end = range.xLast;
    else
        view.end = std::max(range.fullStart + view.span, state.viewEnd);
    view.start = view.end - view.span;
    return view;
}

wxString FormatAxisValue(double value) {
    // Adding 0.0 turns negative zero into plain zero, which would otherwise be formatted with a
    // minus sign.
    return FixedText(value + 0.0, 2);
}

std::array<wxString, 5> AxisLabels(const ValueRange& range) {
    std::array<wxString, 5> labels;
    for (int k = 0; k < 5; ++k)
        labels[static_cast<std::size_t>(k)] = FormatAxisValue(range.min + (range.max - range.min) * k * 0.25);
    return labels;
}

PlotRect ComputePlotLayout(const wxSize& client, int textHeight, int labelWidth, const DipScale& dip) {
    const int left = dip(10) + std::max(labelWidth, 0);
    const int right = client.GetWidth() - dip(12);
    const int top = dip(8) + textHeight;
    // Leaves room below the plot for two lines of text. At factor 1, a 400 by 200 window with text
    // 16 high and labels 30 wide gives left 40, top 24, width 348 and height 132.
    const int bottom = client.GetHeight() - (2 * textHeight + dip(12));
    PlotRect rect{left, top, right - left, bottom - top};
    // A rectangle without area becomes all zeros, so all such layouts compare equal.
    if (rect.Empty())
        return PlotRect{};
    return rect;
}

wxString TimeAxisTitle(GameKind game) {
    switch (game) {
    case GameKind::Creatures1:
        return "Seconds since the first sample";
    case GameKind::Creatures2:
        return "World tick (C2 STIK)";
    default:
        return "World tick (simulation time)";
    }
}

TimeTicks ComputeTimeTicks(const View& view, int plotWidth, GameKind game, const DipScale& dip) {
    TimeTicks ticks;
    // At least two intervals are aimed at, however narrow the plot; the inner max avoids a
    // division by zero at tiny scale factors.
    int n = plotWidth / std::max(dip(80), 1);
    if (n < 3)
        n = 2;
    const double raw = view.span / n;
    // Written as a negated comparison so that NaN is caught as well; the result then has no ticks.
    if (!(raw > 0.0) || !std::isfinite(raw) || !std::isfinite(view.start))
        return ticks;
    // The step is the smallest of 1, 2, 5 and 10 times a power of ten that is not below raw. A
    // span of 1,000 over a plot 400 wide at factor 1 gives n = 5, raw = 200, p = 100 and a step of
    // 200.
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * p;
    for (double candidate : {p, 2 * p, 5 * p}) {
        if (candidate >= raw) {
            step = candidate;
            break;
        }
    }
    // World ticks are whole numbers, so a close zoom must not label fractions of one.
    if (game != GameKind::Creatures1)
        step = std::max(step, 1.0);
    ticks.step = step;
    // Just enough decimals to show the step, at most three: a step of 0.5 needs 1 and a step of
    // 0.05 needs 2.
    ticks.decimals = step >= 1.0 ? 0 : std::min(static_cast<int>(std::ceil(-std::log10(step))), 3);
    // Each tick is a whole multiple of the step, so the labels carry no accumulated rounding.
    const double first = std::ceil(view.start / step);
    // The small allowance keeps a tick that falls on the right edge but was rounded just past it.
    const double limit = view.end + step * 1e-9;
    // The step is not below span / n, so n + 2 steps reach beyond the view; the bound also ends
    // the loop if the comparison with the limit never succeeds.
    for (int i = 0; i <= n + 2; ++i) {
        const double t = (first + i) * step;
        if (t > limit)
            break;
        ticks.times.push_back(t);
    }
    return ticks;
}

wxString FormatTickLabel(double time, int decimals) {
    const wxString text = FixedText(time, decimals);
    // A tick a rounding error below zero would read "-0".
    if (text.StartsWith("-") && text.find_first_not_of("-0.") == wxString::npos)
        return text.Mid(1);
    return text;
}

int TickLabelLeft(double x, int labelWidth, int windowWidth) {
    // The right edge is applied before the left, so a label wider than the window starts at 0 and
    // loses its end, not its beginning.
    const double left =
        std::min(x - labelWidth / 2.0, static_cast<double>(std::max(windowWidth - labelWidth, 0)));
    return static_cast<int>(std::max(left, 0.0));
}

Trace BuildTrace(const Samples& samples, const HistorySeries::SeriesEntry& entry, GameKind game) {
    Trace trace;
    trace.times.reserve(samples.size());
    trace.levels.reserve(samples.size());
    bool previousUsable = false;
    for (const HistorySample& sample : samples) {
        const double level = SeriesLevel(sample, entry);
        if (!Usable(level)) {
            previousUsable = false;
            continue;
        }
        // Levels 1, missing, 2, and 3 after a gap give runs starting at 0, 1 and 2. The indices
        // count kept points, not samples, because missing levels are not stored.
        if (!previousUsable || sample.gap_before)
            trace.runStarts.push_back(trace.times.size());
        trace.times.push_back(SampleTime(sample, game));
        trace.levels.push_back(level);
        previousUsable = true;
    }
    return trace;
}

std::size_t RunCount(const Trace& trace) {
    return trace.runStarts.size();
}

void MapRun(const Trace& trace, std::size_t run, const Mapping& mapping, Segment& out) {
    // Cleared before the bounds check, so an unknown run leaves no points of an earlier one
    // behind.
    out.clear();
    if (run >= trace.runStarts.size())
        return;
    const std::size_t first = trace.runStarts[run];
    // The last run has no successor and ends with the trace.
    const std::size_t last = run + 1 < trace.runStarts.size() ? trace.runStarts[run + 1] : trace.times.size();
    out.reserve(last - first);
    for (std::size_t i = first; i < last; ++i)
        out.push_back(PlotPoint{mapping.X(trace.times[i]), mapping.Y(trace.levels[i])});
}

std::vector<Segment> BuildSegments(const Samples& samples, const HistorySeries::SeriesEntry& entry,
                                   GameKind game, const Mapping& mapping) {
    const Trace trace = BuildTrace(samples, entry, game);
    std::vector<Segment> segments(RunCount(trace));
    for (std::size_t run = 0; run < segments.size(); ++run)
        MapRun(trace, run, mapping, segments[run]);
    return segments;
}

std::pair<std::size_t, std::size_t> VisibleStretch(const Segment& points, const PlotRect& rect,
                                                   double margin) {
    return PointsWithin(points, rect.left - margin, rect.left + rect.width + margin);
}

std::pair<std::size_t, std::size_t> PointsWithin(const Segment& points, double low, double high) {
    const auto lo =
        static_cast<std::size_t>(std::lower_bound(points.begin(), points.end(), low,
                                                  [](const PlotPoint& p, double x) { return p.x < x; }) -
                                 points.begin());
    const auto hi =
        static_cast<std::size_t>(std::upper_bound(points.begin(), points.end(), high,
                                                  [](double x, const PlotPoint& p) { return x < p.x; }) -
                                 points.begin());
    // Every point lies on one side of the interval, or there are none, so no line can cross it.
    if (lo == points.size() || hi == 0)
        return {0, 0};
    // The neighbours matter even when no point is inside: for x at 0, 10, 20, 30 and the interval
    // 12 to 18, lo and hi are both 2 and the result [1, 3) holds the points at 10 and 20, whose
    // line crosses it.
    return {lo > 0 ? lo - 1 : 0, std::min(hi + 1, points.size())};
}

std::vector<int> BandEdges(int left, int width, std::size_t count) {
    count = std::max<std::size_t>(count, 1);
    const auto columns = static_cast<std::int64_t>(std::max(width, 0));
    std::vector<int> edges;
    edges.reserve(count + 1);
    for (std::size_t band = 0; band <= count; ++band)
        edges.push_back(left + static_cast<int>(columns * static_cast<std::int64_t>(band) /
                                                static_cast<std::int64_t>(count)));
    return edges;
}

void DecimateColumns(const Segment& points, std::size_t first, std::size_t last, Segment& out) {
    // The output is emptied before the points are read, so it must not be the same vector as the
    // input.
    out.clear();
    last = std::min(last, points.size());
    std::size_t start = first;
    while (start < last) {
        // floor, not a cast to int: truncation would merge the columns on both sides of x = 0,
        // where points left of the window lie.
        const double column = std::floor(points[start].x);
        std::size_t end = start + 1;
        std::size_t lowest = start;
        std::size_t highest = start;
        while (end < last && std::floor(points[end].x) == column) {
            if (points[end].y < points[lowest].y)
                lowest = end;
            if (points[end].y > points[highest].y)
                highest = end;
            ++end;
        }
        std::array<std::size_t, 4> kept{start, lowest, highest, end - 1};
        // Sorting the indices restores path order and puts duplicates side by side. For the
        // heights 5, 7, 1, 9, 4 in one column, the points 0, 2, 3 and 4 are kept and the 7 is
        // dropped.
        std::sort(kept.begin(), kept.end());
        for (std::size_t k = 0; k < kept.size(); ++k) {
            if (k == 0 || kept[k] != kept[k - 1])
                out.push_back(points[kept[k]]);
        }
        start = end;
    }
}

void StrokeBreaks(const Segment& path, std::size_t points, double travel, std::vector<std::size_t>& breaks) {
    breaks.clear();
    if (path.empty())
        return;
    breaks.push_back(0);
    if (path.size() < 2 || points < 2) {
        // A single point gives the breaks 0 and 0, and a limit below two points gives one uncut
        // piece.
        breaks.push_back(path.size() - 1);
        return;
    }
    std::size_t pieceStart = 0;
    double climbed = 0.0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        climbed += std::abs(path[i].y - path[i - 1].y);
        // Never breaks at the last point, which is added after the loop; a second entry for it
        // would make a piece without length. Five points with a limit of 3 and little climbing
        // give the breaks 0, 2, 4.
        if (i + 1 < path.size() && (i - pieceStart + 1 >= points || climbed >= travel)) {
            breaks.push_back(i);
            pieceStart = i;
            climbed = 0.0;
        }
    }
    breaks.push_back(path.size() - 1);
}

Segment StepPath(const Segment& segment) {
    Segment path;
    StepPath(segment, path);
    return path;
}

void StepPath(const Segment& segment, Segment& path) {
    path.clear();
    if (segment.empty())
        return;
    // The empty case has returned by now; with a size of zero this subtraction would wrap around
    // to a huge number.
    path.reserve(segment.size() * 2 - 1);
    path.push_back(segment.front());
    for (std::size_t i = 1; i < segment.size(); ++i) {
        // The level holds until the next sample and then jumps: (0, 1) and (10, 3) become (0, 1),
        // (10, 1), (10, 3).
        path.push_back(PlotPoint{segment[i].x, segment[i - 1].y});
        path.push_back(segment[i]);
    }
}

Segment SimplifyPath(const Segment& path, double tolerance) {
    Segment kept;
    SimplifyPath(path, tolerance, kept);
    return kept;
}

void SimplifyPath(const Segment& path, double tolerance, Segment& kept) {
    kept.clear();
    if (path.size() < 3) {
        kept.assign(path.begin(), path.end());
        return;
    }
    kept.push_back(path.front());
    // From the last kept point (the anchor), the slopes a chord may take and still pass within the
    // tolerance of every point skipped since.
    PlotPoint anchor = path.front();
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i + 1 < path.size(); ++i) {
        const PlotPoint& point = path[i];
        const PlotPoint& next = path[i + 1];
        const double dx = next.x - anchor.x;
        const double pointDx = point.x - anchor.x;
        bool skip = false;
        // A point straight above or below the anchor has no slope, so it is kept; this preserves
        // vertical jumps.
        if (dx > 0 && pointDx > 0) {
            // Each skipped point narrows the allowed slopes. From (0, 0) with tolerance 0.5, the
            // point (1, 0.1) allows -0.4 to 0.6, so a chord on to (2, 0) with slope 0 may pass it.
            low = std::max(low, (point.y - anchor.y - tolerance) / pointDx);
            high = std::min(high, (point.y - anchor.y + tolerance) / pointDx);
            const double slope = (next.y - anchor.y) / dx;
            skip = low <= high && slope >= low && slope <= high;
        }
        if (skip)
            continue;
        // The chord from the anchor to this point was already tested when the point was next, so
        // ending the segment here stays within the tolerance of those skipped. The slopes start
        // afresh from the new anchor.
        kept.push_back(point);
        anchor = point;
        low = -std::numeric_limits<double>::infinity();
        high = std::numeric_limits<double>::infinity();
    }
    kept.push_back(path.back());
}

std::vector<Segment> SplitForStroking(const Segment& path, std::size_t points, double travel) {
    std::vector<Segment> pieces;
    if (path.size() < 2 || points < 2) {
        if (!path.empty())
            pieces.push_back(path);
        return pieces;
    }
    std::vector<std::size_t> breaks;
    StrokeBreaks(path, points, travel, breaks);
    // The end is one past the next break, so neighbouring pieces share that point: the breaks 0,
    // 2, 4 give two pieces of three points.
    for (std::size_t b = 0; b + 1 < breaks.size(); ++b)
        pieces.emplace_back(path.begin() + static_cast<std::ptrdiff_t>(breaks[b]),
                            path.begin() + static_cast<std::ptrdiff_t>(breaks[b + 1]) + 1);
    return pieces;
}

bool MarkersShown(const Samples& samples, GameKind game, const View& view, int plotWidth,
                  const DipScale& dip) {
    std::size_t inView = 0;
    for (const HistorySample& sample : samples) {
        const double t = SampleTime(sample, game);
        if (t >= view.start && t <= view.end)
            ++inView;
    }
    // At factor 1 a plot 600 wide shows markers for 50 samples in view but not for 51. The count
    // is tested first to avoid dividing by zero.
    return inView > 0 && static_cast<double>(plotWidth) / static_cast<double>(inView) >= dip.Real(12);
}

std::size_t NearestSample(const Samples& samples, GameKind game, double time) {
    std::size_t nearest = 0;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double distance = std::abs(SampleTime(samples[i], game) - time);
        // Accepting equal distances lets the later sample win: for time 15 between samples at 10
        // and 20 the index of 20 is returned.
        if (distance <= best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

wxString HoverHeader(const HistorySample& sample, GameKind game) {
    if (game == GameKind::Creatures1)
        return FixedText(sample.elapsed_capture_seconds + 0.0, 1) + " s";
    return "Tick " + InspectorUi::FormatInteger(sample.world_tick);
}

wxString FormatReadoutValue(double level) {
    if (!Usable(level))
        return "n/a";
    return FixedText(level + 0.0, 3);
}

BoxSize HoverBoxSize(int headerWidth, int widestName, int widestValue, std::size_t rows, int textHeight,
                     const DipScale& dip) {
    const int margin = dip(6);
    const int swatch = dip(8);
    const int gap = dip(8);
    const int rowHeight = dip(2) + textHeight;
    BoxSize box;
    box.width = std::max(headerWidth, swatch + gap + widestName + gap + widestValue) + 2 * margin;
    // One row more than the series, for the header. At factor 1, with text 16 high and two series,
    // the height is 12 + 3 * 18 = 66.
    box.height = 2 * margin + static_cast<int>(rows + 1) * rowHeight;
    return box;
}

wxPoint HoverBoxPosition(double sampleX, const BoxSize& box, const PlotRect& rect, const DipScale& dip) {
    double x = sampleX + dip(10);
    if (x + box.width > rect.left + rect.width)
        x = sampleX - dip(10) - box.width;
    // Applied last, so a box that fits on neither side starts at the plot's left edge and may pass
    // the right one.
    x = std::max(x, static_cast<double>(rect.left));
    return wxPoint(static_cast<int>(x), rect.top + dip(4));
}

bool ZoomAt(ViewState& state, const Samples& samples, GameKind game, double factor, double anchor) {
    // With two samples the smallest span would already be twice the full range, and with one the
    // division below would be by zero.
    if (samples.size() < 3 || !std::isfinite(factor) || !(factor > 0.0))
        return false;
    const TimeRange range = FullRange(samples, game);
    const View view = EffectiveView(range, state);
    // The closest zoom spans two average sample intervals: 101 samples over 1,000 ticks allow no
    // less than 20.
    const double minimum = 2 * range.fullSpan / static_cast<double>(samples.size() - 1);
    const double candidate = factor * view.span;
    const double span = candidate > range.fullSpan ? range.fullSpan : std::max(minimum, candidate);
    // Zooming out to the whole range leaves the custom view, so samples added later are shown
    // again, and it ends any drag.
    if (span >= range.fullSpan) {
        const bool wasZoomed = state.zoomed;
        state.zoomed = false;
        state.followLatest = true;
        state.dragging = false;
        return wasZoomed;
    }
    const double anchorTime = view.start + anchor * view.span;
    // Holds the anchor's time at the same place on screen. Halving a view of 0 to 1,000 at anchor
    // 0.25 holds time 250: the end is 250 + 500 * 0.75 = 625 and the start 125. The clamp can
    // shift this near the ends.
    const double end = ClampRange(anchorTime + span * (1 - anchor), range.fullStart + span, range.xLast);
    state.visibleSpan = span;
    state.viewEnd = end;
    state.followLatest = Following(end, range.xLast, span);
    state.zoomed = true;
    return true;
}

bool Pan(ViewState& state, const Samples& samples, GameKind game, double fraction) {
    if (samples.empty() || !state.zoomed || !std::isfinite(fraction))
        return false;
    const TimeRange range = FullRange(samples, game);
    const View view = EffectiveView(range, state);
    // The unzoomed view already fills the range and was turned away above; here the end stops
    // where either edge of the view meets the recorded range.
    const double end = ClampRange(view.end + fraction * view.span, range.fullStart + view.span, range.xLast);
    StoreView(state, view.span, end, range.xLast);
    return true;
}

bool DragTo(ViewState& state, const Samples& samples, GameKind game, int mouseX, int plotWidth) {
    if (samples.empty() || plotWidth <= 0)
        return false;
    const TimeRange range = FullRange(samples, game);
    const double span = state.zoomed ? EffectiveView(range, state).span : range.fullSpan;
    const double moved = static_cast<double>(mouseX) - static_cast<double>(state.dragStartX);
    // Measured from where the drag began, not from the last mouse position, so rounding does not
    // build up. Moving right shows older times: 100 pixels across a plot 400 wide move a span of
    // 500 back by 125. The caller must set dragStartX and dragStartEnd beforehand.
    const double end =
        ClampRange(state.dragStartEnd - span * moved / plotWidth, range.fullStart + span, range.xLast);
    StoreView(state, span, end, range.xLast);
    return true;
}

// The stored span and end stay as they are, since EffectiveView ignores them while zoomed is off.
bool ResetView(ViewState& state) {
    const bool wasZoomed = state.zoomed;
    state.zoomed = false;
    state.followLatest = true;
    state.dragging = false;
    return wasZoomed;
}

double WheelZoomFactor(int rotation, int delta) {
    const double e = delta >= 2 ? delta : 1;
    // The exponential makes turns cancel out: rotation 120 with delta 120 gives about 0.82, the
    // opposite turn about 1.22, and their product is 1. A delta below 2 counts as 1, which avoids
    // dividing by zero.
    return std::exp(-0.2 * rotation / e);
}

double WheelPanFraction(int rotation, int delta) {
    const double e = delta >= 2 ? delta : 1;
    return 0.1 * rotation / e;
}

double AnchorAt(int mouseX, const PlotRect& rect) {
    if (rect.width <= 0)
        return 0.0;
    return std::clamp(static_cast<double>(mouseX - rect.left) / rect.width, 0.0, 1.0);
}

} // namespace HistoryGraph
