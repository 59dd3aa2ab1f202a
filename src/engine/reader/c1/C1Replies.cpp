/*
 * Turns the text replies of the game into checked values, with small integer and field readers at
 * the bottom and one parser for each kind of reply on top. The parsers take string views into the
 * caller's reply, which must stay alive while a returned cursor or roster is in use. The
 * discovery, roster, overview record and core parsers build a local result and hand it over only
 * when the whole input is accepted, so a refusal leaves the caller's old data intact. The overview
 * table instead keeps the records it can read and leaves out the rest.
 */
#include "engine/reader/c1/C1Replies.h"

#include "engine/classic/ClassicFields.h"

#include <charconv>
#include <set>

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace C1Replies {
namespace {

constexpr std::string_view kInvalidDiscovery = "Invalid C1 discovery reply";
constexpr std::string_view kInvalidRoster = "Invalid C1 creature roster";
constexpr std::string_view kInvalidBuildHeader = "Invalid C1 build header";
constexpr std::string_view kInvalidGateReply = "Invalid C1 build gate reply";
// Must stay equal to the start of the old-build message in ReadGateReply, because
// IsOldBuildRefusal recognises that refusal by this text alone.
constexpr std::string_view kOldBuildPrefix = "This C1 engine is build ";

bool Fail(std::string& error, std::string_view text) {
    error.assign(text);
    return false;
}

// substr clamps its length, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The fields of the core reply, read front to back; each value advances by one field, refused or not.
class CoreFields {
public:
    explicit CoreFields(const std::vector<std::string_view>& fields) : fields_(fields) {}

    // The position moves even when the field is missing or malformed, so a caller can go on
    // reading and still be in step.
    bool Next(std::int32_t& value) {
        const std::size_t at = position_++;
        return at < fields_.size() && ParseWholeInt(fields_[at], value);
    }
    // A number such as -1 or 256 is refused instead of being cut to eight bits; value is then left
    // as it was, but the field is used up.
    bool NextByte(std::uint8_t& value) {
        std::int32_t read = 0;
        if (!Next(read) || read < 0 || read > 255)
            return false;
        value = static_cast<std::uint8_t>(read);
        return true;
    }
    // The field at the position is exactly `text`; it is then skipped.
    bool Skip(std::string_view text) {
        // Unlike Next, a mismatch leaves the position alone, so the same field can still be read
        // in another way.
        if (position_ >= fields_.size() || fields_[position_] != text)
            return false;
        ++position_;
        return true;
    }
    // True when exactly one field is unread, which for a core reply is the end marker.
    bool AtLast() const { return position_ + 1 == fields_.size(); }

private:
    // Held by reference: the vector, and the text its views point into, must outlive this object.
    const std::vector<std::string_view>& fields_;
    std::size_t position_ = 1; // field 0 is the marker
};

// A handle of 0 is one field and means no agent; any other handle is followed by family, genus,
// species and `neid`.
bool ReadAgentRef(CoreFields& fields, C1Data::AgentRef& agent) {
    // Cleared first, so both a refusal and a handle of 0 leave an agent with present unset.
    agent = C1Data::AgentRef{};
    std::int32_t handle = 0;
    if (!fields.Next(handle))
        return false;
    if (handle == 0)
        return true;
    std::int32_t family = 0;
    std::int32_t genus = 0;
    std::int32_t species = 0;
    std::int32_t category = 0;
    // Every value is read, so that the position moves past all four whichever is refused.
    const bool familyRead = fields.Next(family);
    const bool genusRead = fields.Next(genus);
    const bool speciesRead = fields.Next(species);
    const bool categoryRead = fields.Next(category);
    if (!familyRead || !genusRead || !speciesRead || !categoryRead)
        return false;
    agent.present = true;
    agent.handle = handle;
    agent.family = family;
    agent.genus = genus;
    agent.species = species;
    // With family 0 the category sent by the game is read but replaced by -1.
    agent.category = family != 0 ? category : -1;
    return true;
}

} // namespace

std::string_view DropTrailingNuls(std::string_view reply) {
    while (!reply.empty() && reply.back() == '\0')
        reply.remove_suffix(1);
    return reply;
}

// On overflow or without digits, value is not touched.
bool ParseWholeInt(std::string_view text, std::int32_t& value) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        at = 1;
    const std::size_t digitsStart = at;
    std::int64_t magnitude = 0;
    // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not. The sum
    // is kept in 64 bits and tested after each digit, so it cannot overflow however long the text
    // is.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > limit)
            return false;
        ++at;
    }
    // Refuses both an empty text and a lone "-".
    if (at == digitsStart)
        return false;
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return at == text.size();
}

