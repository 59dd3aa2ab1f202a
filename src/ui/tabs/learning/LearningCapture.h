// What the Creatures 1 and 2 Learning tab asks the reader to capture: the goal table, the instinct
// queue and the injections of the reward and punishment chemicals.
#pragma once

#include "ui/tabs/CaptureNeeds.h"

#include <cstdint>

namespace Learning {

inline constexpr std::int32_t kC1RewardChemical = 49;
inline constexpr std::int32_t kC1PunishmentChemical = 50;
inline constexpr std::int32_t kC2RewardChemical = 52;
inline constexpr std::int32_t kC2PunishmentChemical = 53;

inline CaptureNeeds CaptureNeedsOf(GameKind target) {
    const bool c1 = target == GameKind::Creatures1;
    CaptureNeeds needs;
    needs.classic.goals = true;
    needs.classic.instincts = true;
    needs.classic.chemicals = {c1 ? kC1RewardChemical : kC2RewardChemical,
                               c1 ? kC1PunishmentChemical : kC2PunishmentChemical};
    return needs;
}

} // namespace Learning
