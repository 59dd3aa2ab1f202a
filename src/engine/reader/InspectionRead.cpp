/*
 * Fetches one detail page of a creature (its senses, its organs or one brain tract) in a single
 * scripted exchange and parses the reply strictly. Inspect checks the request, sends what
 * DetailScript builds, then walks one FieldCursor through header, page section and trailer. The
 * section writers and the parsers mirror each other field by field, so a change to one side needs
 * the same change on the other. Results gather in a working copy that reaches the caller only once
 * the whole reply has been accepted; a failure leaves the request and a message instead.
 */
#include "engine/reader/InspectionRead.h"

#include <charconv>
#include <utility>

#include "engine/c3/BrainDumpParsers.h"
#include "engine/model/CaosText.h"
#include "engine/reader/EngineReader.h"
#include "engine/reader/LocusRead.h"
#include "engine/reader/ReplyCapacity.h"
#include "engine/reader/TractRead.h"
#include "labels/Utf8.h"

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace {

constexpr std::uint64_t kTrailer = 9;
// The decimal text of 2147483647, the longest unique id and tick.
constexpr std::uint64_t kLongestNumber = 10;

void Line(std::string& script, std::string_view line) {
    script.append(line);
    script += '\n';
}

// Takes the transport kind from the connection's error record, which is consulted here even when
// no call has failed.
bool OnSharedMemory(CreatureConnection::IConnection& connection) {
    return connection.LastError().transport == CreatureConnection::TransportKind::SharedMemory;
}

// Writes position and room, the room's details if there is one, then the category count and one
// entry per category. ParseSenses reads exactly this order. An entry without an agent is just its
// index and a 0, such as "3|0|".
void SensesSection(std::string& script, std::uint64_t categoryCount, std::uint32_t roomPropertyCount) {
    Line(script, "outs \"SENSES|\"");
    script += CaosNumberField("posx");
    script += CaosNumberField("posy");
    Line(script, "setv va97 room targ");
    script += CaosNumberField("va97");
    // Outside any room the type, metaroom and property fields are left out altogether, so the
    // reader must decide from the room number whether to expect them.
    Line(script, "doif va97 >= 0");
    script += CaosNumberField("rtyp va97");
    script += CaosNumberField("gmap posx posy");
    Line(script, "setv va93 0");
    Line(script, "reps " + DecimalText(roomPropertyCount));
    script += CaosNumberField("prop va97 va93");
    Line(script, "addv va93 1");
    Line(script, "repe");
    Line(script, "endi");
    // The count is echoed even when it is zero, because the parser always reads it before the
    // entries.
    Line(script, "outs \"" + DecimalText(categoryCount) + "|\"");
    if (categoryCount == 0)
        return;
    Line(script, "setv va94 0");
    Line(script, "reps " + DecimalText(categoryCount));
    script += CaosNumberField("va94");
    Line(script, "seta va95 seen va94");
    Line(script, "doif va95 <> null");
    Line(script, "outs \"1|\"");
    // The agent becomes the target so that the plain field commands describe it. Until the target
    // is put back, anything asking about the creature itself must name it through va99.
    Line(script, "targ va95");
    script += CaosNumberField("unid");
    script += CaosNumberField("fmly");
    script += CaosNumberField("gnus");
    script += CaosNumberField("spcs");
    // Only a creature gets a name field; the 1 or 0 before it tells the parser whether a counted
    // string follows.
    Line(script, "doif crea targ = 1");
    Line(script, "outs \"1|\"");
    script += CaosOutputStringScript("hist name gtos 0");
    Line(script, "else");
    Line(script, "outs \"0|\"");
    Line(script, "endi");
    script += CaosNumberField("posx");
    script += CaosNumberField("posy");
    script += CaosNumberField("room targ");
    script += CaosNumberField("seee va99 va95");
    // Puts the creature back as target before the next turn, since "seen" answers for the current
    // target. Without it the next category would be asked of the agent just described.
    Line(script, "targ va99");
    Line(script, "else");
    Line(script, "outs \"0|\"");
    Line(script, "endi");
    Line(script, "addv va94 1");
    Line(script, "repe");
}

// Writes the organ count, then 14 numbers per organ: its index, three "orgi" values and ten "orgf"
// values. A count outside 1 to 128 is still sent but no organs follow it; ParseBody accepts 0 as
// an empty list and refuses the rest.
void BodySection(std::string& script) {
    Line(script, "outs \"BODY|\"");
    Line(script, "setv va97 orgn");
    script += CaosNumberField("va97");
    Line(script, "doif va97 > 0 and va97 <= 128");
    Line(script, "setv va94 0");
    Line(script, "reps va97");
    script += CaosNumberField("va94");
    for (int j = 0; j < 3; ++j)
        script += CaosNumberField("orgi va94 " + DecimalText(j));
    for (int k = 0; k < 10; ++k)
        script += CaosNumberField("orgf va94 " + DecimalText(k));
    Line(script, "addv va94 1");
    Line(script, "repe");
    Line(script, "endi");
}

// A room, room type or metaroom number: -1 is none, anything below it is malformed.
bool OptionalIndex(FieldCursor& cursor, std::optional<std::int32_t>& out) {
    // On -1 the call succeeds and leaves `out` untouched, so callers pass a field that is still
    // empty.
    std::int32_t value = 0;
    if (!cursor.NextInt(value) || value < -1)
        return false;
    if (value >= 0)
        out = value;
    return true;
}

// Accepts 0 or 1 and nothing else, so a reply that has slipped by a field tends to fail here
// rather than be read as true.
bool Flag(FieldCursor& cursor, std::int32_t& value) {
    return cursor.NextInt(value) && (value == 0 || value == 1);
}

// Reads the fields that follow an entry's 1 flag, in the order SensesSection writes them. A
// failure may leave `agent` partly filled; ParseSenses then drops the whole reply.
bool SeenAgentFields(FieldCursor& cursor, SeenAgent& agent) {
    std::int32_t creature = 0;
    if (!cursor.NextInt(agent.uniqueId) || agent.uniqueId <= 0 || !cursor.NextInt(agent.family) ||
        agent.family < 0 || !cursor.NextInt(agent.genus) || agent.genus < 0 ||
        !cursor.NextInt(agent.species) || agent.species < 0 || !Flag(cursor, creature))
        return false;
    if (creature == 1) {
        std::string name;
        if (!cursor.NextCountedString(name))
            return false;
        agent.name = DecodeGameText(name);
    }
    std::int32_t visible = 0;
    if (!cursor.NextFloat(agent.x) || !cursor.NextFloat(agent.y) || !OptionalIndex(cursor, agent.room) ||
        !Flag(cursor, visible))
        return false;
    agent.visible = visible == 1;
    return true;
}

// The working result is moved into the snapshot's only once it is whole.
void Finish(InspectionResult& working, InspectionResult& result) {
    result = std::move(working);
}

} // namespace

