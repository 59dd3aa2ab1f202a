// The Creatures 1 read cycle against a game inside the test process: which macros a cycle sends, the
// roster with its moniker and overview caches, the choice of the creature, the world identity and the
// creature read of engines before build 6.

#include "engine/reader/c1/C1Reader.h"

#include "engine/connection/ClassicSocketSupport.h"
#include "engine/connection/SfcCaos.h"
#include "engine/model/Vocabulary.h"
#include "engine/reader/c1/C1FakeGame.h"
#include "engine/reader/c1/C1Macros.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using C1Test::Creature;
using C1Test::FakeC1Game;

// The key of a world that neither a process id nor a name identifies. The 1 is the reader's
// counter, which rises with each reset, so identities from before a reset no longer match.
constexpr const char* kUnidentifiedKey1 = "C1 connection 1 (world identity unavailable)";

// Every test runs the scan of the games' ports over a range where nothing listens, so that a game or a
// stand-in running beside the tests is never found.
class C1ReaderTest : public testing::Test {
protected:
    // Failing here keeps the test body from running against ports outside the reserved range.
    void SetUp() override { ASSERT_TRUE(range_.Valid()); }

    EngineSnapshot Read(C1Reader& reader, const std::optional<CreatureIdentity>& pinned = std::nullopt,
                        const InspectionRequest& request = {}) {
        return reader.Read(stop, pinned, request);
    }

    // Passed to every Read. A test that sets it stops all its later cycles, as nothing clears it
    // again.
    std::atomic<bool> stop{false};

private:
    ClassicTest::ScopedScanRange range_;
};

// A build-5 world of two creatures over OLE automation, where no socket names the world.
FakeC1Game TwoCreatures() {
    // Ann is the selected creature and Bob has another genus, so that tests can tell selection,
    // pin and roster order apart.
    FakeC1Game game;
    game.creatures = {Creature(7, "mon7", "Ann"), Creature(9, "mon9", "Bob", 2)};
    game.norn = 7;
    return game;
}

// An empty world is a valid answer and not a failure: build, catalogue and time of capture are set
// as in a full one.
TEST_F(C1ReaderTest, EmptyRosterHasNoCreatureButItsWorld) {
    FakeC1Game game;
    C1Reader reader(game);
    const EngineSnapshot snapshot = Read(reader);
    EXPECT_EQ(snapshot.status, SnapshotStatus::NoCreature);
    EXPECT_EQ(snapshot.creature.error, "No C1 creature selected");
    EXPECT_TRUE(snapshot.roster.empty());
    EXPECT_EQ(snapshot.worldName, "World identity unavailable");
    EXPECT_EQ(snapshot.engineBuild, 5);
    EXPECT_EQ(snapshot.game, GameKind::Creatures1);
    EXPECT_NE(snapshot.capturedAt, 0);
    ASSERT_TRUE(snapshot.catalogue);
    EXPECT_EQ(snapshot.catalogue->Sections().count("C1 Metadata"), 1u);
}

TEST_F(C1ReaderTest, StopBeforeReadSendsNothing) {
    FakeC1Game game = TwoCreatures();
    C1Reader reader(game);
    // Set before the call, so the reader has to look at it before the first macro.
    stop = true;
    const EngineSnapshot snapshot = Read(reader);
    EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(snapshot.creature.error, "Stopping C1 connection");
    EXPECT_TRUE(game.scripts.empty());
}

