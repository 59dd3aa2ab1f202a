// A Creatures 1 or 2 dendrite record seen as a brain connection, in one place for the readers that
// build the snapshot's connections and the views that list the dendrites of one neuron.
#pragma once

#include "engine/model/BrainConnections.h"
#include "engine/model/C2DetailsSections.h"

#include <array>
#include <cstdint>

namespace C2Details {

// The dendrite's strength and weights as the first four of a connection's eight measures, then zeros.
std::array<float, 8> DendriteWeights(const DendriteRecord& record);

// The connection a dendrite of a Creatures 1 or 2 brain stands for, into `neuron` of `lobe` as a
// dendrite of that type: its strength and weights as the first four weights, and a known, empty
// source-state mask, since no state-reading rule applies to these dendrites.
BrainConnection ConnectionOfDendrite(const DendriteRecord& record, std::int32_t lobe, std::int32_t neuron,
                                     std::int32_t type);

} // namespace C2Details