// From "7|3|" it reads 7 and leaves "3|". A last value with no bar after it is refused here and
// has to be read with ParseWholeInt. The local copy keeps a partly read number such as the 12 of
// "12a" away from the caller.
bool ReadIntField(std::string_view& cursor, std::int32_t& value) {
    const std::size_t bar = cursor.find('|');
    if (bar == std::string_view::npos)
        return false;
    std::int32_t read = 0;
    if (!ParseWholeInt(cursor.substr(0, bar), read))
        return false;
    value = read;
    cursor.remove_prefix(bar + 1);
    return true;
}

// The build number and the body must agree: up to 5 only QLC1UNSUPPORTED is accepted as the body,
// from 6 on anything but that. "QLC1BUILD|6|QLC1EVT1|" leaves the cursor at "QLC1EVT1|".
bool ReadGateReply(std::string_view& cursor, std::int32_t& build, std::string& error) {
    constexpr std::string_view header = "QLC1BUILD|";
    if (cursor.size() < header.size() + 1 || !StartsWith(cursor, header))
        return Fail(error, kInvalidBuildHeader);
    std::string_view rest = cursor.substr(header.size());
    std::int32_t read = 0;
    if (!ReadIntField(rest, read) || read < 0)
        return Fail(error, kInvalidBuildHeader);
    // Written before the body is judged, so the caller learns the build even from a refusal that
    // follows.
    build = read;
    if (rest == "QLC1UNSUPPORTED") {
        if (read <= 5)
            return Fail(error,
                        "This C1 engine is build " + DecimalText(read) + ", which has no monitor commands");
        return Fail(error, kInvalidGateReply);
    }
    if (read <= 5)
        return Fail(error, kInvalidGateReply);
    cursor = rest;
    return true;
}

bool IsOldBuildRefusal(std::string_view error) {
    return StartsWith(error, kOldBuildPrefix);
}

// "QLC1DISC1|6|1|30|0|ENDROSTER" gives build 6, hour 1, minute 30 and no selected creature, with
// roster left at "ENDROSTER". The roster is a view into the reply, not a copy.
bool ParseDiscoveryHeader(std::string_view reply, DiscoveryHeader& header, std::string_view& roster) {
    reply = DropTrailingNuls(reply);
    constexpr std::string_view marker = "QLC1DISC1|";
    if (reply.size() < marker.size() + 1 || !StartsWith(reply, marker))
        return false;
    std::string_view cursor = reply.substr(marker.size());
    DiscoveryHeader read;
    if (!ReadIntField(cursor, read.build) || read.build < 0 || !ReadIntField(cursor, read.hour) ||
        !ReadIntField(cursor, read.mins) || !ReadIntField(cursor, read.norn))
        return false;
    header = read;
    roster = cursor;
    return true;
}

