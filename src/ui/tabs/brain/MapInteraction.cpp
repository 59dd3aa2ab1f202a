/*
 * Turns pointer positions, keys and zoom requests into plain results and carries none of them out.
 * No state is kept here: the placements, the snapshot and the selection come in with each call. A
 * placement names its lobe by index into the snapshot's lobes, and HitTest and MapKeyCommand check
 * that index before using it. MapKeyCommand answers the keys that need no brain first, then moves
 * a lobe and neuron pair and clamps it into range at the end.
 */
#include "ui/tabs/brain/MapInteraction.h"

#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/brain/MapColours.h"
#include "ui/tabs/brain/MapModel.h"

#include <wx/defs.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace BrainView {

std::optional<Selection> HitTest(const std::vector<LobePlacement>& placements, const EngineSnapshot* brain,
                                 const wxPoint& point) {
    if (brain == nullptr)
        return std::nullopt;
    // Where grids overlap, the later placement gets the hit.
    for (auto it = placements.rbegin(); it != placements.rend(); ++it) {
        const LobePlacement& placement = *it;
        // The cell test also protects the divisions below from a zero divisor, and Contains makes
        // both offsets non-negative.
        if (!placement.grid.Contains(point) || placement.cell <= 0)
            continue;
        // Column plus row times columns: with 10 pixel cells and 5 columns, a point 23 right of
        // and 12 below the grid's corner gives 2 + 1 * 5 = 7.
        const std::int64_t n =
            (point.x - placement.grid.x) / placement.cell +
            static_cast<std::int64_t>((point.y - placement.grid.y) / placement.cell) * placement.columns;
        if (placement.lobe < 0 || static_cast<std::size_t>(placement.lobe) >= brain->brain.lobes.size())
            continue;
        const auto count = brain->brain.lobes[static_cast<std::size_t>(placement.lobe)].neurons.size();
        // A point on an empty cell of the last row does not end the search; an earlier placement
        // underneath can still be hit.
        if (n >= 0 && n < static_cast<std::int64_t>(count))
            return Selection{placement.lobe, static_cast<std::int32_t>(n)};
    }
    return std::nullopt;
}

bool StartsDrag(const wxPoint& delta, const MapMeasure& measure) {
    return std::max(std::abs(delta.x), std::abs(delta.y)) >= measure.FromDIP(4);
}

double BoundedZoom(double requested, double current) {
    // A NaN request keeps the current zoom, since std::clamp would let it through.
    double z = std::isnan(requested) ? current : std::clamp(requested, kMinZoom, kMaxZoom);
    // From 0.8 a request for 1.3 stops at 1.0. From exactly 1.0 neither test holds, so the next
    // request passes freely.
    if ((z > 1.0 && current < 1.0) || (z < 1.0 && current > 1.0))
        z = 1.0;
    // Removes rounding remainders, because the crossing test above relies on 1.0 being exact: with
    // a current zoom of 0.9999999, another zoom in would be stopped at 1.0 once more.
    if (std::fabs(z - 1.0) < 0.000001)
        z = 1.0;
    return z;
}

bool ZoomRefused(double zoom, double current, int cellSize, const MapMeasure& measure) {
    // Each limit blocks one direction only, so a map with cells that are too large can still be
    // zoomed out, and the reverse.
    if (zoom > current)
        return cellSize >= measure.FromDIP(160);
    if (zoom < current)
        return cellSize < 3;
    return false;
}

