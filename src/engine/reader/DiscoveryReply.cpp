/*
 * Parses the discovery reply in three steps that share one cursor: header, roster, creature. Each
 * starts where the one before stopped, so they must run in that order. The world name appears
 * once, in the header, and the caller hands it to the later steps, which put it into each identity
 * they build.
 */
#include "engine/reader/DiscoveryReply.h"

#include <unordered_set>

#include "engine/c3/C3CreatureSnapshot.h"

namespace {

bool Fail(std::string& error, const char* message) {
    error = message;
    return false;
}

} // namespace

bool SameCreature(const CreatureIdentity& a, const CreatureIdentity& b) {
    return a.worldName == b.worldName && a.moniker == b.moniker && a.uniqueId == b.uniqueId;
}

bool ParseDiscoveryHeader(FieldCursor& cursor, DiscoveryHeader& header, std::string& error) {
    constexpr const char* kInvalid = "Invalid engine discovery reply";
    if (cursor.Remaining() < 8 || !cursor.ConsumePrefix("QLDISC3|"))
        return Fail(error, kInvalid);
    std::string worldName;
    std::string gameName;
    if (!cursor.NextCountedString(worldName) || !cursor.NextCountedString(gameName))
        return Fail(error, kInvalid);
    // Stored before the numbers are read; those are stored together, once all three have passed.
    header.worldName = std::move(worldName);
    header.gameName = std::move(gameName);
    std::int32_t paused = 0;
    std::int32_t community = 0;
    std::int32_t tick = 0;
    if (!cursor.NextInt(paused) || (paused != 0 && paused != 1) || !cursor.NextInt(community) ||
        !cursor.NextInt(tick) || community < 0)
        return Fail(error, kInvalid);
    header.paused = paused;
    header.communityVersion = community;
    header.worldTick = tick;
    return true;
}

bool ParseDiscoveryRoster(FieldCursor& cursor, const std::string& worldName,
                          std::vector<CreatureEntry>& roster, std::string& error) {
    // Ids and monikers must each be unique in the roster. A second entry with either one already
    // seen fails the whole reply, as do an id below 1 and an empty moniker.
    std::unordered_set<std::int32_t> ids;
    std::unordered_set<std::string> monikers;
    while (cursor.Remaining() >= 6 && cursor.ConsumePrefix("ENTRY|")) {
        CreatureEntry entry;
        entry.identity.worldName = worldName;
        std::string name;
        if (!cursor.NextCountedString(entry.identity.moniker) || entry.identity.moniker.empty() ||
            !cursor.NextCountedString(name) || !cursor.NextInt(entry.identity.uniqueId) ||
            entry.identity.uniqueId <= 0 || !ids.insert(entry.identity.uniqueId).second ||
            !monikers.insert(entry.identity.moniker).second)
            return Fail(error, "Invalid creature roster in discovery reply");
        // Only the display name is decoded. The moniker stays as the engine wrote it, because it
        // is compared byte for byte and quoted back in later scripts.
        entry.name = DecodeEngineText(name);
        roster.push_back(std::move(entry));
    }
    // The end marker tells a complete roster from one that was cut off. A roster without entries
    // passes.
    if (cursor.Remaining() < 6 || !cursor.ConsumePrefix("ENDROSTER|"))
        return Fail(error, "Incomplete creature roster in discovery reply");
    return true;
}

bool ParseDiscoveredCreature(FieldCursor& cursor, const std::string& worldName, bool& found,
                             CreatureIdentity& creature, std::string& error) {
    if (cursor.Rest() == "NONE") {
        found = false;
        return true;
    }
    // A selection that answered "NONE" and still wrote a creature: the creature counts.
    cursor.ConsumePrefix("NONE");
    constexpr const char* kInvalid = "Invalid creature identity in discovery reply";
    if (cursor.Remaining() < 9 || !cursor.ConsumePrefix("CREATURE|"))
        return Fail(error, kInvalid);
    // Built locally, so `creature` and `found` change only when the whole identity has passed.
    CreatureIdentity identity;
    identity.worldName = worldName;
    if (!cursor.NextCountedString(identity.moniker) || identity.moniker.empty() ||
        !cursor.NextInt(identity.uniqueId) || identity.uniqueId <= 0)
        return Fail(error, kInvalid);
    creature = std::move(identity);
    found = true;
    return true;
}
