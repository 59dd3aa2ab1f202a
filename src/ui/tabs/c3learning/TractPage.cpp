/*
 * Turns the learning capture of a snapshot into the status facts, the compact dendrite rows and
 * the table of moves. BuildTractPage picks the status text when there is no capture to show;
 * otherwise it brings the WiringIndex up to date, has MakeTractRows build the rows and then adds
 * the moves. The index must be updated first, because TextsFor decides by the indexed list whether
 * the kept texts still hold. Those texts are shared: the index, the rows of earlier pages and the
 * page being built can hold the same Texts, which only grows, so a place handed out once keeps its
 * meaning. Cells are put together from these places and the stored numbers when Cell is called.
 */
#include "ui/tabs/c3learning/TractPage.h"

#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/c3learning/C3LearningTexts.h"
#include "ui/widgets/ColumnSampling.h"

#include <cstddef>
#include <unordered_map>

namespace C3Learning {

using InspectorUi::DataRow;
using InspectorUi::Fact;
using InspectorUi::FnvOfCount;
using InspectorUi::FnvOfText;
using InspectorUi::FormatInteger;
using InspectorUi::kFnvPrime;

namespace {

const char* const kWaiting = "Waiting for tract data...";
const char* const kClickRefresh = "Click Refresh to read migrating tracts.";
const char* const kNoMigratingTracts = "This brain has no migrating tracts";

std::vector<Fact> OneText(const wxString& text) {
    return {Fact{wxString(), text}};
}

// The filter prefixes of the table, in its order: "attn", then "decn".
int PrefixSlot(const EngineSnapshot& snapshot, std::int32_t lobe) {
    // The sign is tested before the cast, as a negative lobe would otherwise become a huge index.
    // An unknown lobe gives -1, the same answer as a lobe with another token.
    if (lobe < 0 || static_cast<std::size_t>(lobe) >= snapshot.brain.lobes.size())
        return -1;
    const std::string& token = snapshot.brain.lobes[static_cast<std::size_t>(lobe)].token;
    if (token == "attn")
        return 0;
    if (token == "decn")
        return 1;
    return -1;
}

// Packs the lobe into the upper and the neuron into the lower 32 bits. The neuron goes through
// uint32_t first: a negative number widened directly would set all the upper bits and wipe out the
// lobe. So (1, -1) becomes 0x00000001FFFFFFFF.
std::uint64_t NeuronKey(NeuronRef neuron) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(neuron.first)) << 32) |
           static_cast<std::uint32_t>(neuron.second);
}

// A number for each neuron met, kNone until one is given. Met once or twice per row: the neurons of
// the brain's lobes are found by their numbers, others by a hash.
class NeuronSlots {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // Returns the slot itself, so the caller can write the number it gives. The reference outlasts
    // later calls, since a lobe's table is sized once and an unordered_map does not move its
    // elements. The tables take their sizes from the snapshot that first needs them, so later
    // snapshots must have the same lobes with the same neuron counts; TextsFor starts new Texts
    // when they differ.
    std::uint32_t& At(const EngineSnapshot& snapshot, NeuronRef neuron) {
        const std::vector<BrainLobe>& lobes = snapshot.brain.lobes;
        if (neuron.first >= 0 && static_cast<std::size_t>(neuron.first) < lobes.size() &&
            neuron.second >= 0 &&
            static_cast<std::size_t>(neuron.second) <
                lobes[static_cast<std::size_t>(neuron.first)].neurons.size()) {
            if (byLobe_.empty())
                byLobe_.resize(lobes.size());
            std::vector<std::uint32_t>& slots = byLobe_[static_cast<std::size_t>(neuron.first)];
            if (slots.empty())
                slots.assign(lobes[static_cast<std::size_t>(neuron.first)].neurons.size(), kNone);
            return slots[static_cast<std::size_t>(neuron.second)];
        }
        // Neurons outside the brain's lobes, negative numbers included, land here. try_emplace
        // leaves a number given earlier as it is and adds kNone only for a new key.
        return others_.try_emplace(NeuronKey(neuron), kNone).first->second;
    }

private:
    // One table per lobe, left empty until a neuron of that lobe is met, so lobes without tracts
    // on the page take no slots.
    std::vector<std::vector<std::uint32_t>> byLobe_;
    std::unordered_map<std::uint64_t, std::uint32_t> others_;
};

} // namespace

