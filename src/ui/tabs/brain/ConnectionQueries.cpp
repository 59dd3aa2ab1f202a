/*
 * Finds the dendrites into and out of one neuron and turns them into entries, row keys and labels
 * for display. QueryConnections takes one of two paths: other games look both directions up in a
 * ConnectionIndex over the snapshot's connection list, while classic games take incoming dendrites
 * from the per-neuron details and scan the list for outgoing ones. When data is missing it gives a
 * reason, and sets waiting if a later capture may bring it. The key functions pack an entry into
 * 64 bits and recover its neuron.
 */
#include "ui/tabs/brain/ConnectionQueries.h"

#include "engine/model/C2DetailsCapture.h"
#include "engine/model/DendriteConnection.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace BrainView {

namespace {

wxString FromUtf8(const std::string& text) {
    return wxString::FromUTF8(text.data(), text.size());
}

// Lobe 2, neuron 5 gives "neuron:2:5". The text has to match the keys of sectionErrors exactly, or
// the error lookup finds nothing.
std::string NeuronKeyText(const Selection& neuron) {
    return "neuron:" + InspectorUi::DecimalText(neuron.lobe) + ":" + InspectorUi::DecimalText(neuron.neuron);
}

} // namespace

bool BrainAvailable(const EngineSnapshot* snapshot) {
    return snapshot != nullptr && snapshot->status == SnapshotStatus::CreatureData && snapshot->brain.valid;
}

std::int32_t ConnectionLevel(const EngineSnapshot& snapshot) {
    return static_cast<std::int32_t>(snapshot.inspection.request.connections);
}

bool IsClassic(const EngineSnapshot& snapshot) {
    return IsClassicGame(snapshot.game);
}

bool ConnectionsCoverLobe(const BrainConnections& connections, std::int32_t lobe) {
    // An absent list means the read was not limited to certain lobes, so every lobe is covered.
    if (!connections.requestedLobes)
        return true;
    const auto& lobes = *connections.requestedLobes;
    // The binary search relies on requestedLobes being in ascending order. With {2, 5, 9}, lobe 5
    // is found, while lobe 6 lands on 9 and counts as not covered.
    const auto it = std::lower_bound(lobes.begin(), lobes.end(), lobe);
    return it != lobes.end() && *it == lobe;
}

// Rebuilds the lookup tables only when handed a different connections object, so repeated queries
// on one snapshot cost no new pass. Identity is compared, not content.
const ConnectionIndex& ConnectionIndex::For(const std::shared_ptr<const BrainConnections>& connections) {
    if (connections == connections_)
        return *this;
    // Holding the shared pointer keeps the list alive, so no new list can take its address and be
    // mistaken for it by the test above.
    connections_ = connections;
    byTarget_.clear();
    bySource_.clear();
    // A null list leaves the tables empty and isn't counted as a build.
    if (!connections_)
        return *this;
    ++builds_;
    const auto& dendrites = connections_->connections;
    for (std::uint32_t i = 0; i < dendrites.size(); ++i) {
        const BrainConnection& d = dendrites[i];
        // The tables store positions in the connection list, in list order, so they are meaningful
        // only together with that same list.
        byTarget_[Key(d.destinationLobe, d.destinationNeuron)].push_back(i);
        bySource_[Key(d.sourceLobe, d.sourceNeuron)].push_back(i);
    }
    return *this;
}

// Null means no dendrite ends at this neuron. The pointer refers into the table, so don't keep it
// across a call to For with another list.
const ConnectionIndex::List* ConnectionIndex::ByTarget(std::int32_t lobe, std::int32_t neuron) const {
    const auto it = byTarget_.find(Key(lobe, neuron));
    return it == byTarget_.end() ? nullptr : &it->second;
}

const ConnectionIndex::List* ConnectionIndex::BySource(std::int32_t lobe, std::int32_t neuron) const {
    const auto it = bySource_.find(Key(lobe, neuron));
    return it == bySource_.end() ? nullptr : &it->second;
}

const std::string* ClassicInspectionError(const C2Details::Capture& details, const Selection& neuron) {
    const auto it = details.sectionErrors.find(NeuronKeyText(neuron));
    return it == details.sectionErrors.end() ? nullptr : &it->second;
}

