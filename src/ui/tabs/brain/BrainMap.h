// The custom-drawn, scrollable, zoomable map of one brain: every lobe as a grid of neuron cells
// coloured by the chosen neuron value, with a title, and the connection lines the Brain panel chooses.
// The control holds the state and paints; layout, geometry, hit-testing, keys, colours and text
// fitting are plain functions beside it (LobeLayout, MapLines, LineBucketGrid, MapInteraction,
// MapColours, MapPaintRules).
#pragma once

#include "ui/tabs/brain/BrainMapTypes.h"
#include "ui/tabs/brain/LineCanvas.h"

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct EngineSnapshot;
class wxDC;
class wxFocusEvent;
class wxKeyEvent;
class wxMouseCaptureLostEvent;
class wxMouseEvent;
class wxPaintEvent;
class wxSizeEvent;

namespace BrainView {

class MapTextCache;

// How the paint pass draws neuron-level lines.
enum class LineDrawing {
    // Background, cells and neuron lines are drawn in memory, unsmoothed, and put on the screen in one
    // piece (LineCanvas); what cannot be drawn there (self loops, lobe-level lines with their arrows)
    // and everything after it is drawn line by line, unsmoothed too. The default: it keeps thousands
    // of lines within a frame.
    Canvas,
    // Lines of one pen stroked together through the graphics context, smoothed.
    Batched,
    // Every line drawn on its own through the device context, smoothed.
    PerLine,
};

class BrainMap : public wxScrolled<wxPanel> {
public:
    explicit BrainMap(wxWindow* parent);
    ~BrainMap() override;

    // Set by the owner after construction; an empty one is skipped.
    std::function<void(Selection)> onSelect;
    std::function<void()> onClearSelection;
    std::function<void(Selection)> onActivate;
    std::function<void()> onZoomChanged;
    std::function<void()> onHoverLobeChanged;
    std::function<wxString(Selection)> tooltipTitleProvider;
    std::function<void(Selection, wxPoint)> onContextMenu;

    // The neuron value that colours the cells; the owner writes it and then calls SetBrain again.
    std::int32_t metric = 0;

    // A null snapshot clears. The layout is kept when the lobes are laid out as before.
    void SetBrain(std::shared_ptr<const EngineSnapshot> brain);
    void SetConnections(std::vector<BrainMapLine> lines, bool emphasisMode);
    void SetMessage(const wxString& message);
    void SetSelection(const std::optional<Selection>& selection, bool scrollIntoView);
    // Zooms keeping the area under the anchor (client coordinates) in place.
    void ZoomAt(double zoom, wxPoint anchor);
    // Recomputes placements, line geometry, the virtual size and the bucket grid, then repaints.
    bool Layout() override;

    const std::shared_ptr<const EngineSnapshot>& Brain() const { return brain_; }
    double Zoom() const { return zoom_; }
    const std::optional<Selection>& Hover() const { return hover_; }
    const std::optional<Selection>& CurrentSelection() const { return selection_; }
    const wxString& Message() const { return message_; }
    wxString LobeTitle(std::int32_t lobe) const;

    // Read-back for the owner's tests and the benchmarks.
    const std::vector<LobePlacement>& Placements() const { return placements_; }
    const std::vector<BrainMapLine>& Lines() const { return lines_; }
    const std::vector<LineGeometry>& Geometry() const { return geometry_; }
    const LineBuckets& Buckets() const { return buckets_; }
    bool NativePlacement() const { return nativePlacement_; }
    std::int32_t CellSize() const { return cellSize_; }
    const std::vector<float>& LobeMaxima() const { return lobeMaxima_; }
    const wxString& LastTooltipTitle() const { return lastTooltipTitle_; }
    bool Dragging() const { return dragging_; }
    int LayoutCount() const { return layouts_; }

    LineDrawing Drawing() const { return drawing_; }
    void SetDrawing(LineDrawing drawing);
    // Paints the map's area `update` (logical coordinates) onto a device context prepared for logical
    // coordinates, as a paint event does.
    void PaintArea(wxDC& dc, const wxRect& update);
    // The client area (client coordinates) of the hovered cell's repaint, empty without a hover.
    wxRect HoverCellArea() const;

private:
    class Measure;
    struct PaintPass;

    void ApplyLayout();
    void RebuildConnectionGeometry();
    void RebuildHitBuckets();
    void ClearHover();
    void RefreshHoverCell();
    void UpdateTooltip(bool force);
    void ScrollSelectionIntoView();
    void SelectFromUser(const Selection& selection);
    const LobePlacement* PlacementOf(std::int32_t lobe) const;
    wxPoint ToLogical(const wxPoint& client) const;

    // Painting (BrainMapPaint.cpp, BrainMapConnections.cpp).
    void OnPaint(wxPaintEvent& event);
    void DrawCells(PaintPass& pass, int passNumber);
    void DrawCellMark(wxDC& dc, const wxRect& rect, const wxColour& colour, int width);
    void DrawCellTexts(PaintPass& pass);
    void DrawLobeFrames(PaintPass& pass);
    void DrawMessage(wxDC& dc);
    void DrawConnections(PaintPass& pass, int passNumber);
    void DrawLineGroup(PaintPass& pass, bool highlighted, bool halo);
    void FlushCanvas(PaintPass& pass);
    void FlushBatch(PaintPass& pass);
    void SetLinePen(PaintPass& pass, const BrainMapLine& line, const LineGeometry& entry, bool highlighted,
                    bool halo);

    // Interaction (BrainMapInput.cpp).
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnMagnify(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);

    std::shared_ptr<const EngineSnapshot> brain_;
    std::vector<LobePlacement> placements_;
    std::vector<BrainMapLine> lines_;
    std::vector<LineGeometry> geometry_;
    LineBuckets buckets_;
    wxRect contentBounds_; // the cells and lines, logical coordinates
    bool emphasisMode_ = false;
    std::vector<float> lobeMaxima_;
    float overallMaximum_ = 0.0f;
    std::optional<Selection> selection_;
    std::optional<Selection> hover_;
    wxString lastTooltipTitle_;
    wxString message_;
    bool nativePlacement_ = false;
    double zoom_ = 1.0;
    std::int32_t cellSize_ = 1;
    wxPoint pressPoint_;
    bool leftPressed_ = false;
    wxPoint pressViewStart_;
    bool dragging_ = false;

    std::unique_ptr<MapMeasure> measure_;
    std::unique_ptr<MapTextCache> cellTexts_;
    LineDrawing drawing_ = LineDrawing::Canvas;
    LineCanvas canvas_;
    std::array<wxBitmap, 2> canvasBitmaps_;
    int nextCanvasBitmap_ = 0;
    int layouts_ = 0;
    bool inLayout_ = false;
    bool layoutAgain_ = false;
};

} // namespace BrainView
