/*
 * Turns a brain's lobes into pixel rectangles for the grids and titles, with one cell size and the
 * size of the virtual area. LayOutLobes measures the window, then picks the native or the flow
 * placement through UsesNativePlacement. Either one first places the lobes, then has the line
 * geometry built over those placements, and lastly shifts grids and titles together so that the
 * connection lines fit too. That order matters, because the lines depend on where the lobes are.
 * Placements stay in lobe order, so entry i belongs to lobe i.
 */
#include "ui/tabs/brain/LobeLayout.h"

#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/brain/MapLines.h"
#include "ui/tabs/brain/MapModel.h"

#include <algorithm>
#include <cmath>

namespace BrainView {

namespace {

// No cell is drawn smaller, whatever the zoom.
constexpr int kSmallestCell = 2;

// Pixel measures of the window that both placements share. With a margin of 10, a client width of
// 800 gives a usable width of 780.
struct Area {
    int margin = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    int width = 1;  // usable width
    int height = 1; // usable height
    int maxCell = 1;
};

// Moves grids and titles by the same amount, so their distances hold. An empty title means that no
// spot was found for it, and it is left as it is.
void Shift(std::vector<LobePlacement>& placements, const wxPoint& shift) {
    for (LobePlacement& placement : placements) {
        placement.grid.Offset(shift);
        if (!placement.title.IsEmpty())
            placement.title.Offset(shift);
    }
}

// Fills rows from left to right, each lobe as a block of title above grid, and afterwards makes
// room for lines that reach into the margin.
void FlowPlacement(const EngineSnapshot& brain, const LineGeometryBuilder& lineGeometry, const Area& area,
                   double zoom, const MapMeasure& measure, MapLayout& layout) {
    // With FromDIP(12) equal to 12, zoom 1.5 gives a cell of 18, while zoom 0.1 rounds to 1 and is
    // raised to kSmallestCell.
    const int cell = zoom == 1.0
                         ? measure.FromDIP(12)
                         : static_cast<int>(std::clamp(std::lround(zoom * measure.FromDIP(12)),
                                                       long{kSmallestCell}, static_cast<long>(area.maxCell)));
    layout.cellSize = cell;
    const int titleHeight = measure.SmallCharHeight() + measure.FromDIP(4);
    const int gap = measure.FromDIP(16);
    // With cells of 12, a usable width of 300 allows 25 columns, and 780 would allow 65 but is
    // held to 40. The lower bound covers a cell wider than the window.
    const int maxColumns = std::clamp(area.width / cell, 1, 40);
    int x = area.margin;
    int y = area.margin;
    int rowHeight = 0;
    int totalWidth = area.clientWidth;
    const auto& lobes = brain.brain.lobes;
    for (std::size_t i = 0; i < lobes.size(); ++i) {
        // A lobe without neurons still gets one column and one row, which also keeps the row
        // division from dividing by zero.
        const auto n = static_cast<std::int64_t>(lobes[i].neurons.size());
        const int columns =
            static_cast<int>(std::max<std::int64_t>(1, std::min<std::int64_t>(maxColumns, n)));
        // Rounds up so that a partly filled last row counts: 100 neurons in 40 columns take 3
        // rows.
        const int rows = static_cast<int>(std::max<std::int64_t>(1, (n + columns - 1) / columns));
        const int titleWidth =
            measure.SmallTextExtent(LobeTitle(brain, static_cast<std::int32_t>(i))).x + measure.FromDIP(4);
        const int gridWidth = columns * cell;
        const int gridHeight = rows * cell;
        const int blockWidth = gridWidth > titleWidth ? gridWidth : titleWidth;
        // The first block of a row is never wrapped, so one wider than the window stays put
        // instead of leaving an empty row above it.
        if (x > area.margin && x + blockWidth > area.width + area.margin) {
            y += rowHeight + gap;
            x = area.margin;
            rowHeight = 0;
        }
        LobePlacement placement;
        placement.lobe = static_cast<std::int32_t>(i);
        placement.grid = wxRect(x, y + titleHeight, gridWidth, gridHeight);
        placement.columns = columns;
        placement.cell = cell;
        placement.title = wxRect(x, y, titleWidth, titleHeight);
        layout.placements.push_back(placement);
        totalWidth = std::max(totalWidth, x + blockWidth + area.margin);
        x += blockWidth + gap;
        rowHeight = std::max(rowHeight, gridHeight + titleHeight);
    }
    // y is still the top of the last row, whose height no wrap has added yet.
    int totalHeight = y + rowHeight + area.margin;
    const wxRect extent = LinesExtent(lineGeometry.Build(&brain, layout.placements));
    if (!extent.IsEmpty()) {
        // Only lines that start before the margin move the layout: with a margin of 10, an extent
        // starting at -15 shifts it by 25, one starting at 40 not at all.
        const wxPoint shift(std::max(0, area.margin - extent.x), std::max(0, area.margin - extent.y));
        Shift(layout.placements, shift);
        // The extent was measured before the shift, so its far edge needs the shift added as well.
        totalWidth = std::max(totalWidth + shift.x, extent.x + extent.width + area.margin + shift.x);
        totalHeight = std::max(totalHeight + shift.y, extent.y + extent.height + area.margin + shift.y);
    }
    layout.virtualSize = wxSize(totalWidth, totalHeight);
}

// The grid rectangle around all lobes, in cells. The spans are divisors for the fitted cell size,
// so they are at least 1.
struct GridBounds {
    std::int64_t minX = 0;
    std::int64_t minY = 0;
    std::int64_t spanX = 1;
    std::int64_t spanY = 1;
};

// Finds the smallest rectangle that holds every lobe; an empty list gives the default bounds.
GridBounds NativeBounds(const EngineSnapshot& brain) {
    GridBounds bounds;
    const auto& lobes = brain.brain.lobes;
    std::int64_t maxX = 0;
    std::int64_t maxY = 0;
    for (std::size_t i = 0; i < lobes.size(); ++i) {
        const BrainLobe& lobe = lobes[i];
        // Widened before the addition, since a position near the 32-bit limit plus the width would
        // overflow.
        const std::int64_t right = static_cast<std::int64_t>(lobe.x) + lobe.width;
        const std::int64_t bottom = static_cast<std::int64_t>(lobe.y) + lobe.height;
        // The first lobe sets the bounds. Starting from 0 instead would stretch a brain whose
        // lobes begin at x 20 back to the origin.
        if (i == 0) {
            bounds.minX = lobe.x;
            bounds.minY = lobe.y;
            maxX = right;
            maxY = bottom;
            continue;
        }
        bounds.minX = std::min<std::int64_t>(bounds.minX, lobe.x);
        bounds.minY = std::min<std::int64_t>(bounds.minY, lobe.y);
        maxX = std::max(maxX, right);
        maxY = std::max(maxY, bottom);
    }
    bounds.spanX = std::max<std::int64_t>(1, maxX - bounds.minX);
    bounds.spanY = std::max<std::int64_t>(1, maxY - bounds.minY);
    return bounds;
}

// Places every lobe at its grid position with this cell and finds a free spot for each title; returns
// the extent of grids, titles and lines.
wxRect PlaceNativeLobes(const EngineSnapshot& brain, const LineGeometryBuilder& lineGeometry, int cell,
                        const GridBounds& bounds, const MapMeasure& measure,
                        std::vector<LobePlacement>& placements) {
    // NativePlacement may call this several times with ever smaller cells, so the previous attempt
    // is dropped.
    placements.clear();
    const auto& lobes = brain.brain.lobes;
    for (std::size_t i = 0; i < lobes.size(); ++i) {
        const BrainLobe& lobe = lobes[i];
        LobePlacement placement;
        placement.lobe = static_cast<std::int32_t>(i);
        // Positions count from the bounds' corner, which puts the leftmost and topmost lobes at 0.
        // As UsesNativePlacement limits the span to kMaxNativeSpan cells, the products fit an int:
        // 4096 cells of 160 pixels make 655360.
        placement.grid =
            wxRect(static_cast<int>((lobe.x - bounds.minX) * cell),
                   static_cast<int>((lobe.y - bounds.minY) * cell), lobe.width * cell, lobe.height * cell);
        placement.columns = lobe.width;
        placement.cell = cell;
        placements.push_back(placement);
    }
    const int pad = measure.FromDIP(2);
    // How far the grids reach left and right: a title beside a grid stays within it, so that it never
    // widens the brain (at zoom 1 the cells would shrink for it).
    int gridsLeft = 0;
    int gridsRight = 0;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        // Works on a copy, because Inflate on the stored rectangle would enlarge the grid itself.
        const wxRect framed = wxRect(placements[i].grid).Inflate(1);
        gridsLeft = i == 0 ? framed.x : std::min(gridsLeft, framed.x);
        gridsRight = i == 0 ? framed.GetRight() : std::max(gridsRight, framed.GetRight());
    }
    // The lobes whose grid is narrower than their title go first: without a spot of their own the
    // grid would cut it, where a wider grid holds its title whole.
    std::vector<wxSize> sizes;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        wxSize size = measure.SmallTextExtent(LobeTitle(brain, static_cast<std::int32_t>(i)));
        size.x += measure.FromDIP(4);
        sizes.push_back(size);
        if (placements[i].grid.width < size.x)
            order.push_back(i);
    }
    // Second pass: the lobes whose grid is at least as wide as the title. Together the passes list
    // each lobe once.
    for (std::size_t i = 0; i < placements.size(); ++i) {
        if (placements[i].grid.width >= sizes[i].x)
            order.push_back(i);
    }
    // Titles are settled one by one and not moved again, so a lobe later in the order has to avoid
    // the spots taken before it.
    for (const std::size_t i : order) {
        const wxSize& size = sizes[i];
        const wxRect& g = placements[i].grid;
        // Beside the grid, level with a grid lower than the title and with the top of a taller one.
        const int besideY = g.height >= size.y ? g.y : g.y + (g.height - size.y) / 2;
        // Lobes of one row stacked a few grid rows apart leave no room above or below at the cell that
        // fits the window's width; beside its grid the title still reads whole, where the grid inside
        // would cut it at its width.
        const wxPoint candidates[] = {
            {g.x, g.y - size.y - pad - 1},      {g.x + g.width - size.x, g.y - size.y - pad - 1},
            {g.x, g.y + g.height + pad + 1},    {g.x + g.width - size.x, g.y + g.height + pad + 1},
            {g.x + g.width + pad + 1, besideY}, {g.x - size.x - pad - 1, besideY},
        };
        // The first free candidate wins, in the order above, below, beside. For a grid at y 100, a
        // title 14 high and a pad of 2, the spot above starts at 83 and ends at 96, clear of the
        // frame at 99.
        for (std::size_t c = 0; c < std::size(candidates); ++c) {
            const wxRect title(candidates[c], size);
            if (c >= 4 && (title.x < gridsLeft || title.GetRight() > gridsRight))
                continue;
            bool free = true;
            // The lobe's own grid is tested too, but the candidates already keep clear of its
            // frame. Titles still empty block nothing.
            for (const LobePlacement& other : placements) {
                if (title.Intersects(wxRect(other.grid).Inflate(1)) ||
                    (!other.title.IsEmpty() && title.Intersects(wxRect(other.title).Inflate(pad)))) {
                    free = false;
                    break;
                }
            }
            if (free) {
                placements[i].title = title;
                break;
            }
        }
    }
    wxRect extent;
    bool any = false;
    auto add = [&](const wxRect& r) {
        extent = any ? extent.Union(r) : r;
        any = true;
    };
    for (const LobePlacement& placement : placements) {
        add(wxRect(placement.grid).Inflate(1));
        if (!placement.title.IsEmpty())
            add(placement.title);
    }
    // Built last, when all titles have their final place relative to the grids.
    const wxRect lines = LinesExtent(lineGeometry.Build(&brain, placements));
    if (!lines.IsEmpty())
        add(lines);
    return extent;
}

