/*
 * Turns the heat map's sizes and scores into geometry, colours and texts without holding any
 * state. MakeHeatmapMetrics fixes one set of pixel sizes, and HitTest, CellRect and VirtualSize
 * must all be given that same set, or clicks and painted cells drift apart. Scores pass through
 * ScaleOf for both the cell colour and the choice of text colour, so the two change together.
 * HitTest yields the cell that CellTooltip then describes.
 */
#include "ui/tabs/learning/GoalHeatmapLayout.h"

#include "engine/model/C2DetailsCapture.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/learning/LearningRows.h"

#include <algorithm>

namespace Learning {

namespace {

constexpr Theme::Rgb kHighColour{40, 96, 200};
constexpr int kC1Columns = 13;
constexpr int kC2Columns = 17;

// The difference is taken in double because a channel may fall as well as rise: low 240, high 40
// and t 0.5 give 240 - 100 = 140. Expects t from 0 to 1, which ScaleOf guarantees.
unsigned char Blend(unsigned char low, unsigned char high, double t) {
    return static_cast<unsigned char>(low + t * (static_cast<double>(high) - low));
}

double ScaleOf(std::uint32_t score) {
    return static_cast<double>(std::min<std::uint32_t>(score, 255)) / 255.0;
}

} // namespace

HeatmapMetrics MakeHeatmapMetrics(GameKind game, int characterHeight,
                                  const std::function<int(int)>& fromDip) {
    const auto dip = [&fromDip](int value) { return fromDip ? fromDip(value) : value; };
    HeatmapMetrics metrics;
    metrics.labelWidth = dip(130);
    metrics.headerHeight = dip(24);
    metrics.columnPitch = dip(34);
    // Follows the text height instead of a fixed size, so rows grow with the font.
    metrics.rowPitch = characterHeight + dip(4);
    metrics.columns = game == GameKind::Creatures1 ? kC1Columns : kC2Columns;
    metrics.margin = dip(8);
    return metrics;
}

std::optional<HeatmapCell> HitTest(const HeatmapMetrics& metrics, wxPoint point) {
    // Tested before dividing, since integer division rounds towards zero: a point 10 pixels left
    // of the grid would give -10 / 34 = 0 and count as the first column.
    if (point.x < metrics.labelWidth || point.y < metrics.headerHeight || metrics.columnPitch <= 0 ||
        metrics.rowPitch <= 0)
        return std::nullopt;
    const int column = (point.x - metrics.labelWidth) / metrics.columnPitch;
    const int row = (point.y - metrics.headerHeight) / metrics.rowPitch;
    if (column >= metrics.columns || row >= kHeatmapRows)
        return std::nullopt;
    return HeatmapCell{row, column};
}

wxRect CellRect(const HeatmapMetrics& metrics, int row, int column) {
    return wxRect(metrics.labelWidth + column * metrics.columnPitch,
                  metrics.headerHeight + row * metrics.rowPitch, metrics.columnPitch - 1,
                  metrics.rowPitch - 1);
}

wxSize VirtualSize(const HeatmapMetrics& metrics) {
    return wxSize(metrics.labelWidth + metrics.columns * metrics.columnPitch + metrics.margin,
                  metrics.headerHeight + kHeatmapRows * metrics.rowPitch + metrics.margin);
}

wxColour ScoreColour(std::uint32_t score, const Theme::Palette& palette) {
    const double t = ScaleOf(score);
    const Theme::Rgb& low = palette[Theme::Role::PanelBackground];
    return wxColour(Blend(low.red, kHighColour.red, t), Blend(low.green, kHighColour.green, t),
                    Blend(low.blue, kHighColour.blue, t), wxALPHA_OPAQUE);
}

bool ScorePrintsWhite(std::uint32_t score) {
    // The first score to print white is 141: 140 / 255 is 0.549 and 141 / 255 is 0.553.
    return ScaleOf(score) > 0.55;
}

std::set<std::pair<std::int32_t, std::int32_t>>
RecentCells(const std::deque<C2Details::GoalChange>& changes) {
    std::set<std::pair<std::int32_t, std::int32_t>> cells;
    std::size_t walked = 0;
    // The limit counts changes walked, not cells found, so repeated changes of one cell use it up
    // and the set may hold fewer cells.
    for (auto it = changes.rbegin(); it != changes.rend() && walked < kOutlinedChanges; ++it, ++walked)
        cells.emplace(it->category, it->drive);
    return cells;
}

wxString HeaderLabel(GameKind game, int column) {
    return DriveText(game, column).Left(3);
}

wxString CellTooltip(GameKind game, const C2Details::Capture* capture, const HeatmapCell& cell) {
    // Negative indices are ruled out before the casts to an unsigned type, which would turn them
    // into huge numbers.
    if (capture == nullptr || !capture->hasGoals || cell.row < 0 ||
        static_cast<std::size_t>(cell.row) >= C2Details::GoalCategories || cell.column < 0 ||
        static_cast<std::size_t>(cell.column) >= C2Details::GoalDrives)
        return wxString();
    const auto score = static_cast<std::uint32_t>(
        capture->goals[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)]);
    return "Usefulness of " + CategoryText(game, cell.row) + " for reducing " + DriveText(game, cell.column) +
           ": " + InspectorUi::FormatInteger(static_cast<std::int64_t>(score));
}

} // namespace Learning
