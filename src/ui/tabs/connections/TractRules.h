// What the Connections tab shows of a snapshot, as plain functions: whether a snapshot continues the
// creature shown before, which tract reading it carries, the tract choice's items built from what was
// learnt of each tract so far, the capture status and the texts of a tract's settings and two ends.
#pragma once

#include "ui/widgets/FactLayout.h"

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct BrainConnections;
struct EngineSnapshot;
namespace BrainDump {
struct Tract;
}

namespace Connections {

// What is known of one tract from its own readings and from the brain's dendrite captures.
struct TractSummary {
    std::optional<std::pair<std::int32_t, std::int32_t>> lobes; // (source, destination)
    std::int64_t dendrites = 0;
    friend bool operator==(const TractSummary&, const TractSummary&) = default;
};
using TractSummaries = std::map<std::int32_t, TractSummary>;

// Whether `next` shows the same creature as `previous`, later or at the same time: a new creature (or
// an older reading) drops the tab's selection and filter.
bool SameCreature(const EngineSnapshot* previous, const EngineSnapshot* next);

// Whether the tract choice may offer the snapshot's tracts.
bool MayOfferTracts(const EngineSnapshot* snapshot);
std::size_t TractCount(const EngineSnapshot& snapshot);

// The snapshot's reading of the selected tract, when it carries one that succeeded; else null.
const BrainDump::Tract* CurrentTract(const EngineSnapshot* snapshot, std::optional<std::int32_t> selected);

// Learns from the snapshot's reading of the selected tract and from its dendrite capture (unless that
// is `merged`, the capture learnt from last, which is then replaced).
void MergeSummaries(const EngineSnapshot& snapshot, std::optional<std::int32_t> selected,
                    std::shared_ptr<const BrainConnections>& merged, TractSummaries& summaries);

// "None" followed by one item per tract ("Tract 2: Source -> Verb (37 dendrites)"); only "None" when
// the snapshot may not offer tracts.
std::vector<wxString> TractItems(const EngineSnapshot* snapshot, const TractSummaries& summaries);

// The lobe's display name, else its tag, else "Lobe 7".
wxString LobeName(const EngineSnapshot& snapshot, std::int32_t lobe);
// The neuron's name with its index, else "Neuron 12".
wxString NeuronText(const EngineSnapshot& snapshot, std::int32_t lobe, std::int32_t neuron);

// The capture status line: one text (a fact without label), or the two tick facts of a reading.
std::vector<InspectorUi::Fact> CaptureStatus(const EngineSnapshot* snapshot,
                                             std::optional<std::int32_t> selected);

struct EndpointTexts {
    wxString lobe;
    wxString neurons;
    wxString perPass;
    friend bool operator==(const EndpointTexts&, const EndpointTexts&) = default;
};
EndpointTexts EndpointText(const EngineSnapshot& snapshot, const BrainDump::Tract& tract, bool destination);

struct BehaviourTexts {
    wxString updateOrder;
    wxString randomConnections;
    wxString randomCount;
    wxString initRule;
    friend bool operator==(const BehaviourTexts&, const BehaviourTexts&) = default;
};
BehaviourTexts BehaviourText(const BrainDump::Tract& tract);

// 0 nothing to show, 1 the Creatures 2 notice only, 2 a tract reading with its details.
int LayoutState(const EngineSnapshot* snapshot, const BrainDump::Tract* current);

} // namespace Connections
