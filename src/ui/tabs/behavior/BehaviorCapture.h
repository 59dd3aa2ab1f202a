// What the Behavior tab asks the reader to capture: the creature's memory and instinct queue, and from
// Creatures 2 the detail of the Eat neuron.
#pragma once

#include "ui/tabs/CaptureNeeds.h"

#include <cstdint>

namespace Behavior {

// Neuron 12 of the decision lobe (lobe 6) of Creatures 2: Eat.
inline constexpr std::int32_t kEatNeuronLobe = 6;
inline constexpr std::int32_t kEatNeuron = 12;

inline CaptureNeeds CaptureNeedsOf(GameKind target) {
    CaptureNeeds needs;
    needs.classic.memory = true;
    needs.classic.instincts = true;
    if (target == GameKind::Creatures2)
        needs.classic.neurons.emplace_back(kEatNeuronLobe, kEatNeuron);
    return needs;
}

} // namespace Behavior