TEST_F(C1ReaderTest, Build5ReadsTheGamesCreatureWithTheCoreMacro) {
    FakeC1Game game = TwoCreatures();
    // Reaches the reply only because creature 7 is also the selected one; its last value, 6, is
    // checked as the category below.
    game.creatures[0].attention = {55, 2, 5, 1, 6};
    C1Reader reader(game);
    InspectionRequest request;
    // A page is requested to show that it is handed back in the snapshot and that, before build 6,
    // it adds no macro to the six below.
    request.page = InspectionPage::BodyDetail;
    const EngineSnapshot snapshot = Read(reader, std::nullopt, request);
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;

    // Discovery, a moniker for each new creature, the overview, the confirmation, the core read.
    ASSERT_EQ(game.scripts.size(), 6u);
    EXPECT_EQ(game.scripts[0], C1Macros::DiscoveryMacro());
    EXPECT_EQ(game.scripts[1], C1Macros::MonikerMacro(7));
    EXPECT_EQ(game.scripts[2], C1Macros::MonikerMacro(9));
    EXPECT_EQ(game.scripts[3], C1Macros::OverviewMacro());
    // The second question for the moniker of creature 7, directly before the core read. It checks
    // that the handle still belongs to the creature chosen from the roster.
    EXPECT_EQ(game.scripts[4], C1Macros::MonikerMacro(7));
    EXPECT_EQ(game.scripts[5], C1Macros::CoreMacro(7));

    EXPECT_EQ(snapshot.captured, (CreatureIdentity{kUnidentifiedKey1, "mon7", 7}));
    EXPECT_EQ(snapshot.inspection.request, request);
    ASSERT_EQ(snapshot.roster.size(), 2u);
    EXPECT_EQ(snapshot.roster[0].identity, (CreatureIdentity{kUnidentifiedKey1, "mon7", 7}));
    EXPECT_EQ(snapshot.roster[0].name, "Ann"); // before build 6, from the overview table
    EXPECT_EQ(snapshot.roster[1].name, "Bob");
    EXPECT_EQ(snapshot.roster[1].genus, 2);

    EXPECT_TRUE(snapshot.creature.valid);
    EXPECT_EQ(snapshot.creature.name, "Ann");
    EXPECT_EQ(snapshot.creature.moniker, "mon7");
    EXPECT_EQ(snapshot.creature.uniqueId, 7);
    EXPECT_TRUE(snapshot.brain.lobes.empty());
    EXPECT_FALSE(snapshot.classicDetails);
    EXPECT_FALSE(snapshot.creatureRecord);

    ASSERT_TRUE(snapshot.c1Record);
    const C1Data::Snapshot& record = *snapshot.c1Record;
    EXPECT_EQ(record.worldKey, kUnidentifiedKey1);
    EXPECT_FALSE(record.worldIdentified);
    EXPECT_EQ(record.engineBuild, 5);
    // Before build 6 this field holds the handle.
    EXPECT_EQ(record.objectPointer, 7u);
    EXPECT_TRUE(record.selected);
    // Hours and minutes become minutes since midnight: 10 * 60 + 30 = 630.
    EXPECT_EQ(record.worldTimeMinutes, 10 * 60 + 30);
    EXPECT_TRUE(record.attention.present);
    EXPECT_EQ(record.attention.category, 6);
    ASSERT_TRUE(record.overview.present);
    EXPECT_EQ(record.overview.lifeForceText, "97%");
    EXPECT_EQ(record.overview.room, 3);
    EXPECT_EQ(record.brainReads, 0);
}

TEST_F(C1ReaderTest, SteadyWorldCostsThreeMacrosACycle) {
    FakeC1Game game = TwoCreatures();
    C1Reader reader(game);
    ASSERT_EQ(Read(reader).status, SnapshotStatus::CreatureData);
    // Drops the six macros of the first cycle, so only the second one is compared.
    game.scripts.clear();
    ASSERT_EQ(Read(reader).status, SnapshotStatus::CreatureData);
    // The whole list is compared, so an additional macro fails the test as well as a wrong order.
    // Creature 9 is not asked for its moniker and the overview is not repeated.
    EXPECT_EQ(game.scripts, (std::vector<std::string>{C1Macros::DiscoveryMacro(), C1Macros::MonikerMacro(7),
                                                      C1Macros::CoreMacro(7)}));
}

TEST_F(C1ReaderTest, OverviewIsAskedAgainAfterTwoSeconds) {
    FakeC1Game game = TwoCreatures();
    C1Reader reader(game);
    Read(reader);
    Read(reader);
    EXPECT_EQ(game.CountHolding("ovvd"), 1u);
    // Just over the two seconds for which the overview is kept. A shorter sleep would still meet
    // the kept table, and the two reads above have to fit inside that time.
    std::this_thread::sleep_for(std::chrono::milliseconds(2050));
    Read(reader);
    EXPECT_EQ(game.CountHolding("ovvd"), 2u);
}

