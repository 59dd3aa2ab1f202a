// The tract read, the links part of the state reply, the connections built from it, the tract choice
// and the lobe-pair search, against a scripted connection.
#include "engine/reader/TractRead.h"

#include <gtest/gtest.h>

#include "engine/reader/ExtraFixtures.h"
#include "engine/reader/FakeEngine.h"

namespace {

using namespace ReaderExtraTest;
using CreatureConnection::TransportKind;
using ReaderTest::FakeConnection;

// Three lobes of four neurons, so valid lobe numbers here are 0 to 2.
const std::vector<int> kNeurons = {4, 4, 4};

// The tracts keep the order of the list, 5 before 0, because the reply is later checked against
// that order. The tick is written before and after the dumps, which lets the reader notice that
// the game moved on in between.
TEST(TractReadScript, ListsEveryTractBetweenItsMarkersInsideTheGuard) {
    EXPECT_EQ(TractReadScript(kGuard, {5, 0}), kGuardLines +
                                                   "outs \"QLTRACTS1|\"\n"
                                                   "outv wtik outs \"|\"\n"
                                                   "brn: dmpt 5\n"
                                                   "brn: dmpt 0\n"
                                                   "outs \"ENDTRACTS|\"\n"
                                                   "outv wtik outs \"|\"\n" +
                                                   kChangedTailLines);
}

// The links part stands between the guard and the state marker, so the tract parser can stop
// exactly where the state begins. With an empty list the part is missing altogether, marker
// included.
TEST(StateScript, TheLinksPartComesFirstWithItsTractsInListOrder) {
    const std::string script = StateScript(kGuard, 0, false, false, {3, 1});
    EXPECT_EQ(script.substr(0, kGuardLines.size()), kGuardLines);
    const std::string links = "outs \"QLLINKS1|\"\n"
                              "outv wtik outs \"|\"\n"
                              "brn: dmpt 3\n"
                              "brn: dmpt 1\n"
                              "outs \"ENDLINKS|\"\n"
                              "outv wtik outs \"|\"\n"
                              "outs \"QLSTATE1|\"\n";
    EXPECT_EQ(script.substr(kGuardLines.size(), links.size()), links);
    EXPECT_EQ(StateScript(kGuard, 0, false, false, {}).find("QLLINKS1"), std::string::npos);
}

// Holds the outputs of ReadTracts next to its inputs, so a test can check what a failed read left
// in them. A test that replaces tracts must rebuild the specification too.
struct ReadTractsTest : ::testing::Test {
    std::vector<StandinDumps::Tract> tracts = {MakeTract(0, 0, 1, 3, true), MakeTract(1, 1, 2, 2, false)};
    BrainSpecification specification = Specification(tracts);
    std::vector<BrainLobe> lobes = Lobes(kNeurons);
    std::vector<BrainDump::Tract> out;
    std::int32_t tick = 0;
    std::string error;

    bool Read(FakeConnection& connection, const std::vector<std::int32_t>& list) {
        return ReadTracts(connection, kGuard, specification, lobes, list, out, tick, error);
    }
};

TEST_F(ReadTractsTest, ReadsTheListedTractsInListOrder) {
    FakeConnection connection;
    connection.Answer(TractReply(510, {tracts[1], tracts[0]}));
    ASSERT_TRUE(Read(connection, {1, 0})) << error;
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].tractId, 1);
    // The results follow the list, not the IDs: tract 0 with its 3 dendrites comes second because
    // it was asked for second.
    EXPECT_EQ(out[1].tractId, 0);
    EXPECT_EQ(out[1].dendrites.size(), 3u);
    EXPECT_EQ(tick, 510);
    EXPECT_TRUE(error.empty());
}

// With no tracts to dump, the reply is just header and trailer, and that counts as success with an
// empty result.
TEST_F(ReadTractsTest, AnEmptyListStillSendsTheScript) {
    FakeConnection connection;
    connection.Answer(TractReply(500, std::vector<std::string>{}, 500));
    ASSERT_TRUE(Read(connection, {})) << error;
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(connection.scripts.size(), 1u);
}

