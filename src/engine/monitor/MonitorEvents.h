// The monitor event stream of community-edition engines: the engine keeps a numbered ring of events
// about the watched creature, and "mon: evnt" hands out part of it as one "MONEVT1|" batch. This is
// the event record with its eleven payload kinds, the batch and their parsers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/model/C3MonitorEvents.h"
#include "engine/model/FieldCursor.h"

namespace C3Monitor {

// One batch from the cursor's position. True: `batch` replaced, `error` emptied, the cursor behind
// the trailer. False: `error` says why, `batch` untouched, the cursor anywhere.
bool ParseMonitorEvents(FieldCursor& cursor, EventBatch& batch, std::string& error);

// The payload fields of one record from a cursor that covers exactly those fields. True only when
// the kind is known, every field passes its check and nothing is left over; only then is `payload`
// set.
bool ParseMonitorEvent(FieldCursor& fields, std::string_view kind, Payload& payload);

bool ParseLearningOutcome(FieldCursor& cursor, LearningOutcome& outcome);

} // namespace C3Monitor
