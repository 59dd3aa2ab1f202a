// The decisions of a paint pass that need no device context: which cells of a lobe meet the repainted
// area, how large a drawn cell is, whether and what text fits in a cell, which text colour reads on a
// cell, a line's colour for its strength, and the piece of a line that lies inside a firing cell.
#pragma once

#include "ui/tabs/brain/BrainMapTypes.h"

#include <wx/colour.h>
#include <wx/geometry.h>

#include <optional>

namespace BrainView {

// The columns and rows of a placement's cells that meet the area; `any` is false when none do.
struct CellRange {
    bool any = false;
    int firstColumn = 0;
    int lastColumn = -1;
    int firstRow = 0;
    int lastRow = -1;
};
CellRange VisibleCells(const LobePlacement& placement, const wxRect& area);

// Visits the cells of the range row by row, stopping each row at the lobe's neuron count; the visitor
// takes the neuron index.
template <typename Visitor>
void ForEachVisibleCell(const LobePlacement& placement, const CellRange& range, std::size_t neuronCount,
                        Visitor&& visit) {
    if (!range.any)
        return;
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            const std::int64_t n =
                static_cast<std::int64_t>(column) + static_cast<std::int64_t>(row) * placement.columns;
            if (n >= static_cast<std::int64_t>(neuronCount))
                break;
            visit(static_cast<std::int32_t>(n));
        }
    }
}

// Cells of FromDIP(7) or more leave a one-pixel gap to their neighbours.
int DrawnCellSide(int cell, const MapMeasure& measure);
// Cells hold text when a drawn cell has room for two lines of the small font and a margin of
// FromDIP(2) above and below.
bool CellTextsShown(int cellSize, int textHeight, const MapMeasure& measure);
// The value as the cell shows it in `available` pixels: six significant digits, three when that is too
// wide (whole numbers for Creatures 1 and 2, never shortened), none when even that does not fit.
wxString CellValueText(float value, bool classic, int available, const MapMeasure& measure);
// The label, or its longest prefix that fits with "..." after it, or nothing.
wxString CellLabelText(const wxString& label, int available, const MapMeasure& measure);
// The theme's text colour on a cell, or its background colour when that contrasts more.
wxColour CellTextColour(const wxColour& cell);

// The area a winner, hover or selection mark of `width` paints around a cell: the mark with its
// background halo.
wxRect CellMarkBounds(const wxRect& cell, int width, const MapMeasure& measure);
// Where the title of a lobe that found no free spot beside its grid sits inside the grid, `text` being
// its measured extent: the grid's top-left corner, cut at the grid's width, or its top-right corner
// when the winner's mark (`winnerMark`) would cover the top-left one and not that one.
wxRect InGridTitleBox(const wxRect& grid, const wxSize& text, const std::optional<wxRect>& winnerMark,
                      const MapMeasure& measure);
// Where in that box its text of `textWidth` begins: FromDIP(2) in, or less in a box too narrow for the
// text and that margin, so that a text as wide as its grid still reads whole.
int InGridTitleTextX(const wxRect& box, int textWidth, const MapMeasure& measure);

// How far a line's colour goes from the background towards its own colour at a level: level / 15 in
// the light theme; in the dark one from a least strength of 0.18 (0.07 for ordinary lines under
// emphasis).
double LineColourShare(int level, bool dark, bool emphasisMode, bool highlightedGroup);
// The line's own colour before blending: the text colour for a perception copy, else the negative or
// positive colour.
wxColour LineBaseColour(const BrainMapLine& line);
// The plain (not halo) pen colour of a line at its level.
wxColour LinePenColour(const BrainMapLine& line, int level, bool emphasisMode, const wxColour& background);

// The start of the piece of the line start..end that lies inside the square of half-side halfCell
// around end: the part of a line into a firing cell that is drawn again over the cell.
wxPoint2DDouble FiringPieceStart(const wxPoint& start, const wxPoint& end, double halfCell);

} // namespace BrainView
