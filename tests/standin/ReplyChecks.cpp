/*
 * Turns the text of two replies into structs, and stops at the first fault with a short message.
 * ParseDiscovery reads the header, the roster and the selected creature, and its specification
 * then gives ParseStateReply the dump sizes, without which the binary parts could not be split.
 * Output is filled as parsing goes, so a failed call leaves it partly written, and the vectors are
 * appended to, so each call needs a fresh struct.
 */
#include "standin/ReplyChecks.h"

#include "engine/c3/BrainDumpParsers.h"
#include "engine/model/FieldCursor.h"

namespace StandinTest {

bool ParseDiscovery(const std::string& reply, Discovery& out, std::string& error) {
    FieldCursor cursor(reply);
    if (!cursor.ConsumePrefix("QLDISC3|") || !cursor.NextCountedString(out.world) ||
        !cursor.NextCountedString(out.game) || !cursor.NextInt(out.paused) ||
        !cursor.NextInt(out.communityEdition) || !cursor.NextInt(out.tick)) {
        error = "bad header";
        return false;
    }
    // The reply gives no entry count: the first text that isn't an entry ends the loop, and the
    // end marker checked next tells a finished roster from a broken one.
    while (cursor.ConsumePrefix("ENTRY|")) {
        RosterEntry entry;
        if (!cursor.NextCountedString(entry.moniker) || !cursor.NextCountedString(entry.name) ||
            !cursor.NextInt(entry.unid)) {
            error = "bad entry";
            return false;
        }
        out.roster.push_back(entry);
    }
    if (!cursor.ConsumePrefix("ENDROSTER|")) {
        error = "no roster end";
        return false;
    }
    const std::string_view rest(cursor.Data(), cursor.Remaining());
    // Compares everything that is left, so bytes after NONE make the reply fail as a bad creature.
    if (rest == "NONE") {
        out.none = true;
        return true;
    }
    if (!cursor.ConsumePrefix("CREATURE|") || !cursor.NextCountedString(out.moniker) ||
        !cursor.NextInt(out.unid)) {
        error = "bad creature";
        return false;
    }
    return ParseBrainSpecification(cursor, out.specification, error);
}

bool ParseStateReply(const std::string& reply, const BrainSpecification& specification,
                     const std::vector<int>& tracts, StateReply& out, std::string& error) {
    std::string_view rest(reply);
    if (!tracts.empty()) {
        FieldCursor cursor(rest);
        std::int32_t tick = 0;
        if (!cursor.ConsumePrefix("QLLINKS1|") || !cursor.NextInt(tick)) {
            error = "bad tract part";
            return false;
        }
        std::vector<std::uint32_t> counts;
        for (const std::uint64_t size : specification.lobeDumpSizes) {
            // Recovers each lobe's count from its dump size: a fixed part, then 40 bytes apiece.
            // With version 2 and a size of 560, (560 - 160) / 40 gives 10.
            counts.push_back(
                static_cast<std::uint32_t>((size - (specification.version == 1 ? 561 : 160)) / 40));
        }
        for (const int index : tracts) {
            // A dump takes 9 bytes more than its listed size. An index outside the list, negative
            // ones included, makes at() throw.
            const std::uint64_t size = specification.tractDumpSizes.at(static_cast<std::size_t>(index)) + 9;
            if (cursor.Remaining() < size) {
                error = "tract part cut short";
                return false;
            }
            // The parser sees this dump alone and can't read into the next one.
            FieldCursor dump(cursor.Data(), size);
            BrainDump::Tract tract;
            if (!ParseTractDump(dump, specification.version, counts, tract, error)) {
                return false;
            }
            out.tracts.push_back(tract);
            cursor.Advance(size);
        }
        std::int32_t again = 0;
        // Both ticks must agree, so the part was written within one tick.
        if (!cursor.ConsumePrefix("ENDLINKS|") || !cursor.NextInt(again) || again != tick) {
            error = "bad tract part end";
            return false;
        }
        out.tractPart = std::string(rest.substr(0, rest.size() - cursor.Remaining()));
        rest = std::string_view(cursor.Data(), cursor.Remaining());
    }
    const std::string_view end = "ENDQLSNAP1";
    // The length test comes first, as the unsigned subtraction would wrap on a shorter reply.
    if (rest.size() < end.size() || rest.substr(rest.size() - end.size()) != end) {
        error = "no ENDQLSNAP1";
        return false;
    }
    rest.remove_suffix(end.size());
    std::uint64_t lobeBytes = 0;
    for (const std::uint64_t size : specification.lobeDumpSizes) {
        lobeBytes += size + 9;
    }
    if (rest.size() < lobeBytes) {
        error = "lobe batch cut short";
        return false;
    }
    // The core has no length of its own, so it is what remains in front of the lobes. With 1000
    // bytes left and lobe sizes 200 and 300, the lobes take 209 + 309 = 518, the core is the first
    // 482, and the dumps start at 482 and 691.
    out.core = std::string(rest.substr(0, rest.size() - lobeBytes));
    std::size_t at = rest.size() - lobeBytes;
    for (const std::uint64_t size : specification.lobeDumpSizes) {
        FieldCursor dump(rest.data() + at, size + 9);
        LobeDump lobe;
        if (!ParseLobeDump(dump, specification.version, lobe, error)) {
            return false;
        }
        out.lobes.push_back(lobe);
        at += size + 9;
    }
    return true;
}

} // namespace StandinTest
