// What the Connections page of the Brain tab shows for the selected neuron: the summary facts, the
// note and one row per dendrite, keyed so that a row can select the neuron at its other end.
#pragma once

#include "ui/tabs/brain/ConnectionQueries.h"
#include "ui/widgets/DataRow.h"
#include "ui/widgets/FactLayout.h"

#include <wx/colour.h>

#include <optional>
#include <vector>

namespace BrainView {

struct ConnectionsPageView {
    std::vector<InspectorUi::Fact> facts;
    wxString note;
    std::vector<InspectorUi::DataRow> rows;
    bool keepPosition = false;
};

// `lastRendered` is the selection this page last showed; it becomes the current one. `warning` colours
// the rows of Creatures 1 and 2 dendrites whose strength is 0.
ConnectionsPageView RenderConnections(const EngineSnapshot* snapshot,
                                      const std::optional<Selection>& selection,
                                      std::optional<Selection>& lastRendered, bool endpointsAvailable,
                                      ConnectionIndex& index, const wxColour& warning);

// The activation of a row: the neuron at its other end, when the key names one.
std::optional<Selection> ConnectionRowTarget(std::uint64_t key);

} // namespace BrainView