// Finds the cell size first, then moves the finished layout so that its extent starts at the
// margin.
void NativePlacement(const EngineSnapshot& brain, const LineGeometryBuilder& lineGeometry, const Area& area,
                     double zoom, const MapMeasure& measure, MapLayout& layout) {
    layout.nativePlacement = true;
    const GridBounds bounds = NativeBounds(brain);
    const int titleHeight = measure.SmallCharHeight();
    const int dip6 = measure.FromDIP(6);
    const int dip40 = measure.FromDIP(40);
    // Two title heights are kept back for titles above and below the grids. In a very low window
    // this turns out negative, and the choice below then goes by width.
    const int fitHeight = static_cast<int>((area.height - 2 * titleHeight) / bounds.spanY);
    const int fitWidth = static_cast<int>(area.width / bounds.spanX);
    const int fit = std::min(fitWidth, fitHeight);
    // If the whole brain would need cells under FromDIP(6), its height is given up and only the
    // width is fitted. With that limit at 6, fits of 13 by width and 11 by height give 11, but 13
    // and 4 give 13, and the map grows taller than the window.
    int base = fit >= dip6 ? fit : std::max(fitWidth, dip6);
    base = std::min(base, dip40);
    int cell = base;
    bool placed = false; // the placements already hold this cell's layout
    wxRect extent;
    if (zoom == 1.0) {
        // Titles, frames and lines add to the extent and do not shrink in step with the cell, so
        // each size has to be laid out to see whether it fits. The height counts only if it was
        // fitted above.
        while (cell > dip6) {
            extent = PlaceNativeLobes(brain, lineGeometry, cell, bounds, measure, layout.placements);
            if (extent.width <= area.width && (fit < dip6 || extent.height <= area.height)) {
                placed = true;
                break;
            }
            --cell;
        }
        // Zoom 1 is the brain fitted to the window: a brain wider than the window even at FromDIP(6)
        // gets smaller cells still rather than losing its right-hand lobes, down to FromDIP(4), below
        // which the lobe titles of one-row lobes run into each other.
        const int dip4 = measure.FromDIP(4);
        while (!placed) {
            extent = PlaceNativeLobes(brain, lineGeometry, cell, bounds, measure, layout.placements);
            // FromDIP(4) is accepted even when too wide, which ends the loop.
            placed = extent.width <= area.width || cell <= dip4;
            if (!placed)
                --cell;
        }
    } else {
        // Zoom scales the fitted base, not the cell that zoom 1 settles on after shrinking.
        cell = static_cast<int>(
            std::clamp(std::lround(zoom * base), long{kSmallestCell}, static_cast<long>(area.maxCell)));
    }
    layout.cellSize = cell;
    if (!placed)
        extent = PlaceNativeLobes(brain, lineGeometry, cell, bounds, measure, layout.placements);
    // The extent may start below 0 through titles, frames or lines: with a margin of 10, a start
    // at -31 moves everything by 41.
    Shift(layout.placements, wxPoint(area.margin - extent.x, area.margin - extent.y));
    layout.virtualSize = wxSize(extent.width + 2 * area.margin, extent.height + 2 * area.margin);
}

} // namespace