TEST_F(ReadTractsTest, EveryBadReplyHasItsMessageAndLeavesTheOutputAlone) {
    std::string wrongId = Dump(tracts[0]);
    // The tract ID is at offset 0. The dump stays well formed but claims to be tract 1 where tract
    // 0 was asked for.
    StandinDumps::PutInt32(wrongId, 0, 1);
    std::string tooMany = Dump(tracts[0]);
    // Offset 548 holds the dendrite count. The largest accepted value is 65025, so this is one too
    // many.
    StandinDumps::PutUInt32(tooMany, 548, 65026);
    const std::string dump0 = Dump(tracts[0]);
    // The cases follow the order of the checks from the outside in: guard and status, header, dump
    // framing, IDs, trailer. Tick 499 fails because the guard asks for at least 500. The short
    // dump has 600 of the 694 bytes that 3 dendrites need, 562 fixed and 44 for each dendrite.
    const struct {
        const char* name;
        std::string reply;
        int status;
        std::string message;
    } cases[] = {
        {"changed", "QLCHANGED1", 0, "Creature or world changed while reading tracts"},
        {"rejected", "Unknown command", 1, "Engine rejected the tract query: Unknown command"},
        {"older tick", TractReply(499, {dump0}, 499), 0, "Invalid tract reply"},
        {"no header", "QLTRACTS2|500|", 0, "Invalid tract reply"},
        {"short dump", "QLTRACTS1|500|" + dump0.substr(0, 600), 0, "Incomplete tract reply"},
        {"count above the limit", TractReply(500, {tooMany}, 500), 0, "Incomplete tract reply"},
        {"id out of order", TractReply(500, {wrongId}, 500), 0, "Tract reply IDs are out of order"},
        {"ticks differ", TractReply(500, {dump0}, 501), 0,
         "Incomplete tract reply or engine tick changed during capture"},
        {"byte after trailer", TractReply(500, {dump0}, 500) + "x", 0,
         "Incomplete tract reply or engine tick changed during capture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeConnection connection;
        connection.Answer(c.reply, c.status);
        // One placeholder goes in beforehand, so a size of 1 afterwards shows that the failed read
        // neither cleared the output nor added to it.
        out = {BrainDump::Tract{}};
        EXPECT_FALSE(Read(connection, {0}));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(out.size(), 1u);
    }
}

TEST_F(ReadTractsTest, ADumpTheParserRefusesGivesTheParsersMessage) {
    std::string dump = Dump(tracts[0]);
    // The dump keeps its length, so framing accepts it and only the parser, which knows the lobes,
    // can object.
    StandinDumps::PutInt32(dump, 21, 3); // destination lobe 3 of 3
    FakeConnection connection;
    connection.Answer(TractReply(500, {dump}, 500));
    EXPECT_FALSE(Read(connection, {0}));
    EXPECT_EQ(error, "Tract dump refers to an unknown current lobe.");
}

TEST_F(ReadTractsTest, AVersionOneZeroDumpOfNoDendritesIsFramedAt273Bytes) {
    tracts = {MakeTract(0, 0, 1, 0, false)};
    specification = Specification(tracts, 3, DumpVersion::V1_0);
    const std::string dump = Dump(tracts[0], DumpVersion::V1_0);
    // The later dump version needs 562 bytes for a tract without dendrites. Cutting by that length
    // would run past the end of this dump, so the version in the specification has to decide the
    // framing.
    ASSERT_EQ(dump.size(), 273u);
    FakeConnection connection;
    connection.Answer(TractReply(500, {dump}, 500));
    ASSERT_TRUE(Read(connection, {0})) << error;
    EXPECT_TRUE(out[0].dendrites.empty());
}

TEST_F(ReadTractsTest, OverSharedMemoryTheEstimateRefusesBeforeSending) {
    const std::uint64_t size = specification.tractDumpSizes[0];
    // The estimate is 43 bytes for the reply as a whole plus the dump size and 9 bytes for the
    // tract. The first capacity is one byte short of that and the second meets it exactly, which
    // is enough.
    for (const std::uint64_t capacity : {43 + size + 9 - 1, 43 + size + 9}) {
        FakeConnection connection(TransportKind::SharedMemory);
        connection.capacity = static_cast<std::uint32_t>(capacity);
        connection.Answer(TractReply(500, {tracts[0]}));
        const bool fits = capacity == 43 + size + 9;
        EXPECT_EQ(Read(connection, {0}), fits) << error;
        // A refusal comes before anything is sent, so the engine never starts on a reply that its
        // buffer could not hold.
        EXPECT_EQ(connection.scripts.size(), fits ? 1u : 0u) << capacity;
        if (!fits) {
            EXPECT_EQ(error, "The tracts exceed the engine's shared-memory reply capacity");
        }
    }
}

TEST_F(ReadTractsTest, AReplyThatFillsTheSharedBufferIsRefused) {
    FakeConnection connection(TransportKind::SharedMemory);
    const std::string reply = TractReply(500, {tracts[0]});
    connection.capacity = static_cast<std::uint32_t>(reply.size());
    connection.Answer(reply);
    EXPECT_FALSE(Read(connection, {0}));
    EXPECT_EQ(error, "The tracts exceed the engine's shared-memory reply capacity");
}

TEST_F(ReadTractsTest, ATransportFailureGivesTheTransportsText) {
    FakeConnection connection(TransportKind::EngineSocket);
    // The transport's own text is passed through as it is, without the prefix that a rejected
    // query gets.
    connection.FailTransport("Connection refused");
    EXPECT_FALSE(Read(connection, {0}));
    EXPECT_EQ(error, "Connection refused");
}

// The links part at the front of a state reply.
std::string Links(std::int32_t tick, const std::vector<std::string>& dumps, std::int32_t endTick) {
    // Start and end tick are separate arguments, so that a case can make them disagree.
    std::string links = "QLLINKS1|" + std::to_string(tick) + "|";
    for (const auto& dump : dumps)
        links += dump;
    return links + "ENDLINKS|" + std::to_string(endTick) + "|";
}

TEST(ParseTractReply, CutsOneSpanPerTractAndStopsAtTheStatePart) {
    const std::string a = Dump(MakeTract(0, 0, 1, 2, false));
    const std::string b = Dump(MakeTract(1, 1, 2, 0, false));
    const std::string reply = Links(77, {a, b}, 77) + "QLSTATE1|rest";
    FieldCursor cursor(reply);
    std::vector<TractSpan> spans;
    std::int32_t tick = 0;
    // Set beforehand to show that success clears an older message.
    std::string error = "old";
    // The second argument is the number of tracts to cut. Nothing in the reply states it, so it
    // has to match the list that the script was built from.
    ASSERT_TRUE(ParseTractReply(cursor, 2, 1, spans, tick, error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(tick, 77);
    ASSERT_EQ(spans.size(), 2u);
    // A span points into the reply and copies nothing, so the reply has to outlive the spans.
    EXPECT_EQ(std::string(spans[0].data, spans[0].length), a);
    EXPECT_EQ(spans[1].length, 562u);
    // The cursor ends right behind the trailer, ready for the state part to be parsed from there.
    EXPECT_EQ(cursor.Rest(), "QLSTATE1|rest");
}

TEST(ParseTractReply, FailuresKeepTheCursorWhereItWas) {
    const std::string a = Dump(MakeTract(0, 0, 1, 2, false));
    std::string lying = a;
    // The count is one above the limit, so the dump is refused whatever bytes follow it.
    StandinDumps::PutUInt32(lying, 548, 65026);
    // The cut at 560 bytes is 2 short of the fixed 562, so not even a tract without dendrites
    // would fit. In the last case the state marker stands where the end marker should be.
    const struct {
        const char* name;
        std::string reply;
        std::string message;
    } cases[] = {
        {"no marker", "QLSTATE1|", "Invalid tract reply"},
        {"no tick", "QLLINKS1|x|", "Invalid tract reply"},
        {"short dump", "QLLINKS1|5|" + a.substr(0, 560), "Incomplete tract reply"},
        {"lying count", Links(5, {lying}, 5), "Incomplete tract reply"},
        {"ticks differ", Links(5, {a}, 6) + "QLSTATE1|",
         "Incomplete tract reply or engine tick changed during capture"},
        {"no trailer", "QLLINKS1|5|" + a + "QLSTATE1|",
         "Incomplete tract reply or engine tick changed during capture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldCursor cursor(c.reply);
        // Three empty spans go in, so a size of 3 afterwards shows that the output was not
        // touched.
        std::vector<TractSpan> spans(3);
        std::int32_t tick = 0;
        std::string error;
        EXPECT_FALSE(ParseTractReply(cursor, 1, 1, spans, tick, error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(cursor.Remaining(), c.reply.size());
        EXPECT_EQ(spans.size(), 3u);
    }
}

TEST(FrameTractDump, TheCountWordDecidesTheLength) {
    std::string dump = Dump(MakeTract(0, 0, 1, 0, false));
    std::uint64_t length = 0;
    // The highest accepted count, on a dump that still has only its 562 bytes.
    StandinDumps::PutUInt32(dump, 548, 65025);
    EXPECT_FALSE(FrameTractDump(dump, 1, length)); // framed, but the bytes are not all there
    // Fills up with zero bytes to 562 + 44 x 65025 = 2861662. Framing looks at the count and the
    // length, not at the dendrites, so zeros will do.
    dump.resize(562 + 44 * 65025);
    EXPECT_TRUE(FrameTractDump(dump, 1, length));
    EXPECT_EQ(length, 562u + 44u * 65025u);
    StandinDumps::PutUInt32(dump, 548, 65026);
    EXPECT_FALSE(FrameTractDump(dump, 1, length));
    EXPECT_FALSE(FrameTractDump(dump, 2, length));
}

// Calls ReadConnections with dumps already cut into spans, so neither a connection nor reply
// parsing is involved.
struct ReadConnectionsTest : ::testing::Test {
    std::vector<StandinDumps::Tract> tracts = {MakeTract(0, 0, 1, 3, false), MakeTract(1, 2, 1, 1, false)};
    BrainSpecification specification = Specification(tracts);
    std::vector<BrainLobe> lobes = Lobes(kNeurons);
    std::vector<std::string> dumps = {Dump(tracts[0]), Dump(tracts[1])};
    std::optional<TractCache> cache;
    BrainConnections record;

    // The spans point into the strings in dumps. Make them after the last change to dumps, since
    // replacing or resizing a string would leave them dangling.
    std::vector<TractSpan> Spans() {
        std::vector<TractSpan> spans;
        for (const auto& dump : dumps)
            spans.push_back({dump.data(), dump.size()});
        return spans;
    }
};

TEST_F(ReadConnectionsTest, EveryDendriteBecomesAConnectionAndAFullReadFillsTheCache) {
    // The two ticks at the end are that of the tracts and that of the state they are to be shown
    // with; they must be equal for the connections to count.
    ReadConnections(cache, kGuard.creature, specification, lobes, {0, 1}, Spans(), 600, 600, record);
    EXPECT_TRUE(record.note.empty());
    EXPECT_EQ(record.worldTick, 600);
    EXPECT_EQ(record.tracts, (std::vector<std::int32_t>{0, 1}));
    ASSERT_EQ(record.connections.size(), 4u);
    const BrainConnection& first = record.connections[0];
    EXPECT_EQ(first.sourceLobe, 0);
    EXPECT_EQ(first.destinationLobe, 1);
    EXPECT_EQ(first.group, 0);
    EXPECT_FALSE(first.hasSourceStateMask); // update order 0
    EXPECT_EQ(first.weights[0], 0.5f);
    // Tract 0 fills entries 0 to 2 with its 3 dendrites, so entry 3 is the single dendrite of
    // tract 1.
    EXPECT_EQ(record.connections[3].group, 1);
    EXPECT_TRUE(record.connections[3].hasSourceStateMask);
    EXPECT_EQ(record.connections[3].sourceLobe, 2);
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->creature, kGuard.creature);
    EXPECT_EQ(cache->tractSizes, specification.tractDumpSizes);
    // One pair of source and destination lobe for each tract, in tract order. ChooseTracts uses
    // the position in this list as the tract number.
    EXPECT_EQ(cache->lobePairs, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 1}, {2, 1}}));
}

TEST_F(ReadConnectionsTest, APartialReadLeavesTheCacheAlone) {
    dumps = {Dump(tracts[1])};
    // One of two tracts was read. The lobe pair of the other is unknown, and a cache with a gap
    // would make later choices by lobe miss it.
    ReadConnections(cache, kGuard.creature, specification, lobes, {1}, Spans(), 600, 600, record);
    EXPECT_EQ(record.connections.size(), 1u);
    EXPECT_FALSE(cache);
}

TEST_F(ReadConnectionsTest, ATickThatMovedOnDiscardsTheConnections) {
    ReadConnections(cache, kGuard.creature, specification, lobes, {0, 1}, Spans(), 601, 600, record);
    EXPECT_TRUE(record.connections.empty());
    EXPECT_EQ(record.note, "The game advanced while its connections were read");
    // The record gets no tick either, so the note is all that is left of the read.
    EXPECT_FALSE(record.worldTick);
    EXPECT_FALSE(cache);
}

TEST_F(ReadConnectionsTest, AnIdThatIsNotTheListedOneOrABadDumpGivesTheNote) {
    // The second dump carries ID 1 where the list says 5. The first dump was good, but its
    // connections are not kept: a record is either whole or empty.
    ReadConnections(cache, kGuard.creature, specification, lobes, {0, 5}, Spans(), 600, 600, record);
    EXPECT_TRUE(record.connections.empty());
    EXPECT_EQ(record.note, "Tract reply IDs are out of order");

    // A fresh record, so the note of the first call cannot pass for that of the second.
    BrainConnections second;
    StandinDumps::PutInt32(dumps[1], 8, -1);
    ReadConnections(cache, kGuard.creature, specification, lobes, {0, 1}, Spans(), 600, 600, second);
    EXPECT_TRUE(second.connections.empty());
    EXPECT_EQ(second.note, "Tract dump refers to an unknown current lobe.");
}

// Checks which tracts a request leads to before a state script is written. The cache is set by
// hand here, in the form a full read would store it.
struct ChooseTractsTest : ::testing::Test {
    std::vector<StandinDumps::Tract> tracts = {MakeTract(0, 0, 1, 3, false), MakeTract(1, 2, 1, 1, false),
                                               MakeTract(2, 2, 0, 1, false)};
    BrainSpecification specification = Specification(tracts);
    InspectionRequest request;
    std::optional<TractCache> cache;
    BrainConnections record;

    TractChoice Choose(FakeConnection& connection) {
        return ChooseTracts(request, specification, cache, kGuard.creature, connection, record);
    }
    // The smallest shared-memory capacity at which all tracts may be read along with the state:
    // 65536 bytes as a base, then the dump size plus 9 for each lobe and each tract.
    std::uint32_t FullEstimate() const {
        std::uint64_t estimate = 65536;
        for (auto size : specification.lobeDumpSizes)
            estimate += size + 9;
        for (auto size : specification.tractDumpSizes)
            estimate += size + 9;
        return static_cast<std::uint32_t>(estimate);
    }
};

TEST_F(ChooseTractsTest, TheModesAndTheCache) {
    FakeConnection connection(TransportKind::EngineSocket);
    request.connections = ConnectionsScope::None;
    EXPECT_TRUE(Choose(connection).tracts.empty());
    EXPECT_FALSE(record.requestedLobes);

    request.connections = ConnectionsScope::AllTracts;
    EXPECT_EQ(Choose(connection).tracts, (std::vector<std::int32_t>{0, 1, 2}));
    // A value outside the enumeration must not end in an empty choice.
    request.connections = static_cast<ConnectionsScope>(7); // read as all tracts
    EXPECT_EQ(Choose(connection).tracts, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_FALSE(record.requestedLobes);

    request.connections = ConnectionsScope::LobeTracts;
    EXPECT_TRUE(Choose(connection).tracts.empty());
    EXPECT_EQ(record.requestedLobes, std::vector<std::int32_t>{});

    request.lobes = {0};
    // Without lobe pairs there is no telling which tracts touch lobe 0, so all are read, and a
    // full read is also what fills the cache.
    EXPECT_EQ(Choose(connection).tracts, (std::vector<std::int32_t>{0, 1, 2})); // no cache yet
    cache = TractCache{kGuard.creature, specification.tractDumpSizes, {{0, 1}, {2, 1}, {2, 0}}};
    // By the pairs, tract 0 starts at lobe 0 and tract 2 ends there. Tract 1 runs from 2 to 1 and
    // is left out.
    EXPECT_EQ(Choose(connection).tracts, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(record.requestedLobes, std::vector<std::int32_t>{0});

    // Another creature, or another brain layout: the cache no longer applies.
    cache->creature.uniqueId = 1002;
    EXPECT_EQ(Choose(connection).tracts.size(), 3u);
    cache->creature.uniqueId = kGuard.creature.uniqueId;
    // 44 bytes are one dendrite more. The sizes serve as the mark of the layout, so a single
    // differing one makes the pairs unusable.
    cache->tractSizes.back() += 44;
    EXPECT_EQ(Choose(connection).tracts.size(), 3u);
}

TEST_F(ChooseTractsTest, OverSharedMemoryTooLargeAChoiceIsNeverSent) {
    FakeConnection connection(TransportKind::SharedMemory);
    connection.capacity = FullEstimate();
    request.connections = ConnectionsScope::AllTracts;
    EXPECT_EQ(Choose(connection).tracts.size(), 3u);

    // One byte below the estimate is enough to refuse the full choice.
    connection.capacity = FullEstimate() - 1;
    TractChoice all = Choose(connection);
    EXPECT_TRUE(all.tracts.empty());
    EXPECT_EQ(all.note, "The brain's tracts and lobes exceed the engine's shared-memory reply capacity");
    EXPECT_FALSE(all.findLobePairs);

    request.connections = ConnectionsScope::LobeTracts;
    request.lobes = {0};
    TractChoice byLobe = Choose(connection);
    EXPECT_TRUE(byLobe.tracts.empty());
    EXPECT_TRUE(byLobe.note.empty());
    // Here the size is no final answer: once the lobe pairs are known, the tracts of lobe 0 may
    // fit. The flag asks for that search, and the note stays empty because nothing has failed yet.
    EXPECT_TRUE(byLobe.findLobePairs);

    // With the cache the two tracts touching lobe 0 fit.
    cache = TractCache{kGuard.creature, specification.tractDumpSizes, {{0, 1}, {2, 1}, {2, 0}}};
    EXPECT_EQ(Choose(connection).tracts, (std::vector<std::int32_t>{0, 2}));
    // Below the 65536 base, so no choice of tracts can fit. The pairs are already known and
    // another search would not help, which is why the note appears in place of the flag.
    connection.capacity = 1000;
    TractChoice cut = Choose(connection);
    EXPECT_TRUE(cut.tracts.empty());
    EXPECT_EQ(cut.note, "The brain's tracts and lobes exceed the engine's shared-memory reply capacity");
    EXPECT_FALSE(cut.findLobePairs);
}

TEST(FindJoiningTracts, ReadsBatchesThatFitTheBudgetAndStoresTheCache) {
    const std::vector<StandinDumps::Tract> tracts = {
        MakeTract(0, 0, 1, 2, false), MakeTract(1, 2, 1, 2, false), MakeTract(2, 1, 0, 2, false)};
    const BrainSpecification specification = Specification(tracts);
    // The three tracts have 2 dendrites each, so one framed size stands for any of them.
    const std::uint64_t framed = specification.tractDumpSizes[0] + 9;
    FakeConnection connection(TransportKind::SharedMemory);
    // Two tracts per batch: 64 + 2 x framed fits, a third does not; each reply stays below the buffer.
    connection.capacity = static_cast<std::uint32_t>(64 + 2 * framed + 40);
    connection.Answer(TractReply(500, {tracts[0], tracts[1]}));
    connection.Answer(TractReply(500, {tracts[2]}));
    std::optional<TractCache> cache;
    std::string error;
    ASSERT_TRUE(
        FindJoiningTracts(connection, cache, kGuard.creature, 500, specification, Lobes(kNeurons), error))
        << error;
    ASSERT_EQ(connection.scripts.size(), 2u);
    EXPECT_NE(connection.scripts[0].find("brn: dmpt 0\nbrn: dmpt 1\nouts"), std::string::npos);
    EXPECT_NE(connection.scripts[1].find("brn: dmpt 2\nouts"), std::string::npos);
    // The tick passed in becomes the lower bound of the guard in the batch script.
    EXPECT_NE(connection.scripts[0].find("wtik >= 500"), std::string::npos);
    ASSERT_TRUE(cache);
    // The pairs of both batches end up in one list in tract order, so the pair from the second
    // batch stands at position 2.
    EXPECT_EQ(cache->lobePairs, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 1}, {2, 1}, {1, 0}}));
}

TEST(FindJoiningTracts, ATractLargerThanTheBudgetFailsAndKeepsTheOldCache) {
    const std::vector<StandinDumps::Tract> tracts = {MakeTract(0, 0, 1, 2, false),
                                                     MakeTract(1, 2, 1, 40, false)};
    const BrainSpecification specification = Specification(tracts);
    FakeConnection connection(TransportKind::SharedMemory);
    // Tract 0 needs its size plus 9 and the 64 of the batch, which the extra 200 bytes cover.
    // Tract 1 has 38 dendrites more, 1672 bytes, and does not fit even in a batch of its own.
    connection.capacity = static_cast<std::uint32_t>(specification.tractDumpSizes[0] + 200);
    connection.Answer(TractReply(500, {tracts[0]}));
    std::optional<TractCache> cache = TractCache{{"Old", "m", 1}, {}, {}};
    std::string error;
    EXPECT_FALSE(
        FindJoiningTracts(connection, cache, kGuard.creature, 500, specification, Lobes(kNeurons), error));
    EXPECT_EQ(error, "The tracts exceed the engine's shared-memory reply capacity");
    EXPECT_EQ(connection.scripts.size(), 1u); // the oversized batch is refused before sending
    // The first batch had succeeded, but the cache is replaced only when the search is complete,
    // so the old one is still there.
    EXPECT_EQ(cache->creature.worldName, "Old");
}

} // namespace
