// Which dendrites enter and leave one neuron of a captured brain, or why they cannot be listed; the
// hash index over a capture's dendrites that makes that answer proportional to the neuron's own
// dendrites; and the texts that name a neuron and a dendrite group. The map lines, the connection
// menu, the Connections and Pathways pages all ask here.
#pragma once

#include "engine/model/BrainConnections.h"
#include "ui/tabs/brain/BrainMapTypes.h"
#include "ui/tabs/brain/BrainPanelRules.h"

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct EngineSnapshot;
namespace C2Details {
struct Capture;
struct DendriteRecord;
} // namespace C2Details

namespace BrainView {

// A brain to show: creature data was read and it holds a brain.
bool BrainAvailable(const EngineSnapshot* snapshot);
// How much of the brain's dendrites the snapshot was read with: 0 none, 1 the requested lobes' tracts,
// 2 all of them.
std::int32_t ConnectionLevel(const EngineSnapshot& snapshot);
bool IsClassic(const EngineSnapshot& snapshot);

// True when the capture read every lobe, or when `lobe` is among the lobes it read.
bool ConnectionsCoverLobe(const BrainConnections& connections, std::int32_t lobe);

// The dendrite positions of one capture by target and by source neuron (lobe in the upper 32 bits,
// neuron in the lower), ascending. Rebuilt only when handed another capture object.
class ConnectionIndex {
public:
    using List = std::vector<std::uint32_t>;

    // Rebuilds when `connections` is another object than the one indexed; a null one empties it.
    const ConnectionIndex& For(const std::shared_ptr<const BrainConnections>& connections);

    static std::uint64_t Key(std::int32_t lobe, std::int32_t neuron) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(lobe)) << 32) |
               static_cast<std::uint32_t>(neuron);
    }
    const List* ByTarget(std::int32_t lobe, std::int32_t neuron) const;
    const List* BySource(std::int32_t lobe, std::int32_t neuron) const;
    const std::shared_ptr<const BrainConnections>& Connections() const { return connections_; }
    int BuildCount() const { return builds_; }

private:
    std::shared_ptr<const BrainConnections> connections_;
    std::unordered_map<std::uint64_t, List> byTarget_;
    std::unordered_map<std::uint64_t, List> bySource_;
    int builds_ = 0;
};

// One dendrite seen from the queried neuron.
struct ConnectionEntry {
    bool outgoing = false;       // the queried neuron is the source
    std::int32_t otherLobe = -1; // -1 with otherNeuron when the dendrite has no source
    std::int32_t otherNeuron = -1;
    std::int32_t group = 0; // tract, or the Creatures 1 and 2 dendrite type
    // Creatures 3: the eight weights; Creatures 1 and 2: strength, short-term weight, long-term weight,
    // susceptibility, then zeros.
    std::array<float, 8> measures{};
    // Creatures 1 and 2 incoming entries from the per-neuron inspection; points into the snapshot.
    const C2Details::DendriteRecord* classicDendrite = nullptr;
};

struct NeuronConnections {
    std::vector<ConnectionEntry> entries;
    std::optional<wxString> reason; // why the list is missing or partial
    bool outgoingRead = false;
    bool waiting = false; // the missing data is expected from a later capture
};

// `endpointsAvailable`: the game reports dendrite endpoints (the Brain connections choice is enabled).
NeuronConnections QueryConnections(const EngineSnapshot* snapshot, bool endpointsAvailable,
                                   ConnectionIndex& index, const Selection& neuron);

// The 64-bit key of a Connections page row; `occurrence` counts earlier rows with the same upper half.
std::uint64_t ConnectionRowUpperKey(const ConnectionEntry& entry);
// Row keys for the entries in order, duplicates numbered in the low 32 bits.
std::vector<std::uint64_t> ConnectionRowKeys(const std::vector<ConnectionEntry>& entries);
// The neuron a row key names, when it names one.
std::optional<Selection> ConnectionRowNeuron(std::uint64_t key);

// "Unconnected", "Lobe %d neuron %d", or the lobe's name, ": ", the neuron's label or "Neuron %d", then
// " (%d:%d)".
wxString NeuronLabel(const EngineSnapshot* snapshot, const Selection& neuron);
// "Tract %d" for Creatures 3, else "Type %d".
wxString GroupLabel(bool classic, std::int32_t group);

// The dendrite records of one inspected Creatures 1 or 2 neuron, and the note stored instead.
const std::string* ClassicInspectionError(const C2Details::Capture& details, const Selection& neuron);

// A measure as the Creatures 1 and 2 views show it: rounded, halves away from zero; NaN gives 0.
std::int64_t RoundedMeasure(double value);

} // namespace BrainView
