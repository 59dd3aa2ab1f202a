/*
 * Turns the connections of the selected neuron into table rows, summary facts and a note.
 * RenderConnections checks the selection against the snapshot, asks QueryConnections for the
 * entries, builds one row per entry while counting it, and writes the facts from those counts. The
 * caller holds the last rendered selection and the connection index between calls, which lets a
 * repeated render keep its position and reuse the index. The key given to a row here is what
 * ConnectionRowTarget later turns back into a neuron.
 */
#include "ui/tabs/brain/ConnectionsPage.h"

#include "engine/model/C2DetailsSections.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"

namespace BrainView {

ConnectionsPageView RenderConnections(const EngineSnapshot* snapshot,
                                      const std::optional<Selection>& selection,
                                      std::optional<Selection>& lastRendered, bool endpointsAvailable,
                                      ConnectionIndex& index, const wxColour& warning) {
    ConnectionsPageView view;
    // The comparison must come before the assignment, which overwrites the old value. Two empty
    // selections compare equal, and an invalid selection is remembered too.
    view.keepPosition = lastRendered == selection;
    lastRendered = selection;
    bool valid = false;
    if (selection && snapshot != nullptr) {
        const auto& lobes = snapshot->brain.lobes;
        // The selection is held apart from the snapshot, so its numbers may not fit this one. The
        // lobe is checked first because the neuron check indexes the lobes with it.
        valid = selection->lobe >= 0 && static_cast<std::size_t>(selection->lobe) < lobes.size() &&
                selection->neuron >= 0 &&
                static_cast<std::size_t>(selection->neuron) <
                    lobes[static_cast<std::size_t>(selection->lobe)].neurons.size();
    }
    if (!valid) {
        view.note = "Select a neuron on the map";
        return view;
    }
    const bool classic = IsClassic(*snapshot);
    const NeuronConnections result = QueryConnections(snapshot, endpointsAvailable, index, *selection);
    // Keys are made for the whole list because duplicates are numbered in order; keys[i] belongs
    // to entries[i].
    const std::vector<std::uint64_t> keys = ConnectionRowKeys(result.entries);
    std::int64_t incoming = 0;
    std::int64_t loose = 0;
    std::int64_t outgoing = 0;
    view.rows.reserve(result.entries.size());
    for (std::size_t i = 0; i < result.entries.size(); ++i) {
        const ConnectionEntry& entry = result.entries[i];
        const C2Details::DendriteRecord* record = entry.classicDendrite;
        const bool isLoose = record != nullptr && record->strength == 0;
        if (entry.outgoing)
            ++outgoing;
        else if (isLoose)
            ++loose;
        else
            ++incoming;
        const Selection other{entry.otherLobe, entry.otherNeuron};
        InspectorUi::DataRow row;
        row.key = keys[i];
        row.cells.push_back(entry.outgoing ? "To" : "From");
        // A loose dendrite can still name the neuron it last came from. Without one, the label
        // falls through to NeuronLabel with -1 and -1.
        row.cells.push_back(isLoose && entry.otherLobe >= 0
                                ? "Disconnected (last source " + NeuronLabel(snapshot, other) + ")"
                                : NeuronLabel(snapshot, other));
        row.cells.push_back(GroupLabel(classic, entry.group));
        // Each branch pushes a fixed number of cells, with empty text for a missing value, so that
        // the columns line up: eleven for Creatures 3, ten otherwise.
        if (!classic) {
            for (const float m : entry.measures)
                row.cells.push_back(InspectorUi::FormatDecimal(m));
        } else {
            const std::int64_t strength = RoundedMeasure(entry.measures[0]);
            const std::int64_t shortTerm = RoundedMeasure(entry.measures[1]);
            const std::int64_t longTerm = RoundedMeasure(entry.measures[2]);
            row.cells.push_back(InspectorUi::FormatInteger(strength));
            row.cells.push_back(InspectorUi::FormatInteger(shortTerm));
            row.cells.push_back(InspectorUi::FormatInteger(longTerm));
            // Subtracting the rounded values keeps the cell consistent with its neighbours: 10.6
            // and 10.4 show as 11, 10 and +1. Zero shows as +0.
            const std::int64_t difference = shortTerm - longTerm;
            row.cells.push_back((difference >= 0 ? "+" : "") + InspectorUi::FormatInteger(difference));
            row.cells.push_back(InspectorUi::FormatInteger(RoundedMeasure(entry.measures[3])));
            row.cells.push_back(record != nullptr && record->proximity
                                    ? InspectorUi::FormatInteger(*record->proximity)
                                    : wxString());
            row.cells.push_back(record != nullptr ? InspectorUi::FormatInteger(record->anchorColumn) + ", " +
                                                        InspectorUi::FormatInteger(record->anchorRow)
                                                  : wxString());
        }
        // A classic dendrite of strength 0 is loose; a Creatures 3 weight of 0 is an ordinary value.
        if (classic && entry.measures[0] == 0.0f)
            row.colour = warning;
        view.rows.push_back(std::move(row));
    }
    view.facts.push_back({"Neuron", NeuronLabel(snapshot, *selection)});
    view.facts.push_back({"Incoming dendrites", InspectorUi::FormatInteger(incoming)});
    if (loose != 0)
        view.facts.push_back({"Loose dendrites", InspectorUi::FormatInteger(loose)});
    // A plain 0 would claim that the neuron feeds nothing, so an unread direction says so instead.
    view.facts.push_back({"Outgoing dendrites",
                          result.outgoingRead ? InspectorUi::FormatInteger(outgoing) : wxString("not read")});
    // There is room for one note, so the query's own reason wins over the hint about outgoing
    // dendrites, and the remark for lobe 0 comes last.
    if (result.reason)
        view.note = *result.reason;
    else if (!result.outgoingRead)
        view.note = "Turn on Include outgoing to list the neurons this one feeds";
    else if (classic && selection->lobe == 0)
        view.note = "Perception also receives direct input from lobes marked perceptible.";
    return view;
}

std::optional<Selection> ConnectionRowTarget(std::uint64_t key) {
    return ConnectionRowNeuron(key);
}

} // namespace BrainView
