// The Creatures 3 / Docking Station reader hands every call of a Creatures 2 target to its Creatures 2
// reader, and automatic detection finds a Creatures 2 socket game on a system without OLE automation;
// against the stand-in as a separate process.

#include "engine/connection/EngineDetection.h"
#include "engine/connection/OwnEngines.h"
#include "engine/reader/EngineReader.h"
#include "engine/reader/c2/C2StandinSupport.h"

#include <gtest/gtest.h>

namespace {

using C2Test::StartC2;
using C2Test::WorldState;

// One reader is taken through reading, stepping, a command and event polling, each with an effect
// that shows which game's macros were used.
TEST(C2EngineReader, ReadPauseCommandAndEventPollGoToTheCreatures2Reader) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 46, {"--classic-start-tick", "800"})) << standin.Error();
    CreatureConnection::C1C2SocketConnection socket;
    socket.SetSettings(C2Test::FixedSocket(standin.Port()));
    ReaderTest::RecordingConnection recording(socket);
    {
        // The inner block ends the reader's life before the last checks, while the recording and
        // the socket it writes through are still there to carry its closing macro.
        EngineReader reader(recording, {}, GameKind::Creatures2, {});
        std::atomic<bool> stop{false};
        const EngineSnapshot snapshot = reader.Read(stop, std::nullopt, {});
        ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
        EXPECT_EQ(snapshot.game, GameKind::Creatures2);
        std::string error;
        EXPECT_TRUE(reader.PauseOrStep(GameControl::Step, error)) << error;
        EXPECT_EQ(WorldState(standin.Port())["tick"], "801");
        EngineCommand chemical;
        chemical.kind = CommandKind::SetChemical;
        // The identity comes from the reading just made, so the command is meant for the creature
        // and world that are there now.
        chemical.creature = *snapshot.captured;
        chemical.chemical = 4;
        chemical.value = 60;
        EXPECT_TRUE(reader.Execute(chemical, error)) << error;
        InspectionRequest request;
        reader.ReadMonitorOnly(request);
        // Two polls send one event macro between them: with recording turned off, the second adds
        // none. It does not switch the monitor off either, as the state of 1 below shows.
        request.classic.recordEvents = false;
        reader.ReadMonitorOnly(request);
        EXPECT_EQ(recording.CountHolding("QLC2EVT1"), 1u);
        EXPECT_EQ(WorldState(standin.Port())["monitor"], "1");
    }
    // Destroying the reader switches the game's monitor off again.
    EXPECT_EQ(WorldState(standin.Port())["monitor"], "0");
    EXPECT_EQ(recording.CountHolding("QLC2MONITOROFF"), 1u);
}

TEST(C2Detection, ASocketGameIsFoundWhereThereIsNoAutomation) {
    // No Creatures 3 / Docking Station here, whatever else runs on the machine.
    QuorlinTest::OwnEngines own;
    ASSERT_TRUE(own.Valid());
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45, {}, own.ScanPort(5))) << standin.Error();
    // An empty target asks for automatic detection. The first callback, which always answers
    // false, lets the search run on, and the second makes each connection that is tried.
    std::optional<CreatureConnection::DetectedEngine> found = CreatureConnection::DetectEngine(
        CreatureConnection::EngineTarget{}, [] { return false; }, CreatureConnection::CreateConnection);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->target.game, TargetGame::Creatures2);
    EXPECT_TRUE(found->target.socket);
    EXPECT_EQ(found->connection->LastError().transport, CreatureConnection::TransportKind::ClassicSocket);
    // The reader borrows the connection that detection returned, so found must outlive it. A full
    // reading shows that the connection is usable as it is, with no further settings.
    EngineReader reader(*found->connection, {}, GameKind::Creatures2, {});
    std::atomic<bool> stop{false};
    const EngineSnapshot snapshot = reader.Read(stop, std::nullopt, {});
    EXPECT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
}

// The range is reserved but nothing is started in it, so detection has to end with an empty result
// and not with an exception or a half-made connection.
TEST(C2Detection, NoGameAtAllIsNotFound) {
    QuorlinTest::OwnEngines own;
    ASSERT_TRUE(own.Valid());
    EXPECT_FALSE(CreatureConnection::DetectEngine(
        CreatureConnection::EngineTarget{}, [] { return false; }, CreatureConnection::CreateConnection));
}

} // namespace
