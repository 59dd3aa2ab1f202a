/*
 * Splits a state reply into two views of the caller's text: it checks the end marker, counts the
 * lobe dumps back from the end, and then matches the world name and moniker at the front against
 * the discovered creature.
 */
#include "engine/reader/StateReply.h"

#include "engine/model/FieldCursor.h"

namespace {

constexpr std::string_view kEnd = "ENDQLSNAP1";
constexpr std::uint64_t kTrailer = 9; // a NUL byte and "END DUMP" behind each lobe dump

} // namespace

bool SplitStateReply(std::string_view rest, int status, const std::vector<std::uint64_t>& lobeDumpSizes,
                     const CreatureIdentity& discovered, StateReplyParts& parts, bool& incomplete,
                     std::string& error) {
    incomplete = false;
    if (status != 0 || rest.size() < kEnd.size() || rest.substr(rest.size() - kEnd.size()) != kEnd) {
        incomplete = true;
        error = "Incomplete or rejected creature snapshot";
        return false;
    }
    const std::string_view text = rest.substr(0, rest.size() - kEnd.size());
    std::uint64_t unassigned = text.size();
    for (const std::uint64_t size : lobeDumpSizes) {
        // The test against 8 keeps the subtraction of the 9 trailer bytes from wrapping. With 100
        // bytes of text and dump sizes 20 and 30, the count falls to 71 and then to 32, so the
        // state part gets 32 bytes and the lobe batch 68.
        if (unassigned <= 8 || unassigned - kTrailer < size) {
            error = "Incomplete brain lobe batch";
            return false;
        }
        unassigned -= size + kTrailer;
    }
    const std::string_view statePart = text.substr(0, static_cast<std::size_t>(unassigned));

    FieldCursor cursor(statePart);
    std::string worldName;
    std::string moniker;
    if (statePart.size() < 9 || !cursor.ConsumePrefix("QLSTATE1|") || !cursor.NextCountedString(worldName) ||
        !cursor.NextCountedString(moniker) || worldName != discovered.worldName ||
        moniker != discovered.moniker) {
        error = "Creature snapshot identity does not match discovery";
        return false;
    }
    parts.statePart = statePart;
    parts.lobeBatch = text.substr(static_cast<std::size_t>(unassigned));
    return true;
}