TEST_F(C1ReaderTest, OverviewWithoutARecordIsAskedEveryCycle) {
    FakeC1Game game = TwoCreatures();
    // Holds no record, so there is nothing to keep and the next cycle asks again without waiting
    // for the two seconds.
    game.overview = "not an overview";
    C1Reader reader(game);
    const EngineSnapshot first = Read(reader);
    ASSERT_EQ(first.status, SnapshotStatus::CreatureData);
    // Before build 6 the overview is the source of the names, so the name is empty. The creature
    // is still read, and its sex is reported as -1, unknown.
    EXPECT_EQ(first.roster[0].name, "");
    EXPECT_FALSE(first.c1Record->overview.present);
    EXPECT_EQ(first.creature.sex, -1);
    Read(reader);
    EXPECT_EQ(game.CountHolding("ovvd"), 2u);
}

TEST_F(C1ReaderTest, NoSelectionInTheGame) {
    FakeC1Game game = TwoCreatures();
    // With neither a pin nor a selection the cycle ends after the roster, without a creature read.
    game.norn = 0;
    C1Reader reader(game);
    const EngineSnapshot snapshot = Read(reader);
    EXPECT_EQ(snapshot.status, SnapshotStatus::NoCreature);
    EXPECT_EQ(snapshot.creature.error, "No C1 creature selected");
    EXPECT_EQ(snapshot.roster.size(), 2u);
    EXPECT_EQ(game.CountHolding("QLC1CORE1"), 0u);
}

TEST_F(C1ReaderTest, PinnedCreatureIsReadInsteadOfTheGamesSelection) {
    FakeC1Game game = TwoCreatures();
    C1Reader reader(game);
    // World key, moniker and handle all have to match a roster entry.
    const CreatureIdentity bob{kUnidentifiedKey1, "mon9", 9};
    const EngineSnapshot snapshot = Read(reader, bob);
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_EQ(snapshot.captured, bob);
    EXPECT_EQ(snapshot.pinned, bob);
    EXPECT_FALSE(snapshot.c1Record->selected);
    // The game tells the attention only for its selected creature, so the target is explained by a
    // text and not shown as missing.
    EXPECT_EQ(snapshot.creature.targetText, "Select this creature in Creatures 1 to see its target.");

    // The handle 9 exists, but the moniker is not the one in the roster, so the creature counts as
    // gone.
    const EngineSnapshot wrongMoniker = Read(reader, CreatureIdentity{kUnidentifiedKey1, "other", 9});
    EXPECT_EQ(wrongMoniker.status, SnapshotStatus::NoCreature);
    EXPECT_EQ(wrongMoniker.creature.error, "Pinned C1 creature unavailable");
    EXPECT_EQ(wrongMoniker.roster.size(), 2u);
}

TEST_F(C1ReaderTest, CreatureVanishingBeforeItsMonikerIsLeftOut) {
    FakeC1Game game = TwoCreatures();
    game.intercept = [](const std::string& macro) -> std::optional<C1Test::FakeOutcome> {
        // Creature 9 is in the discovery reply but gone by the time its moniker is asked. The
        // length 9 is needed to keep the final NUL in the string; the reader has to recognise the
        // reply with it.
        if (macro == C1Macros::MonikerMacro(9))
            return C1Test::FakeOutcome{true, std::string("QLC1GONE\0", 9)};
        return std::nullopt;
    };
    C1Reader reader(game);
    const EngineSnapshot snapshot = Read(reader);
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData);
    ASSERT_EQ(snapshot.roster.size(), 1u);
    EXPECT_EQ(snapshot.roster[0].identity.uniqueId, 7);
    // Not cached, so asked again next cycle.
    game.scripts.clear();
    Read(reader);
    // Creature 9 is neither selected nor pinned, so the single question comes from the roster and
    // not from the check before the creature read.
    EXPECT_EQ(game.CountHolding(C1Macros::MonikerMacro(9)), 1u);
}

// A different genus under a known handle means the cached moniker may belong to another creature,
// so it is not used.
TEST_F(C1ReaderTest, GenusChangeAsksTheMonikerAgain) {
    FakeC1Game game = TwoCreatures();
    C1Reader reader(game);
    Read(reader);
    game.creatures[1].genus = 3;
    game.scripts.clear();
    const EngineSnapshot snapshot = Read(reader);
    EXPECT_EQ(game.CountHolding(C1Macros::MonikerMacro(9)), 1u);
    EXPECT_EQ(snapshot.roster[1].genus, 3);
}

