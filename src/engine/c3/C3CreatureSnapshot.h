// Reads the core section of the Creatures 3 / Docking Station state reply (from "QLSTATE1|" to
// "ENDCORE|") into the snapshot's creature part, and the two texts it shares with the Creatures 1 and
// 2 records: engine text decoding and agent names.
#pragma once

#include "engine/model/CreatureSnapshot.h"
#include "engine/model/FieldCursor.h"

#include <cstdint>
#include <string>

#include <wx/string.h>

class BrainStoragePool;
class Catalogue;

// The cursor holds exactly the core section. Strict: any field out of place, out of range or at odds
// with another rejects the whole section with one message. On success the creature part is replaced,
// the message emptied and the cursor moved to the section's end; on failure nothing changes but the
// message.
bool ParseC3CreatureSnapshot(FieldCursor& cursor, const Catalogue& catalogue, CreatureSnapshot& creature,
                             std::string& error);
// As above, the texts written in the room of a dropped reading's when `storage` holds one (in fresh
// room when it is null). The form above takes the room from the pool the program's readings share.
bool ParseC3CreatureSnapshot(FieldCursor& cursor, const Catalogue& catalogue, CreatureSnapshot& creature,
                             std::string& error, BrainStoragePool* storage);

// Engine text as UTF-8, or as Windows-1252 when the bytes are not valid UTF-8, so that no name is lost.
wxString DecodeEngineText(const std::string& bytes);

// "family genus species", preceded by the catalogue's name of the agent when it has one (and family
// is not 0): "Cheese (2 11 3)".
wxString AgentNameText(const Catalogue& catalogue, std::int32_t family, std::int32_t genus,
                       std::int32_t species);
