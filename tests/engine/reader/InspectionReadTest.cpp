// The inspection script of the three pages, its reply sections and the whole inspection against a
// scripted connection, the locus read after a body inspection included.
#include "engine/reader/InspectionRead.h"

#include <gtest/gtest.h>

#include "common/CommaLocale.h"
#include "engine/reader/ExtraFixtures.h"
#include "engine/reader/FakeEngine.h"
#include "engine/reader/LocusRead.h"

namespace {

using namespace ReaderExtraTest;
using CreatureConnection::TransportKind;
using ReaderTest::FakeConnection;

// What the script of each page must begin with. The counted strings are written as length, colon
// and bytes, with no bar after them, so a name may itself contain bars. The tick is stored in va96
// before it is written, and the tail reads wtik afresh, so the two can be compared.
const std::string kHead = kGuardLines + "setv va96 wtik\n"
                                        "outs \"QLDETAIL1|\"\n"
                                        "sets va90 wnam\n"
                                        "outv strl va90 outs \":\" outs va90\n"
                                        "sets va90 gtos 0\n"
                                        "outv strl va90 outs \":\" outs va90\n"
                                        "outv unid outs \"|\"\n"
                                        "outv va96 outs \"|\"\n";
// Ends the part inside the guard with a new reading of the tick; the lines after it are the two
// else branches that answer QLCHANGED1 when the guard does not hold.
const std::string kTail = "outs \"ENDDETAIL|\"\n"
                          "outv wtik outs \"|\"\n" +
                          kChangedTailLines;

// Takes a plain number so that tests can also ask for pages that do not exist, such as 0 and 5.
// Page 1 is the senses, 2 the body and 3 a tract.
InspectionRequest Page(std::int32_t page) {
    InspectionRequest request;
    request.page = static_cast<InspectionPage>(page);
    return request;
}

TEST(DetailScript, TheTractPage) {
    InspectionRequest request = Page(3);
    request.tract = 12;
    EXPECT_EQ(DetailScript(kGuard, request, 40, 20), kHead + "outs \"TRACT|\"\nbrn: dmpt 12\n" + kTail);
}

// The script writes the organ count first and loops only for 1 to 128 organs, so a count outside
// that range arrives with no organs behind it. Each organ starts with its own index, which lets
// the parser check the order.
TEST(DetailScript, TheBodyPage) {
    std::string body = "outs \"BODY|\"\n"
                       "setv va97 orgn\n"
                       "outv va97 outs \"|\"\n"
                       "doif va97 > 0 and va97 <= 128\n"
                       "setv va94 0\n"
                       "reps va97\n"
                       "outv va94 outs \"|\"\n";
    for (int j = 0; j < 3; ++j)
        body += "outv orgi va94 " + std::to_string(j) + " outs \"|\"\n";
    for (int k = 0; k < 10; ++k)
        body += "outv orgf va94 " + std::to_string(k) + " outs \"|\"\n";
    body += "addv va94 1\nrepe\nendi\n";
    EXPECT_EQ(DetailScript(kGuard, Page(2), 40, 20), kHead + body + kTail);
}

// The room's type, metaroom and properties are written only when the room number is not negative.
// In the category loop targ moves to the seen agent so that its fields can be written, and has to
// return to va99 before the next lap; an empty category writes just its index and a 0.
TEST(DetailScript, TheSensesPageWithAndWithoutCategories) {
    const std::string place = "outs \"SENSES|\"\n"
                              "outv posx outs \"|\"\n"
                              "outv posy outs \"|\"\n"
                              "setv va97 room targ\n"
                              "outv va97 outs \"|\"\n"
                              "doif va97 >= 0\n"
                              "outv rtyp va97 outs \"|\"\n"
                              "outv gmap posx posy outs \"|\"\n"
                              "setv va93 0\n"
                              "reps 256\n"
                              "outv prop va97 va93 outs \"|\"\n"
                              "addv va93 1\n"
                              "repe\n"
                              "endi\n";
    EXPECT_EQ(DetailScript(kGuard, Page(1), 0, 256), kHead + place + "outs \"0|\"\n" + kTail);
    const std::string categories = "outs \"3|\"\n"
                                   "setv va94 0\n"
                                   "reps 3\n"
                                   "outv va94 outs \"|\"\n"
                                   "seta va95 seen va94\n"
                                   "doif va95 <> null\n"
                                   "outs \"1|\"\n"
                                   "targ va95\n"
                                   "outv unid outs \"|\"\n"
                                   "outv fmly outs \"|\"\n"
                                   "outv gnus outs \"|\"\n"
                                   "outv spcs outs \"|\"\n"
                                   "doif crea targ = 1\n"
                                   "outs \"1|\"\n"
                                   "sets va90 hist name gtos 0\n"
                                   "outv strl va90 outs \":\" outs va90\n"
                                   "else\n"
                                   "outs \"0|\"\n"
                                   "endi\n"
                                   "outv posx outs \"|\"\n"
                                   "outv posy outs \"|\"\n"
                                   "outv room targ outs \"|\"\n"
                                   "outv seee va99 va95 outs \"|\"\n"
                                   "targ va99\n"
                                   "else\n"
                                   "outs \"0|\"\n"
                                   "endi\n"
                                   "addv va94 1\n"
                                   "repe\n";
    EXPECT_EQ(DetailScript(kGuard, Page(1), 3, 256), kHead + place + categories + kTail);
}

// The length counts the digits and the colon too: ten characters take 2 + 1 + 10 = 13 bytes, and
// an empty string still takes two, for its 0 and the colon.
TEST(CountedStringLength, DigitsColonAndBytes) {
    EXPECT_EQ(CountedStringLength(""), 2u);
    EXPECT_EQ(CountedStringLength("Test World"), 13u);
    EXPECT_EQ(CountedStringLength(std::string(100, 'x')), 104u);
}

// Runs under a locale with a decimal comma, where a number parser that follows the locale would
// stop at the point in 10.5 and read 10. The entries cover an empty category, a creature with a
// name, and an agent that is no creature and so has none.
TEST(ParseSenses, ARoomWithPropertiesAndTheCategoryEntries) {
    QUORLIN_UNDER_COMMA_LOCALE();
    const std::string section = "SENSES|10.5|20|3|1|0|0.25|0.5|3|"
                                "0|0|"
                                "1|1|4242|4|1|2|1|" +
                                StandinDumps::CountedString("Bert") +
                                "100|200.5|-1|1|"
                                "2|1|77|2|21|10|0|5|6|3|0|tail";
    FieldCursor cursor(section);
    SensesInspection senses;
    ASSERT_TRUE(ParseSenses(cursor, 3, 2, senses));
    // The cursor must stop right after the section, because the caller goes on to read the trailer
    // from there.
    EXPECT_EQ(cursor.Rest(), "tail");
    EXPECT_EQ(senses.x, 10.5f);
    EXPECT_EQ(senses.room, 3);
    EXPECT_EQ(senses.roomType, 1);
    EXPECT_EQ(senses.metaroom, 0);
    EXPECT_EQ(senses.roomProperties, (std::vector<float>{0.25f, 0.5f}));
    ASSERT_EQ(senses.seen.size(), 3u);
    EXPECT_FALSE(senses.seen[0].agent);
    ASSERT_TRUE(senses.seen[1].agent);
    EXPECT_EQ(senses.seen[1].agent->uniqueId, 4242);
    EXPECT_EQ(senses.seen[1].agent->name, wxString("Bert"));
    EXPECT_FALSE(senses.seen[1].agent->room);
    EXPECT_TRUE(senses.seen[1].agent->visible);
    EXPECT_FALSE(senses.seen[2].agent->name);
    EXPECT_EQ(senses.seen[2].agent->room, 3);
    EXPECT_EQ(senses.seen[2].category, 2);
}

// After room -1 the category count follows at once, so the 256 properties asked for must not be
// expected. The six fields are x, y, room and count, then index and presence of the one category.
TEST(ParseSenses, OutsideAnyRoomThereIsNoRoomPart) {
    const std::string section = "SENSES|1|2|-1|1|0|0|";
    FieldCursor cursor(section);
    SensesInspection senses;
    ASSERT_TRUE(ParseSenses(cursor, 1, 256, senses));
    EXPECT_FALSE(senses.room);
    EXPECT_FALSE(senses.roomType);
    EXPECT_FALSE(senses.roomProperties);
    EXPECT_EQ(senses.seen.size(), 1u);
}

TEST(ParseSenses, MalformedSections) {
    const struct {
        const char* section;
        std::uint64_t categories;
    } cases[] = {
        {"SENSES|1|2|-2|0|", 0},                        // room below -1
        {"SENSES|1|2|-1|1|", 0},                        // echoed count differs
        {"SENSES|1|2|-1|2|0|0|", 2},                    // fewer entries than categories
        {"SENSES|1|2|-1|1|1|0|", 1},                    // index not its position
        {"SENSES|1|2|-1|1|0|2|", 1},                    // presence 2
        {"SENSES|1|2|-1|1|0|1|0|4|1|2|0|1|2|-1|0|", 1}, // unique id 0
        {"SENSES|1|2|-1|1|0|1|9|4|1|2|1|1|2|-1|0|", 1}, // a creature without its name
        {"SENSES|1|2|4|1|0|0|", 0},                     // property missing (N = 1)
        {"SENSE|1|2|-1|0|", 0},
    };
    // Every case is read with one property per room. In the one with room 4, type 1, metaroom 0
    // and property 0 use up the fields, and nothing is left for the category count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        FieldCursor cursor{std::string_view(c.section)};
        SensesInspection senses;
        EXPECT_FALSE(ParseSenses(cursor, c.categories, 1, senses));
    }
}

