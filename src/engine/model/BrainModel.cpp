/*
 * Looks up a lobe's per-neuron data by index, answering an index outside the list with an empty
 * name or null; the one writer swaps in a changed copy of the name list.
 */
#include "engine/model/BrainModel.h"

#include "labels/NumberFormat.h"

#include <utility>

const wxString& NeuronEntryName(const BrainLobe& lobe, std::int32_t neuron) {
    // Static, since the returned reference must outlive the call.
    static const wxString none;
    const std::vector<wxString>* names = lobe.neuronNames.list.get();
    if (names == nullptr || neuron < 0 || static_cast<std::size_t>(neuron) >= names->size())
        return none;
    // Refers into the lobe's list, so don't hold it across SetNeuronName, which may free that
    // list.
    return (*names)[static_cast<std::size_t>(neuron)];
}

wxString ShownNeuronName(const BrainLobe& lobe, std::int32_t neuron) {
    const wxString& entry = NeuronEntryName(lobe, neuron);
    if (!entry.empty())
        return entry;
    return "Neuron " + InspectorUi::FormatInteger(neuron);
}

void SetNeuronName(BrainLobe& lobe, std::int32_t neuron, wxString name) {
    if (neuron < 0)
        return;
    auto names = lobe.neuronNames.list ? std::make_shared<std::vector<wxString>>(*lobe.neuronNames.list)
                                       : std::make_shared<std::vector<wxString>>();
    // Naming neuron 5 in a list of 2 grows it to 6; entries 2 to 4 stay empty and still show as
    // numbered.
    if (static_cast<std::size_t>(neuron) >= names->size())
        names->resize(static_cast<std::size_t>(neuron) + 1);
    (*names)[static_cast<std::size_t>(neuron)] = std::move(name);
    lobe.neuronNames.list = std::move(names);
}

const std::array<std::int32_t, 5>* DendriteSummary(const BrainLobe& lobe, std::int32_t neuron) {
    if (neuron < 0 || static_cast<std::size_t>(neuron) >= lobe.dendriteSummaries.size())
        return nullptr;
    // Valid only until dendriteSummaries is resized or replaced.
    return &lobe.dendriteSummaries[static_cast<std::size_t>(neuron)];
}
