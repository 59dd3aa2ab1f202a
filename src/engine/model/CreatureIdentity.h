// The identity of one creature of one world, firm enough that a command or a capture can refuse to
// act on any other creature: the same moniker and unique id in a reloaded world of another name is
// another creature.
#pragma once

#include <cstdint>
#include <string>

struct CreatureIdentity {
    std::string worldName;     // UTF-8, as the game reports it (`wnam`)
    std::string moniker;       // `gtos 0`
    std::int32_t uniqueId = 0; // `unid`; valid ids are 1 or more

    // World name, then moniker (both byte for byte), then unique id; the first difference ends it.
    // Held as std::optional<CreatureIdentity> wherever "no creature" or "follow the game's selection"
    // is possible; optional's comparison then makes an absent identity equal only to an absent one.
    friend bool operator==(const CreatureIdentity&, const CreatureIdentity&) = default;
};
