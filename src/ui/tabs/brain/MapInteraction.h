// The rules of working the map with the pointer and the keys, apart from the control: which neuron a
// point hits, what a key does, how a zoom request is bounded, which lobe anchors a zoom, where to
// scroll to show a cell, and the hover tooltip's text.
#pragma once

#include "ui/tabs/brain/BrainMapTypes.h"

#include <optional>
#include <vector>

struct EngineSnapshot;

namespace BrainView {

// The neuron whose cell holds the point (logical coordinates), looking from the last placement to the
// first; the empty cells after a lobe's last neuron, titles, lines and gaps hit nothing.
std::optional<Selection> HitTest(const std::vector<LobePlacement>& placements, const EngineSnapshot* brain,
                                 const wxPoint& point);

// A pointer that moved this far from its press drags the map instead of clicking.
bool StartsDrag(const wxPoint& delta, const MapMeasure& measure);

inline constexpr double kMinZoom = 0.125;
inline constexpr double kMaxZoom = 32.0;
// The zoom a request leads to: clamped to 1/8 .. 32, stopping at 1.0 when it crosses it.
double BoundedZoom(double requested, double current);
// Zooming in stops once cells reach FromDIP(160); zooming out once they are below 3 pixels.
bool ZoomRefused(double zoom, double current, int cellSize, const MapMeasure& measure);
// The placement nearest to a point (logical coordinates), the first on ties; -1 without placements.
int NearestPlacement(const std::vector<LobePlacement>& placements, const wxPoint& point);

// The scroll position (in pixels) that brings the cell's corner to the middle of the visible area, or
// nothing when the cell is already wholly visible.
std::optional<wxPoint> ScrollToShow(const wxRect& cell, const wxRect& visible);

// What a key does on the map.
struct KeyCommand {
    enum class Kind {
        PassOn,   // not the map's key: the event goes on to the parent
        Nothing,  // the map's key, with nothing to do
        Select,   // select `target`, scrolled into view
        Activate, // open the selection
        Clear,    // clear the selection
        ZoomIn,
        ZoomOut,
        ZoomReset,
    };
    Kind kind = Kind::PassOn;
    Selection target;
};
KeyCommand MapKeyCommand(int keyCode, const std::optional<Selection>& selection, const EngineSnapshot* brain,
                         const std::vector<LobePlacement>& placements);

// The tooltip of a hovered neuron: lobe and neuron, the title in brackets when there is one, the lobe
// id, the neuron's values, and whether it wins its lobe.
wxString TooltipText(const EngineSnapshot& brain, const Selection& hover, const wxString& title);

} // namespace BrainView
