// What the brain map reads of a snapshot: the value that colours a cell, the per-lobe colour scales,
// whether two brains share one lobe layout, whether the values are the whole numbers of Creatures 1
// and 2, and the lobe titles.
#pragma once

#include "ui/tabs/brain/BrainMapTypes.h"

#include <optional>
#include <vector>

struct BrainLobe;
struct BrainNeuron;
struct EngineSnapshot;

namespace BrainView {

// The neuron value the chosen metric names: a Creatures 1 or 2 neuron (both raw values present) gives
// its output for metric 0 and its state otherwise; any other neuron its input for metric 0 or below
// and state variable min(metric - 1, 7) above.
float MetricValue(const BrainNeuron& neuron, std::int32_t metric);

// The largest absolute metric value of each lobe, in lobe order (0 for a lobe without neurons), and
// the largest of them. A NaN value is no magnitude and never wins.
struct LobeMaxima {
    std::vector<float> lobes;
    float overall = 0.0f;
};
LobeMaxima ComputeLobeMaxima(const EngineSnapshot* brain, std::int32_t metric);
float LobeMaximum(const BrainLobe& lobe, std::int32_t metric);

// Whether two brains place their lobes alike: the same number of lobes and, lobe by lobe, the same
// name, placement flag, neuron count and grid rectangle. A missing brain has no lobes.
bool SameLobeLayout(const EngineSnapshot* a, const EngineSnapshot* b);

// True when the brain carries the whole-number values of Creatures 1 and 2: read from the first
// neuron of the first lobe that has one, and from the game kind when no lobe has a neuron.
bool ClassicValues(const EngineSnapshot& brain);

// The lobe's name and its neuron count, "Name (16)".
wxString LobeTitle(const EngineSnapshot& brain, std::int32_t lobe);

// The lobe and neuron of a selection when both lie inside the brain.
bool SelectionFits(const EngineSnapshot* brain, const Selection& selection);
// The neuron a selection names, or null when it does not fit.
const BrainNeuron* SelectedNeuron(const EngineSnapshot* brain, const Selection& selection);

} // namespace BrainView
