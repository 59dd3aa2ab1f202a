/*
 * Builds the lobes of a BrainModel in a local list from a snapshot and hands them over only once
 * each lobe has passed its size checks, so a failed build leaves the model as it was. Within a
 * lobe the order matters: placement finds the winner first, because the neuron list is made with
 * the winner's index. The perception map is made before any lobe, since the names of lobe 0 are
 * looked up through it, and is moved into the model last. Creatures 2 builds can share name lists
 * through ClassicNeuronNames; Creatures 1 builds name each neuron anew.
 */
#include "engine/classic/ClassicBrain.h"

#include "labels/Catalogue.h"
#include "labels/GameLabels.h"
#include "labels/LabelStore.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace {

// Bound on the neurons of one lobe, not of the whole brain; the builders for both games check it
// before they make a lobe's lists.
constexpr std::size_t MaxClassicNeurons = 4096;
constexpr std::size_t MaxC1Lobes = 32;

// The lobe count accepted depends on the engine build: a snapshot of 300 lobes passes for build 44
// and fails for build 45.
std::size_t C2LobeLimit(std::int32_t engineBuild) {
    return engineBuild >= 45 ? 256 : 999;
}

// Null when there is no layout or it is shorter than the lobe list, which PlaceLobe takes as a
// lobe without placement. The pointer points into the snapshot's own vector, so it holds only
// while that is unchanged.
const C2Monitor::LobeGeometry* LayoutEntry(const std::optional<std::vector<C2Monitor::LobeGeometry>>& layout,
                                           std::size_t lobe) {
    if (!layout || lobe >= layout->size())
        return nullptr;
    return &(*layout)[lobe];
}

// Places a lobe and, for a winner-takes-all lobe, finds the first largest non-zero output.
template <typename OutputAt>
void PlaceLobe(BrainLobe& lobe, const C2Monitor::LobeGeometry* geometry, std::size_t neurons,
               OutputAt outputAt) {
    if (geometry == nullptr)
        return;
    lobe.hasPlacement = true;
    lobe.x = geometry->x;
    lobe.y = geometry->y;
    lobe.width = geometry->width;
    lobe.height = geometry->height;
    // Without bit 0 the lobe keeps the winner value it was constructed with; the neurons are not
    // scanned.
    if ((geometry->flags & 1) == 0)
        return;
    std::int32_t best = 0;
    std::int32_t bestIndex = -1;
    for (std::size_t j = 0; j < neurons; ++j) {
        const std::int32_t output = outputAt(j);
        // Strictly greater, starting from 0: outputs 0, 7, 7 give index 1, since the later 7 does
        // not replace the first, and outputs that are all 0 give -1, which matches no neuron.
        if (output > best) {
            best = output;
            bestIndex = static_cast<std::int32_t>(j);
        }
    }
    lobe.winner = bestIndex;
}

// byte / 255 for every byte, made once: a brain's thousands of neurons each need two.
const std::array<float, 256>& ByteFractions() {
    // A function-local static is initialised once even when threads arrive together, and the table
    // is const afterwards, so the reference returned can be kept.
    static const std::array<float, 256> fractions = [] {
        std::array<float, 256> table{};
        for (std::size_t byte = 0; byte < table.size(); ++byte)
            table[byte] = static_cast<float>(byte) / 255.0f;
        return table;
    }();
    return fractions;
}

BrainNeuron MakeNeuron(std::size_t index, std::uint8_t output, std::uint8_t state, std::int32_t winner) {
    static const std::array<float, 256>& fractions = ByteFractions();
    BrainNeuron neuron;
    neuron.index = static_cast<std::int32_t>(index);
    neuron.output = output;
    neuron.state = state;
    // State goes in slot 0 and output in slot 1, the order C2Neuron writes too; state 51 with
    // output 255 gives 0.2 and 1.0.
    neuron.values[0] = fractions[state];
    neuron.values[1] = fractions[output];
    neuron.winner = neuron.index == winner;
    return neuron;
}

// One neuron of a Creatures 2 lobe's bytes, written whole where the list puts it.
struct C2Neuron {
    const std::array<float, 256>* fractions;
    std::int32_t index;
    std::uint8_t output;
    std::uint8_t state;
    bool winner;

    void operator()(BrainNeuron& neuron) const {
        neuron.index = index;
        neuron.values[0] = (*fractions)[state];
        neuron.values[1] = (*fractions)[output];
        neuron.output = output;
        neuron.state = state;
        neuron.winner = winner;
    }
    operator BrainNeuron() const { return BrainNeuron(std::in_place, *this); }
};

