/*
 * Decides which dendrites of a snapshot the map shows for the current mode, filters and selection.
 * SelectLineEntries gathers the source dendrites, or a message when the capture is not sufficient,
 * then narrows them by filter, mode and strength; Trace instead walks a graph that
 * PathwayGraphCache keeps between calls. Results point into the snapshot's connections or into the
 * caller's LineEntries, so both must stay alive while the entries are used. CoalescedCall,
 * separate from this, merges repeated requests into one posted run.
 */
#include "ui/tabs/brain/LineSelection.h"

#include "engine/model/C2DetailsCapture.h"
#include "engine/model/DendriteConnection.h"
#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/brain/ConnectionQueries.h"

#include <algorithm>
#include <cmath>

namespace BrainView {

namespace {

// Null for an index outside the snapshot, which callers treat as a neuron that does not fire.
const BrainNeuron* NeuronAt(const EngineSnapshot& snapshot, std::int32_t lobe, std::int32_t neuron) {
    const auto& lobes = snapshot.brain.lobes;
    if (lobe < 0 || static_cast<std::size_t>(lobe) >= lobes.size())
        return nullptr;
    const auto& neurons = lobes[static_cast<std::size_t>(lobe)].neurons;
    if (neuron < 0 || static_cast<std::size_t>(neuron) >= neurons.size())
        return nullptr;
    return &neurons[static_cast<std::size_t>(neuron)];
}

bool Fires(const BrainNeuron* neuron) {
    return neuron != nullptr && neuron->output && *neuron->output != 0;
}

// Strongest first, NaN after every number.
bool Stronger(double a, double b) {
    // nth_element needs a strict weak ordering, which a plain greater-than does not give once NaN
    // is present. Here two NaN values compare as equal and both rank last.
    if (std::isnan(a))
        return false;
    return std::isnan(b) || a > b;
}

} // namespace

// Classic brains ask that both ends fire. Others look only at the source, and only at the state
// values its mask names.
bool DendriteCarriesSignal(const EngineSnapshot& snapshot, const BrainConnection& dendrite) {
    const BrainNeuron* source = NeuronAt(snapshot, dendrite.sourceLobe, dendrite.sourceNeuron);
    if (source == nullptr)
        return false;
    if (!IsClassic(snapshot)) {
        if (!dendrite.hasSourceStateMask)
            return false;
        // One bit per state value: a mask of binary 101 examines values 0 and 2 and ignores the
        // rest.
        for (std::size_t k = 0; k < 8; ++k) {
            // A NaN state counts as not 0.
            if ((dendrite.sourceStateMask >> k & 1u) != 0 && !(source->values[k] == 0.0f))
                return true;
        }
        return false;
    }
    return Fires(source) && Fires(NeuronAt(snapshot, dendrite.destinationLobe, dendrite.destinationNeuron));
}

// The type switches apply to classic brains only, where a group other than 0 or 1 is rejected.
// Elsewhere the group is not looked at.
bool PassesDendriteFilter(const EngineSnapshot& snapshot, const DendriteFilter& filter,
                          const BrainConnection& dendrite) {
    if (filter.activeSourcesOnly && !DendriteCarriesSignal(snapshot, dendrite))
        return false;
    if (IsClassic(snapshot)) {
        if (dendrite.group == 0)
            return filter.type0;
        if (dendrite.group == 1)
            return filter.type1;
        return false;
    }
    return true;
}

// Marks the strongest share of the magnitudes, by position in the input. Index 0 or less keeps
// everything, 1 to 3 keep about a half, a quarter and a tenth, and higher indices act like 3.
std::vector<bool> StrengthFilterMask(const std::vector<double>& magnitudes, std::int32_t strengthIndex) {
    std::vector<bool> keep(magnitudes.size(), true);
    if (strengthIndex <= 0 || magnitudes.empty())
        return keep;
    static constexpr double kFractions[] = {1.0, 0.5, 0.25, 0.1};
    const double fraction = kFractions[std::min(strengthIndex, 3)];
    // Rounded up, so a non-empty list keeps at least one: a quarter of 10 is 2.5, giving k = 3 and
    // the third strongest value as threshold.
    const auto k = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(magnitudes.size())));
    const std::size_t p = k == 0 ? 0 : k - 1;
    std::vector<double> order(magnitudes);
    // Works on a copy because it reorders the values, while the mask has to follow the original
    // positions.
    std::nth_element(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(p), order.end(), Stronger);
    const double threshold = order[p];
    // The threshold is NaN when fewer than k magnitudes are numbers, for example 2 numbers among 8
    // with k = 4. Everything is then kept, the NaN ones included.
    if (std::isnan(threshold))
        return keep;
    // Ties with the threshold stay, so more than k can pass: 5, 4, 4, 1 at one half has threshold
    // 4 and keeps three.
    for (std::size_t i = 0; i < magnitudes.size(); ++i)
        keep[i] = !std::isnan(magnitudes[i]) && magnitudes[i] >= threshold;
    return keep;
}

