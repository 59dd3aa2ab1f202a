#include "ui/tabs/c3learning/TractPage.h"

#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/c3learning/C3LearningTexts.h"

#include <cstddef>

namespace C3Learning {

using InspectorUi::DataRow;
using InspectorUi::Fact;
using InspectorUi::FormatInteger;

namespace {

const char* const kWaiting = "Waiting for tract data...";
const char* const kClickRefresh = "Click Refresh to read migrating tracts.";
const char* const kNoMigratingTracts = "This brain has no migrating tracts";

std::vector<Fact> OneText(const wxString& text) {
    return {Fact{wxString(), text}};
}

wxString JoinNeurons(const EngineSnapshot& snapshot, const std::vector<NeuronRef>& neurons) {
    wxString text;
    for (const NeuronRef& neuron : neurons) {
        if (!text.empty())
            text += ", ";
        text += TractNeuronText(snapshot, neuron.first, neuron.second);
    }
    return text;
}

// The filter prefixes of the table, in its order: "attn", then "decn".
int PrefixSlot(const EngineSnapshot& snapshot, std::int32_t lobe) {
    if (lobe < 0 || static_cast<std::size_t>(lobe) >= snapshot.brain.lobes.size())
        return -1;
    const std::string& token = snapshot.brain.lobes[static_cast<std::size_t>(lobe)].token;
    if (token == "attn")
        return 0;
    if (token == "decn")
        return 1;
    return -1;
}

DataRow DendriteRow(const EngineSnapshot& snapshot, const WiringIndex& index, const BrainDump::Tract& tract,
                    const wxString& title, const BrainDump::Dendrite& dendrite,
                    const std::map<std::uint64_t, const BrainDump::Dendrite*>& previous,
                    std::optional<std::int32_t> strengthWeight) {
    const std::int32_t sourceLobe = tract.source.lobe;
    const std::int32_t destinationLobe = tract.destination.lobe;
    const NeuronRef destination{destinationLobe, dendrite.destinationNeuron};
    const wxString destinationText = TractNeuronText(snapshot, destinationLobe, dendrite.destinationNeuron);

    DataRow row;
    row.key = TractRowKey(tract.tractId, dendrite.id);
    row.filterValues.resize(2);
    if (const int slot = PrefixSlot(snapshot, destinationLobe); slot >= 0)
        row.filterValues[static_cast<std::size_t>(slot)].push_back(destinationText);

    wxString inputs = destinationText;
    if (const std::vector<NeuronRef>* from = index.InputsOf(destination))
        inputs += " (input from " + JoinNeurons(snapshot, *from) + ")";

    wxString leadsTo;
    if (const std::vector<NeuronRef>* to = index.OutputsOf(destination)) {
        for (const NeuronRef& next : *to) {
            const wxString text = TractNeuronText(snapshot, next.first, next.second);
            if (!leadsTo.empty())
                leadsTo += ", ";
            leadsTo += text;
            if (const int slot = PrefixSlot(snapshot, next.first); slot >= 0)
                row.filterValues[static_cast<std::size_t>(slot)].push_back(text);
        }
    }

    wxString change;
    if (const auto found = previous.find(row.key); found != previous.end()) {
        const BrainDump::Dendrite& before = *found->second;
        if (before.sourceNeuron == dendrite.sourceNeuron &&
            before.destinationNeuron == dendrite.destinationNeuron)
            change = FormatSignedAmount(static_cast<double>(dendrite.weights[0]) -
                                        static_cast<double>(before.weights[0]));
        else
            change = "Moved";
    }

    wxString strength;
    if (strengthWeight)
        strength = FormatWeight(dendrite.weights[static_cast<std::size_t>(*strengthWeight)]);

    row.cells = {title,
                 TractNeuronText(snapshot, sourceLobe, dendrite.sourceNeuron),
                 inputs,
                 leadsTo,
                 FormatWeight(dendrite.weights[0]),
                 FormatWeight(dendrite.weights[1]),
                 change,
                 strength,
                 FormatInteger(dendrite.id)};
    return row;
}

wxString MoveEnds(const EngineSnapshot& snapshot, const BrainDump::Tract& tract, std::int32_t source,
                  std::int32_t destination) {
    return TractNeuronText(snapshot, tract.source.lobe, source) + " -> " +
           TractNeuronText(snapshot, tract.destination.lobe, destination);
}

} // namespace

std::uint64_t TractRowKey(std::int32_t tractId, std::int32_t dendriteId) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(tractId)) << 32) |
           static_cast<std::uint32_t>(dendriteId);
}

