#include "ui/tabs/history/HistorySeriesPainter.h"

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <system_error>
#include <thread>

namespace HistoryPaint {
namespace {

using HistoryGraph::PlotPoint;
using HistoryGraph::Segment;

// The longest stroked piece of a line, in points and in vertical pixels; see StrokeBreaks.
constexpr std::size_t kStrokePiece = 48;
constexpr double kStrokeTravel = 160;
// Narrower bands balance the threads' work better; each costs its own pens and image.
constexpr int kBandWidth = 128;
constexpr std::size_t kBandsPerThread = 3;
// The work below which one thread draws everything: about a third of a 60 Hz frame of stroking, and
// about what making the bands' images and laying them over a plot of the window's size costs.
constexpr double kThreadedWork = 4000;
// The vertical pixels of line that cost about as much as a point.
constexpr double kClimbPerPoint = 64;

wxColour MakeColour(const Rgba& colour, unsigned char alpha) {
    return wxColour(colour.red, colour.green, colour.blue, alpha);
}

// The pens and brushes of one band, made by the thread that draws with them.
struct Tools {
    std::vector<wxGraphicsPen> lines;
    std::vector<wxGraphicsBrush> solids;
    std::vector<wxGraphicsBrush> fills;
};

Tools MakeTools(wxGraphicsRenderer& renderer, const std::vector<Series>& series, const Style& style) {
    Tools tools;
    for (const Series& entry : series) {
        const wxColour colour = MakeColour(entry.colour, 255);
        wxGraphicsPenInfo pen(colour);
        pen.Width(style.lineWidth);
        if (style.stepped)
            pen.Join(wxJOIN_MITER).Cap(wxCAP_PROJECTING);
        else
            pen.Join(wxJOIN_BEVEL).Cap(wxCAP_ROUND);
        tools.lines.push_back(renderer.CreatePen(pen));
        tools.solids.push_back(renderer.CreateBrush(wxBrush(colour)));
        tools.fills.push_back(renderer.CreateBrush(wxBrush(MakeColour(entry.colour, style.fillAlpha))));
    }
    return tools;
}

// Draws what of the series reaches into the columns [low, high): a point farther out than a line's
// width and a marker's size cannot touch them, and is left out with all before or after it but the
// nearest, so that the lines into the band keep their slope.
void DrawBand(wxGraphicsContext& gc, const std::vector<Series>& series, const Style& style, double low,
              double high) {
    const double reach = std::max(style.lineWidth, 2 * style.dotRadius) + 2;
    const Tools tools = MakeTools(*gc.GetRenderer(), series, style);

    // A fill's upper edge lies under its series' line, so smoothing it buys nothing visible, and
    // unsmoothed fills of the whole plot cost a third as much.
    gc.SetPen(wxNullGraphicsPen);
    gc.SetAntialiasMode(wxANTIALIAS_NONE);
    for (std::size_t s = 0; s < series.size(); ++s) {
        // The runs of a series lie side by side in time: one path fills them all.
        wxGraphicsPath path = gc.CreatePath();
        bool any = false;
        for (const Run& run : series[s].runs) {
            const auto [first, last] = HistoryGraph::PointsWithin(run.fill, low - reach, high + reach);
            if (last - first < 2)
                continue;
            path.MoveToPoint(run.fill[first].x, style.baseline);
            for (std::size_t i = first; i < last; ++i)
                path.AddLineToPoint(run.fill[i].x, run.fill[i].y);
            path.AddLineToPoint(run.fill[last - 1].x, style.baseline);
            path.CloseSubpath();
            any = true;
        }
        if (any) {
            gc.SetBrush(tools.fills[s]);
            gc.FillPath(path, wxODDEVEN_RULE);
        }
    }

    gc.SetAntialiasMode(wxANTIALIAS_DEFAULT);
    Segment piece;
    std::vector<std::size_t> breaks;
    for (std::size_t s = 0; s < series.size(); ++s) {
        gc.SetPen(tools.lines[s]);
        wxGraphicsPath dots = gc.CreatePath();
        bool anyDot = false;
        for (const Run& run : series[s].runs) {
            const auto [first, last] = HistoryGraph::PointsWithin(run.line, low - reach, high + reach);
            if (last - first >= 2) {
                piece.assign(run.line.begin() + static_cast<std::ptrdiff_t>(first),
                             run.line.begin() + static_cast<std::ptrdiff_t>(last));
                HistoryGraph::StrokeBreaks(piece, kStrokePiece, kStrokeTravel, breaks);
                for (std::size_t b = 0; b + 1 < breaks.size(); ++b) {
                    wxGraphicsPath line = gc.CreatePath();
                    line.MoveToPoint(piece[breaks[b]].x, piece[breaks[b]].y);
                    for (std::size_t i = breaks[b] + 1; i <= breaks[b + 1]; ++i)
                        line.AddLineToPoint(piece[i].x, piece[i].y);
                    gc.StrokePath(line);
                }
            }
            const auto [dotFirst, dotLast] = HistoryGraph::PointsWithin(run.dots, low - reach, high + reach);
            for (std::size_t i = dotFirst; i < dotLast; ++i) {
                dots.AddCircle(run.dots[i].x, run.dots[i].y, style.dotRadius);
                anyDot = true;
            }
        }
        if (anyDot) {
            gc.SetBrush(tools.solids[s]);
            gc.FillPath(dots);
        }
    }
}

// A band that another thread draws into an image, transparent where nothing is drawn, or that the
// calling thread draws straight into the graph (`direct`).
struct Band {
    wxRect area;
    wxGraphicsBitmap bitmap;
    bool drawn = false;
    bool direct = false;
};

void DrawBandImage(wxGraphicsRenderer& renderer, const std::vector<Series>& series, const Style& style,
                   Band& band) noexcept {
    try {
        wxImage image(band.area.GetWidth(), band.area.GetHeight(), true);
        image.InitAlpha();
        std::fill_n(image.GetAlpha(), static_cast<std::size_t>(band.area.GetWidth()) * band.area.GetHeight(),
                    0);
        {
            // The image receives the drawing when its context goes.
            std::unique_ptr<wxGraphicsContext> gc(renderer.CreateContextFromImage(image));
            if (!gc)
                return;
            gc->Translate(-band.area.GetLeft(), -band.area.GetTop());
            DrawBand(*gc, series, style, band.area.GetLeft(), band.area.GetRight() + 1);
        }
        band.bitmap = renderer.CreateBitmapFromImage(image);
        band.drawn = !band.bitmap.IsNull();
    } catch (...) {
        // Left undrawn: the window's thread draws the band itself.
        band.drawn = false;
    }
}

void DrawBandDirectly(wxGraphicsContext& gc, const std::vector<Series>& series, const Style& style,
                      const wxRect& area) {
    gc.PushState();
    gc.Clip(area.GetLeft(), area.GetTop(), area.GetWidth(), area.GetHeight());
    DrawBand(gc, series, style, area.GetLeft(), area.GetRight() + 1);
    gc.PopState();
}

} // namespace

std::size_t ThreadsFor(const std::vector<Series>& series, std::size_t threads) {
    if (threads <= 1)
        return 1;
    double work = 0;
    for (const Series& entry : series) {
        for (const Run& run : entry.runs) {
            work += static_cast<double>(run.fill.size() + run.line.size() + run.dots.size());
            for (std::size_t i = 1; i < run.line.size(); ++i)
                work += std::abs(run.line[i].y - run.line[i - 1].y) / kClimbPerPoint;
        }
        if (work >= kThreadedWork)
            return threads;
    }
    return 1;
}

std::size_t BandCount(int plotWidth, std::size_t threads) {
    if (threads <= 1)
        return 1;
    const auto fit = static_cast<std::size_t>(std::max(plotWidth, 0) / kBandWidth);
    return std::clamp<std::size_t>(fit, 1, threads * kBandsPerThread);
}

void PaintSeries(wxGraphicsContext& gc, const std::vector<Series>& series, const Style& style,
                 const wxRect& clip, std::size_t threads) {
    if (series.empty() || clip.IsEmpty())
        return;
    threads = ThreadsFor(series, threads);
    const std::size_t count = BandCount(clip.GetWidth(), threads);
    if (count <= 1) {
        DrawBandDirectly(gc, series, style, clip);
        return;
    }
    const std::vector<int> edges = HistoryGraph::BandEdges(clip.GetLeft(), clip.GetWidth(), count);
    std::vector<Band> bands(count);
    for (std::size_t b = 0; b < count; ++b)
        bands[b].area = wxRect(edges[b], clip.GetTop(), edges[b + 1] - edges[b], clip.GetHeight());

    // Each thread takes the next band not yet taken, so that one that meets a steep stretch of lines
    // does not hold the others up. The calling thread draws the bands it takes straight into the graph.
    std::atomic<std::size_t> next{0};
    wxGraphicsRenderer& renderer = *gc.GetRenderer();
    {
        std::vector<std::jthread> workers;
        for (std::size_t t = 1; t < threads && t < count; ++t) {
            try {
                workers.emplace_back([&] {
                    for (std::size_t b = next++; b < count; b = next++)
                        DrawBandImage(renderer, series, style, bands[b]);
                });
            } catch (const std::system_error&) {
                break; // no more threads to be had: fewer draw
            }
        }
        for (std::size_t b = next++; b < count; b = next++) {
            DrawBandDirectly(gc, series, style, bands[b].area);
            bands[b].direct = true;
        }
    }
    for (const Band& band : bands) {
        if (band.direct)
            continue;
        if (band.drawn)
            gc.DrawBitmap(band.bitmap, band.area.GetLeft(), band.area.GetTop(), band.area.GetWidth(),
                          band.area.GetHeight());
        else
            DrawBandDirectly(gc, series, style, band.area);
    }
}

} // namespace HistoryPaint