// What the texts of a lobe's neurons are made from, as made, and the texts themselves: the text of each
// neuron met and, of each destination neuron, its cells and filter values.
struct WiringIndex::Texts {
    // The texts of one destination neuron. filterValues has one list per filter prefix, indexed by
    // PrefixSlot.
    struct Destination {
        wxString inputs;
        wxString leadsTo;
        std::vector<std::vector<wxString>> filterValues;
    };
    // Keeps the list alive while the texts are kept. TextsFor compares lists by pointer, and a
    // freed list's address could be reused by a new one and pass for the old.
    SharedTractList wiring;
    std::vector<TractPageInputs::Lobe> lobes;
    std::vector<wxString> neurons;
    NeuronSlots neuronSlots;
    std::vector<Destination> destinations;
    NeuronSlots destinationSlots;
};

namespace {

// Tells whether texts made earlier still fit these lobes. The order counts, since neurons refer to
// lobes by position, and the neuron counts must agree because NeuronSlots sized its tables by
// them.
bool SameLobes(const std::vector<TractPageInputs::Lobe>& made, const std::vector<BrainLobe>& lobes) {
    if (made.size() != lobes.size())
        return false;
    for (std::size_t i = 0; i < lobes.size(); ++i)
        if (made[i].token != lobes[i].token || made[i].neurons != lobes[i].neurons.size() ||
            !(made[i].names == lobes[i].neuronNames))
            return false;
    return true;
}

// The texts of a page build, taken from the index's kept texts and added to them. A destination neuron
// is met once for each of its dendrites, and a neuron again in the inputs and outputs of every
// destination it feeds or follows: each text is made once and found by its place wherever it is met
// again, in this reading and the next ones.
class PageTexts {
public:
    using Texts = WiringIndex::Texts;

    PageTexts(const EngineSnapshot& snapshot, const WiringIndex& index, Texts& texts)
        : snapshot_(snapshot), index_(index), texts_(texts) {}

    // Gives the position of the neuron's text in texts_.neurons, making the text at the first
    // call. Positions are handed out in the order of meeting, 0, 1, 2 and so on, and nothing is
    // removed, so rows can store them instead of strings.
    std::uint32_t NeuronPlace(NeuronRef neuron) {
        std::uint32_t& place = texts_.neuronSlots.At(snapshot_, neuron);
        if (place == NeuronSlots::kNone) {
            place = static_cast<std::uint32_t>(texts_.neurons.size());
            texts_.neurons.push_back(TractNeuronText(snapshot_, neuron.first, neuron.second));
        }
        return place;
    }
    // A copy: the texts move as more are made.
    wxString Neuron(NeuronRef neuron) { return texts_.neurons[NeuronPlace(neuron)]; }
    // Valid until the next text is made.
    const wxString& NeuronAt(std::uint32_t place) const { return texts_.neurons[place]; }

    // Works as NeuronPlace does, but with its own slots and numbering: the same neuron can be
    // place 5 among the neurons and place 0 among the destinations, so the two must not be mixed.
    std::uint32_t DestinationPlace(NeuronRef neuron) {
        std::uint32_t& place = texts_.destinationSlots.At(snapshot_, neuron);
        if (place == NeuronSlots::kNone) {
            // Making it touches the neurons' slots only, so the place stays where it is.
            Texts::Destination made = MakeDestination(neuron);
            place = static_cast<std::uint32_t>(texts_.destinations.size());
            texts_.destinations.push_back(std::move(made));
        }
        return place;
    }

private:
    // Builds the cells from the wiring index. With inputs B and C and outputs D and E, neuron A
    // gets "A (input from B, C)" and "D, E". Entries are not merged, so two dendrites from B to A
    // name B twice. The filter values are A itself and its outputs, each only if its lobe has a
    // prefix slot; the inputs do not count.
    Texts::Destination MakeDestination(NeuronRef destination) {
        Texts::Destination made;
        const wxString text = Neuron(destination);
        // Both lists exist even if they stay empty, so a slot of 0 or 1 from PrefixSlot can be
        // used as an index directly.
        made.filterValues.resize(2);
        if (const int slot = PrefixSlot(snapshot_, destination.first); slot >= 0)
            made.filterValues[static_cast<std::size_t>(slot)].push_back(text);

        made.inputs = text;
        // Null means no dendrite of the indexed list ends here; the cell is then the bare neuron
        // text without brackets.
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
                const wxString nextText = Neuron(next);
                if (!made.leadsTo.empty())
                    made.leadsTo += ", ";
                made.leadsTo += nextText;
                if (const int slot = PrefixSlot(snapshot_, next.first); slot >= 0)
                    made.filterValues[static_cast<std::size_t>(slot)].push_back(nextText);
            }
        }
        return made;
    }

    const EngineSnapshot& snapshot_;
    const WiringIndex& index_;
    Texts& texts_;
};

