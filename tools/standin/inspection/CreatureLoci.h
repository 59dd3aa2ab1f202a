#pragma once
// The loci of a creature's body organ (organ 1) that describe the creature as a whole rather than one
// organ's chemistry: its reproductive tissue (2), the death trigger (3) and its sensorimotor emitters
// (4), read from the creature's state as the game's body organ reports them.

#include "standin/world/World.h"

#include <cstdint>
#include <optional>

namespace Standin::Inspection {

inline constexpr std::int32_t kBodyOrgan = 1;

// None for an address that is not one of these loci.
std::optional<float> CreatureLocus(const Creature& creature, std::int32_t type, std::int32_t organ,
                                   std::int32_t tissue, std::int32_t id);

} // namespace Standin::Inspection
