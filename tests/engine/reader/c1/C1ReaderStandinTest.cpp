// The Creatures 1 reader against the stand-in game as a separate process, over the real CAOS socket:
// a world of build 5 read with the core macro, the world identity across restarts, reloads and the
// clock passing midnight, several worlds at once, and a creature replaced under its handle.

#include "engine/reader/c1/C1Reader.h"

#include "engine/connection/ClassicSocketConnection.h"
#include "engine/connection/ClassicSocketSupport.h"
#include "engine/model/Vocabulary.h"
#include "engine/reader/RecordingConnection.h"
#include "engine/reader/c1/C1Macros.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using CreatureConnection::C1C2SocketConnection;
using CreatureConnection::ConnectionSettings;

// Port 0 means no chosen port: fixedPort stays false and the world has to be found by the scan.
// Any other value fixes the reader to that port.
ConnectionSettings SocketSettings(int port) {
    ConnectionSettings settings;
    settings.port = port;
    settings.fixedPort = port != 0;
    settings.classicGame = GameKind::Creatures1;
    settings.replyTimeoutMs = 3000;
    settings.connectTimeoutMs = 1000;
    return settings;
}

// The stand-in world of Creatures 1 on a port of its own, and a reader that talks to it.
class C1Standin : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test scans without a range
    // of its own.
    void SetUp() override { ASSERT_TRUE(range.Valid()); }

    // The settings take the port from the running process, since with port 0 the number is known
    // only after the start. Calling it again after a stop points the same connection at the new
    // process.
    void Start(std::vector<std::string> options, int port = 0) {
        ASSERT_TRUE(ClassicTest::StartClassic(standin, 1, port, std::move(options))) << standin.Error();
        connection.SetSettings(SocketSettings(standin.Port()));
    }

    EngineSnapshot Read(C1Reader& reader, const std::optional<CreatureIdentity>& pinned = std::nullopt) {
        return reader.Read(stop, pinned, InspectionRequest{});
    }

    // The identity key is made of the process id, a counter kept by the reader and the world's
    // name, for example C1:4242:2:World 1. The process id is read at the time of the call, so
    // after a restart this gives the key of the new process.
    std::string Key(int generation) const {
        return "C1:" + std::to_string(standin.Pid()) + ":" + std::to_string(generation) + ":World 1";
    }

    // Declared before the connection, so the connection is destroyed while the process object
    // still exists.
    QuorlinTest::StandinProcess standin;
    C1C2SocketConnection connection;
    std::atomic<bool> stop{false};
    // The scan of the games' ports looks at a range of its own, away from any game beside the tests.
    ClassicTest::ScopedScanRange range;
};

TEST_F(C1Standin, Build5WorldIsReadWithTheCoreMacro) {
    // The test expects exactly 10:00 later on, so the game's clock must not move while it runs.
    Start({"--classic-build", "5", "--classic-tick-ms", "0"});
    ReaderTest::RecordingConnection recording(connection);
    C1Reader reader(recording);
    const EngineSnapshot snapshot = Read(reader);
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_EQ(snapshot.engineBuild, 5);
    EXPECT_EQ(snapshot.worldName, "World 1");
    // Fatal, because the first entry is indexed below.
    ASSERT_EQ(snapshot.roster.size(), 3u);
    for (const CreatureEntry& entry : snapshot.roster) {
        EXPECT_EQ(entry.identity.worldName, Key(1));
        EXPECT_EQ(entry.identity.moniker.size(), 4u);
        EXPECT_FALSE(entry.name.empty()); // before build 6 the names come from the overview table
    }
    EXPECT_EQ(snapshot.roster[0].name, "Alba");
    ASSERT_TRUE(snapshot.captured);
    EXPECT_EQ(*snapshot.captured, snapshot.roster[0].identity); // the game's selected creature

    EXPECT_TRUE(snapshot.creature.valid);
    EXPECT_EQ(snapshot.creature.name, "Alba");
    EXPECT_EQ(snapshot.creature.game, GameKind::Creatures1);
    // The core macro asks for no lobes, so the brain stays empty although the creature is valid.
    EXPECT_TRUE(snapshot.brain.lobes.empty());
    ASSERT_TRUE(snapshot.c1Record);
    const C1Data::Snapshot& record = *snapshot.c1Record;
    EXPECT_TRUE(record.selected);
    EXPECT_TRUE(record.worldIdentified);
    EXPECT_EQ(record.worldProcessId, standin.Pid());
    EXPECT_EQ(record.family, 4);
    EXPECT_EQ(record.worldTimeMinutes, 10 * 60);
    EXPECT_TRUE(record.attention.present);
    EXPECT_TRUE(record.overview.present);
    EXPECT_EQ(record.overview.healthText, "Healthy");
    EXPECT_GT(record.boundsRight, record.boundsLeft);

    // A steady world costs three macros a cycle.
    recording.scripts.clear();
    // The three are the discovery, the question for the moniker and the core read. The monikers
    // are cached by now, and the overview table is still young enough not to be asked again.
    ASSERT_EQ(Read(reader).status, SnapshotStatus::CreatureData);
    EXPECT_EQ(recording.scripts.size(), 3u);
    EXPECT_EQ(recording.CountHolding("QLC1CORE1"), 1u);
}

