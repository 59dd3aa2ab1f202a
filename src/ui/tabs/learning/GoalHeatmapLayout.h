// The goal heat map's geometry, colours and texts as plain functions: where each cell of the
// 40-category goal table lies, which cell a point hits, the colour and text colour of a score, the
// cells of the latest changes that get an outline, and the header and tooltip texts. GoalHeatmap only
// paints what these say.
#pragma once

#include "engine/model/Vocabulary.h"
#include "ui/theme/Palette.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <utility>

namespace C2Details {
struct Capture;
struct GoalChange;
} // namespace C2Details

namespace Learning {

inline constexpr int kHeatmapRows = 40;
// The latest changes whose cells get an outline.
inline constexpr std::size_t kOutlinedChanges = 50;

struct HeatmapMetrics {
    int labelWidth = 130;  // the category labels' column, left of the cells
    int headerHeight = 24; // the drive labels' band, above the cells
    int columnPitch = 34;
    int rowPitch = 20;
    int columns = 17; // 13 for Creatures 1
    int margin = 8;   // beyond the last cell; also where the waiting text starts
};

// `fromDip` converts device-independent pixels for the heat map's window; without it they are pixels.
HeatmapMetrics MakeHeatmapMetrics(GameKind game, int characterHeight,
                                  const std::function<int(int)>& fromDip = {});

struct HeatmapCell {
    int row = 0;    // the object category
    int column = 0; // the drive

    friend bool operator==(const HeatmapCell&, const HeatmapCell&) = default;
};

// The cell under a logical point; none over the label column, the header band or past the grid. The
// one-pixel gap right of and below a cell belongs to the cell.
std::optional<HeatmapCell> HitTest(const HeatmapMetrics& metrics, wxPoint point);
// The filled part of a cell: the pitch less one pixel each way.
wxRect CellRect(const HeatmapMetrics& metrics, int row, int column);
wxSize VirtualSize(const HeatmapMetrics& metrics);

// From the palette's low colour (scores of 0) to a fixed blue at 255 and beyond.
wxColour ScoreColour(std::uint32_t score, const Theme::Palette& palette);
// Scores above 55 % of the scale print in white, the rest in the text colour.
bool ScorePrintsWhite(std::uint32_t score);

// The distinct (category, drive) cells of the newest kOutlinedChanges changes.
std::set<std::pair<std::int32_t, std::int32_t>> RecentCells(const std::deque<C2Details::GoalChange>& changes);

// A drive's label cut to three characters for the header.
wxString HeaderLabel(GameKind game, int column);
// "Usefulness of <category> for reducing <drive>: <score>"; empty without a read goal table.
wxString CellTooltip(GameKind game, const C2Details::Capture* capture, const HeatmapCell& cell);

} // namespace Learning
