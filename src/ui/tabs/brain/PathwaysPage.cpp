/*
 * Puts the Pathways page together and decides what keys and activation do to its rows.
 * RenderPathways checks the selection, obtains the graph or a note in its place, brings the
 * remembered tree into line with the selected neuron, and has PathwayTreeBuilder fill the rows
 * from two roots. PathwayKeyPress and PathwayActivation change nothing themselves: they look a row
 * up in the state left by the last render and return the action to take.
 */
#include "ui/tabs/brain/PathwaysPage.h"

#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/brain/ConnectionQueries.h"

namespace BrainView {

// For 1 dendrite and 2 copies this gives "1 dendrite and 2 Perception copies". The last return is
// reached with exactly one part filled, so plain joining yields that part.
wxString PathwaySummary(std::size_t dendrites, std::size_t copies) {
    if (dendrites == 0 && copies == 0)
        return "nothing";
    wxString dendritePart;
    if (dendrites == 1)
        dendritePart = "1 dendrite";
    else if (dendrites > 1)
        dendritePart = InspectorUi::FormatInteger(static_cast<std::int64_t>(dendrites)) + " dendrites";
    wxString copyPart;
    if (copies == 1)
        copyPart = "a Perception copy";
    else if (copies > 1)
        copyPart = InspectorUi::FormatInteger(static_cast<std::int64_t>(copies)) + " Perception copies";
    if (!dendritePart.empty() && !copyPart.empty())
        return dendritePart + " and " + copyPart;
    return dendritePart + copyPart;
}

PathwaysPageView RenderPathways(PathwayTreeState& state, ConnectionIndex& index,
                                const PathwaysPageInput& input) {
    PathwaysPageView view;
    view.valueTitle = input.measureTitle;
    const EngineSnapshot* snapshot = input.snapshot.get();
    const PathwayGraph* graph = nullptr;

    // The lobe index is checked on both sides before the lobe is read.
    bool valid = false;
    if (input.selection && snapshot != nullptr) {
        const Selection& s = *input.selection;
        const auto& lobes = snapshot->brain.lobes;
        valid = s.lobe >= 0 && static_cast<std::size_t>(s.lobe) < lobes.size() && s.neuron >= 0 &&
                static_cast<std::size_t>(s.neuron) < lobes[static_cast<std::size_t>(s.lobe)].neurons.size();
    }
    if (!valid) {
        view.note = "Select a neuron on the map";
    } else if (!input.endpointsAvailable) {
        view.note = snapshot->game == GameKind::Creatures1
                        ? "C1 engines before build 6 report no dendrite endpoints"
                        : "Dendrite inspection requires the Community Edition monitor";
    } else {
        view.facts.push_back({"Neuron", NeuronLabel(snapshot, *input.selection)});
        wxString reason;
        // Without a graph the page keeps its Neuron fact, shows the reason as its note and gets no
        // tree rows.
        graph = input.collect ? input.collect(reason) : nullptr;
        if (graph != nullptr) {
            const wxString inputs = ConceptInputs(snapshot, index, *input.selection);
            if (!inputs.empty())
                view.facts.push_back({"Concept inputs", inputs});
        } else {
            view.note = reason;
        }
    }

    // Two absent selections also count as unchanged. A reset must come before the builder runs, as
    // Trace reads expanded and rowIds; a new snapshot of the same neuron skips it, which keeps the
    // tree open.
    const bool unchanged =
        (!input.selection && !state.pathwayNeuron) ||
        (input.selection && state.pathwayNeuron && *input.selection == *state.pathwayNeuron);
    if (!unchanged)
        state.Reset(input.selection);
    view.keepPosition = unchanged;
    // Cleared even when only a note is shown, so that row ids from the previous render find no
    // entry.
    state.entries.clear();
    state.entryIndex.clear();

    if (graph != nullptr) {
        PathwayTreeBuilder builder(state, snapshot, *graph, index, input.measure);
        for (const bool upstream : {true, false}) {
            const PathwayGraph::Range links =
                upstream ? graph->Incoming(*input.selection) : graph->Outgoing(*input.selection);
            std::size_t copies = 0;
            for (const std::uint32_t e : links)
                if (graph->edges[e].dendrite == nullptr)
                    ++copies;
            PathwayEntry root;
            root.key = upstream ? kUpstreamRoot : kDownstreamRoot;
            root.upstream = upstream;
            root.neuron = *input.selection;
            // Reset marks both roots as expanded, but a root without links is not expandable and
            // stays a single row, such as "Upstream: nothing".
            root.expandable = !links.empty();
            PathwayRowText text;
            text.label =
                (upstream ? "Upstream: " : "Downstream: ") + PathwaySummary(links.size() - copies, copies);
            builder.Trace(view.rows, std::move(root), text);
        }
    }
    // A highlighted row that is not in this render stays remembered but is not reselected.
    if (state.highlightedRow && state.entryIndex.count(*state.highlightedRow) != 0)
        view.reselect = state.highlightedRow;
    return view;
}

PathwayKeyAction PathwayKeyPress(const PathwayTreeState& state, std::optional<std::uint64_t> selectedRow,
                                 PathwayKeyPressed key) {
    PathwayKeyAction action;
    if (!selectedRow || key == PathwayKeyPressed::Other)
        return action;
    // From here the key is not passed on, even when the row is unknown or nothing comes of it.
    action.passOn = false;
    const PathwayEntry* entry = state.Entry(*selectedRow);
    if (entry == nullptr)
        return action;
    // Asked for without a look at the row's state, since TogglePathway refuses a row that is
    // already open or cannot expand.
    if (key == PathwayKeyPressed::Right) {
        action.toggleTo = true;
        return action;
    }
    if (entry->expandable && state.IsExpanded(*entry)) {
        action.toggleTo = false;
        return action;
    }
    if (entry->key.size() < 2)
        return action;
    // With nothing to collapse, the selection moves to the parent, found by dropping the last
    // step: {root, a, b} becomes {root, a}. Roots have a single step and have returned above.
    const PathwayKey parent(entry->key.begin(), entry->key.end() - 1);
    const auto it = state.rowIds.find(parent);
    if (it != state.rowIds.end())
        action.selectRow = it->second;
    return action;
}

// The flag in the result is the state to move to, the opposite of the present one, in the sense
// TogglePathway gives to wanted.
std::optional<PathwayActivationChoice> PathwayActivation(const PathwayTreeState& state, std::uint64_t rowId) {
    const PathwayEntry* entry = state.Entry(rowId);
    if (entry == nullptr || !entry->expandable)
        return std::nullopt;
    const bool expanded = state.IsExpanded(*entry);
    return PathwayActivationChoice{expanded ? "Collapse pathway" : "Expand pathway", !expanded};
}

} // namespace BrainView
