/*
 * Turns the entries picked by SelectLineEntries into finished map lines, together with the
 * emphasis flag, message, control enabling and legend labels that go with them. BuildMapLines
 * drives it: the selection runs first, then CollectHighlights adds the links of the selected table
 * row, then lines are made per lobe pair or per entry. Highlights come after the selection because
 * they read its trace graph and store their own dendrites in its deque. Entries and highlights
 * carry pointers into the snapshot or that deque, while the finished lines hold plain values and
 * so outlive both.
 */
#include "ui/tabs/brain/LineRecords.h"

#include "engine/model/C2DetailsCapture.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/brain/ConnectionQueries.h"

#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace BrainView {

namespace {

// Highlight entries are the same when their ends agree and both have or both lack a dendrite.
using EntryIdentity = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool>;
// The dendrite's address is left out on purpose: a highlight points at a copy, so comparing
// addresses would never match it with the entry from the snapshot. Parallel dendrites between the
// same two neurons therefore share one identity and are highlighted together.
EntryIdentity IdentityOf(const PathwayEdge& e) {
    return {e.sourceLobe, e.sourceNeuron, e.targetLobe, e.targetNeuron, e.dendrite != nullptr};
}

// The sum is signed, so weights 0.5 and -0.5 average to 0. A single NaN weight makes the whole sum
// NaN.
struct LobePairGroup {
    std::uint64_t count = 0;
    double sum = 0.0;
};

// The largest of the magnitudes that are numbers.
void RaiseLargest(double& largest, double magnitude) {
    if (!std::isnan(magnitude) && magnitude > largest)
        largest = magnitude;
}

// Appends the links of the selected table row to the highlights, bypassing the filters. The
// records made here go into a deque because its push_back leaves earlier elements in place; with a
// vector, growth would leave the pointers in the highlights dangling.
void CollectHighlights(const LineBuildInput& input, const LineEntries& chosen, ConnectionIndex& index,
                       std::deque<BrainConnection>& made, std::vector<PathwayEdge>& highlights) {
    if (!chosen.brainAvailable || !input.selection)
        return;
    const Selection& selected = *input.selection;
    if (input.page == DetailsPage::Connections) {
        if (!input.connectionRow)
            return;
        const NeuronConnections result =
            QueryConnections(input.snapshot.get(), input.options.connectionsEnabled, index, selected);
        // The keys run parallel to the entries, so the position of the first equal key is the
        // position of the row. A key that no longer occurs leaves no match and nothing is
        // highlighted.
        const std::vector<std::uint64_t> keys = ConnectionRowKeys(result.entries);
        const ConnectionEntry* match = nullptr;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == *input.connectionRow) {
                match = &result.entries[i];
                break;
            }
        }
        // A row without another neuron has no line to draw, and a classic dendrite of strength 0
        // is skipped just as SelectLineEntries skips it.
        if (match == nullptr || match->otherLobe < 0 ||
            (match->classicDendrite != nullptr && match->classicDendrite->strength == 0))
            return;
        BrainConnection record;
        const Selection other{match->otherLobe, match->otherNeuron};
        // The table row is relative to the selected neuron, the line is not. With neuron (2, 5)
        // selected and (0, 3) at the other end, an outgoing row gives 2,5 to 0,3 and an incoming
        // one 0,3 to 2,5.
        const Selection from = match->outgoing ? selected : other;
        const Selection to = match->outgoing ? other : selected;
        record.sourceLobe = from.lobe;
        record.sourceNeuron = from.neuron;
        record.destinationLobe = to.lobe;
        record.destinationNeuron = to.neuron;
        record.group = match->group;
        record.weights = match->measures;
        record.hasSourceStateMask = true;
        made.push_back(record);
        highlights.push_back({from.lobe, from.neuron, to.lobe, to.neuron, &made.back()});
        // The graph is set only in Trace mode. The trace goes on from the other neuron, away from
        // the selected one: downstream for an outgoing row, upstream for an incoming one.
        if (chosen.traceGraph != nullptr) {
            const PathwayGraph& graph = *chosen.traceGraph;
            for (const std::uint32_t e : TraceReachability(graph, other, !match->outgoing, match->outgoing))
                highlights.push_back(graph.edges[e]);
        }
    } else if (input.page == DetailsPage::Pathways) {
        if (!input.pathwayRow || input.pathways == nullptr)
            return;
        const PathwayTreeState& tree = *input.pathways;
        const PathwayEntry* selectedEntry = tree.Entry(*input.pathwayRow);
        if (selectedEntry == nullptr)
            return;
        const PathwayKey key = selectedEntry->key;
        // Walks from the selected row up through its ancestors by shortening the key, so the whole
        // path lights up: a key of 4 parts looks up lengths 4, 3 and 2. Ancestors that have no row
        // or no link are passed over without ending the walk.
        for (std::size_t m = key.size(); m >= 2; --m) {
            const PathwayKey prefix(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(m));
            const auto id = tree.rowIds.find(prefix);
            if (id == tree.rowIds.end())
                continue;
            const PathwayEntry* entry = tree.Entry(id->second);
            if (entry == nullptr || !entry->hasLink)
                continue;
            const BrainConnection* dendrite = nullptr;
            if (entry->dendrite) {
                // Copied so that the highlight does not depend on the tree's own entry. An entry
                // without a dendrite keeps the null pointer, which MakeLine draws as a Perception
                // copy.
                made.push_back(*entry->dendrite);
                dendrite = &made.back();
            }
            highlights.push_back({entry->linkSource.lobe, entry->linkSource.neuron, entry->linkTarget.lobe,
                                  entry->linkTarget.neuron, dendrite});
        }
    }
}

} // namespace