TEST_F(C1ReaderTest, HandleTakenOverByAnotherCreatureIsNeverReadInItsPlace) {
    FakeC1Game game = TwoCreatures();
    C1Reader reader(game);
    const CreatureIdentity ann{kUnidentifiedKey1, "mon7", 7};
    ASSERT_EQ(Read(reader, ann).status, SnapshotStatus::CreatureData);

    // With the genus unchanged the discovery reply gives no hint, and only the check right before
    // the creature read can notice.
    game.creatures[0].moniker = "newcomer"; // same handle, same genus
    game.scripts.clear();
    const EngineSnapshot changed = Read(reader, ann);
    EXPECT_EQ(changed.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(changed.creature.error, "C1 creature changed while reading it");
    // The failed cycle hands out no roster, since its entry for handle 7 still carried the old
    // moniker.
    EXPECT_TRUE(changed.roster.empty());
    EXPECT_EQ(changed.worldName, "");

    // The stale moniker was dropped by the failure, so the roster is right in this cycle and the
    // pin simply finds no match.
    const EngineSnapshot unavailable = Read(reader, ann);
    EXPECT_EQ(unavailable.status, SnapshotStatus::NoCreature);
    EXPECT_EQ(unavailable.creature.error, "Pinned C1 creature unavailable");
    EXPECT_EQ(unavailable.roster[0].identity.moniker, "newcomer");
    // Covers both cycles, as the scripts were cleared before the first of them.
    EXPECT_EQ(game.CountHolding("QLC1CORE1"), 0u);
}

TEST_F(C1ReaderTest, DuplicateMonikerFailsTheCycle) {
    FakeC1Game game = TwoCreatures();
    // Two creatures under one moniker could not be told apart, so the whole cycle fails and none
    // of them is chosen.
    game.creatures[1].moniker = "mon7";
    C1Reader reader(game);
    const EngineSnapshot snapshot = Read(reader);
    EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(snapshot.creature.error, "Duplicate C1 creature moniker");
    // The build is known from the discovery reply, which was valid in itself.
    EXPECT_EQ(snapshot.engineBuild, 5);
}

TEST_F(C1ReaderTest, MalformedDiscoveryReplies) {
    // In order: an empty item after the end marker, too few items for the header, a creature with
    // handle 0, and an empty item where the end marker belongs. The first two fail as a reply, the
    // last two as a roster.
    const struct {
        const char* reply;
        const char* error;
    } cases[] = {
        {"QLC1DISC1|5|10|30|0|ENDROSTER|", "Invalid C1 discovery reply"},
        {"QLC1DISC1|5|10|30", "Invalid C1 discovery reply"},
        {"QLC1DISC1|5|10|30|0|0|1|0|ENDROSTER", "Invalid C1 creature roster"},
        {"QLC1DISC1|5|10|30|0|7|1|0|", "Invalid C1 creature roster"},
    };
    for (const auto& c : cases) {
        FakeC1Game game;
        // Queued, so it answers the first macro of the cycle, the discovery, in place of the
        // world.
        game.queued.push_back({true, c.reply});
        C1Reader reader(game);
        const EngineSnapshot snapshot = Read(reader);
        EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed) << c.reply;
        EXPECT_EQ(snapshot.creature.error, c.error) << c.reply;
    }
}

TEST_F(C1ReaderTest, RefusedMacroAndFailedTransport) {
    FakeC1Game game = TwoCreatures();
    // Sent and answered, but with a non-zero status: the reader quotes the game's text behind a
    // prefix of its own.
    game.queued.push_back({true, "Unknown command", 1});
    C1Reader reader(game);
    EXPECT_EQ(Read(reader).creature.error, "C1 rejected a query: Unknown command");

    // Not sent at all: the transport's message is shown as it is.
    game.queued.push_back({false, "", 0, "The game closed the connection"});
    EXPECT_EQ(Read(reader).creature.error, "The game closed the connection");
    // An empty message would leave the user without an explanation, so the reader puts in a
    // general one.
    game.queued.push_back({false, "", 0, ""});
    EXPECT_EQ(Read(reader).creature.error, "C1 communication failed");
}