// The checks run from the most basic lack to the most specific, and the first that applies
// supplies the reason. Entries may point into the snapshot's classic details, so the result must
// not outlive them.
NeuronConnections QueryConnections(const EngineSnapshot* snapshot, bool endpointsAvailable,
                                   ConnectionIndex& index, const Selection& neuron) {
    NeuronConnections result;
    if (!BrainAvailable(snapshot)) {
        result.reason = "No brain captured";
        return result;
    }
    if (!endpointsAvailable) {
        result.reason = snapshot->game == GameKind::Creatures1
                            ? "C1 engines before build 6 report no dendrite endpoints"
                            : "Dendrite inspection requires the Community Edition monitor";
        return result;
    }
    const std::shared_ptr<const BrainConnections>& c = snapshot->connections;
    const std::int32_t level = ConnectionLevel(*snapshot);

    if (!IsClassic(*snapshot)) {
        // At level 0 no dendrites were requested, so an empty result would wrongly read as a
        // neuron without connections.
        if (!c || level == 0) {
            result.reason = "Open the Connections tab or turn on connection lines to load this data.";
            result.waiting = true;
            return result;
        }
        // A note explains why the capture has no usable list; waiting stays false, so a menu shows
        // the note instead of holding back.
        if (!c->note.empty()) {
            result.reason = FromUtf8(c->note);
            return result;
        }
        // Level 1 reads only certain lobes. A neuron selected since then may lie outside them, and
        // its data comes with a later capture.
        if (!ConnectionsCoverLobe(*c, neuron.lobe)) {
            result.reason = kWaitingForCapture;
            result.waiting = true;
            return result;
        }
        const ConnectionIndex& idx = index.For(c);
        const auto& dendrites = c->connections;
        if (const auto* in = idx.ByTarget(neuron.lobe, neuron.neuron)) {
            for (const std::uint32_t i : *in) {
                const BrainConnection& d = dendrites[i];
                result.entries.push_back({false, d.sourceLobe, d.sourceNeuron, d.group, d.weights, nullptr});
            }
        }
        // A dendrite from the neuron to itself is in both tables and yields two entries, one for
        // each direction.
        if (const auto* out = idx.BySource(neuron.lobe, neuron.neuron)) {
            for (const std::uint32_t i : *out) {
                const BrainConnection& d = dendrites[i];
                result.entries.push_back(
                    {true, d.destinationLobe, d.destinationNeuron, d.group, d.weights, nullptr});
            }
        }
        result.outgoingRead = true;
        return result;
    }

    // Outgoing dendrites can start here and end in any lobe, so only a whole-brain read, level 2,
    // can list them completely.
    const bool scanOutgoing = c && c->note.empty() && level == 2;
    const C2Details::Capture* details = snapshot->classicDetails.get();
    if (details == nullptr) {
        result.reason = kWaitingForCapture;
        result.waiting = true;
    } else if (const auto it = details->neuronDetails.find({neuron.lobe, neuron.neuron});
               it != details->neuronDetails.end()) {
        // The two dendrite types become groups 0 and 1, which GroupLabel shows as "Type 0" and
        // "Type 1".
        for (std::int32_t type = 0; type < 2; ++type) {
            for (const C2Details::DendriteRecord& record :
                 it->second.dendrites[static_cast<std::size_t>(type)]) {
                ConnectionEntry entry;
                entry.outgoing = false;
                // Any negative source is normalised to -1 for both indexes, the form that
                // NeuronLabel and the row keys treat as unconnected.
                const bool sourced = record.sourceLobe >= 0;
                entry.otherLobe = sourced ? record.sourceLobe : -1;
                entry.otherNeuron = sourced ? record.sourceNeuron : -1;
                entry.group = type;
                entry.measures = C2Details::DendriteWeights(record);
                // Points at the record inside the snapshot's details; the menu reads its strength
                // to leave out dendrites of strength 0.
                entry.classicDendrite = &record;
                result.entries.push_back(entry);
            }
        }
    } else if (const std::string* error = ClassicInspectionError(*details, neuron)) {
        result.reason = FromUtf8(*error);
    } else {
        result.reason = kWaitingForCapture;
        result.waiting = true;
    }
    // Independent of the incoming half: outgoing entries are added even when a reason was set
    // above, so a result can hold both.
    if (scanOutgoing) {
        for (const BrainConnection& d : c->connections) {
            if (d.sourceLobe == neuron.lobe && d.sourceNeuron == neuron.neuron)
                result.entries.push_back(
                    {true, d.destinationLobe, d.destinationNeuron, d.group, d.weights, nullptr});
        }
        // Set even if the scan matched nothing, which marks the empty outgoing side as a real
        // result.
        result.outgoingRead = true;
    } else if (c && level != 0 && !c->note.empty()) {
        result.reason = FromUtf8(c->note);
    }
    return result;
}

