// What the Overview tab asks the reader to capture: the instinct queue of the Creatures 1 and 2 builds
// that capture it.
#pragma once

#include "ui/tabs/CaptureNeeds.h"

namespace Overview {

inline CaptureNeeds CaptureNeedsOf() {
    CaptureNeeds needs;
    needs.classic.instincts = true;
    return needs;
}

} // namespace Overview
