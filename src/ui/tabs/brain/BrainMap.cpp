/*
 * Keeps the brain map's state and the steps that derive one part of it from another. A snapshot
 * and the lines give lobe placements, placements give line geometry, and geometry with the virtual
 * size gives the hit buckets, so a change at one stage means rebuilding those after it. Setters do
 * the least they can: a repaint when the shapes are unchanged, a new layout otherwise. Positions
 * are held in logical coordinates and converted to client coordinates only for scrolling and
 * repainting.
 */
#include "ui/tabs/brain/BrainMap.h"

#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/brain/LineBucketGrid.h"
#include "ui/tabs/brain/LobeLayout.h"
#include "ui/tabs/brain/MapFont.h"
#include "ui/tabs/brain/MapInteraction.h"
#include "ui/tabs/brain/MapLines.h"
#include "ui/tabs/brain/MapModel.h"
#include "ui/tabs/brain/MapTextCache.h"

#include <wx/dcclient.h>

#include <cmath>

namespace BrainView {

// The map's own window as the measure of its layout: its DIP scale and its small font.
class BrainMap::Measure : public MapMeasure {
public:
    // The pointer is not owned. The map owns this object, so it stays valid for as long as the
    // measure is used.
    explicit Measure(BrainMap* map) : map_(map) {}
    int FromDIP(int value) const override { return map_->FromDIP(value); }
    wxSize SmallTextExtent(const wxString& text) const override {
        const wxFont font = SmallFont(map_);
        int width = 0;
        int height = 0;
        // The font is passed along with the call, so the window's own font stays as it is.
        map_->GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
        return wxSize(width, height);
    }
    int SmallCharHeight() const override {
        wxClientDC dc(map_);
        dc.SetFont(SmallFont(map_));
        return dc.GetCharHeight();
    }
    // Each width runs from the start of the text to the end of that character, so the values
    // accumulate. On failure `widths` is left untouched.
    bool SmallPartialExtents(const wxString& text, std::vector<int>& widths) const override {
        wxClientDC dc(map_);
        dc.SetFont(SmallFont(map_));
        wxArrayInt extents;
        if (!dc.GetPartialTextExtents(text, extents))
            return false;
        widths.assign(extents.begin(), extents.end());
        return true;
    }

private:
    BrainMap* map_;
};

BrainMap::BrainMap(wxWindow* parent)
    : wxScrolled<wxPanel>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxHSCROLL | wxVSCROLL | wxWANTS_CHARS, "Brain map"),
      measure_(std::make_unique<Measure>(this)), cellTexts_(std::make_unique<MapTextCache>()) {
    // The paint handler has to cover the whole background itself, as the system no longer erases
    // it first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // One scroll unit is one pixel, which lets the code below hand logical pixel positions
    // straight to Scroll.
    SetScrollRate(1, 1);
    Bind(wxEVT_PAINT, &BrainMap::OnPaint, this);
    Bind(wxEVT_SIZE, &BrainMap::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &BrainMap::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &BrainMap::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &BrainMap::OnCaptureLost, this);
    Bind(wxEVT_RIGHT_DOWN, &BrainMap::OnRightDown, this);
    Bind(wxEVT_LEFT_DCLICK, &BrainMap::OnLeftDoubleClick, this);
    Bind(wxEVT_MOTION, &BrainMap::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &BrainMap::OnLeave, this);
    Bind(wxEVT_MOUSEWHEEL, &BrainMap::OnWheel, this);
    Bind(wxEVT_MAGNIFY, &BrainMap::OnMagnify, this);
    Bind(wxEVT_KEY_DOWN, &BrainMap::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &BrainMap::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &BrainMap::OnFocus, this);
}

// Defined here because the header only declares MapTextCache, and unique_ptr needs the complete
// type to delete it.
BrainMap::~BrainMap() = default;

wxString BrainMap::LobeTitle(std::int32_t lobe) const {
    if (brain_ == nullptr)
        return wxString();
    return BrainView::LobeTitle(*brain_, lobe);
}

// The layouts are compared before the snapshot is replaced, and a hover that will not survive is
// cleared while brain_ and the placements still belong to it. The maxima are worked out on each
// call, so passing the same snapshot again is enough after `metric` was changed.
void BrainMap::SetBrain(std::shared_ptr<const EngineSnapshot> brain) {
    const bool sameLayout = SameLobeLayout(brain_.get(), brain.get());
    if (!sameLayout && hover_)
        ClearHover();
    brain_ = std::move(brain);
    if (selection_ && !SelectionFits(brain_.get(), *selection_))
        selection_.reset();
    BrainView::LobeMaxima maxima = ComputeLobeMaxima(brain_.get(), metric);
    lobeMaxima_ = std::move(maxima.lobes);
    overallMaximum_ = maxima.overall;
    if (sameLayout)
        Refresh();
    else
        Layout();
    // A hover that is left here has kept its cell, but its title may have changed with the new
    // data.
    if (hover_)
        UpdateTooltip(false);
}