// A lobe's output and state bytes as a range of neurons, from which its list is made in one allocation
// with no check of room per neuron.
class C2Neurons {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = BrainNeuron;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = C2Neuron;

    C2Neurons() = default;
    // Keeps raw pointers into the lobe's byte vectors, which must outlive the range and not be
    // resized while it is in use.
    C2Neurons(const C2Monitor::LobeBytes& bytes, std::size_t index, std::int32_t winner)
        : outputs_(bytes.outputs.data()), states_(bytes.states.data()), index_(index), winner_(winner) {}

    C2Neuron operator*() const {
        // Reads both arrays at the same index, so they must be equally long; BuildC2BrainWith
        // checks that before it makes a range. The end position is never to be dereferenced.
        return C2Neuron{&ByteFractions(), static_cast<std::int32_t>(index_), outputs_[index_],
                        states_[index_], static_cast<std::int32_t>(index_) == winner_};
    }
    C2Neurons& operator++() {
        ++index_;
        return *this;
    }
    C2Neurons operator++(int) {
        C2Neurons before = *this;
        ++index_;
        return before;
    }
    // Compares positions only, so both iterators must come from the same lobe's bytes.
    friend bool operator==(const C2Neurons& a, const C2Neurons& b) { return a.index_ == b.index_; }
    friend difference_type operator-(const C2Neurons& a, const C2Neurons& b) {
        return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }

private:
    const std::uint8_t* outputs_ = nullptr;
    const std::uint8_t* states_ = nullptr;
    std::size_t index_ = 0;
    std::int32_t winner_ = -1;
};

} // namespace

std::string C2LobeToken(std::int32_t lobe) {
    return "c2:" + DecimalText(lobe);
}

std::string C1LobeToken(std::int32_t lobe) {
    return "c1:" + DecimalText(lobe);
}

// Cells of lobe 0 are dealt out in order to the lobes whose perceptible value is not 0. With 8
// cells, a perceptible lobe 1 of 3x1 takes cells 0 to 2, a lobe 2 with value 0 takes none, and a
// perceptible lobe 3 of 2x2 takes cells 3 to 6; cell 7 stays a default cell.
std::optional<std::vector<PerceptionCell>>
BuildPerceptionMap(const std::vector<C2Monitor::LobeGeometry>& layout) {
    if (layout.empty())
        return std::nullopt;
    // One lobe without the value is enough to give no map at all, as every later cell would depend
    // on how many neurons that lobe takes.
    for (const auto& lobe : layout) {
        if (!lobe.perceptible)
            return std::nullopt;
    }
    const auto cellsOf = [](const C2Monitor::LobeGeometry& lobe) {
        return static_cast<std::size_t>(
            std::max<std::int64_t>(0, static_cast<std::int64_t>(lobe.width) * lobe.height));
    };
    std::vector<PerceptionCell> cells(cellsOf(layout[0]));
    std::size_t k = 0;
    for (std::size_t i = 1; i < layout.size() && k < cells.size(); ++i) {
        if (*layout[i].perceptible == 0)
            continue;
        const std::size_t neurons = cellsOf(layout[i]);
        // k runs on across lobes while n restarts for each; mirrored neurons that no longer fit
        // into lobe 0 are dropped.
        for (std::size_t n = 0; n < neurons && k < cells.size(); ++n, ++k)
            cells[k] = PerceptionCell{static_cast<std::int32_t>(i), static_cast<std::int32_t>(n), true};
    }
    return cells;
}

// A neuron of lobe 0 is named after the neuron it mirrors, as "lobe name: neuron name", unless the
// game's label store has a label for that cell itself. Other lobes, a missing map or an index
// outside the map use the plain name.
wxString C1C2NeuronName(const Catalogue& catalogue, GameKind game,
                        const std::optional<std::vector<PerceptionCell>>& perceptionMap, std::int32_t lobe,
                        std::int32_t neuron) {
    if (lobe == 0 && perceptionMap && neuron >= 0 &&
        static_cast<std::size_t>(neuron) < perceptionMap->size()) {
        const LabelStore& store = game == GameKind::Creatures1 ? C1Labels() : C2Labels();
        if (!store.NeuronLabel(0, neuron)) {
            const PerceptionCell& cell = (*perceptionMap)[static_cast<std::size_t>(neuron)];
            if (!cell.mapped)
                return "Unused";
            return CatalogueLobeName(catalogue, cell.lobe) + ": " +
                   NeuronName(catalogue, cell.lobe, cell.neuron);
        }
    }
    return NeuronName(catalogue, lobe, neuron);
}

