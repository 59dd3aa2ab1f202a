#include "standin/inspection/CreatureLoci.h"

namespace Standin::Inspection {

namespace {

float Flag(bool value) {
    return value ? 1.0f : 0.0f;
}

} // namespace

std::optional<float> CreatureLocus(const Creature& creature, std::int32_t type, std::int32_t organ,
                                   std::int32_t tissue, std::int32_t id) {
    if (organ != kBodyOrgan)
        return std::nullopt;
    const bool emitter = type == 1;
    if (type != 0 && type != 1)
        return std::nullopt;
    switch (tissue) {
    case 2: // reproductive: nobody in the stand-in's world is fertile or pregnant
        if (id >= 0 && id <= 1)
            return 0.0f;
        if (id == 2 || id == 3)
            return emitter ? 0.0f : 0.5f; // the mutation loci of the receptors sit at their midpoint
        return std::nullopt;
    case 3: // the death trigger, shared by emitter and receptor
        if (id == 0)
            return Flag(creature.dead);
        return std::nullopt;
    case 4:
        if (!emitter)
            return std::nullopt;
        switch (id) {
        case 0: // constant
            return 1.0f;
        case 1: // asleep, not dreaming
            return Flag(creature.asleep && !creature.dreaming);
        case 5: // crowdedness: the other creatures of the world smell a little
            return 0.2f;
        case 9: // air quality: everybody breathes air
            return 1.0f;
        default:
            return std::nullopt;
        }
    default:
        return std::nullopt;
    }
}

} // namespace Standin::Inspection
