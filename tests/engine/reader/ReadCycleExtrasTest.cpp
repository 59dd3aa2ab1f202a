// The read cycle's tract part, inspection and learning steps and connections record against a
// scripted connection: what is sent again, what lands in the snapshot, and where a stop cuts in.
#include "engine/reader/EngineReader.h"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/reader/FakeEngine.h"

namespace {

using ReaderTest::FakeConnection;
using ReaderTest::World;

// Runs whole read cycles against queued answers, used up in the order they were added: discovery
// first, then the state, then whatever a further step sends. The reader is built on the
// connection, so the connection has to be declared before it.
class ReadCycleExtras : public ::testing::Test {
protected:
    EngineSnapshot Read() { return reader.Read(stop, std::nullopt, request); }
    // Writes a state reply that also carries the dumps of the given tracts, as the engine would
    // answer a state script with a links part.
    std::string StateWithTracts(const std::vector<int>& tracts) const {
        return StandinDumps::WriteStateReply(world.State(), world.brain, world.version, tracts);
    }

    std::atomic<bool> stop{false};
    InspectionRequest request;
    FakeConnection connection{CreatureConnection::TransportKind::EngineSocket};
    World world;
    EngineReader reader{
        connection,
        [](const std::string&, const std::string&) { return std::make_shared<const Catalogue>(); },
        GameKind::Creatures3,
        {}};
};

TEST_F(ReadCycleExtras, TractsReadWithTheStateBecomeTheConnections) {
    request.connections = ConnectionsScope::AllTracts;
    connection.Answer(world.DiscoveryReply());
    connection.Answer(StateWithTracts({0, 1}));
    const EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    ASSERT_TRUE(snapshot.connections);
    EXPECT_EQ(snapshot.connections->note, "");
    EXPECT_EQ(snapshot.connections->tracts, (std::vector<std::int32_t>{0, 1}));
    // Tracts and state come from a single reply, so the connections belong to the same tick as the
    // creature data.
    EXPECT_EQ(snapshot.connections->worldTick, world.worldTick);
    EXPECT_FALSE(snapshot.connections->connections.empty());
    EXPECT_NE(connection.scripts[1].find("brn: dmpt 0\nbrn: dmpt 1\n"), std::string::npos);
}

TEST_F(ReadCycleExtras, ARejectedTractPartIsTheNoteAndTheStateIsReadAgainWithoutTracts) {
    request.connections = ConnectionsScope::AllTracts;
    connection.Answer(world.DiscoveryReply());
    // Status 1 rejects the script as a whole, so the state is lost along with the tracts and has
    // to be asked for once more.
    connection.Answer("Unknown command: brn: dmpt", 1);
    connection.Answer(world.StateReply());
    const EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_EQ(snapshot.connections->note, "Engine rejected the tract query: Unknown command: brn: dmpt");
    EXPECT_TRUE(snapshot.connections->tracts.empty());
    // Discovery, the rejected state script and the repeat without a links part.
    ASSERT_EQ(connection.scripts.size(), 3u);
    EXPECT_EQ(connection.scripts[2].find("QLLINKS1"), std::string::npos);
}

TEST_F(ReadCycleExtras, TheSecondStateScriptCanStillFindTheCreatureChanged) {
    request.connections = ConnectionsScope::AllTracts;
    connection.Answer(world.DiscoveryReply());
    // A links part that cannot be parsed also leads to a second state script, and that script runs
    // the guard again. Its answer here ends the refresh as failed instead of leaving just a note.
    connection.Answer("QLLINKS1|broken");
    connection.Answer("QLCHANGED1");
    const EngineSnapshot snapshot = Read();
    EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(snapshot.creature.error, "Creature or world changed while refreshing");
}

TEST_F(ReadCycleExtras, ByLobeWithNoLobesOnlyTheTickIsRecorded) {
    request.connections = ConnectionsScope::LobeTracts;
    connection.Answer(world.DiscoveryReply());
    connection.Answer(world.StateReply());
    const EngineSnapshot snapshot = Read();
    ASSERT_TRUE(snapshot.connections);
    EXPECT_EQ(snapshot.connections->worldTick, world.worldTick);
    // An empty list, not an unset value: connections by lobe were asked for, with no lobe chosen.
    // No tract is read for that, so two scripts are enough.
    EXPECT_EQ(snapshot.connections->requestedLobes, std::vector<std::int32_t>{});
    EXPECT_TRUE(snapshot.connections->note.empty());
    EXPECT_EQ(connection.scripts.size(), 2u);
}

TEST_F(ReadCycleExtras, NoConnectionsWantedLeavesTheRecordOut) {
    connection.Answer(world.DiscoveryReply());
    connection.Answer(world.StateReply());
    EXPECT_FALSE(Read().connections);
}

TEST_F(ReadCycleExtras, AStopAfterTheStateTurnsLearningIntoACanceledInspection) {
    request.page = InspectionPage::Learning;
    connection.Answer(world.DiscoveryReply());
    connection.Answer(world.StateReply());
    // The hook gets the number of scripts sent so far. Discovery is the first and leaves stop
    // false; the state is the second and sets it, so the cycle is interrupted just before the
    // learning step would send its own script.
    connection.afterExecute = [this](std::size_t sent) { stop = sent >= 2; };
    const EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_EQ(snapshot.inspection.error, "Inspection canceled");
    // The canceled result still names its request, which tells a caller which inspection it
    // answers.
    EXPECT_EQ(snapshot.inspection.request, request);
    EXPECT_EQ(connection.scripts.size(), 2u);
}

TEST_F(ReadCycleExtras, AFailedInspectionKeepsTheCreatureData) {
    request.page = InspectionPage::Tract;
    // No tract 7 is to be had in this brain. The error stays inside the inspection part, and the
    // status and brain are those of a normal read.
    request.tract = 7;
    connection.Answer(world.DiscoveryReply());
    connection.Answer(world.StateReply());
    const EngineSnapshot snapshot = Read();
    EXPECT_EQ(snapshot.status, SnapshotStatus::CreatureData);
    EXPECT_TRUE(snapshot.brain.valid);
    EXPECT_EQ(snapshot.inspection.error, "Selected tract is unavailable");
}

} // namespace
