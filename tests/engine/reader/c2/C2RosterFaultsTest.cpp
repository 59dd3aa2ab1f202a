// The Creatures 2 discovery reply's roster as a game might garble it: which roster fails, with which
// message, and which reads, against a connection that answers the discovery macro alone.

#include "engine/reader/c2/C2Reader.h"

#include "engine/reader/FakeEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

// The game's socket, answering the discovery macro with `reply`.
ReaderTest::FakeConnection GameAnswering(std::string reply) {
    ReaderTest::FakeConnection game(CreatureConnection::TransportKind::ClassicSocket);
    game.Answer(std::move(reply));
    return game;
}

struct RosterCase {
    const char* name;
    const char* roster; // the discovery reply after its tick and paused flag
    SnapshotStatus status;
    const char* message;
    std::size_t entries; // roster rows kept
};

constexpr const char* ambiguous = "Invalid or ambiguous C2 creature roster";
constexpr const char* incomplete = "Incomplete C2 creature roster";
constexpr const char* none = "No C2 creature selected";

const RosterCase rosterCases[] = {
    {"TwoCreatures", "ENTRY|A1|1|1|Ann|ENTRY|B2|2|1|Bob|ENDROSTER|NONE|ENDDISC", SnapshotStatus::NoCreature,
     none, 2},
    {"Empty", "ENDROSTER|NONE|ENDDISC", SnapshotStatus::NoCreature, none, 0},
    // Monikers are told apart as the game wrote them.
    {"MonikersDifferingInCase", "ENTRY|A1|1|1|Ann|ENTRY|a1|2|1|Bob|ENDROSTER|NONE|ENDDISC",
     SnapshotStatus::NoCreature, none, 2},
    {"MonikerTwice", "ENTRY|A1|1|1|Ann|ENTRY|A1|2|1|Bob|ENDROSTER|NONE|ENDDISC",
     SnapshotStatus::RefreshFailed, ambiguous, 0},
    {"UnidTwice", "ENTRY|A1|7|1|Ann|ENTRY|B2|3|1|Bob|ENTRY|C3|7|1|Cy|ENDROSTER|NONE|ENDDISC",
     SnapshotStatus::RefreshFailed, ambiguous, 0},
    {"GenusBeyond255", "ENTRY|A1|1|256|Ann|ENDROSTER|NONE|ENDDISC", SnapshotStatus::RefreshFailed, ambiguous,
     0},
    {"NameWithABadEscape", "ENTRY|A1|1|1|A\\nn|ENDROSTER|NONE|ENDDISC", SnapshotStatus::RefreshFailed,
     ambiguous, 0},
    {"CutShort", "ENTRY|A1|1|1|Ann|ENT", SnapshotStatus::RefreshFailed, incomplete, 0},
    {"WithoutItsEnd", "ENTRY|A1|1|1|Ann|ROSTEREND|NONE|ENDDISC", SnapshotStatus::RefreshFailed, incomplete,
     0},
    // A creature listed twice is the fault, wherever the roster ends after it.
    {"MonikerTwiceThenCutShort", "ENTRY|A1|1|1|Ann|ENTRY|A1|2|1|Bob|", SnapshotStatus::RefreshFailed,
     ambiguous, 0},
    {"UnidTwiceThenWithoutItsEnd", "ENTRY|A1|1|1|Ann|ENTRY|B2|1|1|Bob|ROSTEREND|NONE|ENDDISC",
     SnapshotStatus::RefreshFailed, ambiguous, 0},
    {"MonikerTwiceThenABadEntry", "ENTRY|A1|1|1|Ann|ENTRY|A1|2|1|Bob|ENTRY|0|3|1|Cy|ENDROSTER|NONE|ENDDISC",
     SnapshotStatus::RefreshFailed, ambiguous, 0},
};

class C2RosterFaults : public testing::TestWithParam<RosterCase> {};

TEST_P(C2RosterFaults, RosterReadsOrFailsWithItsMessage) {
    const RosterCase& c = GetParam();
    ReaderTest::FakeConnection game = GameAnswering(std::string("QLC2BUILD|46|QLC2DISC1|10|0|") + c.roster);
    const C2Read::WorldIdentity world{"Albia", 4120, true};
    C2Reader reader(game, {}, [world](std::vector<EngineChoice>&) { return world; });
    const std::atomic<bool> stop{false};
    const EngineSnapshot snapshot = reader.Read(stop, std::nullopt, InspectionRequest{});
    EXPECT_EQ(snapshot.status, c.status);
    EXPECT_EQ(snapshot.creature.error, c.message);
    ASSERT_EQ(snapshot.roster.size(), c.entries);
    // Nothing but the discovery macro went to the game: a capture would drain its events.
    EXPECT_EQ(game.scripts.size(), 1u);
    if (c.entries == 2) {
        EXPECT_EQ(snapshot.roster[0].identity.worldName, "C2:4120:1:Albia");
        EXPECT_EQ(snapshot.roster[0].identity.moniker, "A1");
        EXPECT_EQ(snapshot.roster[0].identity.uniqueId, 1);
        EXPECT_EQ(snapshot.roster[0].name, "Ann");
        EXPECT_EQ(snapshot.roster[1].name, "Bob");
        EXPECT_EQ(snapshot.roster[1].identity.uniqueId, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Rosters, C2RosterFaults, testing::ValuesIn(rosterCases),
                         [](const testing::TestParamInfo<RosterCase>& info) { return info.param.name; });

// The selected creature's record keeps its roster name's own bytes, whichever entry it is.
TEST(C2RosterSelection, TheSelectedCreatureIsFoundAmongTheEntries) {
    ReaderTest::FakeConnection game = GameAnswering(
        "QLC2BUILD|46|QLC2DISC1|10|0|ENTRY|A1|1|1|Ann|ENTRY|B2|2|1|Bob|ENDROSTER|SELECTED|C3|3|ENDDISC");
    const C2Read::WorldIdentity world{"Albia", 4120, true};
    C2Reader reader(game, {}, [world](std::vector<EngineChoice>&) { return world; });
    const std::atomic<bool> stop{false};
    const EngineSnapshot snapshot = reader.Read(stop, std::nullopt, InspectionRequest{});
    EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(snapshot.creature.error, "Selected C2 creature is missing from the roster");
    EXPECT_EQ(game.scripts.size(), 1u);
}

} // namespace
