// Reads the reply of the discovery script front to back: the world facts, the roster, and either
// "NONE" or the selected creature followed by its brain specification.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/CreatureIdentity.h"
#include "engine/model/EngineSnapshot.h"
#include "engine/model/FieldCursor.h"

struct DiscoveryHeader {
    std::string worldName;
    std::string gameName;
    std::int32_t paused = 0;           // 0 or 1
    std::int32_t communityVersion = 0; // `eame "engine_community_edition"`, 0 when the engine sets none
    std::int32_t worldTick = 0;
};

// The two name the same creature: world name and moniker byte for byte, then unique id.
bool SameCreature(const CreatureIdentity& a, const CreatureIdentity& b);

// From "QLDISC3|" to the world tick. The game name is stored as soon as it is read, so a caller can
// keep it from a header that fails later.
bool ParseDiscoveryHeader(FieldCursor& cursor, DiscoveryHeader& header, std::string& error);

// The "ENTRY|" records and "ENDROSTER|". Entries are appended to `roster` as they pass.
bool ParseDiscoveryRoster(FieldCursor& cursor, const std::string& worldName,
                          std::vector<CreatureEntry>& roster, std::string& error);

// What follows the roster. True with `found` false when the rest is exactly "NONE"; true with `found`
// and the creature's identity otherwise, the cursor then standing at the brain specification.
bool ParseDiscoveredCreature(FieldCursor& cursor, const std::string& worldName, bool& found,
                             CreatureIdentity& creature, std::string& error);
