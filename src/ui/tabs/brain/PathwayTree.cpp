/*
 * Turns the links around one neuron into indented table rows and keeps each row's identity between
 * renders. Trace emits a row, then recurses into the sorted links of an expanded one, using
 * ConceptInputs for the last column and RowId for a lasting number. The shared PathwayTreeState
 * holds both kinds of memory: entries and entryIndex describe the latest render, while expanded
 * and rowIds carry over until Reset. TogglePathway changes only the expansion and the highlight,
 * so a new shape needs another render.
 */
#include "ui/tabs/brain/PathwayTree.h"

#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/brain/ConnectionQueries.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <unordered_set>

namespace BrainView {

// The pointer leads into entries, so the next render, which clears and refills that vector, makes
// it stale.
const PathwayEntry* PathwayTreeState::Entry(std::uint64_t rowId) const {
    const auto it = entryIndex.find(rowId);
    if (it == entryIndex.end() || it->second >= entries.size())
        return nullptr;
    return &entries[it->second];
}

// Row ids start again from 0 after this, so the highlighted row has to go too, or its number could
// come to mean a different path.
void PathwayTreeState::Reset(const std::optional<Selection>& neuron) {
    pathwayNeuron = neuron;
    expanded.clear();
    expanded.insert(kUpstreamRoot);
    expanded.insert(kDownstreamRoot);
    rowIds.clear();
    highlightedRow.reset();
}

// A key counts as a prefix of itself. The length test must come first, since this form of
// std::equal reads as many steps of b as a has.
bool PathwayKeyIsPrefix(const PathwayKey& a, const PathwayKey& b) {
    if (a.size() > b.size())
        return false;
    return std::equal(a.begin(), a.end(), b.begin());
}

bool PathwayChildBefore(const PathwayCandidate& a, const PathwayCandidate& b, std::int32_t measureIndex) {
    const bool linkA = a.dendrite != nullptr;
    const bool linkB = b.dendrite != nullptr;
    if (linkA != linkB)
        return !linkA;
    const std::size_t m = static_cast<std::size_t>(std::clamp(measureIndex, 0, 7));
    const double ma = linkA ? std::fabs(static_cast<double>(a.dendrite->weights[m])) : 0.0;
    const double mb = linkB ? std::fabs(static_cast<double>(b.dendrite->weights[m])) : 0.0;
    // NaN is split off because it would otherwise tie with every number and break the strict
    // ordering std::sort needs. Weights 0.5, NaN and -0.9 come out as -0.9, 0.5, NaN.
    const bool nanA = std::isnan(ma);
    const bool nanB = std::isnan(mb);
    if (nanA != nanB)
        return nanB;
    if (!nanA && ma != mb)
        return ma > mb;
    return a.step < b.step;
}

namespace {

wxString SourceText(const std::vector<BrainLobe>& lobes, std::int32_t s, std::int32_t t) {
    if (s < 0 || static_cast<std::size_t>(s) >= lobes.size())
        return "Lobe " + InspectorUi::FormatInteger(s) + " neuron " + InspectorUi::FormatInteger(t);
    const BrainLobe& lobe = lobes[static_cast<std::size_t>(s)];
    return lobe.name + ": " + ShownNeuronName(lobe, t);
}

// A known source is answered from its key; a new one is matched by its text. An unseen text is
// numbered with the current size of texts, which is the slot it is then pushed into: with two
// stored, the third gets 2. Sources that read alike share a number, which lets ConceptInputs drop
// repeats by number.
std::uint32_t SourceTextId(SourceTexts& cache, const std::vector<BrainLobe>& lobes, std::int32_t s,
                           std::int32_t t) {
    const auto [it, fresh] = cache.idBySource.emplace(ConnectionIndex::Key(s, t), 0);
    if (!fresh)
        return it->second;
    wxString text = SourceText(lobes, s, t);
    const auto [byText, added] = cache.idByText.emplace(text, static_cast<std::uint32_t>(cache.texts.size()));
    if (added)
        cache.texts.push_back(std::move(text));
    it->second = byText->second;
    return it->second;
}

} // namespace

// Empty unless the neuron has at least one dendrite into the decision lobe. Inputs keep the order
// of their dendrites and repeats are dropped by text, so sources reading A, B, A give "A + B".
wxString ConceptInputs(const EngineSnapshot* snapshot, ConnectionIndex& index, const Selection& neuron,
                       SourceTexts* sourceTexts) {
    if (snapshot == nullptr)
        return {};
    const auto& lobes = snapshot->brain.lobes;
    const bool classic = IsClassic(*snapshot);
    // Stays -1, and so gives an empty result, when a classic brain has no lobe at index 6 or
    // another brain has no lobe with the token decn.
    std::int32_t decision = -1;
    if (classic) {
        if (lobes.size() > 6)
            decision = 6;
    } else {
        for (std::size_t i = 0; i < lobes.size(); ++i) {
            if (lobes[i].token == "decn") {
                decision = static_cast<std::int32_t>(i);
                break;
            }
        }
    }
    if (decision < 0 || !snapshot->connections)
        return {};
    const ConnectionIndex& idx = index.For(snapshot->connections);
    const auto* out = idx.BySource(neuron.lobe, neuron.neuron);
    const auto* in = idx.ByTarget(neuron.lobe, neuron.neuron);
    if (out == nullptr || in == nullptr)
        return {};
    const auto& dendrites = snapshot->connections->connections;
    if (std::none_of(out->begin(), out->end(),
                     [&](std::uint32_t i) { return dendrites[i].destinationLobe == decision; }))
        return {};
    SourceTexts local;
    SourceTexts& cache = sourceTexts != nullptr ? *sourceTexts : local;
    std::vector<std::uint32_t> shown;
    std::unordered_set<std::uint32_t> seen;
    const auto& perception = snapshot->brain.perceptionMap;
    for (const std::uint32_t i : *in) {
        const BrainConnection& d = dendrites[i];
        if (classic && d.group != 0)
            continue;
        std::int32_t s = d.sourceLobe;
        std::int32_t t = d.sourceNeuron;
        // A mapped neuron of lobe 0 is replaced by the neuron its cell links to, so the text names
        // that source instead of the copy. The bounds of t are tested before it indexes the map.
        if (classic && s == 0 && t >= 0 && static_cast<std::size_t>(t) < perception.size() &&
            perception[static_cast<std::size_t>(t)].mapped) {
            const PerceptionCell& link = perception[static_cast<std::size_t>(t)];
            s = link.lobe;
            t = link.neuron;
        }
        const std::uint32_t id = SourceTextId(cache, lobes, s, t);
        if (seen.insert(id).second)
            shown.push_back(id);
    }
    wxString joined;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i > 0)
            joined += " + ";
        joined += cache.texts[shown[i]];
    }
    return joined;
}

