/*
 * Turns a brain snapshot and the selected tract number into the texts and layout number shown for
 * that tract. The functions keep no state of their own: the summaries learnt so far and the
 * capture merged last belong to the caller, and MergeSummaries is the one function that changes
 * them. It has to run before TractItems for newly learnt lobes and counts to appear in the items.
 * CurrentTract decides whether a snapshot holds a usable reading, and both MergeSummaries and
 * CaptureStatus rely on its answer.
 */
#include "ui/tabs/connections/TractRules.h"

#include "describe/TractTexts.h"
#include "engine/model/BrainConnections.h"
#include "engine/model/CreatureTexts.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"

#include <algorithm>

namespace Connections {

using InspectorUi::Fact;
using InspectorUi::FormatInteger;

namespace {

const char* const kWaiting = "Waiting for brain data...";
const char* const kCreatures2Notice =
    "C2 connects neurons through dendrites; its brain does not have C3 tracts. "
    "Use Brain to inspect native C2 neuron outputs and states.";

std::vector<Fact> OneText(const wxString& text) {
    return {Fact{wxString(), text}};
}

// The pointer refers into the snapshot's own lobe list, so it must not outlive the snapshot. With
// 12 lobes, indexes 0 to 11 are found; -1 and 12 give null, which callers treat as an unknown
// lobe.
const BrainLobe* LobeAt(const EngineSnapshot& snapshot, std::int32_t lobe) {
    if (lobe < 0 || static_cast<std::size_t>(lobe) >= snapshot.brain.lobes.size())
        return nullptr;
    return &snapshot.brain.lobes[static_cast<std::size_t>(lobe)];
}

// Neurons of one end's range inside its lobe; a lobe the brain does not have bounds nothing.
std::int32_t RangeCount(const EngineSnapshot& snapshot, const TractLobeRef& end) {
    const BrainLobe* lobe = LobeAt(snapshot, end.lobe);
    // An empty lobe gives a bound of -1, so a range starting at 0 counts as 0 neurons. The bound
    // for an unknown lobe is one below the largest 32-bit value, so that a range from 0 still has
    // a count that fits.
    const std::int64_t bound =
        lobe != nullptr ? static_cast<std::int64_t>(lobe->neurons.size()) - 1 : std::int64_t{2147483646};
    const std::int64_t last = std::min<std::int64_t>(end.lastNeuron, bound);
    // Both ends are inclusive, hence the + 1. In a lobe of 40 neurons, the range 30 to 50 is cut
    // to 30 to 39 and counts 10; a range starting at 45 would give -5 and becomes 0. The 64-bit
    // arithmetic keeps the subtraction from overflowing before the result is capped.
    const std::int64_t count = std::max<std::int64_t>(0, last - end.firstNeuron + 1);
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, 2147483647));
}

wxString YesNo(bool value) {
    return value ? "Yes" : "No";
}

} // namespace

// A missing snapshot on either side is never a match, so the first snapshot counts as a new
// creature. Equal ticks and sequence numbers pass, which lets the same reading be handed over
// again without a reset.
bool SameCreature(const EngineSnapshot* previous, const EngineSnapshot* next) {
    if (previous == nullptr || next == nullptr)
        return false;
    return previous->generation == next->generation && previous->worldName == next->worldName &&
           previous->pinned == next->pinned && previous->creature.uniqueId == next->creature.uniqueId &&
           previous->creature.moniker == next->creature.moniker &&
           previous->creature.worldName == next->creature.worldName &&
           next->creature.worldTick >= previous->creature.worldTick && next->sequence >= previous->sequence;
}

bool MayOfferTracts(const EngineSnapshot* snapshot) {
    return snapshot != nullptr && snapshot->game != GameKind::Creatures2 &&
           snapshot->status == SnapshotStatus::CreatureData && snapshot->brainSpecification.has_value() &&
           snapshot->brain.valid;
}

std::size_t TractCount(const EngineSnapshot& snapshot) {
    return snapshot.brainSpecification ? snapshot.brainSpecification->tractDumpSizes.size() : 0;
}

// The request and the tract it brought back must both carry the selected number, so a reading left
// from an earlier choice is not shown under the new one. The result points into the snapshot and
// is valid only while that snapshot lives.
const BrainDump::Tract* CurrentTract(const EngineSnapshot* snapshot, std::optional<std::int32_t> selected) {
    if (snapshot == nullptr || snapshot->game == GameKind::Creatures2 || !selected ||
        snapshot->status != SnapshotStatus::CreatureData)
        return nullptr;
    const InspectionResult& detail = snapshot->inspection;
    if (detail.request.page != InspectionPage::Tract || detail.request.tract != *selected ||
        !detail.error.empty() || !detail.tract || detail.tract->tractId != *selected)
        return nullptr;
    return &*detail.tract;
}