// Writes a move as "from -> to". A move carries neuron numbers only, so the lobes come from its
// tract.
wxString MoveEnds(PageTexts& texts, const BrainDump::Tract& tract, std::int32_t source,
                  std::int32_t destination) {
    // Both places first: making a text may move the others.
    const std::uint32_t from = texts.NeuronPlace({tract.source.lobe, source});
    const std::uint32_t to = texts.NeuronPlace({tract.destination.lobe, destination});
    const wxString& fromText = texts.NeuronAt(from);
    const wxString& toText = texts.NeuronAt(to);
    wxString ends;
    ends.reserve(fromText.length() + 4 + toText.length());
    ends << fromText << " -> " << toText;
    return ends;
}

// The dendrites of the previous capture, found by tract and dendrite id. Consecutive captures list a
// tract's dendrites in the same order, so a dendrite is looked for at its own place first and only
// then among all of its tract's.
class PreviousDendrites {
public:
    // Keeps a reference to the caller's list, which must outlive this object and the pointers Find
    // returns. A null list leaves tractPlaces_ empty, so Find returns null for every dendrite. If
    // a tract id occurs twice, the first tract is used.
    explicit PreviousDendrites(const SharedTractList& tracts) : tracts_(tracts) {
        if (!tracts_)
            return;
        for (std::size_t t = 0; t < tracts_->size(); ++t)
            tractPlaces_.emplace((*tracts_)[t].tractId, t);
    }

    // Returns the earlier state of a dendrite, or null if its tract or the dendrite was not there.
    // If the tract held dendrites 5, 7, 9 and now holds 7, 9, then 7 is looked for at place 0,
    // where 5 stood, and is found through the id map instead.
    const BrainDump::Dendrite* Find(std::int32_t tractId, std::size_t position, std::int32_t dendriteId) {
        const auto tract = tractPlaces_.find(tractId);
        if (tract == tractPlaces_.end())
            return nullptr;
        const std::vector<BrainDump::Dendrite>& dendrites = (*tracts_)[tract->second].dendrites;
        if (position < dendrites.size() && dendrites[position].id == dendriteId)
            return &dendrites[position];
        // The map of a tract is filled at its first miss only. Later misses in that tract reuse
        // it, so a removed dendrite near the front does not cause a full scan for each one behind
        // it.
        auto [byId, added] = byId_.try_emplace(tract->second);
        if (added)
            for (const BrainDump::Dendrite& dendrite : dendrites)
                byId->second.emplace(dendrite.id, &dendrite);
        const auto found = byId->second.find(dendriteId);
        return found != byId->second.end() ? found->second : nullptr;
    }

private:
    const SharedTractList& tracts_;
    std::unordered_map<std::int32_t, std::size_t> tractPlaces_;
    // Of the tracts whose dendrites were not all at their places: every dendrite by its id.
    std::unordered_map<std::size_t, std::unordered_map<std::int32_t, const BrainDump::Dendrite*>> byId_;
};

} // namespace

