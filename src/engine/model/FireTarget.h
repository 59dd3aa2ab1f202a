// Where the game fires a neuron of a Creatures 1 or 2 brain: FIRE takes a cell of the brain's grid,
// not a lobe and neuron, so a neuron can be fired only when the game's layout puts it at a cell that
// no earlier lobe covers. The Brain tab asks before it offers Fire; the readers before they send it.
#pragma once

#include "engine/model/BrainModel.h"

#include <cstdint>
#include <optional>
#include <string>

struct FireTarget {
    std::int32_t column = 0;
    std::int32_t row = 0;

    bool operator==(const FireTarget&) const = default;
};

// The grid cell to fire, when the game would hit exactly this neuron there; otherwise none and `error`
// says why. `error` is emptied on success.
std::optional<FireTarget> ResolveFireNeuron(const BrainModel& model, std::int32_t lobe, std::int32_t neuron,
                                            std::string& error);