// Returns the graph of the filtered dendrites and Perception links, or null with the reason in
// message. The graph belongs to the cache and is overwritten by the next rebuild, so the pointer
// should not be kept across calls with another snapshot or filter.
const PathwayGraph* PathwayGraphCache::Collect(const std::shared_ptr<const EngineSnapshot>& snapshot,
                                               const DendriteFilter& filter, wxString& message) {
    const BrainConnections* c = snapshot ? snapshot->connections.get() : nullptr;
    const std::int32_t level = snapshot ? ConnectionLevel(*snapshot) : 0;
    if (!snapshot || level == 0 || c == nullptr || (IsClassic(*snapshot) && level != 2)) {
        message = kWaitingForCapture;
        return nullptr;
    }
    if (!c->note.empty()) {
        message = wxString::FromUTF8(c->note.data(), c->note.size());
        return nullptr;
    }
    // Connections limited to requested lobes are not enough for a graph of the whole brain, as
    // paths could break off at a lobe that was left out.
    if (!IsClassic(*snapshot) && c->requestedLobes) {
        message = kWaitingForCapture;
        return nullptr;
    }
    // Compares the snapshot by pointer, not by content. Holding the shared pointer keeps that
    // address from being reused and keeps the dendrites behind the edges alive.
    if (filled_ && snapshot_ == snapshot && filter_ == filter)
        return &graph_;

    std::vector<const BrainConnection*> kept;
    kept.reserve(c->connections.size());
    for (const BrainConnection& d : c->connections)
        if (PassesDendriteFilter(*snapshot, filter, d))
            kept.push_back(&d);
    const std::size_t measure = static_cast<std::size_t>(filter.MeasureIndex());
    // Ranks only what passed the other filters, so one half means half of those, not of the whole
    // brain.
    if (filter.strength > 0) {
        std::vector<double> magnitudes;
        magnitudes.reserve(kept.size());
        for (const BrainConnection* d : kept)
            magnitudes.push_back(std::fabs(static_cast<double>(d->weights[measure])));
        const std::vector<bool> mask = StrengthFilterMask(magnitudes, filter.strength);
        // Compacts in place: n never overtakes i, so no unread element is overwritten and the
        // order is kept.
        std::size_t n = 0;
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (mask[i])
                kept[n++] = kept[i];
        kept.resize(n);
    }
    std::vector<PathwayEdge> edges;
    edges.reserve(kept.size());
    for (const BrainConnection* d : kept)
        edges.push_back({d->sourceLobe, d->sourceNeuron, d->destinationLobe, d->destinationNeuron, d});
    // Link j runs from its mapped neuron to neuron j of lobe 0, with a null dendrite to mark it as
    // a copy. Having no weight or type, copies are subject only to the active sources filter,
    // which needs both ends to fire.
    const auto& links = snapshot->brain.perceptionMap;
    for (std::size_t j = 0; j < links.size(); ++j) {
        const PerceptionCell& link = links[j];
        if (!link.mapped)
            continue;
        const auto copy = static_cast<std::int32_t>(j);
        if (filter.activeSourcesOnly &&
            !(Fires(NeuronAt(*snapshot, link.lobe, link.neuron)) && Fires(NeuronAt(*snapshot, 0, copy))))
            continue;
        edges.push_back({link.lobe, link.neuron, 0, copy, nullptr});
    }
    graph_ = BuildPathwayGraph(snapshot->brain.lobes, std::move(edges));
    snapshot_ = snapshot;
    filter_ = filter;
    filled_ = true;
    ++builds_;
    return &graph_;
}