void MergeSummaries(const EngineSnapshot& snapshot, std::optional<std::int32_t> selected,
                    std::shared_ptr<const BrainConnections>& merged, TractSummaries& summaries) {
    if (const BrainDump::Tract* tract = CurrentTract(&snapshot, selected)) {
        TractSummary& summary = summaries[tract->tractId];
        summary.lobes = std::make_pair(tract->source.lobe, tract->destination.lobe);
        summary.dendrites = static_cast<std::int64_t>(tract->dendrites.size());
    }
    const std::shared_ptr<const BrainConnections>& connections = snapshot.connections;
    // Comparing pointers is enough to recognise a capture already counted: `merged` shares
    // ownership, so its address cannot be reused by a newer one. A capture that has a note or
    // lacks a tick is passed over without becoming `merged`, leaving the earlier knowledge in
    // place.
    if (!connections || connections == merged || !connections->note.empty() || !connections->worldTick)
        return;
    merged = connections;
    const auto tractCount = static_cast<std::int64_t>(TractCount(snapshot));
    // Counts are gathered apart from `summaries` and start at zero for each capture; adding
    // straight to the stored summaries would count dendrites again with every new capture.
    std::map<std::int32_t, TractSummary> met;
    for (const BrainConnection& connection : connections->connections) {
        if (connection.group < 0 || connection.group >= tractCount)
            continue;
        TractSummary& summary = met[connection.group];
        // The first dendrite met for a tract supplies its two lobes; later ones only raise the
        // count.
        if (!summary.lobes)
            summary.lobes = std::make_pair(connection.sourceLobe, connection.destinationLobe);
        ++summary.dendrites;
    }
    // Only tracts the capture lists are updated, so the others keep what was learnt before. The
    // lookup creates an entry even for a listed tract without dendrites, which is what lets
    // TractItems write "(no dendrites)" instead of the bare number.
    for (const std::int32_t index : connections->tracts) {
        if (index < 0 || index >= tractCount)
            continue;
        TractSummary& summary = summaries[index];
        const auto found = met.find(index);
        if (found != met.end())
            summary = found->second;
        else if (!summary.lobes)
            summary.dendrites = 0;
    }
}

std::vector<wxString> TractItems(const EngineSnapshot* snapshot, const TractSummaries& summaries) {
    // "None" takes position 0, so tract i stands at position i + 1.
    std::vector<wxString> items{"None"};
    if (!MayOfferTracts(snapshot))
        return items;
    const std::size_t count = TractCount(*snapshot);
    items.reserve(count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        wxString item = "Tract " + FormatInteger(static_cast<std::int64_t>(i));
        const auto found = summaries.find(static_cast<std::int32_t>(i));
        // A tract with no summary yet stays plain "Tract 3", which keeps "not known" apart from
        // "known to have no dendrites".
        if (found != summaries.end()) {
            const TractSummary& summary = found->second;
            if (summary.lobes)
                item += ": " + LobeName(*snapshot, summary.lobes->first) + " -> " +
                        LobeName(*snapshot, summary.lobes->second);
            if (summary.dendrites != 0)
                item += " (" + FormatInteger(summary.dendrites) +
                        (summary.dendrites == 1 ? " dendrite)" : " dendrites)");
            else
                item += " (no dendrites)";
        }
        items.push_back(item);
    }
    return items;
}

wxString LobeName(const EngineSnapshot& snapshot, std::int32_t lobe) {
    if (const BrainLobe* found = LobeAt(snapshot, lobe)) {
        if (!found->name.empty())
            return found->name;
        if (!found->token.empty())
            return wxString::FromUTF8(found->token);
    }
    return "Lobe " + FormatInteger(lobe);
}

wxString NeuronText(const EngineSnapshot& snapshot, std::int32_t lobe, std::int32_t neuron) {
    if (const BrainLobe* found = LobeAt(snapshot, lobe)) {
        if (neuron >= 0 && static_cast<std::size_t>(neuron) < found->neurons.size()) {
            const wxString& name = NeuronEntryName(*found, neuron);
            if (!name.empty())
                return name + " (" + FormatInteger(neuron) + ")";
        }
    }
    return "Neuron " + FormatInteger(neuron);
}