// Keeps references to the state, graph and index, which must outlive the builder. Clamping the
// measure here keeps Trace's direct reads of weights in range.
PathwayTreeBuilder::PathwayTreeBuilder(PathwayTreeState& state, const EngineSnapshot* snapshot,
                                       const PathwayGraph& graph, ConnectionIndex& index,
                                       std::int32_t measureIndex)
    : state_(state), snapshot_(snapshot), graph_(graph), index_(index),
      measureIndex_(std::clamp(measureIndex, 0, 7)), classic_(snapshot != nullptr && IsClassic(*snapshot)) {}

// The map's size is a free id because keys are never removed singly, only all at once by Reset.
// Ids follow first appearance, not row position: a branch opened later gets higher numbers than
// rows below it.
std::uint64_t PathwayTreeBuilder::RowId(const PathwayKey& key) {
    const auto it = state_.rowIds.find(key);
    if (it != state_.rowIds.end())
        return it->second;
    const std::uint64_t id = state_.rowIds.size();
    state_.rowIds.emplace(key, id);
    return id;
}

// The entry is taken by value because it is read throughout the recursion, while the stored copies
// can move as entries grows. Its key must hold at least the root step: the indent is 4 * (size -
// 1) spaces, so none for a root and 8 for three steps. Cycles in the graph do not recurse for
// ever, since each deeper level needs its own longer key in the finite expanded set.
void PathwayTreeBuilder::Trace(std::vector<InspectorUi::DataRow>& rows, PathwayEntry entry,
                               const PathwayRowText& text) {
    const bool expanded = entry.expandable && state_.expanded.count(entry.key) != 0;
    const std::uint64_t id = RowId(entry.key);
    InspectorUi::DataRow row;
    row.key = id;
    row.cells.reserve(5);
    row.cells.push_back(expanded ? "-" : (entry.expandable ? "+" : ""));
    wxString label(' ', 4 * (entry.key.size() - 1));
    label += text.label;
    row.cells.push_back(label);
    row.cells.push_back(text.value);
    row.cells.push_back(text.link);
    row.cells.push_back(text.conceptInputs);
    state_.entryIndex[id] = state_.entries.size();
    rows.push_back(std::move(row));
    state_.entries.push_back(entry);
    if (!expanded)
        return;

    struct Candidate {
        PathwayCandidate order;
        Selection neighbour;
        bool expandable = false;
        Selection source;
        Selection target;
    };
    std::vector<Candidate> candidates;
    // Ordinals are given in edge order, before sorting, so they do not depend on the measure:
    // three dendrites from one neuron in one group are 0, 1 and 2, and keep their row ids when the
    // sort order changes.
    std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::uint8_t>, std::uint32_t> ordinals;
    const PathwayGraph::Range links =
        entry.upstream ? graph_.Incoming(entry.neuron) : graph_.Outgoing(entry.neuron);
    for (const std::uint32_t e : links) {
        const PathwayEdge& edge = graph_.edges[e];
        Candidate c;
        c.source = {edge.sourceLobe, edge.sourceNeuron};
        c.target = {edge.targetLobe, edge.targetNeuron};
        c.neighbour = entry.upstream ? c.source : c.target;
        c.order.dendrite = edge.dendrite;
        c.order.step.lobe = c.neighbour.lobe;
        c.order.step.neuron = c.neighbour.neuron;
        c.order.step.group = edge.dendrite != nullptr ? edge.dendrite->group : 0;
        c.order.step.perceptionCopy = edge.dendrite == nullptr ? 1 : 0;
        c.order.step.ordinal = ordinals[{c.order.step.lobe, c.order.step.neuron, c.order.step.group,
                                         c.order.step.perceptionCopy}]++;
        c.expandable =
            !(entry.upstream ? graph_.Incoming(c.neighbour) : graph_.Outgoing(c.neighbour)).empty();
        candidates.push_back(c);
    }
    // The ordinal makes every sibling's step different, so there are no ties and an unstable sort
    // still gives one fixed order.
    std::sort(candidates.begin(), candidates.end(), [this](const Candidate& a, const Candidate& b) {
        return PathwayChildBefore(a.order, b.order, measureIndex_);
    });
    for (const Candidate& c : candidates) {
        PathwayRowText childText;
        childText.label = NeuronLabel(snapshot_, c.neighbour);
        if (c.order.dendrite != nullptr) {
            const float w = c.order.dendrite->weights[static_cast<std::size_t>(measureIndex_)];
            childText.value =
                classic_ ? InspectorUi::FormatInteger(RoundedMeasure(w)) : InspectorUi::FormatDecimal(w);
            childText.link = GroupLabel(classic_, c.order.dendrite->group);
        } else {
            childText.link = "Perception copy";
        }
        const std::uint64_t neighbourKey = ConnectionIndex::Key(c.neighbour.lobe, c.neighbour.neuron);
        auto known = conceptInputs_.find(neighbourKey);
        if (known == conceptInputs_.end())
            known = conceptInputs_
                        .emplace(neighbourKey, ConceptInputs(snapshot_, index_, c.neighbour, &sourceTexts_))
                        .first;
        childText.conceptInputs = known->second;

        PathwayEntry child;
        child.key = entry.key;
        child.key.push_back(c.order.step);
        child.upstream = entry.upstream;
        child.neuron = c.neighbour;
        child.expandable = c.expandable;
        child.hasLink = true;
        child.linkSource = c.source;
        child.linkTarget = c.target;
        // Stored as a copy, so the entry does not point into the snapshot's records after the
        // render.
        if (c.order.dendrite != nullptr)
            child.dendrite = *c.order.dendrite;
        Trace(rows, std::move(child), childText);
    }
}

bool TogglePathway(PathwayTreeState& state, std::uint64_t rowId, std::optional<bool> wanted) {
    const PathwayEntry* entry = state.Entry(rowId);
    if (entry == nullptr)
        return false;
    const PathwayKey key = entry->key;
    const bool expanded = state.expanded.count(key) != 0;
    if (!entry->expandable)
        return false;
    const bool next = wanted ? *wanted : !expanded;
    // Asking for the state a row already has counts as no change, which spares the caller a
    // render.
    if (next == expanded)
        return false;
    if (!next) {
        // Only this key is erased. Expanded rows below it stay in the set, so opening the row
        // again restores its subtree.
        state.expanded.erase(key);
        // A highlighted row strictly below the collapsed one will vanish, so the highlight moves
        // to the row that stays. The lookup still works because entries holds the render from
        // before the collapse.
        if (state.highlightedRow) {
            const PathwayEntry* highlighted = state.Entry(*state.highlightedRow);
            if (highlighted != nullptr && highlighted->key.size() > key.size() &&
                PathwayKeyIsPrefix(key, highlighted->key))
                state.highlightedRow = rowId;
        }
    } else {
        state.expanded.insert(key);
    }
    return true;
}

} // namespace BrainView