// A null dendrite selects the Perception copy branch at the end. The measure index is clamped to 0
// to 7, the range of the weights.
BrainMapLine MakeLine(const EngineSnapshot& snapshot, const PathwayEdge& entry, float largest,
                      std::int32_t measureIndex) {
    BrainMapLine line;
    line.sourceLobe = entry.sourceLobe;
    line.sourceNeuron = entry.sourceNeuron;
    line.targetLobe = entry.targetLobe;
    line.targetNeuron = entry.targetNeuron;
    if (entry.dendrite != nullptr) {
        const float w = entry.dendrite->weights[static_cast<std::size_t>(std::clamp(measureIndex, 0, 7))];
        if (IsClassic(snapshot)) {
            // Classic weights are scaled by the fixed 255, not by the largest line, so 51 gives
            // 0.2 whatever else is shown. Here the negative flag stands for a group other than 0,
            // not for a sign.
            line.strength = std::isnan(w) ? 0.0f : w / 255.0f;
            line.negative = entry.dendrite->group != 0;
        } else {
            // Relative to the largest magnitude: with 2.0 as the largest, -0.5 gives strength 0.25
            // and the negative flag. The test for a positive largest avoids dividing by zero when
            // the weights are all 0 or NaN.
            line.strength = largest > 0.0f && !std::isnan(w) ? std::fabs(w) / largest : 0.0f;
            line.negative = w < 0.0f;
        }
        return line;
    }
    // A copy has no weight, so its strength is the output of its source neuron over 255. A source
    // outside the snapshot's lobes keeps the line's default strength.
    line.perceptionCopy = true;
    const auto& lobes = snapshot.brain.lobes;
    if (entry.sourceLobe >= 0 && static_cast<std::size_t>(entry.sourceLobe) < lobes.size()) {
        const auto& neurons = lobes[static_cast<std::size_t>(entry.sourceLobe)].neurons;
        if (entry.sourceNeuron >= 0 && static_cast<std::size_t>(entry.sourceNeuron) < neurons.size()) {
            const auto& output = neurons[static_cast<std::size_t>(entry.sourceNeuron)].output;
            line.strength = output ? static_cast<float>(*output) / 255.0f : 0.0f;
        }
    }
    return line;
}

