// Draws the History graph's series: the area fills, then the lines and their markers, in list order.
// A full ring of eight smoothed lines across a wide plot is more than one core strokes within a frame,
// so the plot is cut into bands of whole pixel columns that threads draw side by side: the window's
// thread straight into the graph, the others each into an image of its own (an image is the one
// drawing surface the toolkit lets a thread other than the window's own use), which the window's
// thread then lays over the graph. The points are prepared
// on the window's thread and only read by the bands.
#pragma once

#include "ui/tabs/history/HistoryGraph.h"

#include <wx/gdicmn.h>

#include <cstddef>
#include <vector>

class wxGraphicsContext;

namespace HistoryPaint {

// A colour as plain numbers: the toolkit's colour objects share reference counts that threads must not
// touch at the same time, so each band makes its own from these.
struct Rgba {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    unsigned char alpha = 255;
};

// One run of usable levels, in window pixels; x never decreases along any of the three.
struct Run {
    HistoryGraph::Segment fill; // the fill's upper edge (area graph only)
    HistoryGraph::Segment line; // the stroked path; empty for a lone sample
    HistoryGraph::Segment dots; // the recorded samples that get a marker
};

struct Series {
    Rgba colour;
    std::vector<Run> runs;
};

struct Style {
    double lineWidth = 1.5;
    // A stepped line has only level and upright pieces: mitred corners and square ends draw it as
    // boxes, at about half the cost of round ones, and at this width they cover the same pixels.
    bool stepped = false;
    unsigned char fillAlpha = 50;
    double dotRadius = 2.5;
    double baseline = 0.0; // y of the fills' lower edge
};

// How many threads drawing the series is worth, of up to `threads`: one while the series are little
// to draw, since each band another thread draws costs an image of its own the size of the band,
// converted three times between the toolkit's image and cairo's surface, which for a few hundred
// samples (the ring's first minutes, a few series) is more than drawing the lines. The work counts
// each point of the lines, fills and markers, and a long climb as many points, for cairo's time to
// stroke a line grows with its length as well as with its points.
std::size_t ThreadsFor(const std::vector<Series>& series, std::size_t threads);

// How many bands a plot of that width is cut into for `threads` threads: one for a single thread,
// else a few for each thread, none much narrower than a hundred pixels.
std::size_t BandCount(int plotWidth, std::size_t threads);

// Draws the series into `gc` within `clip` (window pixels) with up to `threads` threads, the calling
// one among them, as many as ThreadsFor gives. With one thread, or a plot too narrow to cut,
// everything is drawn straight into `gc`.
void PaintSeries(wxGraphicsContext& gc, const std::vector<Series>& series, const Style& style,
                 const wxRect& clip, std::size_t threads);

} // namespace HistoryPaint
