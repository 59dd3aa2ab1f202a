// The goal table of a Creatures 1 or 2 creature drawn as shaded cells, 40 object categories down and
// the drives across, with the cells of the latest changes outlined; hovering a cell explains it and
// clicking one reports its category. It keeps the capture it draws alive itself, so that it never
// draws a capture its owner has let go. Geometry and colours are GoalHeatmapLayout's.
#pragma once

#include "engine/model/Vocabulary.h"
#include "ui/tabs/learning/GoalHeatmapLayout.h"

#include <wx/brush.h>
#include <wx/panel.h>
#include <wx/pen.h>
#include <wx/scrolwin.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class wxDC;
class wxMouseEvent;
class wxPaintEvent;

namespace Learning {

class GoalHeatmap : public wxScrolled<wxPanel> {
public:
    explicit GoalHeatmap(wxWindow* parent);
    ~GoalHeatmap() override;

    // Does not repaint; the owner sets the virtual size (UpdateVirtualSize) and repaints.
    void SetDetails(std::shared_ptr<const C2Details::Capture> details, GameKind game);
    void SetCategoryClickHandler(std::function<void(std::int32_t)> handler);
    void UpdateVirtualSize();

    HeatmapMetrics Metrics() const;
    const C2Details::Capture* Details() const { return details_.get(); }
    // Draws the whole grid at logical coordinates.
    void Draw(wxDC& dc);
    // The whole virtual area drawn into a bitmap, as a paint would draw it.
    wxBitmap RenderBitmap();
    // What the pointer does at a logical point: the tooltip it sets, and a click there.
    void PointAt(wxPoint logical);
    void ClickAt(wxPoint logical);

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    // Makes the brushes and the pen again when the palette in force is not the one they were made for.
    void PreparePalette(const Theme::Palette& palette);

    std::function<void(std::int32_t)> categoryClickHandler_;
    std::shared_ptr<const C2Details::Capture> details_;
    GameKind game_ = GameKind::Creatures2;
    // One brush per score level, the background and the outline, of the palette they were made for.
    std::array<wxBrush, 256> brushes_;
    wxBrush background_;
    wxPen outline_;
    const Theme::Palette* preparedPalette_ = nullptr;
};

} // namespace Learning