void BrainMap::SetConnections(std::vector<BrainMapLine> lines, bool emphasisMode) {
    // Sorting comes before the comparison because lines_ is held in sorted order.
    SortLinesForDrawing(lines, emphasisMode);
    // With equal shapes the geometry and buckets still hold, so other changes to the lines need
    // only a repaint.
    const bool same = lines.size() == geometry_.size() && SameLineShapes(lines_, lines);
    lines_ = std::move(lines);
    emphasisMode_ = emphasisMode;
    if (same) {
        Refresh();
        return;
    }
    RebuildConnectionGeometry();
    const wxRect extent = LinesExtent(geometry_);
    const wxSize virtualSize = GetVirtualSize();
    // The last pixel is compared, hence the - 1: an extent from 0 with width 100 ends at 99 and
    // fits a virtual width of 100.
    if (!extent.IsEmpty() && (extent.x < 0 || extent.y < 0 || extent.x + extent.width - 1 >= virtualSize.x ||
                              extent.y + extent.height - 1 >= virtualSize.y)) {
        // At zoom 1 the lobes are laid out afresh around the lines. At any other zoom they keep
        // their arrangement and are only shifted, so the zoomed view does not jump.
        if (zoom_ == 1.0) {
            Layout();
            return;
        }
        const int margin = FromDIP(10);
        // With a margin of 10 and lines starting at x = -25 the shift is 35, which puts their
        // leftmost pixel at 10.
        const wxPoint shift(extent.x < 0 ? margin - extent.x : 0, extent.y < 0 ? margin - extent.y : 0);
        for (LobePlacement& placement : placements_) {
            placement.grid.Offset(shift);
            if (!placement.title.IsEmpty())
                placement.title.Offset(shift);
        }
        // Only ever enlarges the virtual size. It comes before the Scroll below, which cannot go
        // beyond the virtual area.
        SetVirtualSize(std::max(virtualSize.x + shift.x, margin + shift.x + extent.x + extent.width),
                       std::max(virtualSize.y + shift.y, margin + shift.y + extent.y + extent.height));
        // The placements have moved, so the geometry is built again, and scrolling by the same
        // shift keeps the picture still on the screen.
        if (shift != wxPoint(0, 0)) {
            RebuildConnectionGeometry();
            const wxPoint start = GetViewStart();
            Scroll(start.x + shift.x, start.y + shift.y);
        }
    }
    RebuildHitBuckets();
    Refresh();
}

void BrainMap::SetMessage(const wxString& message) {
    if (message == message_)
        return;
    message_ = message;
    // The box stays put in the client area, so the whole window is repainted on every scroll while
    // it is shown instead of moving what is already drawn.
    EnableScrolling(message_.empty(), message_.empty());
    Refresh();
}

void BrainMap::SetSelection(const std::optional<Selection>& selection, bool scrollIntoView) {
    selection_ = selection;
    Refresh();
    if (scrollIntoView && selection_)
        ScrollSelectionIntoView();
}

void BrainMap::SetDrawing(LineDrawing drawing) {
    if (drawing == drawing_)
        return;
    drawing_ = drawing;
    Refresh();
}

bool BrainMap::Layout() {
    // Setting the virtual size can show or hide a scroll bar, which resizes the client area and may
    // come back here: the outer call then lays out once more with the final size, and only once, so
    // that scroll bars that come and go with each other's layout cannot loop.
    if (inLayout_) {
        layoutAgain_ = true;
        return true;
    }
    inLayout_ = true;
    ApplyLayout();
    // A request that arrived during the first pass is met here, when the client area has its new
    // size.
    if (layoutAgain_)
        ApplyLayout();
    // Cleared after the second pass, since that pass can set it again and would otherwise cost the
    // next call an extra layout.
    layoutAgain_ = false;
    inLayout_ = false;
    Refresh();
    return true;
}

// The order is fixed: geometry needs the new placements, and the buckets need both the geometry
// and the new virtual size. The old cell size goes into the layout and the resulting one replaces
// it.
void BrainMap::ApplyLayout() {
    ++layouts_;
    MapLayout layout = LayOutLobes(brain_.get(), lines_, GetClientSize(), zoom_, cellSize_, *measure_);
    placements_ = std::move(layout.placements);
    nativePlacement_ = layout.nativePlacement;
    cellSize_ = layout.cellSize;
    SetVirtualSize(layout.virtualSize);
    RebuildConnectionGeometry();
    RebuildHitBuckets();
}

void BrainMap::RebuildConnectionGeometry() {
    geometry_ = LineGeometryBuilder(lines_, *measure_).Build(brain_.get(), placements_);
    // Where cells and lines can be: the canvas of a repaint need not reach beyond it.
    contentBounds_ = LinesExtent(geometry_);
    // Each grid is widened by one pixel on every side, so a grid covering 40 to 139 counts as 39
    // to 140.
    for (const LobePlacement& placement : placements_)
        contentBounds_ = contentBounds_.IsEmpty() ? wxRect(placement.grid).Inflate(1)
                                                  : contentBounds_.Union(wxRect(placement.grid).Inflate(1));
}

void BrainMap::RebuildHitBuckets() {
    buckets_ = BuildLineBuckets(geometry_, GetVirtualSize(), *measure_);
}