// Packs direction into bit 63, group into bits 56 to 62, lobe plus one into 48 to 55 and neuron
// into 32 to 47, leaving the low 32 bits zero. An outgoing entry of group 1 to lobe 2, neuron 5
// gives 0x8103000500000000. The fields hold groups up to 127, lobes up to 254 and neurons up to
// 65535.
std::uint64_t ConnectionRowUpperKey(const ConnectionEntry& entry) {
    std::uint64_t key = entry.outgoing ? (std::uint64_t{1} << 63) : 0;
    key |= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(entry.group)) & 0x7F) << 56;
    // The plus one turns lobe -1 into 0, which keeps unconnected rows apart from lobe 0.
    key |= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(entry.otherLobe + 1)) & 0xFF) << 48;
    key |= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(entry.otherNeuron)) & 0xFFFF) << 32;
    return key;
}

std::vector<std::uint64_t> ConnectionRowKeys(const std::vector<ConnectionEntry>& entries) {
    std::vector<std::uint64_t> keys;
    keys.reserve(entries.size());
    std::map<std::uint64_t, std::uint32_t> seen;
    for (const ConnectionEntry& entry : entries) {
        const std::uint64_t upper = ConnectionRowUpperKey(entry);
        // The low half numbers entries that share an upper key: three alike get 0, 1 and 2. Keys
        // thus stay distinct, and a row's key depends only on the like entries before it, not on
        // its position in the list.
        keys.push_back(upper | seen[upper]++);
    }
    return keys;
}

// Reverses the lobe and neuron fields and ignores direction, group and number: 0x8103000500000000
// gives lobe 2, neuron 5.
std::optional<Selection> ConnectionRowNeuron(std::uint64_t key) {
    const std::int32_t lobePlusOne = static_cast<std::int32_t>((key >> 48) & 0xFF);
    if (lobePlusOne == 0)
        return std::nullopt;
    return Selection{lobePlusOne - 1, static_cast<std::int32_t>((key >> 32) & 0xFFFF)};
}

wxString NeuronLabel(const EngineSnapshot* snapshot, const Selection& neuron) {
    if (neuron.lobe < 0)
        return "Unconnected";
    const std::size_t lobeCount = snapshot != nullptr ? snapshot->brain.lobes.size() : 0;
    const wxString pair = " (" + InspectorUi::FormatInteger(neuron.lobe) + ":" +
                          InspectorUi::FormatInteger(neuron.neuron) + ")";
    // Covers a null snapshot, whose lobe count is 0, as well as an index past the end. Lobe 12,
    // neuron 3 in a brain of 10 lobes becomes "Lobe 12 neuron 3".
    if (static_cast<std::size_t>(neuron.lobe) >= lobeCount)
        return "Lobe " + InspectorUi::FormatInteger(neuron.lobe) + " neuron " +
               InspectorUi::FormatInteger(neuron.neuron);
    const BrainLobe& lobe = snapshot->brain.lobes[static_cast<std::size_t>(neuron.lobe)];
    return lobe.name + ": " + ShownNeuronName(lobe, neuron.neuron) + pair;
}

wxString GroupLabel(bool classic, std::int32_t group) {
    return (classic ? "Type " : "Tract ") + InspectorUi::FormatInteger(group);
}

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. NaN gives 0.
std::int64_t RoundedMeasure(double value) {
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    // Converting a double outside the 64-bit range is undefined behaviour, so values from 9.2e18,
    // a little below the true limit, saturate first. Infinities end here too.
    if (rounded >= 9.2e18)
        return INT64_MAX;
    if (rounded <= -9.2e18)
        return INT64_MIN;
    return static_cast<std::int64_t>(rounded);
}

} // namespace BrainView