// The world's name comes from the socket and the build from the discovery reply, so both are there
// without any creature.
TEST_F(C1Standin, EmptyWorldHasNoCreature) {
    Start({"--classic-build", "5", "--classic-creatures", "0"});
    C1Reader reader(connection);
    const EngineSnapshot snapshot = Read(reader);
    EXPECT_EQ(snapshot.status, SnapshotStatus::NoCreature);
    EXPECT_EQ(snapshot.creature.error, "No C1 creature selected");
    EXPECT_TRUE(snapshot.roster.empty());
    EXPECT_EQ(snapshot.worldName, "World 1");
    EXPECT_EQ(snapshot.engineBuild, 5);
}

TEST_F(C1Standin, ClockPassingMidnightKeepsTheWorld) {
    // A game minute is ten ticks: 20 ms ticks make a minute pass every 200 ms.
    Start({"--classic-build", "5", "--classic-clock", "23:58", "--classic-tick-ms", "20"});
    C1Reader reader(connection);
    const EngineSnapshot before = Read(reader);
    ASSERT_EQ(before.status, SnapshotStatus::CreatureData) << before.creature.error;
    // A lower bound and not an exact value: the clock already runs, and 23:59 may have come before
    // this read.
    ASSERT_GE(before.c1Record->worldTimeMinutes, 23 * 60 + 58);
    // At 200 ms a minute this is about six game minutes, from 23:58 to roughly 00:04.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    const EngineSnapshot after = Read(reader, before.captured);
    ASSERT_EQ(after.status, SnapshotStatus::CreatureData) << after.creature.error;
    // Proves that the clock really wrapped; without it the test could pass on a clock that stood
    // still. Half an hour of game time, six seconds of real time, leaves room for a slow machine.
    EXPECT_LT(after.c1Record->worldTimeMinutes, 30);
    EXPECT_EQ(after.captured, before.captured);
}

TEST_F(C1Standin, ReloadedWorldVoidsThePin) {
    // The world is loaded again from an older save right after the first creature read.
    Start({"--classic-build", "5", "--classic-tick-ms", "0", "--classic-world-fault", "reload",
           "--classic-fault-marker", "QLC1CORE1"});
    C1Reader reader(connection);
    const EngineSnapshot first = Read(reader);
    ASSERT_EQ(first.status, SnapshotStatus::CreatureData) << first.creature.error;
    // The fault strikes after the first core read, so the first cycle is whole and this one is the
    // first to meet the reloaded world.
    const EngineSnapshot next = Read(reader, first.captured);
    EXPECT_EQ(next.status, SnapshotStatus::NoCreature);
    EXPECT_EQ(next.creature.error,
              "The pinned creature is from an earlier world or connection. Choose a creature again.");
    // The roster is filled although the pin was refused: the cycle succeeded, only under a new
    // identity. The process is the same, so the counter alone tells the two worlds apart.
    EXPECT_EQ(next.roster[0].identity.worldName, Key(2));
}

TEST_F(C1Standin, GameRestartedUnderTheSamePortVoidsThePin) {
    Start({"--classic-build", "5"});
    // Kept so that the second process can take the very same port; the reader must not notice the
    // restart by the port.
    const int port = standin.Port();
    C1Reader reader(connection);
    const EngineSnapshot first = Read(reader);
    ASSERT_EQ(first.status, SnapshotStatus::CreatureData) << first.creature.error;

    standin.Stop();
    Start({"--classic-build", "5"}, port);
    const EngineSnapshot next = Read(reader, first.captured);
    EXPECT_EQ(next.status, SnapshotStatus::NoCreature) << next.creature.error;
    EXPECT_EQ(next.creature.error,
              "The pinned creature is from an earlier world or connection. Choose a creature again.");
    // The process id in the key is the new one, and the counter goes on because the same reader
    // lives through the restart.
    EXPECT_EQ(next.roster[0].identity.worldName, Key(2));
}

