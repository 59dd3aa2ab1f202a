// Records each lobe's winning neuron, with its name, in the creature part, and picks out the winners
// of the attention and decision lobes that the tabs show as the brain's attention and decision.
#pragma once

#include "engine/model/BrainModel.h"
#include "engine/model/CreatureSnapshot.h"
#include "labels/Catalogue.h"

class BrainStoragePool;

// Replaces `lobeWinners`, `brainAttention`, `brainDecision` and their names. The first lobe tagged
// "attn" (and "decn") gives the brain's attention (decision). Never fails: names fall back to
// "Neuron %d". A creature part without room for the winners of a Creatures 3 brain takes the room of
// a dropped reading's from the pool the program's readings share.
void NameNeurons(CreatureSnapshot& creature, const BrainModel& brain, const Catalogue& catalogue);
// As above, the room taken from `storage` when it is not null (and from nowhere when it is).
void NameNeurons(CreatureSnapshot& creature, const BrainModel& brain, const Catalogue& catalogue,
                 BrainStoragePool* storage);
