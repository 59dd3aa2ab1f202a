// What the Brain tab asks the reader to capture: the dendrites its connections mode, its pages and a
// waiting connection menu need, and the Combination lobe it points at. The panel works the numbers out
// (BrainPanel::Impl::Needs); the main window counts them while the tab is visible or updates are
// paused.
#pragma once

#include "ui/tabs/CaptureNeeds.h"

namespace Brain {

inline CaptureNeeds CaptureNeedsOf(const BrainNeeds& brain) {
    CaptureNeeds needs;
    needs.brain = brain;
    return needs;
}

} // namespace Brain
