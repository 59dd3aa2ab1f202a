#pragma once
// Readers of the Creatures 1 replies: values the game's `dde: putv` and `dde: puts` emitted, separated by
// "|" with none after the last one. Replies are untrusted; every reader stays inside its view, and each
// failure names the step that failed in the reader's own words.

#include "engine/model/C1DataSnapshot.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace C1Replies {

// The reply without the NUL bytes a transport may leave at its end.
std::string_view DropTrailingNuls(std::string_view reply);

// True only when the whole text is one signed decimal integer that fits 32 bits: an optional "-", then
// digits and nothing else. When digits were read without overflow but more characters follow, the value
// read so far is still written, and the result is false.
bool ParseWholeInt(std::string_view text, std::int32_t& value);
// The text up to the next "|" read as ParseWholeInt does; on success the cursor moves past the "|", on
// failure it stays.
bool ReadIntField(std::string_view& cursor, std::int32_t& value);

// The header of a gated macro's reply ("QLC1BUILD|" and the build). On success the cursor is left after
// the build field; on failure `error` names the fault (an engine before build 6 among them).
bool ReadGateReply(std::string_view& cursor, std::int32_t& build, std::string& error);
// The error is ReadGateReply's refusal of an engine before build 6, which ran none of the gated commands.
bool IsOldBuildRefusal(std::string_view error);

// What the discovery macro reports of the world before its roster.
struct DiscoveryHeader {
    std::int32_t build = 0;
    std::int32_t hour = 0;
    std::int32_t mins = 0;
    std::int32_t norn = 0; // the game's selected creature; 0 for none
};

// One creature of the discovery reply, in reply order.
struct C1RosterEntry {
    std::int32_t handle = 0; // never 0
    std::int32_t genus = 0;
    std::string name; // raw `mnam` bytes; from build 6 on, else empty

    bool operator==(const C1RosterEntry&) const = default;
};

// The header of a discovery reply (NUL bytes already dropped or not); `roster` is left at the creatures.
bool ParseDiscoveryHeader(std::string_view reply, DiscoveryHeader& header, std::string_view& roster);
// The creatures up to "ENDROSTER". False with "Invalid C1 creature roster" for a fault inside a creature,
// a missing end marker or a repeated handle, and with "Invalid C1 discovery reply" for bytes after the
// end marker.
bool ParseRoster(std::string_view roster, std::int32_t build, std::vector<C1RosterEntry>& entries,
                 std::string& error);

using C1Overview = C1Data::Overview;

// One overview record from its "|"-separated fields: the name may itself hold "|", so the last nine
// fields are the key and the values, and what comes before them is the name. False when a field is
// missing or a number is not one.
bool ParseOverviewRecord(const std::vector<std::string_view>& fields, C1Overview& record, std::string& key);
// The overview table from the reply of `dde: getb ovvd`: records separated by "&", a record whose name
// holds "&" rejoined with the piece after it. Keyed by moniker; a later record replaces an earlier one.
std::map<std::string, C1Overview> ParseOverviewTable(std::string_view reply);

// Fills the record's state values, drives, chemicals, carrier and attention from the core macro's reply
// for the creature `handle`. False with the failing step's text.
bool ParseCoreReply(std::string_view reply, std::int32_t handle, C1Data::Snapshot& record,
                    std::string& error);

} // namespace C1Replies
