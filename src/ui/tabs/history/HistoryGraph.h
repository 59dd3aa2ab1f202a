// The geometry of the History tab's graph as plain functions: the time and value ranges, the plot
// rectangle, the time ticks, the line segments, the hover readout's place, and zoom, pan and drag of
// the view. The plot window only measures text, calls these and paints what they give.
#pragma once

#include "engine/model/Vocabulary.h"
#include "ui/tabs/history/HistorySample.h"
#include "ui/tabs/history/HistorySeries.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace HistoryGraph {

using Samples = std::deque<HistorySample>;

// Device-independent pixels to pixels.
struct DipScale {
    double factor = 1.0;
    int operator()(double dip) const { return static_cast<int>(std::lround(dip * factor)); }
    double Real(double dip) const { return dip * factor; }
};

// Seconds since the first sample for Creatures 1, whose world clock the readers do not report
// steadily; the world tick for the others.
double SampleTime(const HistorySample& sample, GameKind game);
// The level a series reads from a sample; NaN for an index outside the sample's levels.
double SeriesLevel(const HistorySample& sample, const HistorySeries::SeriesEntry& entry);
// Infinite and NaN levels are missing everywhere in the graph.
inline bool Usable(double value) {
    return std::isfinite(value);
}

struct ValueRange {
    double min = 0.0;
    double max = 1.0;
};
// [0, 1] widened to every usable level of the graphed series in the whole ring.
ValueRange ComputeValueRange(const Samples& samples, const std::vector<HistorySeries::SeriesEntry>& series);

// The recorded time range, never narrower than one time unit and always ending at the newest sample.
struct TimeRange {
    double xFirst = 0.0;
    double xLast = 0.0;
    double fullStart = -1.0;
    double fullSpan = 1.0;
};
// The samples must not be empty.
TimeRange FullRange(const Samples& samples, GameKind game);

struct ViewState {
    bool zoomed = false;      // a custom view; otherwise the whole history, new samples included
    bool followLatest = true; // the custom view's right edge stays on the newest sample
    double visibleSpan = 1.0;
    double viewEnd = 0.0;
    bool dragging = false;
    int dragStartX = 0;
    double dragStartEnd = 0.0;
    int hoverX = -1; // mouse x inside the plot rectangle, or -1
};

struct View {
    double start = 0.0;
    double end = 0.0;
    double span = 1.0;
};
View EffectiveView(const TimeRange& range, const ViewState& state);

struct PlotRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    int Bottom() const { return top + height; }
    bool Contains(int x, int y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
    friend bool operator==(const PlotRect&, const PlotRect&) = default;
};

// "%.2f" in any locale.
wxString FormatAxisValue(double value);
// The five value-grid labels, bottom to top.
std::array<wxString, 5> AxisLabels(const ValueRange& range);
// The rectangle left for the plot in a window of that client size, given the height of a line of text
// and the widest axis label; empty (all zero) when nothing fits.
PlotRect ComputePlotLayout(const wxSize& client, int textHeight, int labelWidth, const DipScale& dip);

wxString TimeAxisTitle(GameKind game);

struct TimeTicks {
    double step = 1.0;
    int decimals = 0;
    std::vector<double> times;
};
// Round-numbered ticks over the view, about one per 80 dip; whole world ticks except for Creatures 1.
TimeTicks ComputeTimeTicks(const View& view, int plotWidth, GameKind game, const DipScale& dip);
// "%.*f" in any locale; never "-0".
wxString FormatTickLabel(double time, int decimals);
// A label centred on x but kept inside the window.
int TickLabelLeft(double x, int labelWidth, int windowWidth);

// Times and levels to window pixels.
struct Mapping {
    PlotRect rect;
    View view;
    ValueRange range;

    double X(double time) const { return rect.left + (time - view.start) / view.span * rect.width; }
    double Y(double level) const {
        return rect.Bottom() - (level - range.min) / (range.max - range.min) * rect.height;
    }
};

struct PlotPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};
using Segment = std::vector<PlotPoint>; // recorded samples only
// A series' runs of usable levels: a missing level ends a run and a sample after a gap starts one.
// Every sample is mapped, also those outside the view; painting clips them.
std::vector<Segment> BuildSegments(const Samples& samples, const HistorySeries::SeriesEntry& entry,
                                   GameKind game, const Mapping& mapping);
