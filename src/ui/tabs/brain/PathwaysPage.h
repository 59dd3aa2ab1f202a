// What the Pathways page shows for the selected neuron: its facts, its note, the two root rows with
// their summaries and the tree below them; when the tree starts afresh; and what the table's keys, a
// press in the "+"/"-" column and a row activation do. The page's window only shows the result.
#pragma once

#include "ui/tabs/brain/LineSelection.h"
#include "ui/tabs/brain/PathwayTree.h"
#include "ui/widgets/FactLayout.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace BrainView {

class ConnectionIndex;

struct PathwaysPageInput {
    std::shared_ptr<const EngineSnapshot> snapshot;
    std::optional<Selection> selection;
    bool endpointsAvailable = true; // the connections choice is enabled
    wxString measureTitle;          // the text of the selected measure item
    std::int32_t measure = 0;       // its selection
    // The graph of the dendrites that pass the map's filters, or null with a reason.
    std::function<const PathwayGraph*(wxString& reason)> collect;
};

struct PathwaysPageView {
    wxString valueTitle; // title of column 2
    std::vector<InspectorUi::Fact> facts;
    wxString note;
    std::vector<InspectorUi::DataRow> rows;
    bool keepPosition = false;
    std::optional<std::uint64_t> reselect; // the highlighted row, to select again after the rows are set
};

// "nothing", "%zu dendrite(s)", "a Perception copy", "%zu Perception copies", joined with " and ".
wxString PathwaySummary(std::size_t dendrites, std::size_t copies);

// Fills the view and updates the tree state (reset on another neuron, this render's entries).
PathwaysPageView RenderPathways(PathwayTreeState& state, ConnectionIndex& index,
                                const PathwaysPageInput& input);

// What a key press on the pathways list does.
struct PathwayKeyAction {
    bool passOn = true;                     // the list's own handling
    std::optional<bool> toggleTo;           // TogglePathway with this wanted state
    std::optional<std::uint64_t> selectRow; // select this row and scroll to it
};
enum class PathwayKeyPressed { Left, Right, Other };
PathwayKeyAction PathwayKeyPress(const PathwayTreeState& state, std::optional<std::uint64_t> selectedRow,
                                 PathwayKeyPressed key);

// The activation of a row: "Expand pathway" or "Collapse pathway" and the wanted state, or nothing.
struct PathwayActivationChoice {
    wxString label;
    bool expand = false;
};
std::optional<PathwayActivationChoice> PathwayActivation(const PathwayTreeState& state, std::uint64_t rowId);

} // namespace BrainView