// The anchor is remembered as a distance in cells from the nearest lobe's grid, which stays
// meaningful when the cell size changes. With the grid at 100, cells of 10 and the anchor over 135
// that is 3.5 cells; if the grid is then at 200 with cells of 20, the point lies at 270, and an
// anchor at client x = 50 scrolls to 220.
void BrainMap::ZoomAt(double zoom, wxPoint anchor) {
    const double z = BoundedZoom(zoom, zoom_);
    if (z == zoom_ || ZoomRefused(z, zoom_, cellSize_, *measure_))
        return;
    const wxPoint logical = ToLogical(anchor);
    const int nearest = NearestPlacement(placements_, logical);
    std::int32_t lobe = -1;
    double relX = 0.0;
    double relY = 0.0;
    if (nearest >= 0) {
        const LobePlacement& placement = placements_[static_cast<std::size_t>(nearest)];
        // Only the lobe number is kept, because Layout replaces the placements and would leave the
        // reference dangling.
        lobe = placement.lobe;
        relX = static_cast<double>(logical.x - placement.grid.x) / placement.cell;
        relY = static_cast<double>(logical.y - placement.grid.y) / placement.cell;
    }
    zoom_ = z;
    Layout();
    if (const LobePlacement* placement = nearest >= 0 ? PlacementOf(lobe) : nullptr) {
        const double x = placement->grid.x + relX * placement->cell - anchor.x;
        const double y = placement->grid.y + relY * placement->cell - anchor.y;
        int unitX = 1;
        int unitY = 1;
        GetScrollPixelsPerUnit(&unitX, &unitY);
        // Negative targets become 0, and a scroll rate of 0 is treated as 1 to avoid dividing by
        // zero.
        Scroll(static_cast<int>(std::lround(std::max(0.0, x) / std::max(1, unitX))),
               static_cast<int>(std::lround(std::max(0.0, y) / std::max(1, unitY))));
    }
    if (onZoomChanged)
        onZoomChanged();
}

// Returns null for a lobe without a placement. The pointer is valid only until the next layout.
const LobePlacement* BrainMap::PlacementOf(std::int32_t lobe) const {
    for (const LobePlacement& placement : placements_) {
        if (placement.lobe == lobe)
            return &placement;
    }
    return nullptr;
}

wxPoint BrainMap::ToLogical(const wxPoint& client) const {
    return CalcUnscrolledPosition(client);
}

void BrainMap::ScrollSelectionIntoView() {
    // SetSelection stores a selection unchecked, so it is tested against the current brain before
    // its neuron is used.
    if (!selection_ || !SelectionFits(brain_.get(), *selection_))
        return;
    const LobePlacement* placement = PlacementOf(selection_->lobe);
    if (placement == nullptr)
        return;
    const wxRect visible(CalcUnscrolledPosition(wxPoint(0, 0)), GetClientSize());
    // No target means that no scrolling is needed.
    if (const auto target = ScrollToShow(placement->CellRect(selection_->neuron), visible))
        Scroll(target->x, target->y);
}

wxRect BrainMap::HoverCellArea() const {
    if (!hover_)
        return wxRect();
    const LobePlacement* placement = PlacementOf(hover_->lobe);
    if (placement == nullptr)
        return wxRect();
    wxRect area = placement->CellRect(hover_->neuron);
    area.Inflate(FromDIP(6));
    // Only the position is converted, as scrolling moves the cell without changing its size.
    area.SetPosition(CalcScrolledPosition(area.GetPosition()));
    return area;
}

void BrainMap::RefreshHoverCell() {
    const wxRect area = HoverCellArea();
    if (!area.IsEmpty())
        RefreshRect(area, false);
}

void BrainMap::ClearHover() {
    if (!hover_)
        return;
    const std::int32_t old = hover_->lobe;
    // The cell must be marked for repaint before the reset, because its area is worked out from
    // hover_.
    RefreshHoverCell();
    hover_.reset();
    RefreshHoverCell();
    UpdateTooltip(true);
    // The owner is told last, so that Hover() is already empty when it asks.
    if (old != -1 && onHoverLobeChanged)
        onHoverLobeChanged();
}

void BrainMap::UpdateTooltip(bool force) {
    const BrainNeuron* neuron = hover_ ? SelectedNeuron(brain_.get(), *hover_) : nullptr;
    if (neuron == nullptr) {
        UnsetToolTip();
        // Forgetting the title makes the next hover set its tooltip even if the title is the same
        // as before.
        lastTooltipTitle_.clear();
        return;
    }
    wxString title = tooltipTitleProvider ? tooltipTitleProvider(*hover_) : wxString();
    if (title.empty())
        title = NeuronEntryName(brain_->brain.lobes[static_cast<std::size_t>(hover_->lobe)], hover_->neuron);
    // An unchanged title leaves the tooltip alone unless the caller forces it.
    if (!force && title == lastTooltipTitle_)
        return;
    lastTooltipTitle_ = title;
    SetToolTip(TooltipText(*brain_, *hover_, title));
}

} // namespace BrainView