bool WiringIndex::Update(const SharedTractList& contextTracts) {
    if (contextTracts == indexed_)
        return false;
    indexed_ = contextTracts;
    inputs_.clear();
    outputs_.clear();
    if (!indexed_)
        return true;
    for (const BrainDump::Tract& tract : *indexed_) {
        for (const BrainDump::Dendrite& dendrite : tract.dendrites) {
            const NeuronRef from{tract.source.lobe, dendrite.sourceNeuron};
            const NeuronRef to{tract.destination.lobe, dendrite.destinationNeuron};
            inputs_[to].push_back(from);
            outputs_[from].push_back(to);
        }
    }
    return true;
}

const std::vector<NeuronRef>* WiringIndex::InputsOf(NeuronRef neuron) const {
    const auto found = inputs_.find(neuron);
    return found != inputs_.end() ? &found->second : nullptr;
}

const std::vector<NeuronRef>* WiringIndex::OutputsOf(NeuronRef neuron) const {
    const auto found = outputs_.find(neuron);
    return found != outputs_.end() ? &found->second : nullptr;
}

const LearningCapture* CapturedTracts(const EngineSnapshot* snapshot) {
    if (snapshot == nullptr)
        return nullptr;
    const InspectionResult& inspection = snapshot->inspection;
    if (inspection.request.page != InspectionPage::Learning || !inspection.error.empty() ||
        !inspection.learning)
        return nullptr;
    return &*inspection.learning;
}

TractPageContent BuildTractPage(const EngineSnapshot* snapshot, WiringIndex& index) {
    TractPageContent page;
    if (snapshot == nullptr) {
        page.status = OneText(kWaiting);
        return page;
    }
    const InspectionResult& inspection = snapshot->inspection;
    const bool tractReading = inspection.request.page == InspectionPage::Learning;
    if (tractReading && !inspection.error.empty()) {
        page.status = {Fact{"Capture failed", wxString::FromUTF8(inspection.error)}};
        return page;
    }
    const LearningCapture* capture = CapturedTracts(snapshot);
    if (capture == nullptr) {
        page.status = OneText(inspection.needsRefresh ? kClickRefresh : kWaiting);
        return page;
    }

    index.Update(capture->contextTracts);

    std::map<std::uint64_t, const BrainDump::Dendrite*> previous;
    if (capture->previousTracts) {
        for (const BrainDump::Tract& tract : *capture->previousTracts)
            for (const BrainDump::Dendrite& dendrite : tract.dendrites)
                previous.emplace(TractRowKey(tract.tractId, dendrite.id), &dendrite);
    }
    const std::optional<std::int32_t> strengthWeight =
        snapshot->catalogue ? snapshot->catalogue->MigrationParameters() : std::nullopt;

    wxString titles;
    for (const BrainDump::Tract& tract : capture->migratingTracts) {
        const wxString title = TractTitle(*snapshot, tract);
        if (!titles.empty())
            titles += ", ";
        titles += title;
        for (const BrainDump::Dendrite& dendrite : tract.dendrites)
            page.tracts.push_back(
                DendriteRow(*snapshot, index, tract, title, dendrite, previous, strengthWeight));
    }

    // Grouped by tract in the order of the migrating tracts, oldest first within a tract; the moves of
    // a tract that no longer migrates are not shown.
    for (const BrainDump::Tract& tract : capture->migratingTracts) {
        const wxString title = TractTitle(*snapshot, tract);
        for (const MovedDendrite& move : capture->movedDendrites) {
            if (move.tractId != tract.tractId)
                continue;
            DataRow row;
            row.key = page.moves.size();
            row.cells = {FormatInteger(move.tick), title, FormatInteger(move.dendriteId),
                         MoveEnds(*snapshot, tract, move.oldSource, move.oldDestination),
                         MoveEnds(*snapshot, tract, move.newSource, move.newDestination)};
            page.moves.push_back(std::move(row));
        }
    }

    if (capture->migratingTracts.empty())
        page.status.push_back(Fact{wxString(), kNoMigratingTracts});
    else
        page.status.push_back(Fact{"Tracts", titles});
    if (inspection.tick)
        page.status.push_back(Fact{"Captured at tick", FormatInteger(*inspection.tick)});
    if (capture->previousTick)
        page.status.push_back(Fact{"Change since tick", FormatInteger(*capture->previousTick)});
    if (capture->droppedMoves != 0)
        page.status.push_back(Fact{"Older moves removed from the list", FormatCount(capture->droppedMoves)});
    return page;
}

} // namespace C3Learning