namespace {

std::shared_ptr<const std::vector<wxString>>
MakeLobeNames(const Catalogue& catalogue, GameKind game,
              const std::optional<std::vector<PerceptionCell>>& perceptionMap, std::int32_t lobe,
              std::size_t neurons) {
    std::vector<wxString> names;
    names.reserve(neurons);
    for (std::size_t j = 0; j < neurons; ++j)
        names.push_back(C1C2NeuronName(catalogue, game, perceptionMap, lobe, static_cast<std::int32_t>(j)));
    return std::make_shared<const std::vector<wxString>>(std::move(names));
}

// `namesOf(lobe, neurons)` gives the shared names of a lobe.
template <typename NamesOf>
bool BuildC2BrainWith(BrainModel& model, const C2Monitor::Snapshot& snapshot, const Catalogue& catalogue,
                      std::optional<std::vector<PerceptionCell>>& map, NamesOf namesOf, std::string& error) {
    if (snapshot.lobes.size() > C2LobeLimit(snapshot.engineBuild)) {
        error = "C2 brain contains too many lobes";
        return false;
    }
    std::vector<BrainLobe> lobes;
    lobes.reserve(snapshot.lobes.size());
    for (std::size_t i = 0; i < snapshot.lobes.size(); ++i) {
        const C2Monitor::LobeBytes& bytes = snapshot.lobes[i];
        if (bytes.outputs.size() > MaxClassicNeurons || bytes.outputs.size() != bytes.states.size()) {
            error = "C2 neuron state and output counts differ";
            return false;
        }
        const auto lobeNumber = static_cast<std::int32_t>(i);
        BrainLobe& lobe = lobes.emplace_back();
        lobe.token = C2LobeToken(lobeNumber);
        lobe.name = CatalogueLobeName(catalogue, lobeNumber);
        // Has to come before the neurons are assigned: it sets lobe.winner, which both range ends
        // below carry.
        PlaceLobe(lobe, LayoutEntry(snapshot.lobeLayout, i), bytes.outputs.size(),
                  [&](std::size_t j) { return static_cast<std::int32_t>(bytes.outputs[j]); });
        // The second iterator stands one past the last neuron; an empty lobe gives two equal
        // iterators and so an empty list.
        lobe.neurons.assign(C2Neurons(bytes, 0, lobe.winner),
                            C2Neurons(bytes, bytes.outputs.size(), lobe.winner));
        lobe.neuronNames.list = namesOf(lobeNumber, bytes.outputs.size());
    }
    model.valid = true;
    model.game = GameKind::Creatures2;
    model.lobes = std::move(lobes);
    // Without a map the model gets an empty one, which also clears the map of a brain built into
    // it earlier.
    model.perceptionMap = map ? std::move(*map) : std::vector<PerceptionCell>{};
    error.clear();
    return true;
}

const LabelStore& GameLabelStore(GameKind game) {
    return game == GameKind::Creatures1 ? C1Labels() : C2Labels();
}

} // namespace

void ClassicNeuronNames::Use(const std::shared_ptr<const Catalogue>& catalogue, GameKind game,
                             const std::optional<std::vector<PerceptionCell>>& perceptionMap) {
    const std::uint64_t labelLoad = GameLabelStore(game).LoadGeneration();
    // The catalogue is compared by pointer, not content. Holding a shared pointer to it keeps the
    // old one alive, so a new catalogue cannot turn up at the same address and pass for it. The
    // map is compared by value, as each build makes its own.
    if (catalogue_ == catalogue && game_ == game && labelLoad_ == labelLoad &&
        perceptionMap_ == perceptionMap)
        return;
    catalogue_ = catalogue;
    game_ = game;
    labelLoad_ = labelLoad;
    perceptionMap_ = perceptionMap;
    lobes_.clear();
}

std::shared_ptr<const std::vector<wxString>>
ClassicNeuronNames::Lobe(std::int32_t lobe, std::size_t neurons,
                         const std::optional<std::vector<PerceptionCell>>& perceptionMap) {
    const auto at = static_cast<std::size_t>(lobe);
    if (at >= lobes_.size())
        lobes_.resize(at + 1);
    std::shared_ptr<const std::vector<wxString>>& kept = lobes_[at];
    // A lobe that changed size gets a new list in place of the old one. Models that still share
    // the old list keep it alive and unchanged.
    if (!kept || kept->size() != neurons)
        kept = MakeLobeNames(*catalogue_, game_, perceptionMap, lobe, neurons);
    return kept;
}