bool ParseRoster(std::string_view roster, std::int32_t build, std::vector<C1RosterEntry>& entries,
                 std::string& error) {
    constexpr std::string_view endMarker = "ENDROSTER";
    std::vector<C1RosterEntry> read;
    std::set<std::int32_t> handles;
    for (;;) {
        // Tested before a creature is read, so a roster with no creatures is valid and gives an
        // empty list.
        if (StartsWith(roster, endMarker)) {
            if (roster.size() != endMarker.size())
                return Fail(error, kInvalidDiscovery);
            break;
        }
        if (roster.empty())
            return Fail(error, kInvalidRoster);
        C1RosterEntry entry;
        std::int32_t dead = 0;
        // A creature starts with three bar-terminated numbers. The third is read only to check it
        // and move past it; the entry does not keep it.
        if (!ReadIntField(roster, entry.handle) || entry.handle == 0 || roster.empty() ||
            !ReadIntField(roster, entry.genus) || roster.empty() || !ReadIntField(roster, dead))
            return Fail(error, kInvalidRoster);
        // Before build 6 a creature ends after its three numbers, so reading a name there would
        // swallow the start of the next one.
        if (build >= 6 && !C2Monitor::NextEscapedField(roster, entry.name))
            return Fail(error, kInvalidRoster);
        // insert reports false for a handle already seen, and one repeat refuses the whole roster.
        if (!handles.insert(entry.handle).second)
            return Fail(error, kInvalidRoster);
        read.push_back(std::move(entry));
    }
    entries = std::move(read);
    return true;
}

// Positions are counted from the end, because bars inside the name shift everything counted from
// the front. Ten fields are the least: nine fixed ones and a name, which may be empty.
bool ParseOverviewRecord(const std::vector<std::string_view>& fields, C1Overview& record, std::string& key) {
    const std::size_t n = fields.size();
    if (n < 10)
        return false;
    C1Overview parsed;
    std::int32_t sex = 0;
    if (!ParseWholeInt(fields[n - 8], sex) || !ParseWholeInt(fields[n - 3], parsed.room) ||
        !ParseWholeInt(fields[n - 2], parsed.x) || !ParseWholeInt(fields[n - 1], parsed.y))
        return false;
    // Puts back the bars that splitting removed: with 11 fields, the first two, "a" and "b",
    // become the name "a|b".
    for (std::size_t i = 0; i + 9 < n; ++i) {
        if (i > 0)
            parsed.name += '|';
        parsed.name += fields[i];
    }
    parsed.present = true;
    // Any number other than 1 is stored as 2.
    parsed.sex = sex == 1 ? 1 : 2;
    parsed.ageText = fields[n - 7];
    parsed.pregnancyText = fields[n - 6];
    parsed.lifeForceText = fields[n - 5];
    parsed.healthText = fields[n - 4];
    key.assign(fields[n - 9]);
    record = std::move(parsed);
    return true;
}

std::map<std::string, C1Overview> ParseOverviewTable(std::string_view reply) {
    // A piece that is not a record waits and is joined, with its "&", to the next one. Pieces and their
    // ampersands are contiguous in the reply, so the joined text is a view of it, and a record is decided
    // by its last nine fields: the positions of the last nine bars of the joined text are all it needs,
    // so each byte is looked at once however long the text that waits.
    reply = DropTrailingNuls(reply);
    std::map<std::string, C1Overview> table;
    constexpr std::size_t kTail = 9;
    // Slot barCount % 9 takes the next bar, overwriting the oldest, so the last nine positions are
    // always at hand.
    std::size_t bars[kTail] = {}; // ring of the last bars of the joined text
    std::size_t barCount = 0;
    std::size_t joinedStart = 0;
    std::size_t pieceStart = 0;
    for (;;) {
        const std::size_t amp = reply.find('&', pieceStart);
        const std::size_t pieceEnd = amp == std::string_view::npos ? reply.size() : amp;
        for (std::size_t at = reply.find('|', pieceStart); at < pieceEnd; at = reply.find('|', at + 1))
            bars[barCount++ % kTail] = at;
        // Nine bars delimit ten fields, the fewest a record can have; this also keeps barCount - i
        // below from going under zero.
        if (barCount >= kTail) {
            // bar(i): the i-th bar from the end, 1-based.
            const auto bar = [&](std::size_t i) { return bars[(barCount - i) % kTail]; };
            const auto field = [&](std::size_t i) {
                const std::size_t from = bar(i) + 1;
                // The last field has no bar after it and ends with the piece.
                const std::size_t to = i == 1 ? pieceEnd : bar(i - 1);
                return reply.substr(from, to - from);
            };
            C1Overview parsed;
            std::int32_t sex = 0;
            // If one of the four numbers does not parse, neither joinedStart nor barCount changes,
            // so the next piece extends the same text. This is how an "&" in a name is survived.
            if (ParseWholeInt(field(8), sex) && ParseWholeInt(field(3), parsed.room) &&
                ParseWholeInt(field(2), parsed.x) && ParseWholeInt(field(1), parsed.y)) {
                parsed.present = true;
                parsed.name.assign(reply.substr(joinedStart, bar(9) - joinedStart));
                parsed.sex = sex == 1 ? 1 : 2;
                parsed.ageText = field(7);
                parsed.pregnancyText = field(6);
                parsed.lifeForceText = field(5);
                parsed.healthText = field(4);
                table[std::string(field(9))] = std::move(parsed);
                // The next record starts after the ampersand with no bars, so it cannot borrow
                // fields from this one.
                barCount = 0;
                joinedStart = pieceEnd + 1;
            }
        }
        // Text still waiting when the reply ends never became a record and is dropped.
        if (amp == std::string_view::npos)
            break;
        pieceStart = amp + 1;
    }
    return table;
}

