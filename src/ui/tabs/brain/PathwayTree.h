// The tree of the Pathways page: for the selected neuron, the chains of links (dendrites and
// Perception copies) that lead into it ("Upstream") and out of it ("Downstream"), one level per
// expansion. Rows are identified across renders by the path of steps from their root, so expansion,
// row ids and the highlighted row survive new snapshots.
#pragma once

#include "engine/model/BrainConnections.h"
#include "ui/tabs/brain/BrainMapTypes.h"
#include "ui/tabs/brain/PathwayGraph.h"
#include "ui/widgets/DataRow.h"

#include <wx/string.h>

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

struct EngineSnapshot;

namespace BrainView {

class ConnectionIndex;

struct PathwayStep {
    std::int32_t lobe = -1;  // -1 in a root step
    std::int32_t neuron = 0; // a root step: 0 "Upstream", 1 "Downstream"
    std::int32_t group = 0;  // the dendrite's tract; 0 for a Perception copy
    std::uint8_t perceptionCopy = 0;
    std::uint32_t ordinal = 0; // tells parallel links between the same two neurons apart

    friend auto operator<=>(const PathwayStep&, const PathwayStep&) = default;
};

using PathwayKey = std::vector<PathwayStep>;

inline const PathwayKey kUpstreamRoot{PathwayStep{-1, 0, 0, 0, 0}};
inline const PathwayKey kDownstreamRoot{PathwayStep{-1, 1, 0, 0, 0}};

struct PathwayEntry {
    PathwayKey key;
    bool upstream = true;
    Selection neuron;
    bool expandable = false;
    bool hasLink = false;
    Selection linkSource;
    Selection linkTarget;
    std::optional<BrainConnection> dendrite; // absent for roots and Perception copies
};

struct PathwayRowText {
    wxString label;
    wxString value;
    wxString link;
    wxString conceptInputs;
};

// What the panel remembers of the tree.
struct PathwayTreeState {
    std::optional<Selection> pathwayNeuron;
    std::set<PathwayKey> expanded;
    std::map<PathwayKey, std::uint64_t> rowIds;
    std::vector<PathwayEntry> entries; // the last render's rows, in row order
    std::unordered_map<std::uint64_t, std::size_t> entryIndex;
    std::optional<std::uint64_t> highlightedRow;

    // The entry of a row id of the last render, or null.
    const PathwayEntry* Entry(std::uint64_t rowId) const;
    bool IsExpanded(const PathwayEntry& entry) const { return expanded.count(entry.key) != 0; }
    // Starts afresh for another pathway neuron: both roots expanded, nothing else.
    void Reset(const std::optional<Selection>& neuron);
};

bool PathwayKeyIsPrefix(const PathwayKey& a, const PathwayKey& b);

// A sibling candidate as PathwayChildBefore orders it.
struct PathwayCandidate {
    PathwayStep step;
    const BrainConnection* dendrite = nullptr;
};
// Perception copies first; then the larger absolute measure (NaN after every number); then the steps.
bool PathwayChildBefore(const PathwayCandidate& a, const PathwayCandidate& b, std::int32_t measureIndex);

// The texts of source neurons, each made once and numbered so that equal texts share a number; one
// render of the tree keeps one, since a busy tree names the same sources again and again.
struct SourceTexts {
    std::unordered_map<std::uint64_t, std::uint32_t> idBySource;
    std::map<wxString, std::uint32_t> idByText;
    std::vector<wxString> texts;
};

// "Concept inputs" of a neuron that feeds the decision lobe: its input neurons joined with " + ".
wxString ConceptInputs(const EngineSnapshot* snapshot, ConnectionIndex& index, const Selection& neuron,
                       SourceTexts* sourceTexts = nullptr);

// Emits the rows of the tree below the two roots.
class PathwayTreeBuilder {
public:
    PathwayTreeBuilder(PathwayTreeState& state, const EngineSnapshot* snapshot, const PathwayGraph& graph,
                       ConnectionIndex& index, std::int32_t measureIndex);

    // Appends the row of `entry`, then, when it is expanded, its descendants, depth first.
    void Trace(std::vector<InspectorUi::DataRow>& rows, PathwayEntry entry, const PathwayRowText& text);

private:
    std::uint64_t RowId(const PathwayKey& key);

    PathwayTreeState& state_;
    const EngineSnapshot* snapshot_;
    const PathwayGraph& graph_;
    ConnectionIndex& index_;
    std::int32_t measureIndex_;
    bool classic_;
    // A neuron's concept inputs, worked out once per render however often it appears.
    std::unordered_map<std::uint64_t, wxString> conceptInputs_;
    SourceTexts sourceTexts_;
};

// Expands (true), collapses (false) or toggles (absent) a row; true when the tree changed, and the
// caller then renders the page again and queues a line rebuild.
bool TogglePathway(PathwayTreeState& state, std::uint64_t rowId, std::optional<bool> wanted);

} // namespace BrainView
