#include "engine/model/CreatureSnapshot.h"

#include <utility>

void ResetSnapshotWithError(CreatureSnapshot& creature, const std::string& message) {
    // Copied first: the message may be the part's own error text.
    std::string error = message;
    creature = CreatureSnapshot();
    creature.error = std::move(error);
}