// Clears whatever the result held before, so no data from an earlier page stays beside the error,
// and keeps the request so the message can be matched to what was asked.
void FailInspection(const InspectionRequest& request, InspectionResult& result, const std::string& message) {
    result = InspectionResult{};
    result.request = request;
    result.error = message;
}

// Size of a string in the reply's counted form: the digits of its length, one separator, then its
// bytes. A 12-byte name takes 2 + 1 + 12 = 15.
std::uint64_t CountedStringLength(const std::string& text) {
    return DecimalText(text.size()).size() + 1 + text.size();
}

std::string DetailScript(const GuardIdentity& guard, const InspectionRequest& request,
                         std::uint64_t categoryCount, std::uint32_t roomPropertyCount) {
    std::string script = IdentityGuardScript(guard);
    // The tick is saved before any output and read afresh after the page section. Inspect compares
    // the two to learn whether the game moved on while the script ran.
    Line(script, "setv va96 wtik");
    Line(script, "outs \"QLDETAIL1|\"");
    script += CaosOutputStringScript("wnam");
    script += CaosOutputStringScript("gtos 0");
    script += CaosNumberField("unid");
    script += CaosNumberField("va96");
    switch (request.page) {
    case InspectionPage::SensoryDetail:
        SensesSection(script, categoryCount, roomPropertyCount);
        break;
    case InspectionPage::BodyDetail:
        BodySection(script);
        break;
    case InspectionPage::Tract:
        Line(script, "outs \"TRACT|\"");
        Line(script, "brn: dmpt " + DecimalText(request.tract));
        break;
    default:
        break;
    }
    Line(script, "outs \"ENDDETAIL|\"");
    script += CaosNumberField("wtik");
    script += ChangedTail();
    return script;
}

