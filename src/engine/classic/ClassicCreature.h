#pragma once
// Turns the Creatures 2 and Creatures 1 creature records into the creature part every tab shows.

#include "engine/model/C1DataSnapshot.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/CreatureSnapshot.h"

#include <string>
#include <string_view>

class Catalogue;

// DecodeGameText of `bytes`, written into `text`: a text of ASCII bytes only, as monikers and most names
// are, is its own decoding and is widened byte for byte, without the copies a returned wxString costs.
void DecodeGameTextInto(wxString& text, std::string_view bytes);

// Both check the record first: on success the creature part is replaced by a fresh one and `message`
// emptied; on failure the creature part is untouched and `message` says why.
bool ApplyC2Creature(CreatureSnapshot& creature, const C2Monitor::Snapshot& record,
                     const Catalogue& catalogue, std::string& message);
// `context` is the creature's record from a Creatures 1 engine that answers the monitor commands.
bool ApplyC1Creature(CreatureSnapshot& creature, const C1Data::Snapshot& record, const Catalogue& catalogue,
                     std::string& message, const C2Monitor::Snapshot* context = nullptr);