// Both SelectLineEntries and BuildMapLines ask this, and they must agree: it decides whether the
// grouped list or the entries are filled.
bool Grouping(const LineOptions& options) {
    return options.groupByLobePair &&
           (options.mode == ConnectionsMode::SelectedLobe || options.mode == ConnectionsMode::WholeBrain);
}

// Fills either the grouped list or the entries. A return before that leaves both empty, with a
// message where the capture is the cause and none where a selection is missing.
void SelectLineEntries(const std::shared_ptr<const EngineSnapshot>& snapshot,
                       const std::optional<Selection>& selection, const LineOptions& options,
                       PathwayGraphCache& graphs, LineEntries& out) {
    const EngineSnapshot* s = snapshot.get();
    out.brainAvailable = BrainAvailable(s);
    out.linesOn = options.mode != ConnectionsMode::None;
    if (!out.brainAvailable || !out.linesOn)
        return;
    const bool classic = IsClassic(*s);
    const ConnectionsMode mode = options.mode;

    // The source dendrites.
    std::vector<const BrainConnection*> source;
    // The one case served by the per-neuron details rather than the connection list, so it does
    // not depend on the connection level.
    if (classic && mode == ConnectionsMode::SelectedNeuron) {
        if (!selection)
            return;
        if (!s->classicDetails) {
            out.message = kWaitingForCapture;
            return;
        }
        const auto it = s->classicDetails->neuronDetails.find({selection->lobe, selection->neuron});
        // A neuron without details either failed to be inspected, and its error is shown, or has
        // not been captured yet.
        if (it == s->classicDetails->neuronDetails.end()) {
            const std::string* error = ClassicInspectionError(*s->classicDetails, *selection);
            out.message = error != nullptr ? wxString::FromUTF8(error->data(), error->size())
                                           : wxString(kWaitingForCapture);
            return;
        }
        for (std::int32_t type = 0; type < 2; ++type) {
            for (const C2Details::DendriteRecord& record :
                 it->second.dendrites[static_cast<std::size_t>(type)]) {
                // Records without a source neuron or with strength 0 give no line.
                if (record.sourceLobe < 0 || record.sourceNeuron < 0 || record.strength == 0)
                    continue;
                out.made.push_back(
                    C2Details::ConnectionOfDendrite(record, selection->lobe, selection->neuron, type));
                // The address stays valid while more records are appended, because the container
                // is a deque.
                source.push_back(&out.made.back());
            }
        }
    } else {
        const BrainConnections* c = s->connections.get();
        const std::int32_t level = ConnectionLevel(*s);
        if (c == nullptr || level == 0 || (classic && level != 2)) {
            out.message = kWaitingForCapture;
            return;
        }
        if (!c->note.empty()) {
            out.message = wxString::FromUTF8(c->note.data(), c->note.size());
            return;
        }
        if (!classic && c->requestedLobes &&
            (mode == ConnectionsMode::SelectedLobe || mode == ConnectionsMode::WholeBrain ||
             mode == ConnectionsMode::Trace)) {
            out.message = kWaitingForCapture;
            return;
        }
        // A partial capture will do for a single neuron as long as it covers that neuron's lobe.
        if (!classic && mode == ConnectionsMode::SelectedNeuron && selection &&
            !ConnectionsCoverLobe(*c, selection->lobe)) {
            out.message = kWaitingForCapture;
            return;
        }
        source.reserve(c->connections.size());
        for (const BrainConnection& d : c->connections)
            source.push_back(&d);
    }
    // Taken before filtering, so that BuildMapLines can tell an empty source from filters that
    // removed everything.
    out.sourceEmpty = source.empty();

    if (mode == ConnectionsMode::Trace) {
        if (!selection)
            return;
        wxString message;
        const PathwayGraph* graph = graphs.Collect(snapshot, options.filter, message);
        if (graph == nullptr) {
            out.message = message;
            return;
        }
        out.traceGraph = graph;
        // The two flags ask for upstream and downstream. Each is switched off only by the opposite
        // direction, so any other setting follows both.
        const auto reached =
            TraceReachability(*graph, *selection, options.direction != TraceDirection::Downstream,
                              options.direction != TraceDirection::Upstream);
        out.entries.reserve(reached.size());
        for (const std::uint32_t e : reached)
            out.entries.push_back(graph->edges[e]);
        return;
    }

    std::vector<const BrainConnection*> kept;
    kept.reserve(source.size());
    for (const BrainConnection* d : source) {
        if (!PassesDendriteFilter(*s, options.filter, *d))
            continue;
        // Dendrites leaving the selected neuron are kept here in each remaining mode, which is why
        // the SelectedNeuron case below tests only the destination.
        if (selection && d->sourceLobe == selection->lobe && d->sourceNeuron == selection->neuron) {
            kept.push_back(d);
            continue;
        }
        bool pass = false;
        switch (mode) {
        case ConnectionsMode::SelectedNeuron:
            pass = selection && d->destinationLobe == selection->lobe &&
                   d->destinationNeuron == selection->neuron;
            break;
        case ConnectionsMode::SelectedLobe:
            pass = selection && (d->sourceLobe == selection->lobe || d->destinationLobe == selection->lobe);
            break;
        case ConnectionsMode::WholeBrain:
            pass = true;
            break;
        default:
            break;
        }
        if (pass)
            kept.push_back(d);
    }
    // Returns before the strength filter, since BuildMapLines ranks lobe pair averages instead of
    // single dendrites.
    if (Grouping(options)) {
        out.grouped = std::move(kept);
        return;
    }
    // Comes after the mode test, so the ranking is among the dendrites of the current view.
    if (options.filter.strength > 0) {
        const std::size_t measure = static_cast<std::size_t>(options.filter.MeasureIndex());
        std::vector<double> magnitudes;
        magnitudes.reserve(kept.size());
        for (const BrainConnection* d : kept)
            magnitudes.push_back(std::fabs(static_cast<double>(d->weights[measure])));
        const std::vector<bool> mask = StrengthFilterMask(magnitudes, options.filter.strength);
        std::size_t n = 0;
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (mask[i])
                kept[n++] = kept[i];
        kept.resize(n);
    }
    out.entries.reserve(kept.size());
    for (const BrainConnection* d : kept)
        out.entries.push_back({d->sourceLobe, d->sourceNeuron, d->destinationLobe, d->destinationNeuron, d});
}

// Requests made while a call is pending are absorbed by it.
void CoalescedCall::Request() {
    if (pending_)
        return;
    pending_ = true;
    // The posted function may run after this object is gone, so it holds a weak reference to the
    // flag and checks it before touching any member.
    std::weak_ptr<bool> alive = alive_;
    post_([this, alive] {
        const auto flag = alive.lock();
        if (!flag || !*flag)
            return;
        // Cleared before the run, so that a request made during it posts a new call instead of
        // being lost.
        pending_ = false;
        run_();
    });
}

} // namespace BrainView