bool ParseSenses(FieldCursor& cursor, std::uint64_t categoryCount, std::uint32_t roomPropertyCount,
                 SensesInspection& senses) {
    // Works on a copy of the cursor, so on failure neither the caller's cursor nor `senses` has
    // changed.
    FieldCursor work = cursor;
    SensesInspection read;
    if (work.Remaining() <= 6 || !work.ConsumePrefix("SENSES|") || !work.NextFloat(read.x) ||
        !work.NextFloat(read.y) || !OptionalIndex(work, read.room))
        return false;
    if (read.room) {
        if (!OptionalIndex(work, read.roomType) || !OptionalIndex(work, read.metaroom))
            return false;
        // Each property takes at least two bytes ("0|"): a lying count cannot size the list.
        if (roomPropertyCount > work.Remaining() / 2)
            return false;
        std::vector<float> properties(roomPropertyCount);
        for (float& property : properties) {
            if (!work.NextFloat(property))
                return false;
        }
        read.roomProperties = std::move(properties);
    }
    std::int32_t echoed = 0;
    // The echoed count must equal the one the script was built with. The shortest entry is four
    // bytes ("0|0|"), so 40 categories need at least 160 bytes left; this bounds the reserve below
    // by the real reply size.
    if (!work.NextInt(echoed) || echoed < 0 || static_cast<std::uint64_t>(echoed) != categoryCount ||
        work.Remaining() / 4 < categoryCount)
        return false;
    read.seen.reserve(categoryCount);
    for (std::uint64_t i = 0; i < categoryCount; ++i) {
        std::int32_t index = 0;
        std::int32_t present = 0;
        // Indexes must run 0, 1, 2 and so on, which catches a skipped or repeated entry.
        if (!work.NextInt(index) || static_cast<std::uint64_t>(index) != i || index < 0 ||
            !Flag(work, present))
            return false;
        SeenEntry entry;
        entry.category = index;
        if (present == 1) {
            SeenAgent agent;
            if (!SeenAgentFields(work, agent))
                return false;
            entry.agent = std::move(agent);
        }
        read.seen.push_back(std::move(entry));
    }
    senses = std::move(read);
    cursor = work;
    return true;
}

// Reads what BodySection wrote. As in ParseSenses, the cursor and the output change only on
// success.
bool ParseBody(FieldCursor& cursor, std::vector<OrganState>& organs) {
    FieldCursor work = cursor;
    std::int32_t count = 0;
    // The unsigned cast turns a negative count into a huge one, so a single comparison refuses
    // both -1 and 129. Fourteen fields of at least two bytes make 28 bytes per organ, so three
    // organs need 84 bytes left.
    if (work.Remaining() <= 4 || !work.ConsumePrefix("BODY|") || !work.NextInt(count) ||
        static_cast<std::uint32_t>(count) > 128 || static_cast<std::uint64_t>(count) > work.Remaining() / 28)
        return false;
    std::vector<OrganState> read;
    read.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        OrganState organ;
        if (!work.NextInt(organ.index) || organ.index != i)
            return false;
        for (std::int32_t* part : {&organ.receptorCount, &organ.emitterCount, &organ.reactionCount}) {
            if (!work.NextInt(*part) || static_cast<std::uint32_t>(*part) > 128)
                return false;
        }
        for (float& value : organ.values) {
            if (!work.NextFloat(value))
                return false;
        }
        read.push_back(organ);
    }
    organs = std::move(read);
    cursor = work;
    return true;
}

