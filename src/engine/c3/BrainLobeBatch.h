// Turns the run of lobe dumps at the end of the Creatures 3 / Docking Station state reply into the
// snapshot's brain: lobes with their placement, colour and winner, and named neurons.
#pragma once

#include "engine/model/BrainDump.h"
#include "engine/model/BrainModel.h"
#include "engine/model/FieldCursor.h"

#include <string>

class BrainStoragePool;
class Catalogue;

// The cursor starts at the first lobe dump; each dump takes its specification size plus its 9-byte
// trailer, and nothing may follow the last one. On success `model` is replaced and the cursor has
// moved past every lobe; on failure both stay as they were and `error` says why.
bool ParseBrainLobeBatch(BrainModel& model, FieldCursor& cursor, const BrainSpecification& specification,
                         const Catalogue& catalogue, std::string& error);
// As above, the lobes made in the storage of a dropped brain when `storage` has one (fresh storage
// when it is null). The form above takes from the pool the program's readings share.
bool ParseBrainLobeBatch(BrainModel& model, FieldCursor& cursor, const BrainSpecification& specification,
                         const Catalogue& catalogue, std::string& error, BrainStoragePool* storage);