// Returns a reference to the member, which a later call may point at other texts; whoever needs
// the texts longer copies the shared_ptr, as MakeTractRows does.
const std::shared_ptr<WiringIndex::Texts>& WiringIndex::TextsFor(const EngineSnapshot& snapshot) {
    if (!texts_ || texts_->wiring != indexed_ || !SameLobes(texts_->lobes, snapshot.brain.lobes)) {
        // A new object instead of a cleared one: rows built earlier may still hold the old Texts
        // and look up their places in it.
        texts_ = std::make_shared<Texts>();
        texts_->wiring = indexed_;
        texts_->lobes.reserve(snapshot.brain.lobes.size());
        for (const BrainLobe& lobe : snapshot.brain.lobes)
            texts_->lobes.push_back({lobe.token, lobe.neurons.size(), lobe.neuronNames});
    }
    return texts_;
}

// Makes one item per dendrite, in capture order. The index must already hold the capture's
// neighbouring tracts, since the destination texts are made from whatever it has indexed.
TractRows MakeTractRows(const EngineSnapshot& snapshot, const LearningCapture& capture, WiringIndex& index) {
    TractRows rows;
    PreviousDendrites previous(capture.previousTracts);
    const std::optional<std::int32_t> strengthWeight =
        snapshot.catalogue ? snapshot.catalogue->MigrationParameters() : std::nullopt;

    const std::shared_ptr<WiringIndex::Texts>& kept = index.TextsFor(snapshot);
    rows.texts_ = kept;
    PageTexts texts(snapshot, index, *kept);
    // Counted ahead because the total both sizes the item list and starts the content hash.
    std::size_t dendrites = 0;
    for (const BrainDump::Tract& tract : capture.migratingTracts)
        dendrites += tract.dendrites.size();
    rows.items_.reserve(dendrites);
    std::uint64_t key = FnvOfCount(dendrites);
    std::vector<bool> sourceOffered;
    std::vector<bool> destinationOffered;
    // Lists a place the first time it is met. Places count through all kept texts, not just this
    // page's, so the flags grow as needed: place 7 met first makes eight flags and sets the last.
    const auto offerOnce = [](std::vector<bool>& offered, std::vector<std::uint32_t>& list,
                              std::uint32_t place) {
        if (place >= offered.size())
            offered.resize(place + 1, false);
        if (!offered[place]) {
            offered[place] = true;
            list.push_back(place);
        }
    };
    for (const BrainDump::Tract& tract : capture.migratingTracts) {
        const auto title = static_cast<std::uint32_t>(rows.titles_.size());
        // Added even for a tract without dendrites, so the titles match the migrating tracts one
        // to one.
        rows.titles_.push_back(TractTitle(snapshot, tract));
        const std::uint64_t titleHash = FnvOfText(rows.titles_.back());
        for (std::size_t position = 0; position < tract.dendrites.size(); ++position) {
            const BrainDump::Dendrite& dendrite = tract.dendrites[position];
            TractRows::Item item;
            item.key = TractRowKey(tract.tractId, dendrite.id);
            item.title = title;
            item.source = texts.NeuronPlace({tract.source.lobe, dendrite.sourceNeuron});
            offerOnce(sourceOffered, rows.sources_, item.source);
            item.destination = texts.DestinationPlace({tract.destination.lobe, dendrite.destinationNeuron});
            offerOnce(destinationOffered, rows.destinations_, item.destination);
            item.dendriteId = dendrite.id;
            item.weights[0] = dendrite.weights[0];
            item.weights[1] = dendrite.weights[1];
            // Without a catalogue or its parameter hasStrength stays false, and the strength cell
            // is then empty instead of showing a zero.
            if (strengthWeight) {
                item.hasStrength = true;
                item.strength = dendrite.weights[static_cast<std::size_t>(*strengthWeight)];
            }
            // A dendrite not found in the previous capture keeps Change::None and an empty cell.
            // One with the same two neurons gets the difference of its first weight: 0.5 before
            // and 0.75 now gives 0.25. If either neuron differs it counts as moved, and no amount
            // is kept.
            if (const BrainDump::Dendrite* found = previous.Find(tract.tractId, position, dendrite.id)) {
                const BrainDump::Dendrite& before = *found;
                if (before.sourceNeuron == dendrite.sourceNeuron &&
                    before.destinationNeuron == dendrite.destinationNeuron) {
                    item.change = TractRows::Change::Amount;
                    item.amount =
                        static_cast<double>(dendrite.weights[0]) - static_cast<double>(before.weights[0]);
                } else {
                    item.change = TractRows::Change::Moved;
                }
            }
            // The multiplications between the steps make the result depend on row order. Weights
            // and changes do not enter, so a reading that alters only those leaves the content key
            // as it was.
            key = ((key * kFnvPrime) ^ item.key) * kFnvPrime;
            key ^= titleHash;
            rows.items_.push_back(item);
        }
    }
    rows.contentKey_ = key;
    return rows;
}