// Without a process id or a name the reader cannot tell whether the same game answers after a
// failure, so it has to assume another one.
TEST_F(C1ReaderTest, TransportFailureOfAnUnidentifiedWorldVoidsItsIdentities) {
    FakeC1Game game = TwoCreatures();
    C1Reader reader(game);
    const EngineSnapshot first = Read(reader);
    ASSERT_EQ(first.status, SnapshotStatus::CreatureData);
    const CreatureIdentity pinned = *first.captured;

    game.queued.push_back({false, "", 0, "Lost"});
    // This cycle meets the failure; its snapshot is not needed, only the reset it causes.
    Read(reader);
    game.scripts.clear();
    const EngineSnapshot after = Read(reader, pinned);
    EXPECT_EQ(after.status, SnapshotStatus::NoCreature);
    EXPECT_EQ(after.creature.error,
              "The pinned creature is from an earlier world or connection. Choose a creature again.");
    EXPECT_EQ(after.roster[0].identity.worldName, "C1 connection 2 (world identity unavailable)");
    // The failure also forgot the monikers.
    EXPECT_EQ(game.CountHolding("dde: getb monk"), 2u);
}

struct ClockCase {
    const char* name;
    std::int32_t fromHour, fromMins, toHour, toMins;
    // True when the change has to count as another world and not as time that passed.
    bool reset;
};

class C1WorldClock : public C1ReaderTest, public testing::WithParamInterface<ClockCase> {};