// One organ as the body script writes it: index, three counts and ten values. The values run from
// 0.5 to 9.5, so finding 9.5 in values[9] shows that none was skipped.
std::string Organ(int index, int receptors = 2) {
    std::string organ = std::to_string(index) + "|" + std::to_string(receptors) + "|1|3|";
    for (int k = 0; k < 10; ++k)
        organ += std::to_string(k) + ".5|";
    return organ;
}

TEST(ParseBody, OrgansInOrderAndTheirLimits) {
    {
        const std::string section = "BODY|2|" + Organ(0) + Organ(1) + "rest";
        FieldCursor cursor(section);
        std::vector<OrganState> organs;
        ASSERT_TRUE(ParseBody(cursor, organs));
        ASSERT_EQ(organs.size(), 2u);
        EXPECT_EQ(organs[1].index, 1);
        EXPECT_EQ(organs[1].receptorCount, 2);
        EXPECT_EQ(organs[1].reactionCount, 3);
        EXPECT_EQ(organs[1].values[9], 9.5f);
        EXPECT_EQ(cursor.Rest(), "rest");
    }
    {
        FieldCursor cursor{std::string_view("BODY|0|")};
        // Starts with one stale organ, which a successful parse of an empty body has to remove.
        std::vector<OrganState> organs(1);
        ASSERT_TRUE(ParseBody(cursor, organs));
        EXPECT_TRUE(organs.empty());
    }
    // In turn: a count above 128, whose organs the script leaves out; a negative count; an organ
    // whose index is not its position; 129 receptors; and three organs announced with only two
    // sent.
    for (const std::string& section :
         std::vector<std::string>{"BODY|200|ENDDETAIL|5|", "BODY|-1|", "BODY|1|" + Organ(1),
                                  "BODY|1|" + Organ(0, 129), "BODY|3|" + Organ(0) + Organ(1)}) {
        SCOPED_TRACE(section);
        FieldCursor cursor(section);
        std::vector<OrganState> organs;
        EXPECT_FALSE(ParseBody(cursor, organs));
    }
}