int NearestPlacement(const std::vector<LobePlacement>& placements, const wxPoint& point) {
    int best = -1;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const wxRect& g = placements[i].grid;
        // Zero inside the grid's columns, otherwise the pixels to its nearest column. A grid at x
        // 10 with width 5 covers 10 to 14, so a point at 17 gives 3 and one at 8 gives 2.
        const std::int64_t dx = std::max({0, g.x - point.x, point.x + 1 - (g.x + g.width)});
        const std::int64_t dy = std::max({0, g.y - point.y, point.y + 1 - (g.y + g.height)});
        // Squares order the same way as distances, so no root is needed; 64 bits leave room for
        // the products.
        const std::int64_t distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::optional<wxPoint> ScrollToShow(const wxRect& cell, const wxRect& visible) {
    if (visible.Contains(cell))
        return std::nullopt;
    // With a visible width of 400, a cell at x 500 scrolls to 300, while one at x 100 would need
    // -100 and stays at 0.
    return wxPoint(std::max(0, cell.x - visible.width / 2), std::max(0, cell.y - visible.height / 2));
}

namespace {

// The lobe index must already be in range; it is not checked here.
int NeuronCount(const EngineSnapshot& brain, std::int64_t lobe) {
    return static_cast<int>(brain.brain.lobes[static_cast<std::size_t>(lobe)].neurons.size());
}

} // namespace

KeyCommand MapKeyCommand(int keyCode, const std::optional<Selection>& selection, const EngineSnapshot* brain,
                         const std::vector<LobePlacement>& placements) {
    using Kind = KeyCommand::Kind;
    // A stored selection that does not fit the brain counts as none.
    const std::optional<Selection> current =
        selection && SelectionFits(brain, *selection) ? selection : std::optional<Selection>();
    switch (keyCode) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (current)
            return {Kind::Activate, *current};
        return {Kind::Nothing, {}};
    // Tests the selection as stored, not `current`, so that one which no longer fits the brain can
    // still be cleared.
    case WXK_ESCAPE:
        if (selection)
            return {Kind::Clear, {}};
        return {Kind::PassOn, {}};
    case '+':
    case '=':
    case WXK_ADD:
    case WXK_NUMPAD_ADD:
        return {Kind::ZoomIn, {}};
    case '-':
    case WXK_SUBTRACT:
    case WXK_NUMPAD_SUBTRACT:
        return {Kind::ZoomOut, {}};
    case '0':
    case WXK_NUMPAD0:
        return {Kind::ZoomReset, {}};
    // The moving keys leave the switch here and are worked out below, where a brain is needed.
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN:
    case WXK_HOME:
    case WXK_END:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
        break;
    default:
        return {Kind::PassOn, {}};
    }
    if (brain == nullptr || brain->brain.lobes.empty())
        return {Kind::Nothing, {}};
    const std::int64_t lobeCount = static_cast<std::int64_t>(brain->brain.lobes.size());
    std::int64_t lobe = current ? current->lobe : 0;
    std::int64_t neuron = current ? current->neuron : 0;
    // Up and Down move by one grid row, that is, by the column count of the selected lobe's
    // placement; without a fitting selection or placement they move by one neuron.
    std::int64_t step = 1;
    if (current) {
        for (const LobePlacement& placement : placements) {
            if (placement.lobe == current->lobe) {
                step = placement.columns;
                break;
            }
        }
    }
    switch (keyCode) {
    case WXK_LEFT:
        neuron -= 1;
        break;
    case WXK_RIGHT:
        neuron += 1;
        break;
    case WXK_UP:
        neuron -= step;
        break;
    case WXK_DOWN:
        neuron += step;
        break;
    case WXK_HOME:
        neuron = 0;
        break;
    case WXK_END:
        // Larger than any index; the clamp at the end brings it down to the lobe's last neuron.
        neuron = std::numeric_limits<std::int32_t>::max();
        break;
    case WXK_PAGEUP:
        // Without a selection this gives -1, which the clamp turns into the first lobe.
        lobe = current ? lobe - 1 : -1;
        neuron = 0;
        break;
    case WXK_PAGEDOWN:
        lobe = current ? lobe + 1 : 1;
        neuron = 0;
        break;
    default:
        break;
    }
    // Page keys pass over lobes that have no place on the map; a lobe without one is never selected.
    std::vector<bool> placed(static_cast<std::size_t>(lobeCount), false);
    for (const LobePlacement& placement : placements) {
        if (placement.lobe >= 0 && placement.lobe < lobeCount)
            placed[static_cast<std::size_t>(placement.lobe)] = true;
    }
    const std::int64_t direction = keyCode == WXK_PAGEUP ? -1 : keyCode == WXK_PAGEDOWN ? 1 : 0;
    // Must come before `placed` is indexed. At the last lobe, Page Down stays there and goes to
    // neuron 0.
    lobe = std::clamp<std::int64_t>(lobe, 0, lobeCount - 1);
    if (direction != 0) {
        // If lobes 0, 1 and 4 of five are placed, Page Down from 1 tries 2 and 3 and ends at 4.
        // When no placed lobe follows in that direction, the walk stops at the edge and the test
        // below gives Nothing.
        while (!placed[static_cast<std::size_t>(lobe)] && lobe + direction >= 0 &&
               lobe + direction < lobeCount)
            lobe += direction;
    }
    if (!placed[static_cast<std::size_t>(lobe)])
        return {Kind::Nothing, {}};
    const int count = NeuronCount(*brain, lobe);
    if (count < 1)
        return {Kind::Nothing, {}};
    // Up in the first row thus lands on neuron 0, and Down past the end on the last neuron. The
    // lobe is not left by these keys.
    neuron = std::clamp<std::int64_t>(neuron, 0, count - 1);
    return {Kind::Select, {static_cast<std::int32_t>(lobe), static_cast<std::int32_t>(neuron)}};
}

wxString TooltipText(const EngineSnapshot& brain, const Selection& hover, const wxString& title) {
    // The lobe lookup below has no range check of its own and depends on this null test.
    const BrainNeuron* neuron = SelectedNeuron(&brain, hover);
    if (neuron == nullptr)
        return wxString();
    const BrainLobe& lobe = brain.brain.lobes[static_cast<std::size_t>(hover.lobe)];
    wxString text = lobe.name + ", neuron " + InspectorUi::FormatInteger(hover.neuron);
    if (!title.empty())
        text += " (" + title + ")";
    text += "\nLobe ID: " + InspectorUi::FormatInteger(hover.lobe);
    // Both values must be present for this form; a neuron with only one of them is shown by its
    // input and numbered states.
    if (neuron->output && neuron->state) {
        text += "\nOutput: " + InspectorUi::FormatInteger(*neuron->output);
        text += "\nState: " + InspectorUi::FormatInteger(*neuron->state);
    } else {
        text += "\nInput: " + FormatSignificant(neuron->input, 6);
        for (std::size_t s = 0; s < neuron->values.size(); ++s)
            text += "\nState " + InspectorUi::FormatInteger(static_cast<std::int64_t>(s)) + ": " +
                    FormatSignificant(neuron->values[s], 6);
    }
    if (neuron->winner)
        text += "\nWinning neuron";
    return text;
}

} // namespace BrainView