// The cheap tests on single lobes come first; the bounds and the comparison of pairs run only when
// all of them pass.
bool UsesNativePlacement(const EngineSnapshot& brain) {
    const auto& lobes = brain.brain.lobes;
    for (const BrainLobe& lobe : lobes) {
        if (!lobe.hasPlacement || lobe.width < 1 || lobe.height < 1 ||
            static_cast<std::int64_t>(lobe.width) * lobe.height !=
                static_cast<std::int64_t>(lobe.neurons.size()))
            return false;
    }
    if (lobes.empty())
        return false;
    const GridBounds bounds = NativeBounds(brain);
    if (bounds.spanX > kMaxNativeSpan || bounds.spanY > kMaxNativeSpan)
        return false;
    // In 64 bits: the game's positions may lie anywhere in the 32-bit range.
    auto overlap = [](const BrainLobe& a, const BrainLobe& b) {
        // Strict comparisons let lobes touch: one at x 0 with width 8 and one at x 8 share an edge
        // but no cell.
        return std::int64_t{a.x} < std::int64_t{b.x} + b.width &&
               std::int64_t{b.x} < std::int64_t{a.x} + a.width &&
               std::int64_t{a.y} < std::int64_t{b.y} + b.height &&
               std::int64_t{b.y} < std::int64_t{a.y} + a.height;
    };
    for (std::size_t i = 0; i < lobes.size(); ++i) {
        for (std::size_t j = i + 1; j < lobes.size(); ++j) {
            if (overlap(lobes[i], lobes[j]))
                return false;
        }
    }
    return true;
}

// Without a brain or lobes the result has no placements and the client size as its virtual size,
// so there is nothing to scroll.
MapLayout LayOutLobes(const EngineSnapshot* brain, const std::vector<BrainMapLine>& lines,
                      const wxSize& client, double zoom, std::int32_t previousCell,
                      const MapMeasure& measure) {
    MapLayout layout;
    layout.cellSize = previousCell;
    Area area;
    area.margin = measure.FromDIP(10);
    area.clientWidth = client.x;
    area.clientHeight = client.y;
    area.width = std::max(1, client.x - 2 * area.margin);
    area.height = std::max(1, client.y - 2 * area.margin);
    area.maxCell = measure.FromDIP(160);
    if (brain == nullptr || brain->brain.lobes.empty()) {
        layout.virtualSize = client;
        return layout;
    }
    // Made once and reused, since the native placement builds the geometry anew for each cell size
    // it tries.
    const LineGeometryBuilder lineGeometry(lines, measure);
    if (UsesNativePlacement(*brain))
        NativePlacement(*brain, lineGeometry, area, zoom, measure, layout);
    else
        FlowPlacement(*brain, lineGeometry, area, zoom, measure, layout);
    return layout;
}

} // namespace BrainView