// Writes the fields in the order of kHead. Another id stands for a different creature, and a tick
// below the guard's 500 for an old reply.
std::string Header(std::int32_t tick, std::int32_t id = 1001) {
    return "QLDETAIL1|" + StandinDumps::CountedString(kGuard.creature.worldName) +
           StandinDumps::CountedString(kGuard.creature.moniker) + std::to_string(id) + "|" +
           std::to_string(tick) + "|";
}

std::string Trailer(std::int32_t tick) {
    return "ENDDETAIL|" + std::to_string(tick) + "|";
}

// The specification is made from the tracts, so its dump sizes fit what Dump returns for them; a
// test may change it before calling Inspect, which gets a pointer to it. The result is one member
// used again by each case of a loop, which also shows whether Inspect clears what an earlier case
// left.
struct InspectTest : ::testing::Test {
    std::vector<StandinDumps::Tract> tracts = {MakeTract(0, 0, 1, 2, false), MakeTract(1, 1, 2, 3, true)};
    BrainSpecification specification = Specification(tracts);
    std::vector<BrainLobe> lobes = Lobes({4, 4, 4});
    std::atomic<bool> stop{false};
    InspectionResult result;

    InspectionInputs Inputs(const InspectionRequest& request, std::uint64_t categories = 0) {
        return InspectionInputs{kGuard, request, &specification, &lobes, categories, 20};
    }
};