TEST_F(C1Standin, HandleTakenOverByAnotherCreature) {
    Start(
        {"--classic-build", "5", "--classic-world-fault", "replace", "--classic-fault-marker", "QLC1CORE1"});
    C1Reader reader(connection);
    const EngineSnapshot first = Read(reader);
    ASSERT_EQ(first.status, SnapshotStatus::CreatureData) << first.creature.error;

    // The roster still carries the cached moniker, so the pin matches at first. The question for
    // the moniker just before the creature read then gets the new one, and the cycle fails instead
    // of showing another creature's data.
    const EngineSnapshot changed = Read(reader, first.captured);
    EXPECT_EQ(changed.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(changed.creature.error, "C1 creature changed while reading it");
    // The failure made the reader drop the old moniker, so the roster now shows the newcomer. The
    // pin matches no entry, which is a missing creature and no longer a failed read.
    const EngineSnapshot unavailable = Read(reader, first.captured);
    EXPECT_EQ(unavailable.status, SnapshotStatus::NoCreature);
    EXPECT_EQ(unavailable.creature.error, "Pinned C1 creature unavailable");
    // The same handle with another moniker: the handle alone does not identify a creature.
    EXPECT_EQ(unavailable.roster[0].identity.uniqueId, first.captured->uniqueId);
    EXPECT_NE(unavailable.roster[0].identity.moniker, first.captured->moniker);
}

TEST_F(C1Standin, WorldFoundByTheScanIsRemembered) {
    // Started directly and not through Start, which would put the port into the settings and leave
    // nothing to scan for.
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 1, range.Port(3), {"--classic-build", "5"}))
        << standin.Error();
    connection.SetSettings(SocketSettings(0));
    C1Reader reader(connection);
    const EngineSnapshot snapshot = Read(reader);
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_EQ(snapshot.captured->worldName, Key(1));

    // The port that answered is asked first from now on, so a second world does not make the user choose.
    QuorlinTest::StandinProcess second;
    // The second world takes index 1 of the range, ahead of the first world's 3, so a scan that
    // simply took the first answer would switch worlds here.
    ASSERT_TRUE(ClassicTest::StartClassic(second, 1, range.Port(1), {"--classic-build", "5"}))
        << second.Error();
    const EngineSnapshot next = Read(reader, snapshot.captured);
    EXPECT_EQ(next.status, SnapshotStatus::CreatureData) << next.creature.error;
    EXPECT_EQ(next.captured, snapshot.captured);
}

// Both worlds run before the first read, so the reader has no earlier port to prefer.
TEST_F(C1Standin, SeveralWorldsAskForAChoice) {
    QuorlinTest::StandinProcess second;
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 1, range.Port(1), {"--classic-world", "Albia"}))
        << standin.Error();
    ASSERT_TRUE(ClassicTest::StartClassic(second, 1, range.Port(4), {"--classic-world", "Shee Ark"}))
        << second.Error();
    connection.SetSettings(SocketSettings(0));
    ReaderTest::RecordingConnection recording(connection);
    C1Reader reader(recording);
    const EngineSnapshot snapshot = Read(reader);
    EXPECT_EQ(snapshot.status, SnapshotStatus::ChooseEngine);
    EXPECT_EQ(snapshot.creature.error, "Select a C1 engine socket port");
    // Fatal, because both entries are indexed below.
    ASSERT_EQ(snapshot.engines.size(), 2u);
    EXPECT_EQ(snapshot.engines[0].port, range.Port(1));
    EXPECT_EQ(snapshot.engines[0].world, "Albia");
    EXPECT_EQ(snapshot.engines[1].world, "Shee Ark");
    // No time of capture is set, since no creature world was read.
    EXPECT_EQ(snapshot.capturedAt, 0);
    // The choice has to be made before any macro goes out; otherwise one of the two games would be
    // asked at random.
    EXPECT_TRUE(recording.scripts.empty());
}

TEST_F(C1Standin, ChosenPortWithoutAGame) {
    // No process is started, so nothing listens on this port. A chosen port is final: the reader
    // reports it and does not look for another one.
    connection.SetSettings(SocketSettings(range.Port(2)));
    C1Reader reader(connection);
    const EngineSnapshot snapshot = Read(reader);
    EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(snapshot.creature.error, "No Creatures 1 game responded on the selected port.");
}

} // namespace