// A clock that falls by more than half a day, 720 minutes, has passed midnight; a smaller fall
// means an older world was loaded. 14:00 to 01:59 is 840 to 119, a fall of 721, and keeps the
// world. 12:00 to 00:00 is a fall of exactly 720 and resets it.
TEST_P(C1WorldClock, FallOfTheClock) {
    const ClockCase& c = GetParam();
    FakeC1Game game = TwoCreatures();
    game.hour = c.fromHour;
    game.mins = c.fromMins;
    C1Reader reader(game);
    const EngineSnapshot first = Read(reader);
    ASSERT_EQ(first.status, SnapshotStatus::CreatureData);

    game.hour = c.toHour;
    game.mins = c.toMins;
    const EngineSnapshot next = Read(reader, first.captured);
    if (c.reset) {
        EXPECT_EQ(next.status, SnapshotStatus::NoCreature);
        // The cycle goes on after the reset, so the roster already carries the second key.
        EXPECT_EQ(next.roster[0].identity.worldName, "C1 connection 2 (world identity unavailable)");
    } else {
        EXPECT_EQ(next.status, SnapshotStatus::CreatureData) << next.creature.error;
        EXPECT_EQ(next.captured, first.captured);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, C1WorldClock,
                         testing::Values(ClockCase{"Forward", 10, 30, 10, 31, false},
                                         ClockCase{"Unchanged", 10, 30, 10, 30, false},
                                         ClockCase{"PastMidnight", 23, 59, 0, 0, false},
                                         ClockCase{"PastMidnightAfterAPause", 14, 0, 1, 59, false},
                                         ClockCase{"JustOverHalfADay", 12, 1, 0, 0, false},
                                         ClockCase{"HalfADay", 12, 0, 0, 0, true},
                                         ClockCase{"OneMinuteBack", 10, 30, 10, 29, true},
                                         ClockCase{"AnHourBack", 10, 30, 9, 30, true}),
                         [](const testing::TestParamInfo<ClockCase>& info) {
                             // The names become part of the test names, where GoogleTest accepts
                             // no blanks or punctuation.
                             return std::string(info.param.name);
                         });

TEST_F(C1ReaderTest, BuildChangeResetsTheWorld) {
    FakeC1Game game = TwoCreatures();
    C1Reader reader(game);
    const EngineSnapshot first = Read(reader);
    // Clock and creatures stay the same, so the build alone causes the reset.
    game.build = 4;
    const EngineSnapshot next = Read(reader, first.captured);
    EXPECT_EQ(next.status, SnapshotStatus::NoCreature);
    EXPECT_EQ(next.engineBuild, 4);
}

TEST_F(C1ReaderTest, Build6CapturesInsteadOfTheCoreMacro) {
    FakeC1Game game = TwoCreatures();
    game.build = 6;
    C1Reader reader(game);
    const EngineSnapshot snapshot = Read(reader);
    // This game knows no monitor command, so the layout read that opens the capture is refused.
    EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(snapshot.creature.error, "C1 rejected a query: Unknown macro");
    EXPECT_EQ(snapshot.engineBuild, 6);
    // A refused capture does not fall back to the core macro.
    EXPECT_EQ(game.CountHolding("QLC1CORE1"), 0u);
    EXPECT_EQ(game.CountHolding("QLC1LAYOUT1"), 1u);
}

TEST_F(C1ReaderTest, Build6RosterNamesComeFromTheDiscoveryReply) {
    FakeC1Game game = TwoCreatures();
    game.build = 6;
    // Holds both characters that are escaped in the reply, so the reader has to undo the escapes
    // before it splits or shows the name.
    game.creatures[0].name = "A|n\\n";
    // Without a selection the cycle ends after the roster and does not reach the capture, which
    // this fake refuses.
    game.norn = 0;
    C1Reader reader(game);
    const EngineSnapshot snapshot = Read(reader);
    ASSERT_EQ(snapshot.roster.size(), 2u);
    EXPECT_EQ(snapshot.roster[0].name, "A|n\\n");
    // The overview is still asked once, although the names no longer depend on it.
    EXPECT_EQ(game.CountHolding("ovvd"), 1u);
}

TEST_F(C1ReaderTest, NamesThatAreNotUtf8AreReadAsWindows1252) {
    FakeC1Game game = TwoCreatures();
    game.build = 6;
    // The byte E9 at the end of the text is not valid UTF-8. In Windows-1252 it is an e with an
    // acute accent, which is C3 A9 in UTF-8.
    game.creatures[0].name = "Ren\xe9";
    game.norn = 0;
    C1Reader reader(game);
    EXPECT_EQ(Read(reader).roster[0].name, wxString::FromUTF8("Ren\xc3\xa9"));
}

TEST_F(C1ReaderTest, CoreReadFailureEndsTheCycle) {
    FakeC1Game game = TwoCreatures();
    game.intercept = [](const std::string& macro) -> std::optional<C1Test::FakeOutcome> {
        // The check of the moniker still succeeds, and the creature is gone one macro later. The
        // check cannot cover this gap, so the core reply has to be tested for QLC1GONE too.
        if (macro == C1Macros::CoreMacro(7))
            return C1Test::FakeOutcome{true, "QLC1GONE"};
        return std::nullopt;
    };
    C1Reader reader(game);
    const EngineSnapshot snapshot = Read(reader);
    EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(snapshot.creature.error, "C1 creature disappeared while reading it");
    // Neither a record nor a captured identity is left behind, so a failed read cannot pass for an
    // older creature.
    EXPECT_FALSE(snapshot.c1Record);
    EXPECT_FALSE(snapshot.captured);
}

TEST_F(C1ReaderTest, ImplausibleCreatureIsRefused) {
    FakeC1Game game = TwoCreatures();
    // The reply is well formed, so only the check of the values themselves can refuse it.
    game.creatures[0].lifeStage = 8;
    C1Reader reader(game);
    EXPECT_EQ(Read(reader).creature.error, "Invalid C1 creature identity or state");
}

TEST_F(C1ReaderTest, DestroyingAReaderThatNeverCapturedSendsNothing) {
    FakeC1Game game = TwoCreatures();
    {
        // The inner scope destroys the reader before the macros are counted, so a macro sent by
        // its destructor would be seen.
        C1Reader reader(game);
        Read(reader);
    }
    EXPECT_EQ(game.CountHolding("mmon"), 0u);
}

// --- World identity over the CAOS socket --------------------------------------------------------------

std::string InfoReply(int pid, const std::string& world, int game = 1) {
    // The lines the socket sends about its game. The world's name and the process id end up in the
    // identity key, and `game` tells which game is answering.
    const std::string body = "game=" + std::to_string(game) + "\ntitle=Creatures 1\nbuild=5\nworld=" + world +
                             "\npid=" + std::to_string(pid) + "\nwine=0\n";
    // The header states the length of the body in bytes: process id 4242 and world Albia make a
    // body of 61, so the first line ends in "OK 61".
    return "SFC-CAOS/1 OK " + std::to_string(body.size()) + "\n" + body;
}

// The fake still answers the macros inside the process. Only the question about the world goes
// through a real socket, to the port in these settings, so a test runs a small server there.
FakeC1Game SocketGame(int port) {
    FakeC1Game game(CreatureConnection::TransportKind::ClassicSocket);
    game.creatures = {Creature(7, "mon7", "Ann")};
    game.norn = 7;
    game.settings.fixedPort = true;
    game.settings.port = port;
    game.settings.replyTimeoutMs = 2000;
    game.settings.connectTimeoutMs = 500;
    return game;
}

TEST_F(C1ReaderTest, ChosenPortNamesTheWorld) {
    ClassicTest::RawServer server(InfoReply(4242, "Albia"), std::string());
    FakeC1Game game = SocketGame(server.Port());
    C1Reader reader(game);
    const EngineSnapshot snapshot = Read(reader);
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_EQ(snapshot.worldName, "Albia");
    // Process id, counter and world name. The counter is 1, as this is the first world the reader
    // has seen.
    EXPECT_EQ(snapshot.captured->worldName, "C1:4242:1:Albia");
    EXPECT_EQ(snapshot.c1Record->worldProcessId, 4242);
    EXPECT_TRUE(snapshot.c1Record->worldIdentified);
}

TEST_F(C1ReaderTest, TransportFailureOfAnIdentifiedWorldKeepsItsKey) {
    ClassicTest::RawServer server(InfoReply(4242, "Albia"), std::string());
    FakeC1Game game = SocketGame(server.Port());
    C1Reader reader(game);
    const EngineSnapshot first = Read(reader);
    ASSERT_EQ(first.status, SnapshotStatus::CreatureData);
    game.queued.push_back({false, "", 0, "Lost"});
    // This cycle fails like any other, but the pin is kept for the next one.
    EXPECT_EQ(Read(reader, first.captured).creature.error, "Lost");
    const EngineSnapshot again = Read(reader, first.captured);
    // The socket names the same process and world as before, so the identity survives a failure
    // that would void it over OLE automation.
    EXPECT_EQ(again.status, SnapshotStatus::CreatureData) << again.creature.error;
    EXPECT_EQ(again.captured, first.captured);
}

TEST_F(C1ReaderTest, GameRestartedVoidsThePin) {
    auto server = std::make_unique<ClassicTest::RawServer>(InfoReply(4242, "Albia"), std::string());
    FakeC1Game game = SocketGame(server->Port());
    C1Reader reader(game);
    const EngineSnapshot first = Read(reader);
    ASSERT_EQ(first.status, SnapshotStatus::CreatureData);

    // The new server is created before the old one is destroyed, so it has a port of its own,
    // which the settings have to take over in the next line.
    server = std::make_unique<ClassicTest::RawServer>(InfoReply(4343, "Albia"), std::string());
    game.settings.port = server->Port();
    const EngineSnapshot next = Read(reader, first.captured);
    EXPECT_EQ(next.status, SnapshotStatus::NoCreature);
    EXPECT_EQ(next.creature.error,
              "The pinned creature is from an earlier world or connection. Choose a creature again.");
    // The world's name is unchanged; the new process id alone makes it another world and raises
    // the counter to 2.
    EXPECT_EQ(next.roster[0].identity.worldName, "C1:4343:2:Albia");
}

TEST_F(C1ReaderTest, ChosenPortThatIsNotCreatures1FailsTheCycle) {
    // The server answers correctly but says that it serves game 2.
    ClassicTest::RawServer server(InfoReply(4242, "Albia", 2), std::string());
    FakeC1Game game = SocketGame(server.Port());
    C1Reader reader(game);
    const EngineSnapshot snapshot = Read(reader);
    EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(snapshot.creature.error, "No Creatures 1 game responded on the selected port.");
    // The game is identified before the first macro, so another game is not sent macros meant for
    // Creatures 1.
    EXPECT_TRUE(game.scripts.empty());
}

TEST_F(C1ReaderTest, SocketTransportWithoutAnyWorldFailsTheCycle) {
    FakeC1Game game = SocketGame(0);
    // With no chosen port the reader scans its range, where nothing listens. Over a socket this
    // ends the cycle; the key for unidentified worlds is not used here as it is over OLE
    // automation.
    game.settings.fixedPort = false;
    C1Reader reader(game);
    const EngineSnapshot snapshot = Read(reader);
    EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(snapshot.creature.error, "Unable to identify the C1 socket world");
    EXPECT_EQ(snapshot.worldName, "");
}

} // namespace