// Tract 2 does not exist because the fixture has only 0 and 1, and 1 << 31 categories is one more
// than a signed 32-bit count can hold.
TEST_F(InspectTest, RequestsThatFailBeforeAnythingIsSent) {
    InspectionRequest unknownTract = Page(3);
    unknownTract.tract = 2;
    InspectionRequest badLocus = Page(2);
    badLocus.locus = LocusQuery{0, 256, 0, 0};
    InspectionRequest negativeLocus = Page(2);
    negativeLocus.locus = LocusQuery{0, 0, -1, 0};
    const struct {
        const char* name;
        InspectionRequest request;
        std::uint64_t categories;
        bool stopped;
        std::string message;
    } cases[] = {
        {"stopped", Page(1), 0, true, "Inspection canceled"},
        {"page 5", Page(5), 0, false, "Invalid inspection request"},
        {"page 0", Page(0), 0, false, "Invalid inspection request"},
        {"categories", Page(1), std::uint64_t{1} << 31, false, "Catalog category count is too large"},
        {"tract", unknownTract, 0, false, "Selected tract is unavailable"},
        {"locus organ 256", badLocus, 0, false, "The selected locus has an invalid address."},
        {"locus tissue -1", negativeLocus, 0, false, "The selected locus has an invalid address."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeConnection connection;
        stop = c.stopped;
        // A tick left by an earlier inspection must not survive a refusal, while the request is
        // copied into the result even then.
        result.tick = 5;
        Inspect(connection, Inputs(c.request, c.categories), stop, result);
        EXPECT_EQ(result.error, c.message);
        EXPECT_EQ(result.request, c.request);
        EXPECT_FALSE(result.tick);
        EXPECT_TRUE(connection.scripts.empty());
    }
}

TEST_F(InspectTest, ATractTooLargeForTheSharedBufferIsRefusedBeforeSending) {
    InspectionRequest request = Page(3);
    request.tract = 1;
    const std::uint64_t size = specification.tractDumpSizes[1];
    // The moniker has 14 characters and so counts 17, which makes the estimate 13 + 17 + 20 + 4 +
    // 30 = 84. With the 9 added below, the buffer needs more than size + 93 bytes: exactly that is
    // refused, one byte more is accepted.
    const std::uint64_t estimate = 13 + CountedStringLength(kGuard.creature.moniker) + 20 + 4 + 30;
    for (const std::uint64_t capacity : {size + 9 + estimate, size + 9 + estimate + 1}) {
        FakeConnection connection(TransportKind::SharedMemory);
        connection.capacity = static_cast<std::uint32_t>(capacity);
        connection.Answer(Header(500) + "TRACT|" + Dump(tracts[1]) + Trailer(500));
        Inspect(connection, Inputs(request), stop, result);
        const bool fits = capacity == size + 9 + estimate + 1;
        EXPECT_EQ(connection.scripts.size(), fits ? 1u : 0u);
        EXPECT_EQ(result.error,
                  fits ? "" : "Selected tract exceeds the engine's shared-memory reply capacity");
    }
}

// The fake engine socket reports no buffer limit, so only the arithmetic decides. UINT64_MAX - 8
// plus 9 wraps round to 0 and is refused. UINT64_MAX - 9 plus 9 is UINT64_MAX, which still fits,
// so the script is sent and the queued QLCHANGED1 gives the other message.
TEST_F(InspectTest, ATractSizeWithNoRoomForItsTrailerIsInvalid) {
    InspectionRequest request = Page(3);
    for (const std::uint64_t size : {UINT64_MAX - 8, UINT64_MAX - 9}) {
        specification.tractDumpSizes[0] = size;
        FakeConnection connection(TransportKind::EngineSocket);
        connection.Answer("QLCHANGED1");
        Inspect(connection, Inputs(request), stop, result);
        EXPECT_EQ(result.error, size == UINT64_MAX - 8 ? "Selected tract size is invalid"
                                                       : "Creature or world changed while inspecting");
    }
}

TEST_F(InspectTest, TheTractPageParsesTheSelectedTract) {
    InspectionRequest request = Page(3);
    request.tract = 1;
    // Dendrite counts are not exact when the specification is normalised, and the parsed tract has
    // to say so.
    specification.normalised = true;
    FakeConnection connection(TransportKind::EngineSocket);
    // Tick 505 is later than the guard's 500 and therefore accepted, as long as header and trailer
    // agree.
    connection.Answer(Header(505) + "TRACT|" + Dump(tracts[1]) + Trailer(505));
    Inspect(connection, Inputs(request), stop, result);
    ASSERT_TRUE(result.error.empty()) << result.error;
    ASSERT_TRUE(result.tract);
    EXPECT_EQ(result.tract->tractId, 1);
    EXPECT_EQ(result.tract->dendrites.size(), 3u);
    EXPECT_FALSE(result.tract->exactCounts);
    EXPECT_EQ(result.tick, 505);
    EXPECT_EQ(result.request, request);
}

TEST_F(InspectTest, BadRepliesFailTheInspectionWithTheirMessages) {
    InspectionRequest tractRequest = Page(3);
    std::string otherId = Dump(tracts[0]);
    // Overwrites the id at the front of tract 0's dump with 1, so the dump still parses but names
    // another tract than the one requested.
    StandinDumps::PutInt32(otherId, 0, 1);
    const struct {
        const char* name;
        InspectionRequest request;
        std::string reply;
        int status;
        std::string message;
    } cases[] = {
        {"changed", Page(2), "QLCHANGED1", 0, "Creature or world changed while inspecting"},
        {"rejected", Page(2), "Invalid command orgn", 1,
         "Engine rejected the inspection query: Invalid command orgn"},
        {"other creature", Page(2), Header(500, 1002) + "BODY|0|" + Trailer(500), 0,
         "Inspection identity or tick does not match the creature snapshot"},
        {"older tick", Page(2), Header(499) + "BODY|0|" + Trailer(499), 0,
         "Inspection identity or tick does not match the creature snapshot"},
        {"body", Page(2), Header(500) + "BODY|200|" + Trailer(500), 0, "Invalid body inspection reply"},
        {"senses", Page(1), Header(500) + "SENSES|1|2|-1|3|" + Trailer(500), 0,
         "Invalid sensory inspection reply"},
        {"short tract", tractRequest, Header(500) + "TRACT|" + Dump(tracts[0]).substr(0, 100), 0,
         "Incomplete tract inspection reply"},
        {"tract id", tractRequest, Header(500) + "TRACT|" + otherId + Trailer(500), 0,
         "Tract inspection ID does not match the request"},
        {"tick moved", Page(2), Header(500) + "BODY|0|" + Trailer(501), 0,
         "Incomplete inspection or engine tick changed during capture"},
        {"byte after trailer", Page(2), Header(500) + "BODY|0|" + Trailer(500) + "x", 0,
         "Incomplete inspection or engine tick changed during capture"},
    };
    // Whatever the failure, none of the page parts may be filled, even when the section itself was
    // well formed, as in the two cases with a bad trailer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeConnection connection(TransportKind::EngineSocket);
        connection.Answer(c.reply, c.status);
        Inspect(connection, Inputs(c.request), stop, result);
        EXPECT_EQ(result.error, c.message);
        EXPECT_FALSE(result.body);
        EXPECT_FALSE(result.senses);
        EXPECT_FALSE(result.tract);
    }
}