// Columns 0 to 3 look up shared texts, 4 to 8 format the item's own numbers. The case numbers must
// stay in step with kTractColumns and with OfferSharedTexts.
wxString TractRows::Cell(std::size_t row, int column) const {
    // This check also covers default-made rows, which have no items and a null texts_.
    if (row >= items_.size())
        return wxString();
    const Item& item = items_[row];
    switch (column) {
    case 0:
        return titles_[item.title];
    case 1:
        return texts_->neurons[item.source];
    case 2:
        return texts_->destinations[item.destination].inputs;
    case 3:
        return texts_->destinations[item.destination].leadsTo;
    case 4:
        return FormatWeight(item.weights[0]);
    case 5:
        return FormatWeight(item.weights[1]);
    case 6:
        switch (item.change) {
        case Change::Amount:
            return FormatSignedAmount(item.amount);
        case Change::Moved:
            return "Moved";
        case Change::None:
            break;
        }
        return wxString();
    case 7:
        return item.hasStrength ? FormatWeight(item.strength) : wxString();
    case 8:
        return FormatInteger(item.dendriteId);
    default:
        return wxString();
    }
}

DataRow TractRows::Row(std::size_t row) const {
    DataRow made;
    if (row >= items_.size())
        return made;
    made.key = items_[row].key;
    made.cells.resize(kTractColumns);
    for (int column = 0; column < kTractColumns; ++column) {
        wxString text = Cell(row, column);
        // Swapping hands the text over without copying it.
        made.cells[static_cast<std::size_t>(column)].swap(text);
    }
    // Filter values belong to the destination neuron, so rows leading to the same one carry the
    // same values.
    made.filterValues = texts_->destinations[items_[row].destination].filterValues;
    return made;
}

// The columns handled here must be the ones Cell fills from shared texts. Empty texts are skipped,
// such as the "leads to" text of a destination without outputs.
bool TractRows::OfferSharedTexts(int column, InspectorUi::ColumnSampler& sampler) const {
    const auto offer = [&sampler](const wxString& text) {
        if (!text.empty())
            sampler.Offer(text);
    };
    switch (column) {
    case 0:
        for (const wxString& title : titles_)
            offer(title);
        return true;
    case 1:
        // Goes through this page's own list, because texts_->neurons also holds neurons named by
        // other pages, in moves or as inputs and outputs.
        for (const std::uint32_t source : sources_)
            offer(texts_->neurons[source]);
        return true;
    case 2:
    case 3:
        for (const std::uint32_t destination : destinations_)
            offer(column == 2 ? texts_->destinations[destination].inputs
                              : texts_->destinations[destination].leadsTo);
        return true;
    default:
        return false;
    }
}

// Tract 3 and dendrite 5 give 0x0000000300000005. Both ids pass through uint32_t, so a negative
// dendrite id cannot spill into the tract's half.
std::uint64_t TractRowKey(std::int32_t tractId, std::int32_t dendriteId) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(tractId)) << 32) |
           static_cast<std::uint32_t>(dendriteId);
}

// Rebuilds both directions from scratch. As only the pointers are compared, a list changed in
// place would not be noticed. A change to null empties the index and returns true. Pointers from
// InputsOf and OutputsOf end with a rebuild; the kept texts are not touched here but replaced at
// the next TextsFor.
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
            // Each dendrite is entered twice: one from (1, 4) to (2, 7) adds (1, 4) to the inputs
            // of (2, 7) and (2, 7) to the outputs of (1, 4).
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

// The result points into the snapshot and is valid only as long as that is.
const LearningCapture* CapturedTracts(const EngineSnapshot* snapshot) {
    if (snapshot == nullptr)
        return nullptr;
    const InspectionResult& inspection = snapshot->inspection;
    if (inspection.request.page != InspectionPage::Learning || !inspection.error.empty() ||
        !inspection.learning)
        return nullptr;
    return &*inspection.learning;
}