// A series' usable levels in time order, split into runs as BuildSegments splits them: what the graph
// draws, taken from the ring once per change of the samples or the series and mapped anew per paint.
struct Trace {
    std::vector<double> times;
    std::vector<double> levels;
    std::vector<std::size_t> runStarts; // the index of each run's first point; runs end where the next starts
};
Trace BuildTrace(const Samples& samples, const HistorySeries::SeriesEntry& entry, GameKind game);
std::size_t RunCount(const Trace& trace);
// The points of one run mapped to pixels, into `out` (its storage reused).
void MapRun(const Trace& trace, std::size_t run, const Mapping& mapping, Segment& out);
// The stretch of a mapped run that can show in the plot: the points within `margin` pixels of the
// plot's left and right edges and one more on each side, so that lines into the plot keep their
// slope. Returns [first, last) indices; x must not decrease along the run.
std::pair<std::size_t, std::size_t> VisibleStretch(const Segment& points, const PlotRect& rect,
                                                   double margin);
// The same for any stretch of x: the points within [low, high] and one more on each side. Returns
// [first, last); empty when every point lies left of `low` or every point right of `high`.
std::pair<std::size_t, std::size_t> PointsWithin(const Segment& points, double low, double high);
// `count` bands of whole pixel columns side by side over [left, left + width), as wide as each other
// to a column: their count + 1 edges, left to right.
std::vector<int> BandEdges(int left, int width, std::size_t count);
// At most four points per pixel column (x floored): the column's first and last points and the
// points of its lowest and highest y, in their order. A line through them covers exactly the rows
// the full line covers in that column, so a thousand samples in a narrow plot cost a few points per
// column. x must not decrease.
void DecimateColumns(const Segment& points, std::size_t first, std::size_t last, Segment& out);
// Where SplitForStroking cuts a path: the indices of each piece's first point, and the last index.
void StrokeBreaks(const Segment& path, std::size_t points, double travel, std::vector<std::size_t>& breaks);
// The points a stepped line passes: before each point after the first, the corner at its x and the
// previous point's y.
Segment StepPath(const Segment& segment);
// The same into `out`, its storage reused.
void StepPath(const Segment& segment, Segment& out);
// The path without the points a line drawn straight past them would miss by less than `tolerance`
// pixels vertically: a run of nearly equal levels becomes one segment. The first and last points and
// every vertical jump are kept; x must not decrease along the path.
Segment SimplifyPath(const Segment& path, double tolerance);
void SimplifyPath(const Segment& path, double tolerance, Segment& out);
// A long path cut into pieces, each beginning where the last ended, of at most `points` points and
// ending once it has climbed and fallen `travel` pixels in all. Cairo rasterises a stroke in time that
// grows with the number of its edges crossing each pixel row, so a long wiggly line is far quicker
// drawn as short pieces; with opaque colours and round caps the pieces join without a seam.
std::vector<Segment> SplitForStroking(const Segment& path, std::size_t points, double travel);
// Markers sit on the samples when the samples in view are at least 12 dip apart on average.
bool MarkersShown(const Samples& samples, GameKind game, const View& view, int plotWidth,
                  const DipScale& dip);

// The sample nearest to a time over the whole ring; of two equally near the newer one. The samples
// must not be empty.
std::size_t NearestSample(const Samples& samples, GameKind game, double time);
// "%.1f s" of the elapsed seconds for Creatures 1, "Tick %d" otherwise.
wxString HoverHeader(const HistorySample& sample, GameKind game);
// "%.3f", or "n/a" for a missing level.
wxString FormatReadoutValue(double level);

struct BoxSize {
    int width = 0;
    int height = 0;
};
BoxSize HoverBoxSize(int headerWidth, int widestName, int widestValue, std::size_t rows, int textHeight,
                     const DipScale& dip);
// Right of the hover line, or left of it when the box would pass the plot's right edge; never left of
// the plot. The y is the top of the box.
wxPoint HoverBoxPosition(double sampleX, const BoxSize& box, const PlotRect& rect, const DipScale& dip);

// The view operations. Each returns whether the plot must be repainted; the Reset zoom button is
// enabled exactly while `zoomed` is set.
bool ZoomAt(ViewState& state, const Samples& samples, GameKind game, double factor, double anchor);
bool Pan(ViewState& state, const Samples& samples, GameKind game, double fraction);
// Moves a dragged view so that the time under the button follows the mouse.
bool DragTo(ViewState& state, const Samples& samples, GameKind game, int mouseX, int plotWidth);
bool ResetView(ViewState& state);

// The zoom factor of a vertical wheel turn, and the pan fraction of a horizontal one.
double WheelZoomFactor(int rotation, int delta);
double WheelPanFraction(int rotation, int delta);
// Where along the plot's width the mouse is, 0 to 1.
double AnchorAt(int mouseX, const PlotRect& rect);

} // namespace HistoryGraph