TEST_F(InspectTest, AReplyThatFillsTheSharedBufferIsRefused) {
    const std::string reply = Header(500) + "BODY|0|" + Trailer(500);
    FakeConnection connection(TransportKind::SharedMemory);
    // The reply is complete, but one that is as long as the buffer cannot be told from one cut off
    // at its end, so it is refused.
    connection.capacity = static_cast<std::uint32_t>(reply.size());
    connection.Answer(reply);
    Inspect(connection, Inputs(Page(2)), stop, result);
    EXPECT_EQ(result.error, "Inspection exceeds the engine's shared-memory reply capacity");
}

TEST_F(InspectTest, TheBodyPageReadsTheLocusAfterTheOrgans) {
    InspectionRequest request = Page(2);
    request.locus = LocusQuery{1, 0, 2, 5};
    FakeConnection connection(TransportKind::EngineSocket);
    // Answers are taken in order: the first serves the inspection, the second the locus read that
    // follows it.
    connection.Answer(Header(510) + "BODY|1|" + Organ(0) + Trailer(510));
    connection.Answer("QLLOCUS1|0.75|510|");
    Inspect(connection, Inputs(request), stop, result);
    ASSERT_TRUE(result.error.empty()) << result.error;
    ASSERT_TRUE(result.body);
    EXPECT_EQ(result.body->organs.size(), 1u);
    EXPECT_EQ(result.body->locusValue, 0.75f);
    EXPECT_EQ(result.body->locusTick, 510);
    ASSERT_EQ(connection.scripts.size(), 2u);
    EXPECT_NE(connection.scripts[1].find("outv loci 1 0 2 5 outs \"|\"\n"), std::string::npos);
}