// Reads strictly in the order of the reply: marker, 16 state numbers, drives, chemicals, carrier,
// attention, end marker. The handle is used only to tell whether this creature is the selected
// one.
bool ParseCoreReply(std::string_view reply, std::int32_t handle, C1Data::Snapshot& record,
                    std::string& error) {
    reply = DropTrailingNuls(reply);
    if (reply == "QLC1GONE")
        return Fail(error, "C1 creature disappeared while reading it");
    const std::vector<std::string_view> split = SplitFields(reply, '|');
    if (split.size() < 2 || split.front() != "QLC1CORE1" || split.back() != "ENDCORE")
        return Fail(error, "Incomplete C1 creature reply");
    CoreFields fields(split);

    std::int32_t state[16] = {};
    bool stateRead = true;
    // Next stands before && so that it runs for each value even after an earlier one failed.
    for (std::int32_t& value : state)
        stateRead = fields.Next(value) && stateRead;
    if (!stateRead)
        return Fail(error, "Invalid C1 creature fields");
    // The names are bound by position, so their order must match the order in which the core macro
    // emits the values.
    const auto [norn, family, genus, species, cage, camn, dead, asleep, highestDrive, baby, left, top, right,
                bottom, hour, mins] = state;

    // Starts as a copy of the caller's record, so fields this reply does not cover keep their
    // values.
    C1Data::Snapshot read = record;
    read.selected = norn == handle;
    read.family = family;
    read.genus = genus;
    read.species = species;
    read.lifeStage = cage;
    read.ageMinutes = camn;
    read.dead = dead != 0 ? 1 : 0;
    read.asleep = asleep != 0 ? 1 : 0;
    read.highestDrive = highestDrive;
    read.childMoniker = baby;
    read.boundsLeft = left;
    read.boundsTop = top;
    read.boundsRight = right;
    read.boundsBottom = bottom;
    read.worldTimeMinutes = static_cast<std::int32_t>(static_cast<std::int64_t>(hour) * 60 + mins);

    // The array sizes decide how many fields are consumed here and for the chemicals, so changing
    // either shifts everything after it.
    for (std::uint8_t& drive : read.drives) {
        if (!fields.NextByte(drive))
            return Fail(error, "Invalid C1 drive value");
    }
    for (std::uint8_t& chemical : read.chemicals) {
        if (!fields.NextByte(chemical))
            return Fail(error, "Invalid C1 chemical value");
    }
    if (!ReadAgentRef(fields, read.carrier))
        return Fail(error, "Invalid C1 carrier fields");
    // Attention may be a lone "-", which is not a number and has to be tried before ReadAgentRef;
    // it gives the same empty agent as a handle of 0.
    if (fields.Skip("-"))
        read.attention = C1Data::AgentRef{};
    else if (!ReadAgentRef(fields, read.attention))
        return Fail(error, "Invalid C1 attention fields");
    // Only the end marker may be left; an extra field anywhere before it is refused here.
    if (!fields.AtLast())
        return Fail(error, "Unexpected C1 creature reply data");
    record = std::move(read);
    error.clear();
    return true;
}

} // namespace C1Replies
