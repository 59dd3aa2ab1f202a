// A Creatures 3 / Docking Station monitor event in words: the one-line summary of the Events tab and
// the event log, the field rows of its detail table, and the agents it refers to. The catalogue is
// the snapshot's, which a snapshot with a monitor capture always carries.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "describe/C3Vocabulary.h"
#include "describe/FieldRow.h"
#include "engine/model/C3MonitorEvents.h"

class Catalogue;

namespace Describe {

// The event's summary, from its payload alone.
wxString C3EventSummary(const Catalogue& catalogue, const C3Monitor::Payload& detail);

// The four rows every event has (session and sequence, the two ticks, the running script), then the
// rows of its kind.
FieldRows C3EventFieldRows(const Catalogue& catalogue, const C3Monitor::Event& event);
void C3EventKindRows(const Catalogue& catalogue, const C3Monitor::Payload& detail, FieldRows& rows);
void StimulusRows(const Catalogue& catalogue, const C3Monitor::Stimulus& stimulus, FieldRows& rows);

// The distinct non-zero unique ids of the agents the event names: the stimulus source, the decision's
// target or the new and old attention targets, then the running script's owner.
std::vector<std::uint32_t> C3EventAgentIds(const C3Monitor::Event& event);

// The script running when the event happened.
RunningScript RunningScriptOf(const C3Monitor::Event& event);

} // namespace Describe