TEST_F(InspectTest, AStopAfterTheInspectionSendsNoLocusRead) {
    InspectionRequest request = Page(2);
    request.locus = LocusQuery{0, 0, 0, 0};
    FakeConnection connection(TransportKind::EngineSocket);
    connection.Answer(Header(510) + "BODY|0|" + Trailer(510));
    // Runs once the reply to the inspection is in, so the stop falls between the two exchanges.
    // The body part already read is kept, and the locus stays without value or error.
    connection.afterExecute = [this](std::size_t) { stop = true; };
    Inspect(connection, Inputs(request), stop, result);
    ASSERT_TRUE(result.body);
    EXPECT_EQ(connection.scripts.size(), 1u);
    EXPECT_FALSE(result.body->locusValue);
    EXPECT_TRUE(result.body->locusError.empty());
}

// The four numbers of the query go into the loci expression in their order. The tick follows the
// value so that ReadLocus can tell an old reply.
TEST(LocusScript, TheLociExpressionAndTheTickInsideTheGuard) {
    EXPECT_EQ(LocusScript(kGuard, LocusQuery{1, 0, 2, 5}), kGuardLines +
                                                               "outs \"QLLOCUS1|\"\n"
                                                               "outv loci 1 0 2 5 outs \"|\"\n"
                                                               "outv wtik outs \"|\"\n" +
                                                               kChangedTailLines);
}

// 600 is the earliest tick accepted, so 600 and 601 pass and 599 does not. An engine error becomes
// the fixed text about a missing locus, while a transport failure passes on the connection's own
// message.
TEST(ReadLocus, EveryOutcomeLandsInTheBodyPart) {
    const struct {
        const char* name;
        bool sent;
        std::string reply;
        int status;
        std::optional<float> value;
        std::string error;
    } cases[] = {
        {"read", true, "QLLOCUS1|0.5|600|", 0, 0.5f, ""},
        {"later tick", true, "QLLOCUS1|1|601|", 0, 1.0f, ""},
        {"older tick", true, "QLLOCUS1|0.5|599|", 0, std::nullopt, "Invalid locus reply"},
        {"trailing byte", true, "QLLOCUS1|0.5|600|x", 0, std::nullopt, "Invalid locus reply"},
        {"not a number", true, "QLLOCUS1|abc|600|", 0, std::nullopt, "Invalid locus reply"},
        {"changed", true, "QLCHANGED1", 0, std::nullopt, "Creature or world changed while reading the locus"},
        {"no such locus", true, "Invalid locus", 1, std::nullopt, "The creature has no such locus"},
        {"transport", false, "", 0, std::nullopt, "Pipe closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeConnection connection(TransportKind::EngineSocket);
        if (c.sent)
            connection.Answer(c.reply, c.status);
        else
            connection.FailTransport("Pipe closed");
        BodyInspection body;
        ReadLocus(connection, kGuard, LocusQuery{0, 1, 2, 3}, 600, body);
        EXPECT_EQ(body.locusValue, c.value);
        EXPECT_EQ(body.locusError, c.error);
        EXPECT_EQ(body.locusTick.has_value(), c.value.has_value());
    }
}

} // namespace
