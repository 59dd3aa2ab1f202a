// What the Creatures 3 / Docking Station Events tab asks the reader to capture: whether the monitor's
// new events are recorded (its "Record events" box, on by default), whatever page is shown.
#pragma once

#include "ui/tabs/CaptureNeeds.h"

namespace C3Events {

inline CaptureNeeds CaptureNeedsOf(bool recording = true) {
    CaptureNeeds needs;
    needs.monitorEvents = recording;
    return needs;
}

} // namespace C3Events
