/*
 * Paints the goal table into a scrolled panel and turns pointer positions back into cells. OnPaint
 * and RenderBitmap both go through Draw, which works in logical coordinates; the mouse handlers
 * convert to the same coordinates before calling PointAt or ClickAt. Drawing, hit testing and the
 * virtual size all take their geometry from Metrics, so the cell under the pointer is the one
 * drawn there. After SetDetails the owner has to call UpdateVirtualSize and repaint, since neither
 * happens by itself.
 */
#include "ui/tabs/learning/GoalHeatmap.h"

#include "engine/model/C2DetailsCapture.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/learning/LearningRows.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <algorithm>

namespace Learning {

GoalHeatmap::GoalHeatmap(wxWindow* parent)
    : wxScrolled<wxPanel>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL,
                          "panel") {
    SetName("Goal table heatmap");
    // wxAutoBufferedPaintDC in OnPaint requires this style. The system then erases nothing, so
    // Draw has to clear the whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetScrollRate(FromDIP(16), FromDIP(16));
    Bind(wxEVT_PAINT, &GoalHeatmap::OnPaint, this);
    Bind(wxEVT_MOTION, &GoalHeatmap::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &GoalHeatmap::OnLeftUp, this);
}

GoalHeatmap::~GoalHeatmap() = default;

void GoalHeatmap::SetDetails(std::shared_ptr<const C2Details::Capture> details, GameKind game) {
    details_ = std::move(details);
    // Tests the member, because the parameter has just been moved from. Without a capture the game
    // falls back to Creatures 2, so Metrics still has a table to measure.
    game_ = details_ != nullptr ? game : GameKind::Creatures2;
}

void GoalHeatmap::SetCategoryClickHandler(std::function<void(std::int32_t)> handler) {
    categoryClickHandler_ = std::move(handler);
}

HeatmapMetrics GoalHeatmap::Metrics() const {
    // Worked out afresh on each call, as the result depends on the game, the font's height and the
    // display scale.
    return MakeHeatmapMetrics(game_, GetCharHeight(), [this](int value) { return FromDIP(value); });
}

void GoalHeatmap::UpdateVirtualSize() {
    SetVirtualSize(VirtualSize(Metrics()));
}

// Runs at each Draw but makes the 256 brushes only when the palette's address differs from the
// last one, so it relies on a different theme being a different palette object.
void GoalHeatmap::PreparePalette(const Theme::Palette& palette) {
    if (preparedPalette_ == &palette)
        return;
    for (std::uint32_t level = 0; level < brushes_.size(); ++level)
        brushes_[level] = wxBrush(ScoreColour(level, palette), wxBRUSHSTYLE_SOLID);
    background_ = wxBrush(palette.Colour(Theme::Role::WindowBackground), wxBRUSHSTYLE_SOLID);
    outline_ = wxPen(palette.Colour(Theme::Role::Warning), FromDIP(2), wxPENSTYLE_SOLID);
    preparedPalette_ = &palette;
}

void GoalHeatmap::Draw(wxDC& dc) {
    const Theme::Palette& palette = Theme::CurrentPalette();
    PreparePalette(palette);
    const wxColour text = palette.Colour(Theme::Role::Text);
    dc.SetBackground(background_);
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(text);
    if (details_ == nullptr || !details_->hasGoals) {
        dc.DrawText("Waiting for the goal table", FromDIP(8), FromDIP(8));
        return;
    }
    const HeatmapMetrics metrics = Metrics();
    for (int column = 0; column < metrics.columns; ++column) {
        const wxString label = HeaderLabel(game_, column);
        const int width = dc.GetTextExtent(label).GetWidth();
        // Centred on the column. A label wider than the pitch gets a negative offset and spills
        // over equally on both sides: 40 pixels in a pitch of 30 starts 5 to the left.
        dc.DrawText(label,
                    metrics.labelWidth + column * metrics.columnPitch + (metrics.columnPitch - width) / 2,
                    FromDIP(4));
    }
    const auto recent = RecentCells(details_->goalChanges);
    for (int row = 0; row < kHeatmapRows; ++row) {
        const int top = metrics.headerHeight + row * metrics.rowPitch;
        // Set again for each row, because the last number printed in the row above may have left
        // the colour white.
        dc.SetTextForeground(text);
        dc.DrawText(CategoryText(game_, row), FromDIP(4), top + FromDIP(2));
        for (int column = 0; column < metrics.columns; ++column) {
            const auto score = static_cast<std::uint32_t>(
                details_->goals[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
            // Only the shade is capped, as there are 256 brushes: a score of 300 would take brush
            // 255 and still print as 300.
            dc.SetBrush(brushes_[std::min<std::uint32_t>(score, 255)]);
            dc.SetPen(recent.count({row, column}) != 0 ? outline_ : *wxTRANSPARENT_PEN);
            dc.DrawRectangle(CellRect(metrics, row, column));
            // A zero prints no number, but its cell has already been drawn, outline included if it
            // changed lately.
            if (score == 0)
                continue;
            dc.SetTextForeground(ScorePrintsWhite(score) ? *wxWHITE : text);
            const wxString number = InspectorUi::FormatInteger(static_cast<std::int64_t>(score));
            const int width = dc.GetTextExtent(number).GetWidth();
            dc.DrawText(number,
                        metrics.labelWidth + column * metrics.columnPitch +
                            (metrics.columnPitch - 1 - width) / 2,
                        top + FromDIP(1));
        }
    }
}

wxBitmap GoalHeatmap::RenderBitmap() {
    const wxSize size = VirtualSize(Metrics());
    wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
    wxMemoryDC dc(bitmap);
    Draw(dc);
    // The bitmap must be released from the DC before it is handed out, since a bitmap still
    // selected into one should not be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void GoalHeatmap::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // Shifts the DC's origin by the scroll position, which lets Draw ignore scrolling; it has to
    // come before Draw.
    DoPrepareDC(dc);
    Draw(dc);
}

void GoalHeatmap::PointAt(wxPoint logical) {
    // The qualified name is needed: wxWindow has a HitTest member that would hide this function.
    const std::optional<HeatmapCell> cell = Learning::HitTest(Metrics(), logical);
    const wxString tip = cell ? CellTooltip(game_, details_.get(), *cell) : wxString();
    if (tip.empty())
        UnsetToolTip();
    else if (GetToolTipText() != tip)
        SetToolTip(tip);
}

void GoalHeatmap::ClickAt(wxPoint logical) {
    const std::optional<HeatmapCell> cell = Learning::HitTest(Metrics(), logical);
    // The column is ignored: a hit anywhere in a row reports that row as the category. Calling an
    // empty std::function would throw, hence the second test.
    if (cell && categoryClickHandler_)
        categoryClickHandler_(cell->row);
}

void GoalHeatmap::OnMotion(wxMouseEvent& event) {
    PointAt(CalcUnscrolledPosition(event.GetPosition()));
}

void GoalHeatmap::OnLeftUp(wxMouseEvent& event) {
    ClickAt(CalcUnscrolledPosition(event.GetPosition()));
}

} // namespace Learning
