#include "ui/tabs/c3learning/TractPage.h"

#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/c3learning/C3LearningTexts.h"

#include <cstddef>
#include <unordered_map>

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

std::uint64_t NeuronKey(NeuronRef neuron) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(neuron.first)) << 32) |
           static_cast<std::uint32_t>(neuron.second);
}

// The texts of one page build. A destination neuron is met once for each of its dendrites, and a
// neuron again in the inputs and outputs of every destination it feeds or follows: each text is made
// once per build and copied wherever it is met again.
class PageTexts {
public:
    PageTexts(const EngineSnapshot& snapshot, const WiringIndex& index)
        : snapshot_(snapshot), index_(index) {}

    const wxString& Neuron(NeuronRef neuron) {
        const auto [found, added] = neurons_.try_emplace(NeuronKey(neuron));
        if (added)
            found->second = TractNeuronText(snapshot_, neuron.first, neuron.second);
        return found->second;
    }

    // The cells and filter values that depend on the destination neuron alone.
    struct Destination {
        wxString text;
        wxString inputs;
        wxString leadsTo;
        std::vector<std::vector<wxString>> filterValues;
    };
    const Destination& DestinationOf(NeuronRef neuron) {
        const auto [found, added] = destinations_.try_emplace(NeuronKey(neuron));
        if (added)
            found->second = MakeDestination(neuron);
        return found->second;
    }

private:
    Destination MakeDestination(NeuronRef destination) {
        Destination made;
        made.text = Neuron(destination);
        made.filterValues.resize(2);
        if (const int slot = PrefixSlot(snapshot_, destination.first); slot >= 0)
            made.filterValues[static_cast<std::size_t>(slot)].push_back(made.text);

        made.inputs = made.text;
        if (const std::vector<NeuronRef>* from = index_.InputsOf(destination)) {
            wxString joined;
            for (const NeuronRef& neuron : *from) {
                if (!joined.empty())
                    joined += ", ";
                joined += Neuron(neuron);
            }
            made.inputs += " (input from " + joined + ")";
        }

        if (const std::vector<NeuronRef>* to = index_.OutputsOf(destination)) {
            for (const NeuronRef& next : *to) {
                const wxString& text = Neuron(next);
                if (!made.leadsTo.empty())
                    made.leadsTo += ", ";
                made.leadsTo += text;
                if (const int slot = PrefixSlot(snapshot_, next.first); slot >= 0)
                    made.filterValues[static_cast<std::size_t>(slot)].push_back(text);
            }
        }
        return made;
    }

    const EngineSnapshot& snapshot_;
    const WiringIndex& index_;
    std::unordered_map<std::uint64_t, wxString> neurons_;
    std::unordered_map<std::uint64_t, Destination> destinations_;
};

DataRow DendriteRow(PageTexts& texts, const BrainDump::Tract& tract, const wxString& title,
                    const BrainDump::Dendrite& dendrite,
                    const std::unordered_map<std::uint64_t, const BrainDump::Dendrite*>& previous,
                    std::optional<std::int32_t> strengthWeight) {
    const PageTexts::Destination& destination =
        texts.DestinationOf({tract.destination.lobe, dendrite.destinationNeuron});

    DataRow row;
    row.key = TractRowKey(tract.tractId, dendrite.id);
    row.filterValues = destination.filterValues;

    // A page holds thousands of these cells and the toolkit's string has no move: the texts made here
    // are swapped into their cells rather than copied there.
    std::vector<wxString>& cells = row.cells;
    cells.resize(9);
    cells[0] = title;
    cells[1] = texts.Neuron({tract.source.lobe, dendrite.sourceNeuron});
    cells[2] = destination.inputs;
    cells[3] = destination.leadsTo;
    const auto put = [&cells](std::size_t column, wxString text) { cells[column].swap(text); };
    put(4, FormatWeight(dendrite.weights[0]));
    put(5, FormatWeight(dendrite.weights[1]));
    if (const auto found = previous.find(row.key); found != previous.end()) {
        const BrainDump::Dendrite& before = *found->second;
        if (before.sourceNeuron == dendrite.sourceNeuron &&
            before.destinationNeuron == dendrite.destinationNeuron)
            put(6, FormatSignedAmount(static_cast<double>(dendrite.weights[0]) -
                                      static_cast<double>(before.weights[0])));
        else
            put(6, "Moved");
    }
    if (strengthWeight)
        put(7, FormatWeight(dendrite.weights[static_cast<std::size_t>(*strengthWeight)]));
    put(8, FormatInteger(dendrite.id));
    return row;
}

