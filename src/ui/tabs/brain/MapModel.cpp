/*
 * Reads a brain snapshot for the map and returns plain values, keeping nothing between calls. The
 * metric number picks one value per neuron, and the magnitudes of those values are folded into a
 * maximum per lobe and one for the whole brain. Both scales start at 0, so a brain of zeros yields
 * 0 and a caller that divides by a scale has to handle that.
 */
#include "ui/tabs/brain/MapModel.h"

#include "engine/model/EngineSnapshot.h"
#include "engine/model/Vocabulary.h"
#include "labels/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace BrainView {

float MetricValue(const BrainNeuron& neuron, std::int32_t metric) {
    if (neuron.output && neuron.state)
        return static_cast<float>(metric == 0 ? *neuron.output : *neuron.state);
    if (metric <= 0)
        return neuron.input;
    // Metric 1 reads values[0] and metric 8 reads values[7]; a larger one, such as 12, also lands
    // on values[7].
    return neuron.values[static_cast<std::size_t>(std::min(metric - 1, 7))];
}

float LobeMaximum(const BrainLobe& lobe, std::int32_t metric) {
    float maximum = 0.0f;
    for (const BrainNeuron& neuron : lobe.neurons) {
        const float magnitude = std::fabs(MetricValue(neuron, metric));
        if (magnitude > maximum) // false for NaN
            maximum = magnitude;
    }
    return maximum;
}

LobeMaxima ComputeLobeMaxima(const EngineSnapshot* brain, std::int32_t metric) {
    LobeMaxima maxima;
    if (brain == nullptr)
        return maxima;
    maxima.lobes.reserve(brain->brain.lobes.size());
    for (const BrainLobe& lobe : brain->brain.lobes) {
        maxima.lobes.push_back(LobeMaximum(lobe, metric));
        // LobeMaximum never returns NaN, so one bad neuron cannot spoil the overall scale.
        maxima.overall = std::max(maxima.overall, maxima.lobes.back());
    }
    return maxima;
}

bool SameLobeLayout(const EngineSnapshot* a, const EngineSnapshot* b) {
    // Stands in for a null brain, so both references bind to a list that outlives the call and two
    // null brains compare as alike.
    static const std::vector<BrainLobe> none;
    const std::vector<BrainLobe>& left = a != nullptr ? a->brain.lobes : none;
    const std::vector<BrainLobe>& right = b != nullptr ? b->brain.lobes : none;
    if (left.size() != right.size())
        return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        const BrainLobe& x = left[i];
        const BrainLobe& y = right[i];
        if (x.name != y.name || x.hasPlacement != y.hasPlacement || x.neurons.size() != y.neurons.size() ||
            x.height != y.height || x.width != y.width || x.y != y.y || x.x != y.x)
            return false;
    }
    return true;
}

bool ClassicValues(const EngineSnapshot& brain) {
    for (const BrainLobe& lobe : brain.brain.lobes) {
        if (!lobe.neurons.empty())
            return lobe.neurons.front().output.has_value();
    }
    // With no neuron to look at, a game kind other than Creatures3 counts as classic.
    return brain.game != GameKind::Creatures3;
}

wxString LobeTitle(const EngineSnapshot& brain, std::int32_t lobe) {
    if (lobe < 0 || static_cast<std::size_t>(lobe) >= brain.brain.lobes.size())
        return wxString();
    const BrainLobe& entry = brain.brain.lobes[static_cast<std::size_t>(lobe)];
    return entry.name + " (" + InspectorUi::FormatInteger(static_cast<std::int64_t>(entry.neurons.size())) +
           ")";
}

const BrainNeuron* SelectedNeuron(const EngineSnapshot* brain, const Selection& selection) {
    if (brain == nullptr || selection.lobe < 0 ||
        static_cast<std::size_t>(selection.lobe) >= brain->brain.lobes.size())
        return nullptr;
    const BrainLobe& lobe = brain->brain.lobes[static_cast<std::size_t>(selection.lobe)];
    if (selection.neuron < 0 || static_cast<std::size_t>(selection.neuron) >= lobe.neurons.size())
        return nullptr;
    // The pointer leads into the snapshot's own list, so it must not be kept longer than the
    // snapshot.
    return &lobe.neurons[static_cast<std::size_t>(selection.neuron)];
}

bool SelectionFits(const EngineSnapshot* brain, const Selection& selection) {
    return SelectedNeuron(brain, selection) != nullptr;
}

} // namespace BrainView
