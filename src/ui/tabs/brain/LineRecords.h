// The second half of a line rebuild: the chosen line entries become map lines (one per dendrite, or
// one per lobe pair and group), the dendrites of the row selected in the Connections or Pathways table
// are highlighted (drawn even when the filters removed them), and the emphasis flag, the map's message,
// the option controls' enabling and the legend's line labels are decided. BuildMapLines is the whole
// rebuild as a plain function; the panel reads its controls in and hands the result out.
#pragma once

#include "ui/tabs/brain/LineSelection.h"
#include "ui/tabs/brain/PathwayTree.h"

#include <array>

namespace BrainView {

class ConnectionIndex;

struct LineBuildInput {
    std::shared_ptr<const EngineSnapshot> snapshot;
    std::optional<Selection> selection;
    LineOptions options;
    DetailsPage page = DetailsPage::Neuron;
    std::optional<std::uint64_t> connectionRow; // key of the first selected row of "Neuron connections"
    std::optional<std::uint64_t> pathwayRow;    // key of the first selected row of "Brain pathways"
    const PathwayTreeState* pathways = nullptr;
};

struct LineEnabling {
    bool measure = false;
    bool drawing = false;
    bool direction = false;
    bool strength = false;
    bool types = false;
    bool activeSources = false;
};

struct LineBuildResult {
    std::vector<BrainMapLine> lines;
    bool emphasis = false;
    wxString message; // empty for none
    LineEnabling enabling;
    std::array<wxString, 3> legendLabels;
};

// One dendrite or Perception copy line; `largest` is the largest magnitude among the lines. A NaN
// weight gives strength 0.
BrainMapLine MakeLine(const EngineSnapshot& snapshot, const PathwayEdge& entry, float largest,
                      std::int32_t measureIndex);

LineBuildResult BuildMapLines(const LineBuildInput& input, PathwayGraphCache& graphs, ConnectionIndex& index);

} // namespace BrainView