// The order of the tests matters: each one answers for a state that the later ones would describe
// wrongly. The error test, for example, comes before the test for a missing result, as a failed
// reading without a tick or tract would otherwise read as still in progress.
std::vector<Fact> CaptureStatus(const EngineSnapshot* snapshot, std::optional<std::int32_t> selected) {
    if (snapshot == nullptr)
        return OneText(kWaiting);
    if (snapshot->game == GameKind::Creatures2)
        return OneText(kCreatures2Notice);
    if (snapshot->status == SnapshotStatus::WaitingForEngine)
        return OneText(kWaiting);
    if (snapshot->status != SnapshotStatus::CreatureData)
        return OneText(CreatureStateSummary(snapshot->creature));
    if (!snapshot->brainSpecification)
        return OneText("Brain specification is unavailable");
    if (TractCount(*snapshot) == 0)
        return OneText("This brain has no tracts");
    if (!selected)
        return OneText("Select a tract to see its connections.");
    const InspectionResult& detail = snapshot->inspection;
    if (detail.needsRefresh)
        return OneText("Click Refresh to read this tract.");
    if (detail.request.page != InspectionPage::Tract || detail.request.tract != *selected)
        return OneText("Reading tract connections...");
    if (!detail.error.empty())
        return OneText("Unavailable: " + wxString::FromUTF8(detail.error));
    // The main window hands over the last snapshot with the new request and no result as soon as a
    // tract is picked: the reading is still to come, not missing.
    if (!detail.tick && !detail.tract)
        return OneText("Reading tract connections...");
    if (CurrentTract(snapshot, selected) != nullptr) {
        return {Fact{"Captured at tick", detail.tick ? FormatInteger(*detail.tick) : wxString("Unavailable")},
                Fact{"Creature data tick", FormatInteger(snapshot->creature.worldTick)}};
    }
    // Reached when a result did arrive for this request but is not usable, such as a tick without
    // a tract.
    return OneText("No connections available for this tract.");
}

EndpointTexts EndpointText(const EngineSnapshot& snapshot, const BrainDump::Tract& tract, bool destination) {
    const TractLobeRef& end = destination ? tract.destination : tract.source;
    EndpointTexts texts;
    texts.lobe = LobeName(snapshot, end.lobe) + " (lobe " + FormatInteger(end.lobe) + ")";
    // Without exact counts only the first neuron and the lowest byte of the count are shown, and
    // the text says so: a count of 300 would appear as 44, since 300 - 256 = 44.
    if (tract.exactCounts) {
        const BrainLobe* lobe = LobeAt(snapshot, end.lobe);
        const std::int32_t lobeNeurons =
            lobe != nullptr ? static_cast<std::int32_t>(lobe->neurons.size()) : Describe::kUnknownLobeNeurons;
        texts.neurons = Describe::NeuronRangeText(end, lobeNeurons);
        texts.perPass = Describe::DumpCountNote(tract, destination, RangeCount(snapshot, tract.source),
                                                RangeCount(snapshot, tract.destination));
    } else {
        texts.neurons = "Starts at " + FormatInteger(end.firstNeuron) + " (end unavailable)";
        texts.perPass = FormatInteger(static_cast<std::uint32_t>(end.countLowByte)) + " (low byte)";
    }
    return texts;
}

BehaviourTexts BehaviourText(const BrainDump::Tract& tract) {
    BehaviourTexts texts;
    texts.updateOrder = tract.updateOrder == 0 ? wxString("0 (disabled)") : FormatInteger(tract.updateOrder);
    texts.randomConnections = YesNo(tract.connectionFlags[0] != 0);
    texts.randomCount = YesNo(tract.connectionFlags[1] != 0);
    // `initialised` has three outcomes: absent means the dump does not tell, which must not be
    // shown as "No". The dereference reads the stored value, not whether there is one.
    texts.initRule =
        tract.initialised ? YesNo(*tract.initialised) : wxString("Unavailable in brain dump v1.0");
    return texts;
}

int LayoutState(const EngineSnapshot* snapshot, const BrainDump::Tract* current) {
    // The game is tested first, so Creatures 2 gives 1 whatever tract is passed.
    if (snapshot != nullptr && snapshot->game == GameKind::Creatures2)
        return 1;
    return current != nullptr ? 2 : 0;
}

} // namespace Connections
