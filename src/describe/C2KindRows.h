// The field rows of the two richest Creatures 1 and 2 event kinds, which the field list puts between
// the event's tick and its raw record.
#pragma once

#include "describe/ClassicSetting.h"
#include "describe/FieldRow.h"
#include "engine/model/Vocabulary.h"

namespace C2Details {
struct Capture;
struct Event;
} // namespace C2Details

namespace Describe::C2KindRows {

// A learning event (R): the reinforced dendrite, the signals that produced the change and the
// events that led to it.
void Learning(GameKind game, const C2Details::Capture* capture, const ClassicSetting* setting,
              const C2Details::Event& event, FieldRows& rows);

// A rest-interrupted event (P): the scripts, the cause and the creature's sleep state and decision
// outputs at the moment.
void RestInterrupted(GameKind game, const C2Details::Capture* capture, const C2Details::Event& event,
                     FieldRows& rows);

} // namespace Describe::C2KindRows
