// The "Migrating tracts" page as plain data: the status facts and the rows of its two tables, built
// from a snapshot's learning capture. The wiring around the migrating tracts (which neurons feed and
// follow each destination neuron) is indexed once per list of neighbouring tracts and kept across
// refreshes, since consecutive captures share that list.
#pragma once

#include "engine/model/BrainModel.h"
#include "engine/model/InspectionResult.h"
#include "ui/widgets/DataRow.h"
#include "ui/widgets/FactLayout.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct EngineSnapshot;

namespace C3Learning {

using NeuronRef = std::pair<std::int32_t, std::int32_t>; // (lobe, neuron)

// The rows of "Migrating tracts" carry the tract id in the upper and the dendrite id in the lower half
// of their keys.
std::uint64_t TractRowKey(std::int32_t tractId, std::int32_t dendriteId);

class WiringIndex {
public:
    // Indexes the list unless it is the very list indexed last (compared as pointers, null included).
    // Returns whether the index was rebuilt.
    bool Update(const SharedTractList& contextTracts);

    // Null when the neuron has none; entries in the order their dendrites were met.
    const std::vector<NeuronRef>* InputsOf(NeuronRef neuron) const;
    const std::vector<NeuronRef>* OutputsOf(NeuronRef neuron) const;
    const SharedTractList& Indexed() const { return indexed_; }

private:
    std::map<NeuronRef, std::vector<NeuronRef>> inputs_;
    std::map<NeuronRef, std::vector<NeuronRef>> outputs_;
    // Held so that the index never outlives the tracts it describes.
    SharedTractList indexed_;
};

struct TractPageContent {
    std::vector<InspectorUi::Fact> status;
    std::vector<InspectorUi::DataRow> tracts;
    std::vector<InspectorUi::DataRow> moves;
};

// What the page is made from, taken from a snapshot: two snapshots with equal inputs make the same
// page. A game that stands still hands the same capture over at every reading.
struct TractPageInputs {
    bool hasSnapshot = false;
    InspectionPage page = InspectionPage::None;
    std::string error;
    bool needsRefresh = false;
    std::optional<std::int32_t> tick;
    std::optional<LearningCapture> learning;
    std::optional<std::int32_t> strengthWeight;
    // What the texts of a lobe's neurons are made from.
    struct Lobe {
        std::string token;
        std::size_t neurons = 0;
        NeuronNames names;
        friend bool operator==(const Lobe&, const Lobe&) = default;
    };
    std::vector<Lobe> lobes;
};
TractPageInputs TractPageInputsOf(const EngineSnapshot* snapshot);
// The neighbouring tracts compare as the very list (the wiring index follows the list it indexed);
// the previous capture's tracts by content, as each capture makes them anew.
bool operator==(const TractPageInputs& a, const TractPageInputs& b);

// The page of the snapshot's tract capture; a null snapshot gives the waiting text. The index is
// brought up to date only when the snapshot carries a capture.
TractPageContent BuildTractPage(const EngineSnapshot* snapshot, WiringIndex& index);

// The successful learning capture of a snapshot, or null: the conditions under which the page lists
// tracts.
const LearningCapture* CapturedTracts(const EngineSnapshot* snapshot);

} // namespace C3Learning
