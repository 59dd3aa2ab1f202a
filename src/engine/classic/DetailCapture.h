#pragma once
// Filing the events of the Creatures 1 and 2 monitor event stream into the detail capture.

#include <vector>

#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2DetailsEvent.h"

namespace C2Details {

// Files the events of one parsed stream (in stream order) into the capture: overlap with what was
// taken before is skipped, gaps are counted, an engine restart clears all but the identity block.
void BuildEventRecords(Capture& capture, const std::vector<Event>& events, bool record);

} // namespace C2Details
