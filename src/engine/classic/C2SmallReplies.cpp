// The smaller Creatures 1 and 2 replies stored beside the creature reply: lobe layout, creature
// context, known-object memory, organs, and the framing of a multi-part dendrite reply.

#include "engine/classic/C2SmallReplies.h"
#include "engine/classic/ClassicFields.h"

#include <algorithm>

namespace C2Monitor {

namespace {

// Reads one number and accepts it only within low to high, both included. On failure `value` keeps
// its old content, but the cursor may already have passed the field, so callers give up instead of
// trying again.
bool ReadRanged(std::string_view& cursor, std::int32_t& value, std::int64_t low, std::int64_t high,
                char separator = '|') {
    std::int32_t read = 0;
    if (!ReadIntField(cursor, read, separator) || read < low || read > high)
        return false;
    value = read;
    return true;
}

constexpr std::int64_t IntMin = -2147483648LL;
constexpr std::int64_t IntMax = 2147483647LL;

// The least a lobe of a layout can take: twelve one-digit fields and their bars.
constexpr std::size_t MinLayoutLobeBytes = 24;

} // namespace

// Reads the count, then each lobe's fields in reply order, and requires the text to end there. The
// lobes gather in a local list, so `layout` stays as it was on any failure. A count of 0 with
// nothing after it is valid and gives an empty layout.
bool ParseLobeLayout(std::string_view cursor, bool withPerceptible, std::vector<LobeGeometry>& layout,
                     std::string& error, std::int32_t maximumLobes) {
    std::int32_t count = 0;
    // A negative maximum is treated as 0, so that only an empty layout passes.
    if (!ReadRanged(cursor, count, 0, std::max<std::int32_t>(maximumLobes, 0))) {
        error = "Invalid lobe layout count";
        return false;
    }
    std::vector<LobeGeometry> lobes;
    // The text's length caps the reservation, so a large count in a short reply costs little
    // memory: with 240 bytes left, at most 11 lobes are reserved whatever the count says.
    lobes.reserve(
        std::min<std::size_t>(static_cast<std::size_t>(count), cursor.size() / MinLayoutLobeBytes + 1));
    for (std::int32_t i = 0; i < count; ++i) {
        LobeGeometry lobe;
        if (!ReadRanged(cursor, lobe.x, 0, 255) || !ReadRanged(cursor, lobe.y, 0, 255) ||
            !ReadRanged(cursor, lobe.width, 0, 1024) || !ReadRanged(cursor, lobe.height, 0, 64) ||
            !ReadRanged(cursor, lobe.flags, 0, 255) || !ReadRanged(cursor, lobe.sixth, 0, IntMax)) {
            error = "Invalid lobe geometry";
            return false;
        }
        for (auto& type : lobe.dendriteGeometry) {
            for (auto& value : type) {
                if (!ReadRanged(cursor, value, 0, 255)) {
                    error = "Invalid lobe dendrite geometry";
                    return false;
                }
            }
        }
        // The caller must know whether the reply has this extra field; a wrong flag shifts all
        // fields that follow. No range is imposed on it here.
        if (withPerceptible) {
            std::int32_t perceptible = 0;
            if (!ReadIntField(cursor, perceptible)) {
                error = "Invalid lobe perceptible value";
                return false;
            }
            lobe.perceptible = perceptible;
        }
        lobes.push_back(lobe);
    }
    if (!cursor.empty()) {
        error = "Unexpected data after the lobe layout";
        return false;
    }
    layout = std::move(lobes);
    error.clear();
    return true;
}

// Parses into a local list first, because ParseLobeLayout replaces its output as soon as the text
// is sound. Passing `layout` directly would leave it changed when the lobes then turn out not to
// fit.
bool CheckLobeLayout(std::string_view cursor, bool withPerceptible, const std::vector<LobeBytes>& lobes,
                     std::vector<LobeGeometry>& layout, std::string& error) {
    std::vector<LobeGeometry> parsed;
    if (!ParseLobeLayout(cursor, withPerceptible, parsed, error, MaxLayoutLobes) ||
        !LayoutFitsLobes(parsed, lobes, error))
        return false;
    layout = std::move(parsed);
    error.clear();
    return true;
}

// Lobes are matched by position: entry i of the layout must cover exactly the outputs of lobe i.
// Success leaves `error` untouched, so the caller clears it.
bool LayoutFitsLobes(const std::vector<LobeGeometry>& layout, const std::vector<LobeBytes>& lobes,
                     std::string& error) {
    if (layout.size() != lobes.size()) {
        error = "Lobe geometry count differs from the snapshot";
        return false;
    }
    for (std::size_t i = 0; i < layout.size(); ++i) {
        // Widened before multiplying so the product cannot overflow 32 bits. A lobe 8 wide and 5
        // high needs exactly 40 outputs.
        const std::int64_t cells = static_cast<std::int64_t>(layout[i].width) * layout[i].height;
        if (cells != static_cast<std::int64_t>(lobes[i].outputs.size())) {
            error = "Lobe geometry does not match its cell count";
            return false;
        }
    }
    return true;
}

bool ParseC2CreatureContext(std::string_view cursor, C2CreatureContext& context, std::string& error,
                            GameKind game) {
    C2CreatureContext read;
    const std::int64_t maxExpression = game == GameKind::Creatures1 ? 2 : 5;
    // The reads run left to right and each moves the cursor, so their order is the order of the
    // reply's fields. The first failure stops the chain, and the final test rejects anything left
    // over.
    if (!ReadRanged(cursor, read.expression, 0, maxExpression) || !ReadRanged(cursor, read.direction, 0, 3) ||
        !ReadRanged(cursor, read.canReach, 0, 1) || !ReadRanged(cursor, read.attentionCategory, -1, 39) ||
        !ReadRanged(cursor, read.targetFamily, 0, 255) || !ReadRanged(cursor, read.targetGenus, 0, 255) ||
        !ReadRanged(cursor, read.targetSpecies, 0, 65535) || !ReadUnsignedField(cursor, read.targetId) ||
        !ReadRanged(cursor, read.carrierFamily, 0, 255) || !ReadRanged(cursor, read.carrierGenus, 0, 255) ||
        !ReadRanged(cursor, read.carrierSpecies, 0, 65535) || !ReadUnsignedField(cursor, read.carrierId) ||
        !cursor.empty()) {
        error = "Invalid C2 creature context reply";
        return false;
    }
    context = read;
    error.clear();
    return true;
}

// The reply carries no count: the number of slots is fixed by KnownObjects, and each must be
// present as seven fields, the last ended by a line feed instead of a bar.
bool ParseC2KnownObjects(std::string_view cursor, KnownObjects& objects, std::string& error) {
    KnownObjects read{};
    for (auto& slot : read) {
        std::int32_t visible = 0;
        std::int32_t seen = 0;
        if (!ReadUnsignedField(cursor, slot.agentId) || !ReadRanged(cursor, slot.lastEvent, 0, 255) ||
            !ReadRanged(cursor, slot.magnitude, 0, 255) || !ReadRanged(cursor, slot.lastX, IntMin, IntMax) ||
            !ReadRanged(cursor, slot.lastY, IntMin, IntMax) || !ReadRanged(cursor, visible, 0, 1) ||
            !ReadRanged(cursor, seen, 0, 1, '\n')) {
            error = "Invalid or truncated C2 known-object memory reply";
            return false;
        }
        // The flags were read as 32-bit numbers and limited to 0 or 1, so narrowing loses nothing.
        slot.visible = static_cast<std::uint8_t>(visible);
        slot.seen = static_cast<std::uint8_t>(seen);
    }
    if (cursor != "|") {
        error = "Unexpected data after C2 known-object memory";
        return false;
    }
    objects = read;
    error.clear();
    return true;
}

// A count line comes first, then one line per organ, then a single bar. "1", line feed,
// "0|1|200|1", line feed, "|" gives one functioning organ of class 0 with life force 200 and
// energy available.
bool ParseC2Organs(std::string_view cursor, std::vector<C2Organ>& organs, std::string& error) {
    std::int32_t count = 0;
    if (!ReadRanged(cursor, count, 0, 128, '\n')) {
        error = "Invalid C2 organ count";
        return false;
    }
    // Sized only after the count has passed its check, so at most 128 organs are allocated.
    std::vector<C2Organ> read(static_cast<std::size_t>(count));
    for (auto& organ : read) {
        std::int32_t functioning = 0;
        std::int32_t lifeForce = 0;
        std::int32_t energy = 0;
        if (!ReadRanged(cursor, organ.organClass, -1, 255) || !ReadRanged(cursor, functioning, 0, 1) ||
            !ReadRanged(cursor, lifeForce, 0, 255) || !ReadRanged(cursor, energy, 0, 1, '\n')) {
            error = "Invalid or truncated C2 organ reply";
            return false;
        }
        organ.functioning = static_cast<std::uint8_t>(functioning);
        organ.lifeForce = static_cast<std::uint8_t>(lifeForce);
        organ.energyAvailable = static_cast<std::uint8_t>(energy);
    }
    if (cursor != "|") {
        error = "Unexpected data after C2 organ reply";
        return false;
    }
    organs = std::move(read);
    error.clear();
    return true;
}

// Splits the reply into exactly `partCount` parts without interpreting their rows. Each part is a
// count line, that many rows and a closing bar, and the next part starts right after the bar. With
// no parts asked for, only an empty reply passes.
bool ParseDendriteReply(std::string_view cursor, std::size_t partCount, std::vector<DendriteReplyPart>& parts,
                        std::string& error) {
    std::vector<DendriteReplyPart> read;
    // The smallest part is "0", a line feed and "|".
    read.reserve(std::min(partCount, cursor.size() / 3 + 1));
    for (std::size_t part = 0; part < partCount; ++part) {
        const std::string_view start = cursor;
        const std::size_t lineEnd = cursor.find('\n');
        if (lineEnd == std::string_view::npos) {
            error = "Truncated dendrite reply";
            return false;
        }
        const auto count = ParseDecimalInt(cursor.substr(0, lineEnd));
        if (!count || *count < 0 || *count > 255) {
            error = "Invalid dendrite reply count";
            return false;
        }
        cursor.remove_prefix(lineEnd + 1);
        for (std::int32_t row = 0; row < *count; ++row) {
            const std::size_t rowEnd = cursor.find('\n');
            if (rowEnd == std::string_view::npos) {
                error = "Truncated dendrite reply";
                return false;
            }
            cursor.remove_prefix(rowEnd + 1);
        }
        // A count that is too low leaves the cursor on a further row instead of the bar and is
        // caught here.
        if (cursor.empty() || cursor.front() != '|') {
            error = "Dendrite reply rows differ from its count";
            return false;
        }
        cursor.remove_prefix(1);
        // The difference in length is what this part consumed, so it is kept from its count line
        // through its bar. Count 2 with rows "a" and "b" makes a part of 7 characters.
        read.push_back(start.substr(0, start.size() - cursor.size()));
    }
    if (!cursor.empty()) {
        error = "Unexpected data after the dendrite replies";
        return false;
    }
    parts = std::move(read);
    error.clear();
    return true;
}

} // namespace C2Monitor