// Expects `inputs.specification` to be set for every page, and `inputs.lobes` too for a tract.
// `stop` is looked at on entry and again before the locus read; it does not interrupt an exchange
// under way.
void Inspect(CreatureConnection::IConnection& connection, const InspectionInputs& inputs,
             const std::atomic<bool>& stop, InspectionResult& result) {
    const InspectionRequest& request = inputs.request;
    const GuardIdentity& guard = inputs.guard;
    const auto fail = [&](const std::string& message) { FailInspection(request, result, message); };

    InspectionResult working;
    working.request = request;
    if (stop)
        return fail("Inspection canceled");
    if (request.page != InspectionPage::SensoryDetail && request.page != InspectionPage::BodyDetail &&
        request.page != InspectionPage::Tract)
        return fail("Invalid inspection request");
    // The count goes through the script and comes back as a signed 32-bit number, so anything from
    // 2147483648 up could not be echoed.
    if (inputs.categoryCount >= (std::uint64_t{1} << 31))
        return fail("Catalog category count is too large");

    const BrainSpecification& specification = *inputs.specification;
    if (request.page == InspectionPage::Tract) {
        if (request.tract < 0 ||
            static_cast<std::uint64_t>(request.tract) >= specification.tractDumpSizes.size())
            return fail("Selected tract is unavailable");
        const std::uint64_t size = specification.tractDumpSizes[static_cast<std::size_t>(request.tract)];
        if (size > UINT64_MAX - kTrailer)
            return fail("Selected tract size is invalid");
        // A shared-memory reply has a fixed capacity, so a tract that cannot fit is refused before
        // anything is sent.
        if (OnSharedMemory(connection)) {
            const std::uint64_t capacity = connection.MaxRequestSize();
            // Upper estimate of the text around the dump. With an 8-byte world name, a 32-byte
            // moniker and a 4-digit id it is 10 + 35 + 20 + 4 + 30 = 99.
            const std::uint64_t estimate = CountedStringLength(guard.creature.worldName) +
                                           CountedStringLength(guard.creature.moniker) + 2 * kLongestNumber +
                                           DecimalText(guard.creature.uniqueId).size() + 30;
            // The first test keeps the subtraction in the second from wrapping below zero. With a
            // capacity of 1000 and an estimate of 99, a dump of 891 bytes passes and one of 892 is
            // refused.
            if (size + kTrailer >= capacity || estimate >= capacity - size - kTrailer)
                return fail("Selected tract exceeds the engine's shared-memory reply capacity");
        }
    }
    // The locus address is checked before the exchange, so a bad one fails the whole page. The
    // casts refuse negative parts as well as large ones.
    if (request.page == InspectionPage::BodyDetail && request.locus) {
        const LocusQuery& locus = *request.locus;
        if (static_cast<std::uint32_t>(locus.type) > 1 || static_cast<std::uint32_t>(locus.organ) > 255 ||
            static_cast<std::uint32_t>(locus.tissue) > 255 || static_cast<std::uint32_t>(locus.id) > 255)
            return fail("The selected locus has an invalid address.");
    }

    std::string reply;
    int status = 0;
    if (!connection.Execute(DetailScript(guard, request, inputs.categoryCount, inputs.roomPropertyCount),
                            reply, status))
        return fail(EngineReader::TransportErrorText(connection));
    if (reply == kChangedReply)
        return fail("Creature or world changed while inspecting");
    // Tested before parsing, so a reply that may have been cut is reported as a capacity problem
    // and not as a malformed one.
    if (OnSharedMemory(connection) && FillsReplyBuffer(reply.size(), connection.MaxRequestSize()))
        return fail("Inspection exceeds the engine's shared-memory reply capacity");
    if (status != 0)
        return fail("Engine rejected the inspection query: " + reply);

    FieldCursor cursor(reply);
    std::string worldName;
    std::string moniker;
    std::int32_t uniqueId = 0;
    std::int32_t tick = 0;
    // Confirms the reply belongs to the creature in the guard. The tick may equal the guard's or
    // be later: with a guard tick of 5000, 5003 passes and 4999 fails.
    if (reply.size() < 10 || !cursor.ConsumePrefix("QLDETAIL1|") || !cursor.NextCountedString(worldName) ||
        !cursor.NextCountedString(moniker) || !cursor.NextInt(uniqueId) || !cursor.NextInt(tick) ||
        worldName != guard.creature.worldName || moniker != guard.creature.moniker ||
        uniqueId != guard.creature.uniqueId || tick < guard.worldTick)
        return fail("Inspection identity or tick does not match the creature snapshot");

    switch (request.page) {
    case InspectionPage::BodyDetail: {
        BodyInspection body;
        if (!ParseBody(cursor, body.organs))
            return fail("Invalid body inspection reply");
        working.body = std::move(body);
        break;
    }
    case InspectionPage::SensoryDetail: {
        SensesInspection senses;
        if (!ParseSenses(cursor, inputs.categoryCount, inputs.roomPropertyCount, senses))
            return fail("Invalid sensory inspection reply");
        working.senses = std::move(senses);
        break;
    }
    // Only the tract page gets here, as other pages were refused earlier. The dump's length comes
    // from its own framing, not from searching for the text behind it.
    default: {
        std::uint64_t length = 0;
        if (cursor.Remaining() <= 5 || !cursor.ConsumePrefix("TRACT|") ||
            !FrameTractDump(cursor.Rest(), specification.version, length))
            return fail("Incomplete tract inspection reply");
        // A second cursor limited to the dump keeps the parser from running into the trailer. The
        // main cursor does not move with it and is advanced by the same length afterwards.
        FieldCursor dump(cursor.Data(), length);
        BrainDump::Tract tract;
        std::string error;
        if (!ParseTractDump(dump, specification.version, LobeNeuronCounts(*inputs.lobes), tract, error))
            return fail(error);
        if (tract.tractId != request.tract)
            return fail("Tract inspection ID does not match the request");
        tract.exactCounts = !specification.normalised;
        cursor.Advance(length);
        working.tract = std::move(tract);
        break;
    }
    }

    std::int32_t endTick = 0;
    // Both ticks must match, so every value on the page comes from one tick; 5003 at the start and
    // 5004 at the end is refused. Leftover bytes after the trailer are refused too.
    if (cursor.Remaining() <= 9 || !cursor.ConsumePrefix("ENDDETAIL|") || !cursor.NextInt(endTick) ||
        endTick != tick || !cursor.Empty())
        return fail("Incomplete inspection or engine tick changed during capture");
    working.tick = tick;

    // The locus is read separately, after the organs have been accepted, and is given their tick.
    // If `stop` is set by now, the body page is still delivered without it.
    if (request.page == InspectionPage::BodyDetail && request.locus && !stop)
        ReadLocus(connection, guard, *request.locus, tick, *working.body);
    Finish(working, result);
}
