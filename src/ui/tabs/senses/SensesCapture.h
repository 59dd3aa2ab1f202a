// What the Senses tab asks the reader to capture: the sensory detail while it is shown, and from the
// Creatures 1 and 2 builds that capture them the creature's memory and goal table.
#pragma once

#include "ui/tabs/CaptureNeeds.h"

namespace Senses {

inline CaptureNeeds CaptureNeedsOf() {
    CaptureNeeds needs;
    needs.page = InspectionPage::SensoryDetail;
    needs.classic.memory = true;
    needs.classic.goals = true;
    return needs;
}

} // namespace Senses