wxString MoveEnds(PageTexts& texts, const BrainDump::Tract& tract, std::int32_t source,
                  std::int32_t destination) {
    return texts.Neuron({tract.source.lobe, source}) + " -> " +
           texts.Neuron({tract.destination.lobe, destination});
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

TractPageInputs TractPageInputsOf(const EngineSnapshot* snapshot) {
    TractPageInputs inputs;
    if (snapshot == nullptr)
        return inputs;
    inputs.hasSnapshot = true;
    const InspectionResult& inspection = snapshot->inspection;
    inputs.page = inspection.request.page;
    inputs.error = inspection.error;
    inputs.needsRefresh = inspection.needsRefresh;
    inputs.tick = inspection.tick;
    inputs.learning = inspection.learning;
    if (snapshot->catalogue)
        inputs.strengthWeight = snapshot->catalogue->MigrationParameters();
    inputs.lobes.reserve(snapshot->brain.lobes.size());
    for (const BrainLobe& lobe : snapshot->brain.lobes)
        inputs.lobes.push_back({lobe.token, lobe.neurons.size(), lobe.neuronNames});
    return inputs;
}

namespace {

bool SameTracts(const SharedTractList& a, const SharedTractList& b) {
    return a == b || (a && b && *a == *b);
}

bool SameCapture(const std::optional<LearningCapture>& a, const std::optional<LearningCapture>& b) {
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->contextTracts == b->contextTracts && a->previousTick == b->previousTick &&
           a->droppedMoves == b->droppedMoves && a->migratingTracts == b->migratingTracts &&
           a->movedDendrites == b->movedDendrites && SameTracts(a->previousTracts, b->previousTracts);
}

} // namespace

bool operator==(const TractPageInputs& a, const TractPageInputs& b) {
    return a.hasSnapshot == b.hasSnapshot && a.page == b.page && a.error == b.error &&
           a.needsRefresh == b.needsRefresh && a.tick == b.tick && a.strengthWeight == b.strengthWeight &&
           a.lobes == b.lobes && SameCapture(a.learning, b.learning);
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

    std::unordered_map<std::uint64_t, const BrainDump::Dendrite*> previous;
    if (capture->previousTracts) {
        std::size_t count = 0;
        for (const BrainDump::Tract& tract : *capture->previousTracts)
            count += tract.dendrites.size();
        previous.reserve(count);
        for (const BrainDump::Tract& tract : *capture->previousTracts)
            for (const BrainDump::Dendrite& dendrite : tract.dendrites)
                previous.emplace(TractRowKey(tract.tractId, dendrite.id), &dendrite);
    }
    const std::optional<std::int32_t> strengthWeight =
        snapshot->catalogue ? snapshot->catalogue->MigrationParameters() : std::nullopt;

    PageTexts texts(*snapshot, index);
    std::size_t dendrites = 0;
    for (const BrainDump::Tract& tract : capture->migratingTracts)
        dendrites += tract.dendrites.size();
    page.tracts.reserve(dendrites);
    wxString titles;
    for (const BrainDump::Tract& tract : capture->migratingTracts) {
        const wxString title = TractTitle(*snapshot, tract);
        if (!titles.empty())
            titles += ", ";
        titles += title;
        for (const BrainDump::Dendrite& dendrite : tract.dendrites)
            page.tracts.push_back(DendriteRow(texts, tract, title, dendrite, previous, strengthWeight));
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
                         MoveEnds(texts, tract, move.oldSource, move.oldDestination),
                         MoveEnds(texts, tract, move.newSource, move.newDestination)};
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
