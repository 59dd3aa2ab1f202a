// The History tab's graph window: paints the panel's samples and series with the geometry of
// HistoryGraph, and turns the wheel, a pinch, the left button and the keys into zoom, pan and reset of
// its view. It reads the recorder, the series list, the graph type and the game from its panel.
#pragma once

#include "ui/tabs/history/HistoryGraph.h"
#include "ui/tabs/history/HistorySeriesPainter.h"

#include <wx/bitmap.h>
#include <wx/graphics.h>
#include <wx/panel.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class HistoryPanel;
class wxContextMenuEvent;
class wxKeyEvent;
class wxMouseCaptureLostEvent;
class wxMouseEvent;
class wxPaintEvent;
class wxSizeEvent;

class HistoryPlot : public wxPanel {
public:
    HistoryPlot(HistoryPanel& panel, wxWindow* parent);

    // The plot rectangle in the window's current size; recomputes the value range first when it is
    // marked stale.
    HistoryGraph::PlotRect ComputePlotLayout();
    // The samples or the series changed: the value range is computed again and the graph redrawn.
    void MarkValueRangeStale() {
        valueRangeStale_ = true;
        tracesStale_ = true;
        ++layerSerial_;
    }
    // Something drawn changed that the graph cannot see itself (the font, the palette's colours).
    void InvalidateLayer() { ++layerSerial_; }
    // Everything the paint handler draws, on any device context of that size (the benchmark paints
    // into a bitmap).
    void Paint(wxDC& dc, const wxSize& client);

    // How many threads may draw the series at once (at least 1; by default the processor's cores, up
    // to 8).
    void SetDrawingThreads(std::size_t threads);
    std::size_t DrawingThreads() const { return drawingThreads_; }

    void ZoomAt(double factor, double anchor);
    void Pan(double fraction);
    void ResetView();

    // Runs after every change of `zoomed`, so the panel can enable its Reset zoom button.
    std::function<void()> onZoomChanged;

    const HistoryGraph::ViewState& ViewState() const { return view_; }
    const HistoryGraph::ValueRange& CachedValueRange() const { return valueRange_; }
    bool ValueRangeStale() const { return valueRangeStale_; }

private:
    // What the graph below the hover readout was drawn from. While it holds, a repaint (the mouse
    // moving the readout, an expose) copies the drawn layer instead of drawing every line again.
    struct LayerKey {
        wxSize client;
        std::uint64_t serial = 0;
        bool dark = false;
        HistorySeries::GraphType type = HistorySeries::GraphType::Line;
        GameKind game = GameKind::Creatures3;
        double viewStart = 0.0;
        double viewEnd = 0.0;
        friend bool operator==(const LayerKey&, const LayerKey&) = default;
    };

    struct Tools {
        bool built = false;
        bool dark = false;
        wxGraphicsPen grid;      // the zero line
        wxGraphicsPen gridFaint; // the other value lines
        wxGraphicsPen hoverLine;
        wxGraphicsPen hoverRing;
        wxGraphicsPen boxOutline;
        wxGraphicsBrush boxFill;
        std::array<wxGraphicsBrush, 8> solid; // the hover readout's rings and swatches
    };

    HistoryGraph::PlotRect LayoutFor(const wxSize& client);
    void PaintLayer(wxDC& dc, const wxSize& client, const HistoryGraph::PlotRect& rect,
                    const std::optional<HistoryGraph::Mapping>& mapping);
    void EnsureTools();
    void EnsureTraces();
    // Maps a run of a trace and keeps what can show of it, at most a few points per pixel column,
    // in drawn_ (stepped for the step graph); mapped_ keeps the recorded points of that stretch.
    // False when nothing of the run shows.
    bool PrepareRun(const HistoryGraph::Trace& trace, std::size_t run, const HistoryGraph::Mapping& mapping);
    int TextHeight() const;
    int TextWidth(const wxString& text) const;
    HistoryGraph::DipScale Dip() const;
    void AfterViewChange(bool repaint, bool wasZoomed);

    void PaintGrid(wxGraphicsContext& gc, const HistoryGraph::PlotRect& rect, const wxColour& axisText);
    void PaintTicks(wxGraphicsContext& gc, const HistoryGraph::Mapping& mapping, const wxColour& axisText,
                    int windowWidth);
    void PaintSeries(wxGraphicsContext& gc, const HistoryGraph::Mapping& mapping, const wxRect& clip);
    void PaintHover(wxGraphicsContext& gc, wxDC& dc, const HistoryGraph::Mapping& mapping);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnMagnify(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    HistoryPanel& panel_;
    HistoryGraph::ViewState view_;
    HistoryGraph::ValueRange valueRange_;
    bool valueRangeStale_ = true;
    Tools tools_;
    wxBitmap layer_;
    wxSize layerSize_;
    double layerScale_ = 0.0;
    std::optional<LayerKey> layerKey_;
    std::uint64_t layerSerial_ = 0;

    // The graphed series' points, taken from the ring when the samples or the series change.
    std::vector<HistoryGraph::Trace> traces_;
    std::vector<HistorySeries::SeriesEntry> traceSeries_;
    GameKind traceGame_ = GameKind::Creatures3;
    bool tracesStale_ = true;
    // Reused from run to run and paint to paint.
    HistoryGraph::Segment mapped_;
    std::size_t mappedFirst_ = 0;
    std::size_t mappedLast_ = 0;
    HistoryGraph::Segment columns_;
    HistoryGraph::Segment drawn_;
    // What the series draw, prepared on this thread for the drawing threads to read.
    std::vector<HistoryPaint::Series> prepared_;
    std::size_t drawingThreads_ = 1;
};
