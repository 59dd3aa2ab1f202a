// The "Migrating tracts" page as plain data: the status facts and the rows of its two tables, built
// from a snapshot's learning capture. The wiring around the migrating tracts (which neurons feed and
// follow each destination neuron) is indexed once per list of neighbouring tracts and kept across
// refreshes, since consecutive captures share that list.
#pragma once

#include "engine/model/BrainModel.h"
#include "engine/model/InspectionResult.h"
#include "ui/widgets/ColumnSampling.h"
#include "ui/widgets/DataRow.h"
#include "ui/widgets/FactLayout.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct EngineSnapshot;

namespace C3Learning {

class WiringIndex;

// The columns of "Migrating tracts": tract, from, destination neuron and inputs, leads to, short-term,
// long-term, change, strength, dendrite.
inline constexpr int kTractColumns = 9;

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

    // The texts of the neurons and destination neurons pages have named, made from this wiring and
    // a brain's lobes; kept for the pages of the next readings while both stay as they are.
    struct Texts;
    // The kept texts when they were made from this snapshot's lobes and the wiring indexed now,
    // otherwise new ones.
    const std::shared_ptr<Texts>& TextsFor(const EngineSnapshot& snapshot);

private:
    std::map<NeuronRef, std::vector<NeuronRef>> inputs_;
    std::map<NeuronRef, std::vector<NeuronRef>> outputs_;
    // Held so that the index never outlives the tracts it describes.
    SharedTractList indexed_;
    std::shared_ptr<Texts> texts_;
};

// The rows of "Migrating tracts", compact: each dendrite's numbers and the places of its shared texts
// (tract titles, neuron texts, destination texts, which a page makes once each). The texts of a cell
// are made when the list paints it, or when the filter or a sort reads it; a page of thousands of
// dendrites refreshed every reading makes only the cells in sight.
class TractRows {
public:
    std::size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    std::uint64_t Key(std::size_t row) const { return items_[row].key; }
    // The text of a cell; empty outside the rows and the nine columns.
    wxString Cell(std::size_t row, int column) const;
    // The row as a data table would hold it: key, the nine cells and the filter values.
    InspectorUi::DataRow Row(std::size_t row) const;
    // FNV-1a over the row count, each row's key and first cell, as a data table hashes its content.
    std::uint64_t ContentKey() const { return contentKey_; }
    // Offers a sampler the texts the cells of a column are made of, each once (the shared texts), for
    // column fitting; false (and nothing offered) for the number columns.
    bool OfferSharedTexts(int column, InspectorUi::ColumnSampler& sampler) const;
    // One title per migrating tract, in their order.
    const std::vector<wxString>& Titles() const { return titles_; }

private:
    friend TractRows MakeTractRows(const EngineSnapshot& snapshot, const LearningCapture& capture,
                                   WiringIndex& index);
    enum class Change : std::uint8_t { None, Amount, Moved };
    struct Item {
        std::uint64_t key = 0;
        std::uint32_t title = 0;       // into titles_
        std::uint32_t source = 0;      // a neuron of texts_
        std::uint32_t destination = 0; // a destination of texts_
        std::int32_t dendriteId = 0;
        float weights[2] = {0, 0};
        float strength = 0;
        bool hasStrength = false;
        Change change = Change::None;
        double amount = 0;
    };
    std::vector<Item> items_;
    std::vector<wxString> titles_;
    std::shared_ptr<const WiringIndex::Texts> texts_;
    std::vector<std::uint32_t> sources_;      // column 1's neurons, each once
    std::vector<std::uint32_t> destinations_; // columns 2 and 3's destinations, each once
    std::uint64_t contentKey_ = 0;
};

struct TractPageContent {
    std::vector<InspectorUi::Fact> status;
    TractRows tracts;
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