bool BuildC2Brain(BrainModel& model, const C2Monitor::Snapshot& snapshot, const Catalogue& catalogue,
                  std::string& error) {
    std::optional<std::vector<PerceptionCell>> map;
    if (snapshot.lobeLayout)
        map = BuildPerceptionMap(*snapshot.lobeLayout);
    return BuildC2BrainWith(
        model, snapshot, catalogue, map,
        [&](std::int32_t lobe, std::size_t neurons) {
            // Captures the map by reference, so names are made from it while BuildC2BrainWith
            // still has it intact.
            return MakeLobeNames(catalogue, GameKind::Creatures2, map, lobe, neurons);
        },
        error);
}

bool BuildC2Brain(BrainModel& model, const C2Monitor::Snapshot& snapshot,
                  const std::shared_ptr<const Catalogue>& catalogue, ClassicNeuronNames& names,
                  std::string& error) {
    std::optional<std::vector<PerceptionCell>> map;
    if (snapshot.lobeLayout)
        map = BuildPerceptionMap(*snapshot.lobeLayout);
    // Must run before any lobe is named, or lists made under another catalogue, label load or map
    // would be handed out.
    names.Use(catalogue, GameKind::Creatures2, map);
    return BuildC2BrainWith(
        model, snapshot, *catalogue, map,
        [&](std::int32_t lobe, std::size_t neurons) { return names.Lobe(lobe, neurons, map); }, error);
}

bool BuildC1Brain(BrainModel& model, const C1Data::Snapshot& snapshot, const Catalogue& catalogue,
                  std::string& error) {
    std::optional<std::vector<PerceptionCell>> map;
    if (snapshot.lobeLayout)
        map = BuildPerceptionMap(*snapshot.lobeLayout);
    if (snapshot.lobes.size() > MaxC1Lobes) {
        error = "C1 brain contains too many lobes";
        return false;
    }
    std::vector<BrainLobe> lobes;
    lobes.reserve(snapshot.lobes.size());
    for (std::size_t i = 0; i < snapshot.lobes.size(); ++i) {
        const std::vector<C1Data::NeuronRecord>& records = snapshot.lobes[i];
        if (records.size() > MaxClassicNeurons) {
            error = "C1 lobe contains too many neurons";
            return false;
        }
        const auto lobeNumber = static_cast<std::int32_t>(i);
        BrainLobe lobe;
        lobe.token = C1LobeToken(lobeNumber);
        lobe.name = CatalogueLobeName(catalogue, lobeNumber);
        PlaceLobe(lobe, LayoutEntry(snapshot.lobeLayout, i), records.size(),
                  [&](std::size_t j) { return static_cast<std::int32_t>(records[j].output); });
        lobe.neurons.reserve(records.size());
        std::vector<wxString> names;
        names.reserve(records.size());
        // Summaries are either absent or one per neuron, so neuron j's summary is at index j.
        if (snapshot.hasDendriteSums)
            lobe.dendriteSummaries.reserve(records.size());
        for (std::size_t j = 0; j < records.size(); ++j) {
            const C1Data::NeuronRecord& record = records[j];
            lobe.neurons.push_back(MakeNeuron(j, record.output, record.state, lobe.winner));
            names.push_back(C1C2NeuronName(catalogue, GameKind::Creatures1, map, lobeNumber,
                                           static_cast<std::int32_t>(j)));
            if (snapshot.hasDendriteSums) {
                // The position in the array is the only thing that tells the five values apart, so
                // their order must stay as it is.
                lobe.dendriteSummaries.push_back(std::array<std::int32_t, 5>{
                    record.dendriteCount, record.susceptibilitySum, record.shortTermWeightSum,
                    record.longTermWeightSum, record.strengthSum});
            }
        }
        lobe.neuronNames.list = std::make_shared<const std::vector<wxString>>(std::move(names));
        lobes.push_back(std::move(lobe));
    }
    model.valid = true;
    model.game = GameKind::Creatures1;
    model.lobes = std::move(lobes);
    model.perceptionMap = map ? std::move(*map) : std::vector<PerceptionCell>{};
    error.clear();
    return true;
}