// Gathers the inputs for comparing with those of another snapshot. A null snapshot gives the
// defaults with hasSnapshot false, which sets it apart from a snapshot that is merely empty.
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
    // Takes the same three parts of a lobe that SameLobes checks, so a lobe change that replaces
    // the kept texts also makes the inputs unequal.
    for (const BrainLobe& lobe : snapshot->brain.lobes)
        inputs.lobes.push_back({lobe.token, lobe.neurons.size(), lobe.neuronNames});
    return inputs;
}

namespace {

// Equal pointers, two nulls included, settle it without reading the tracts. Null against a list is
// unequal.
bool SameTracts(const SharedTractList& a, const SharedTractList& b) {
    return a == b || (a && b && *a == *b);
}

bool SameCapture(const std::optional<LearningCapture>& a, const std::optional<LearningCapture>& b) {
    // Two missing captures are equal; one missing and one present are not.
    if (!a || !b)
        return a.has_value() == b.has_value();
    // The previous tracts come last because comparing them may walk through every dendrite.
    return a->contextTracts == b->contextTracts && a->previousTick == b->previousTick &&
           a->droppedMoves == b->droppedMoves && a->migratingTracts == b->migratingTracts &&
           a->movedDendrites == b->movedDendrites && SameTracts(a->previousTracts, b->previousTracts);
}

} // namespace

// Whatever BuildTractPage reads from a snapshot has to be covered here. An input left out would
// let two snapshots compare equal although their pages differ.
bool operator==(const TractPageInputs& a, const TractPageInputs& b) {
    return a.hasSnapshot == b.hasSnapshot && a.page == b.page && a.error == b.error &&
           a.needsRefresh == b.needsRefresh && a.tick == b.tick && a.strengthWeight == b.strengthWeight &&
           a.lobes == b.lobes && SameCapture(a.learning, b.learning);
}

// Each early return leaves both tables empty and gives a single status fact. The capture's error
// is shown only if the request was for the learning page; an error of another page's request falls
// through to the refresh or waiting text.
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

    // Has to come before MakeTractRows and TextsFor, which would otherwise use the wiring of the
    // list indexed before.
    index.Update(capture->contextTracts);

    page.tracts = MakeTractRows(*snapshot, *capture, index);
    // Neither the wiring nor the lobes have changed since the rows were made, so these are the
    // same Texts the rows hold. The moves may add neurons to them, which leaves the rows' places
    // valid.
    PageTexts texts(*snapshot, index, *index.TextsFor(*snapshot));
    wxString titles;
    for (const wxString& title : page.tracts.Titles()) {
        if (!titles.empty())
            titles += ", ";
        titles += title;
    }

    // Grouped by tract in the order of the migrating tracts, oldest first within a tract; the moves of
    // a tract that no longer migrates are not shown.
    page.moves.reserve(capture->movedDendrites.size());
    // Going through the tracts outside and the moves inside gives the grouping without a sort.
    // With migrating tracts 1, 2 and moves of tracts 2, 1, 2, the second move comes first, then
    // the first and the third.
    for (const BrainDump::Tract& tract : capture->migratingTracts) {
        const wxString title = TractTitle(*snapshot, tract);
        for (const MovedDendrite& move : capture->movedDendrites) {
            if (move.tractId != tract.tractId)
                continue;
            DataRow& row = page.moves.emplace_back();
            // The row is already in the list, so the keys run from 0 and equal the row's position.
            // They do not identify a move from one capture to the next.
            row.key = page.moves.size() - 1;
            row.cells.reserve(5);
            row.cells.push_back(FormatInteger(move.tick));
            row.cells.push_back(title);
            row.cells.push_back(FormatInteger(move.dendriteId));
            row.cells.push_back(MoveEnds(texts, tract, move.oldSource, move.oldDestination));
            row.cells.push_back(MoveEnds(texts, tract, move.newSource, move.newDestination));
        }
    }

    // The first fact is always present; those after it appear only if the capture has their value,
    // and the one for removed moves only if the count is not zero.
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
