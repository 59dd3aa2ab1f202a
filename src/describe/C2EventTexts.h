// A Creatures 1 or Creatures 2 event in words: the one-line summary of the Events tab and the event
// log, and its field rows (type, sequence and tick, the rows of its kind, the raw record). The game
// kind picks Creatures 1 labels and wording for Creatures 1 and Creatures 2 ones for any other value;
// the capture the event belongs to and the setting it was read in (ClassicSettingOf the snapshot)
// are optional.
#pragma once

#include <wx/string.h>

#include "describe/ClassicSetting.h"
#include "describe/FieldRow.h"
#include "engine/model/Vocabulary.h"

namespace C2Details {
struct Capture;
struct Event;
} // namespace C2Details

namespace Describe {

wxString C2EventSummary(GameKind game, const C2Details::Capture* capture, const C2Details::Event& event,
                        const ClassicSetting* setting = nullptr);

// The field names are the ones the Events tab recognises to open a linked event, inspect a neuron or
// show an object ("Linked stimulus", "Neuron", "Source", "From", "To", "Triggered by" ...).
FieldRows C2EventFieldRows(GameKind game, const C2Details::Capture* capture, const C2Details::Event& event,
                           const ClassicSetting* setting = nullptr);

// The name of the row that ends every list.
inline constexpr const char* kRawRecordField = "Raw record";

} // namespace Describe