LineBuildResult BuildMapLines(const LineBuildInput& input, PathwayGraphCache& graphs,
                              ConnectionIndex& index) {
    LineBuildResult result;
    const LineOptions& options = input.options;
    const ConnectionsMode mode = options.mode;
    LineEntries chosen;
    // Must run before CollectHighlights, which depends on the availability flag and trace graph
    // set here.
    SelectLineEntries(input.snapshot, input.selection, options, graphs, chosen);
    const EngineSnapshot* snapshot = input.snapshot.get();
    const bool grouping = Grouping(options);
    const bool hasSelection = input.selection.has_value();
    const std::int32_t measure = options.filter.MeasureIndex();

    std::vector<PathwayEdge> highlights;
    CollectHighlights(input, chosen, index, chosen.made, highlights);
    const bool byMembership = !highlights.empty();
    // Highlights from a table row outrank the mode. Without them, Trace or a missing selection
    // gives no emphasis, a selected lobe gives it, and the remaining modes give it only for
    // ungrouped lines that are switched on.
    if (!chosen.brainAvailable)
        result.emphasis = false;
    else if (byMembership)
        result.emphasis = true;
    else if (mode == ConnectionsMode::Trace || !hasSelection || mode == ConnectionsMode::SelectedLobe)
        result.emphasis = hasSelection && mode != ConnectionsMode::Trace;
    else
        result.emphasis = !grouping && chosen.linesOn;

    std::vector<BrainMapLine>& lines = result.lines;
    const bool classic = snapshot != nullptr && IsClassic(*snapshot);
    if (grouping && !chosen.grouped.empty()) {
        // The ordered map matters: the averages, the largest values and the lines come from
        // separate walks that must meet the groups in the same order, because the keep mask is
        // indexed by position.
        std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, LobePairGroup> groups;
        for (const BrainConnection* d : chosen.grouped) {
            LobePairGroup& g = groups[{d->sourceLobe, d->destinationLobe, d->group}];
            ++g.count;
            g.sum += static_cast<double>(d->weights[static_cast<std::size_t>(measure)]);
        }
        std::vector<double> magnitudes;
        magnitudes.reserve(groups.size());
        for (const auto& [key, g] : groups)
            magnitudes.push_back(std::fabs(g.sum / static_cast<double>(g.count)));
        // The strength filter ranks group averages here; SelectLineEntries hands grouped dendrites
        // over before applying it to single ones.
        const std::vector<bool> keep = StrengthFilterMask(magnitudes, options.filter.strength);
        double largestAverage = 0.0;
        std::uint64_t largestCount = 1;
        std::size_t i = 0;
        for (const auto& [key, g] : groups) {
            // The index must advance for dropped groups too, or the mask would slip against the
            // map.
            if (keep[i++]) {
                RaiseLargest(largestAverage, std::fabs(g.sum / static_cast<double>(g.count)));
                largestCount = std::max(largestCount, g.count);
            }
        }
        i = 0;
        for (const auto& [key, g] : groups) {
            if (!keep[i++])
                continue;
            const auto& [sourceLobe, targetLobe, group] = key;
            const double average = g.sum / static_cast<double>(g.count);
            BrainMapLine line;
            line.sourceLobe = sourceLobe;
            // Neuron 0 is only a filler, since the line is marked as running between lobes.
            line.sourceNeuron = 0;
            line.targetLobe = targetLobe;
            line.targetNeuron = 0;
            if (classic) {
                line.strength = std::isnan(average) ? 0.0f : static_cast<float>(average / 255.0);
                line.negative = group != 0;
                line.label = InspectorUi::FormatInteger(static_cast<std::int64_t>(g.count));
            } else {
                line.strength = largestAverage > 0.0 && !std::isnan(average)
                                    ? static_cast<float>(std::fabs(average) / largestAverage)
                                    : 0.0f;
                line.negative = average < 0.0;
                // Group 1 with 12 dendrites is labelled "T1: 12".
                line.label = "T" + InspectorUi::FormatInteger(group) + ": " +
                             InspectorUi::FormatInteger(static_cast<std::int64_t>(g.count));
            }
            line.highlighted = !byMembership && mode == ConnectionsMode::SelectedLobe && hasSelection;
            line.lobeLevel = true;
            // Ranges from 1 to 8, growing with the square root of the count. With 100 as the
            // largest count, 25 dendrites give 7 * 0.5 = 3.5, rounded to 4, plus 1 = 5.
            line.thickness =
                static_cast<std::int32_t>(std::round(
                    7.0 * std::sqrt(static_cast<double>(g.count) / static_cast<double>(largestCount)))) +
                1;
            line.orderKey = group;
            lines.push_back(std::move(line));
        }
    }

    // Highlights count towards the largest magnitude as well, because they may have been filtered
    // out of the entries; a stronger one would otherwise get a strength above 1.
    double largest = 0.0;
    for (const auto* list : {&chosen.entries, &highlights})
        for (const PathwayEdge& e : *list)
            if (e.dendrite != nullptr)
                RaiseLargest(largest, std::fabs(static_cast<double>(
                                          e.dendrite->weights[static_cast<std::size_t>(measure)])));
    const auto largestMagnitude = static_cast<float>(largest);
    std::set<EntryIdentity> highlightSet;
    for (const PathwayEdge& e : highlights)
        highlightSet.insert(IdentityOf(e));
    // Identities of highlights already on the map, either as a chosen entry or as an added line.
    std::set<EntryIdentity> drawn;
    if (snapshot != nullptr) {
        lines.reserve(lines.size() + chosen.entries.size() + highlights.size());
        for (const PathwayEdge& e : chosen.entries) {
            BrainMapLine line = MakeLine(*snapshot, e, largestMagnitude, measure);
            // With a table row selected, only its links are highlighted. Otherwise the selected
            // neuron's mode highlights every entry, Trace none, and the lobe and whole brain modes
            // those that start or end at the selected neuron.
            if (byMembership) {
                const EntryIdentity id = IdentityOf(e);
                if (highlightSet.count(id) != 0) {
                    line.highlighted = true;
                    drawn.insert(id);
                }
            } else if (mode == ConnectionsMode::Trace || !hasSelection ||
                       mode == ConnectionsMode::SelectedNeuron) {
                line.highlighted = hasSelection && mode != ConnectionsMode::Trace;
            } else {
                const Selection& s = *input.selection;
                line.highlighted = (e.sourceLobe == s.lobe && e.sourceNeuron == s.neuron) ||
                                   (e.targetLobe == s.lobe && e.targetNeuron == s.neuron);
            }
            lines.push_back(std::move(line));
        }
        // Adds the highlights that no entry covered. The insert fails for an identity seen before,
        // so a link reached both through the row and through the trace is added once.
        for (const PathwayEdge& e : highlights) {
            if (!drawn.insert(IdentityOf(e)).second)
                continue;
            BrainMapLine line = MakeLine(*snapshot, e, largestMagnitude, measure);
            line.highlighted = true;
            lines.push_back(std::move(line));
        }
    }

    // These modes show nothing until a neuron is selected, so an empty map is then no sign that
    // the filters removed everything.
    const bool selectionMissing =
        !hasSelection && (mode == ConnectionsMode::SelectedNeuron || mode == ConnectionsMode::SelectedLobe ||
                          mode == ConnectionsMode::Trace);
    // A message from the selection step wins. The texts below are for dendrites that existed but
    // left no line.
    if (chosen.message) {
        result.message = *chosen.message;
    } else if (chosen.brainAvailable && chosen.linesOn && !selectionMissing && !chosen.sourceEmpty &&
               lines.empty()) {
        result.message = mode == ConnectionsMode::Trace
                             ? "No dendrites lead to or from this neuron with these settings"
                             : "No dendrites match these settings";
    }

    // The filters also stay usable on the Pathways page when the map's lines are off, provided
    // connections are enabled.
    const bool f = chosen.linesOn || (options.connectionsEnabled && input.page == DetailsPage::Pathways);
    result.enabling.measure = f;
    result.enabling.drawing = mode == ConnectionsMode::SelectedLobe || mode == ConnectionsMode::WholeBrain;
    result.enabling.direction = mode == ConnectionsMode::Trace;
    result.enabling.strength = f;
    result.enabling.types = f;
    result.enabling.activeSources = f;

    bool anyCopy = false;
    for (const BrainMapLine& line : lines)
        anyCopy = anyCopy || line.perceptionCopy;
    // With lines switched off, highlights of a table row can still be on the map and need a
    // legend. The third label stays empty unless a Perception copy is drawn.
    if (chosen.brainAvailable && (mode != ConnectionsMode::None || !lines.empty())) {
        result.legendLabels = classic ? std::array<wxString, 3>{"Type 0 dendrite", "Type 1 dendrite", ""}
                                      : std::array<wxString, 3>{"Positive weight", "Negative weight", ""};
        if (anyCopy)
            result.legendLabels[2] = "Perception copy";
    }
    return result;
}

} // namespace BrainView
