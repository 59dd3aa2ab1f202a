// What the Creatures 1 and 2 Events tab asks the reader to capture: whether new events are recorded
// (its "Record events" box, on by default), whatever page is shown.
#pragma once

#include "ui/tabs/CaptureNeeds.h"

namespace Events {

inline CaptureNeeds CaptureNeedsOf(bool recording = true) {
    CaptureNeeds needs;
    needs.recordEvents = recording;
    return needs;
}

} // namespace Events
