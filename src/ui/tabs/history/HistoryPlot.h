// The History tab's graph window: paints the panel's samples and series with the geometry of
// HistoryGraph, and turns the wheel, a pinch, the left button and the keys into zoom, pan and reset of
// its view. It reads the recorder, the series list, the graph type and the game from its panel.
#pragma once

#include "ui/tabs/history/HistoryGraph.h"

#include <wx/graphics.h>
#include <wx/panel.h>

#include <array>
#include <functional>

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
    void MarkValueRangeStale() { valueRangeStale_ = true; }

    void ZoomAt(double factor, double anchor);
    void Pan(double fraction);
    void ResetView();

    // Runs after every change of `zoomed`, so the panel can enable its Reset zoom button.
    std::function<void()> onZoomChanged;

    const HistoryGraph::ViewState& ViewState() const { return view_; }
    const HistoryGraph::ValueRange& CachedValueRange() const { return valueRange_; }
    bool ValueRangeStale() const { return valueRangeStale_; }

private:
    struct Tools {
        bool built = false;
        bool dark = false;
        wxGraphicsPen grid;      // the zero line
        wxGraphicsPen gridFaint; // the other value lines
        wxGraphicsPen hoverLine;
        wxGraphicsPen hoverRing;
        wxGraphicsPen boxOutline;
        wxGraphicsBrush boxFill;
        std::array<wxGraphicsPen, 8> line;
        std::array<wxGraphicsBrush, 8> solid;
        std::array<wxGraphicsBrush, 8> area;
    };

    void EnsureTools();
    int TextHeight() const;
    int TextWidth(const wxString& text) const;
    HistoryGraph::DipScale Dip() const;
    void AfterViewChange(bool repaint, bool wasZoomed);

    void PaintGrid(wxGraphicsContext& gc, const HistoryGraph::PlotRect& rect, const wxColour& axisText);
    void PaintTicks(wxGraphicsContext& gc, const HistoryGraph::Mapping& mapping, const wxColour& axisText);
    void PaintSeries(wxGraphicsContext& gc, const HistoryGraph::Mapping& mapping);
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
};
