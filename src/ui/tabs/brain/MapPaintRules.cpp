/*
 * Turns placements, pixel sizes, strengths and theme colours into the numbers, texts and colours a
 * paint pass needs, without drawing or keeping state. Measuring goes through the MapMeasure passed
 * in, so results follow its font and resolution. The colour helpers build on each other: a level
 * gives a share, and the share blends the line's base colour into the background. The geometry
 * helpers work in whole pixels, except the start of a firing piece, which is fractional.
 */
#include "ui/tabs/brain/MapPaintRules.h"

#include "ui/tabs/brain/MapColours.h"

#include <algorithm>
#include <cmath>

namespace BrainView {

CellRange VisibleCells(const LobePlacement& placement, const wxRect& area) {
    CellRange range;
    const wxRect& grid = placement.grid;
    if (placement.cell <= 0 || placement.columns <= 0 || !grid.Intersects(area))
        return range;
    const wxRect meet = grid.Intersect(area);
    if (meet.IsEmpty())
        return range;
    const int c = placement.cell;
    range.firstColumn = (meet.x - grid.x) / c;
    // The overlap's last pixel is x + width - 1. With cells of 10 and an overlap on grid pixels 5
    // to 19, the columns are 0 to 1; without the minus 1, an overlap that ends on a cell border
    // would take in the next column.
    range.lastColumn = std::min((meet.x + meet.width - grid.x - 1) / c, placement.columns - 1);
    range.firstRow = (meet.y - grid.y) / c;
    range.lastRow = (meet.y + meet.height - grid.y - 1) / c;
    range.any = range.firstColumn <= range.lastColumn && range.firstRow <= range.lastRow;
    return range;
}

int DrawnCellSide(int cell, const MapMeasure& measure) {
    return cell >= measure.FromDIP(7) ? cell - 1 : cell;
}

bool CellTextsShown(int cellSize, int textHeight, const MapMeasure& measure) {
    // With a text height of 12 and both DIP sizes unscaled, 28 drawn pixels are needed, so 29 is
    // the first cell size that shows text, one pixel being the gap.
    return DrawnCellSide(cellSize, measure) >= 2 * measure.FromDIP(2) + 2 * textHeight;
}

wxString CellValueText(float value, bool classic, int available, const MapMeasure& measure) {
    wxString text = FormatNeuronValue(value, classic);
    if (!classic && measure.SmallTextExtent(text).x > available)
        text = FormatSignificant(value, 3);
    // A number is dropped whole rather than cut, since a cut number would read as another value.
    if (measure.SmallTextExtent(text).x > available)
        return wxString();
    return text;
}

wxString CellLabelText(const wxString& label, int available, const MapMeasure& measure) {
    if (label.empty())
        return wxString();
    if (measure.SmallTextExtent(label).x <= available)
        return label;
    const int ellipsis = measure.SmallTextExtent("...").x;
    if (ellipsis > available)
        return wxString();
    std::vector<int> widths;
    // The loop below takes entry k - 1 as the width of the first k characters, so a list of
    // another length cannot be used.
    if (!measure.SmallPartialExtents(label, widths) || widths.size() != label.length())
        return wxString();
    std::size_t keep = 0;
    for (std::size_t k = 1; k <= widths.size(); ++k) {
        // With widths 6, 12, 18, an ellipsis of 9 and 22 pixels available, the sums are 15, 21 and
        // 27, so two characters stay.
        if (widths[k - 1] + ellipsis <= available)
            keep = k;
        else
            break;
    }
    if (keep == 0)
        return wxString();
    return label.Left(keep) + "...";
}

wxColour CellTextColour(const wxColour& cell) {
    const wxColour text = Theme::CurrentColour(Theme::Role::Text);
    const wxColour background = Theme::CurrentColour(Theme::Role::WindowBackground);
    return ContrastRatio(cell, text) >= ContrastRatio(cell, background) ? text : background;
}

double LineColourShare(int level, bool dark, bool emphasisMode, bool highlightedGroup) {
    const double least = !dark ? 0.0 : (emphasisMode && !highlightedGroup ? 0.07 : 0.18);
    // Level 15 gives the full colour in both themes. In the dark theme an ordinary line of level 5
    // under emphasis gets 0.07 + 0.93 / 3 = 0.38.
    return least + (1.0 - least) * level / 15.0;
}

wxColour LineBaseColour(const BrainMapLine& line) {
    if (line.perceptionCopy)
        return Theme::CurrentColour(Theme::Role::Text);
    return line.negative ? NegativeColour.Current() : PositiveColour.Current();
}

wxColour LinePenColour(const BrainMapLine& line, int level, bool emphasisMode, const wxColour& background) {
    return BlendColour(background, LineBaseColour(line),
                       LineColourShare(level, Theme::IsDark(), emphasisMode, line.highlighted));
}

wxPoint2DDouble FiringPieceStart(const wxPoint& start, const wxPoint& end, double halfCell) {
    const double dx = start.x - end.x;
    const double dy = start.y - end.y;
    const double ux = dx == 0.0 ? 1.0 : halfCell / std::fabs(dx);
    const double uy = dy == 0.0 ? 1.0 : halfCell / std::fabs(dy);
    // ux and uy are the shares of the line, counted back from its end, at which it leaves the
    // square sideways and vertically; the smaller one comes first, and 1 stops at the line's
    // start. From (0, 0) to (100, 50) with halfCell 10 they are 0.1 and 0.2, so the piece starts
    // at (90, 45).
    const double v = std::min({ux, uy, 1.0});
    return wxPoint2DDouble(end.x + v * dx, end.y + v * dy);
}

wxRect CellMarkBounds(const wxRect& cell, int width, const MapMeasure& measure) {
    // The mark's pen is centred on the cell's edge; its halo, one pixel wider than the halo size, on
    // the rectangle half the two widths outside it.
    const int halo = measure.FromDIP(2);
    // With a width of 2 and a halo of 2 this grows the cell by 2 + 2 + 1 = 5 pixels on each side.
    return wxRect(cell).Inflate((halo + width) / 2 + (halo + 2) / 2 + 1);
}

wxRect InGridTitleBox(const wxRect& grid, const wxSize& text, const std::optional<wxRect>& winnerMark,
                      const MapMeasure& measure) {
    const int width = std::min(grid.width, text.x + measure.FromDIP(4));
    const wxRect left(grid.x, grid.y, width, text.y);
    if (!winnerMark || !left.Intersects(*winnerMark))
        return left;
    const wxRect right(grid.x + grid.width - width, grid.y, width, text.y);
    // When the mark meets both corners, as it must when the title is as wide as the grid, the left
    // one is kept.
    return right.Intersects(*winnerMark) ? left : right;
}

int InGridTitleTextX(const wxRect& box, int textWidth, const MapMeasure& measure) {
    return box.x + std::clamp((box.width - textWidth) / 2, 0, measure.FromDIP(2));
}

} // namespace BrainView
