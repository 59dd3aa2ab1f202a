// The monitor within the read cycle: it runs last for a creature of an engine that answers the
// monitor commands, and its engine session ends when no creature is found and with the reader.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/monitor/MonitorText.h"
#include "engine/reader/EngineReader.h"
#include "engine/reader/FakeEngine.h"

namespace {

using ReaderTest::FakeConnection;
using ReaderTest::World;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Builds a monitor reply from the session before the read, the session after it and the batch.
// These tests use 0 and 7 when a session is opened, and 7 and 7 when it goes on.
std::string MonitorReply(std::uint32_t oldSession, std::uint32_t newSession, const std::string& batch) {
    return "QLMON1|" + std::to_string(oldSession) + "|" + std::to_string(newSession) + "|" + batch;
}

class ReaderMonitor : public ::testing::Test {
protected:
    // Version 2 makes the reader probe for the monitor and read it; with 0 it sends neither the
    // probes nor a monitor script.
    ReaderMonitor() { world.communityVersion = 2; }

    EngineSnapshot Read() { return reader->Read(stop, std::nullopt, request); }
    // One full cycle; the probes only on the first.
    void AnswerCycle(const std::string& monitorReply) {
        // Answers are queued in the order the scripts go out, so a first cycle takes five:
        // discovery, two probes, state and monitor. A script added to or removed from the cycle
        // needs the same change here, or later replies meet the wrong script.
        connection.Answer(world.DiscoveryReply());
        if (!probed) {
            connection.Answer("QLCAP1|3|END");
            connection.Answer("QLMONCAP1|0|END");
            probed = true;
        }
        connection.Answer(world.StateReply());
        connection.Answer(monitorReply);
    }

    std::atomic<bool> stop{false};
    InspectionRequest request;
    FakeConnection connection;
    World world;
    bool probed = false;
    // Declared last, and therefore destroyed first: the reader may still send a closing script
    // from its destructor, so the connection has to outlive it.
    std::unique_ptr<EngineReader> reader = std::make_unique<EngineReader>(
        connection,
        [](const std::string&, const std::string&) { return std::make_shared<const Catalogue>(); },
        GameKind::Creatures3, EngineReader::EngineEnumerator{});
};

TEST_F(ReaderMonitor, RunsLastInTheCycleForTheDiscoveredCreature) {
    AnswerCycle(MonitorReply(0, 7, MonitorText::ChemBatch(7, 1, 4, 1, 3)));
    const EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    ASSERT_EQ(connection.scripts.size(), 5u);
    EXPECT_TRUE(Contains(connection.scripts[4], "mon: open\n"));
    // The tick from the state reply becomes a lower bound in the monitor script, which ties the
    // monitor read to the world state read just before it.
    EXPECT_TRUE(
        Contains(connection.scripts[4], "and wtik >= " + std::to_string(snapshot.creature.worldTick)));
    EXPECT_TRUE(snapshot.monitorSupported);
    ASSERT_TRUE(snapshot.monitorCapture);
    EXPECT_EQ(snapshot.monitorCapture->creature, *snapshot.captured);
    EXPECT_EQ(snapshot.monitorCapture->events.size(), 3u);
}

TEST_F(ReaderMonitor, AFailedMonitorReadDoesNotFailTheCycle) {
    // This reply stands in place of a QLMON1 one. The reader files it as a failure under "monitor"
    // in a capture that is still delivered, and the creature data already read in this cycle stays
    // valid.
    AnswerCycle("QLCHANGED1");
    const EngineSnapshot snapshot = Read();
    EXPECT_EQ(snapshot.status, SnapshotStatus::CreatureData);
    ASSERT_TRUE(snapshot.monitorCapture);
    EXPECT_EQ(snapshot.monitorCapture->failures.at("monitor"),
              "Creature or world changed while reading the monitor");
}

TEST_F(ReaderMonitor, NoMonitorReadWithoutSupport) {
    world.communityVersion = 0;
    // The replies are queued by hand because AnswerCycle would add probe and monitor answers that
    // no script asks for.
    connection.Answer(world.DiscoveryReply());
    connection.Answer(world.StateReply());
    EngineSnapshot snapshot = Read();
    EXPECT_EQ(snapshot.status, SnapshotStatus::CreatureData);
    EXPECT_EQ(connection.scripts.size(), 2u);
    EXPECT_FALSE(snapshot.monitorCapture);
    EXPECT_FALSE(snapshot.monitorSupported);
}

TEST_F(ReaderMonitor, NoMonitorReadOnceStopping) {
    AnswerCycle("unused");
    // The flag turns true right after the fourth script, the state read, so the fifth is never
    // sent and its answer stays queued. Support was already settled by the probes, which is why it
    // is still reported.
    connection.afterExecute = [&](std::size_t sent) { stop = sent == 4; };
    const EngineSnapshot snapshot = Read();
    EXPECT_EQ(connection.scripts.size(), 4u);
    EXPECT_FALSE(snapshot.monitorCapture);
    EXPECT_TRUE(snapshot.monitorSupported);
}

TEST_F(ReaderMonitor, NoCreatureEndsTheSession) {
    AnswerCycle(MonitorReply(0, 7, MonitorText::ChemBatch(7, 1, 4, 1, 3)));
    Read();
    // Without a selected creature the second cycle skips the state read: discovery is script index
    // 5 and the shut script index 6. The latter names session 7, taken from the first monitor
    // reply.
    world.selected.reset();
    connection.Answer(world.DiscoveryReply());
    connection.Answer("QLSHUT1");
    const EngineSnapshot snapshot = Read();
    EXPECT_EQ(snapshot.status, SnapshotStatus::NoCreature);
    ASSERT_EQ(connection.scripts.size(), 7u);
    EXPECT_TRUE(Contains(connection.scripts[6], "and mon: sesn = 7\nmon: shut\n"));
}

TEST_F(ReaderMonitor, TheReaderEndsItsSessionWhenDestroyed) {
    AnswerCycle(MonitorReply(0, 7, MonitorText::ChemBatch(7, 1, 4, 1, 3)));
    Read();
    // Destruction adds a sixth script to the five of the full cycle.
    reader.reset();
    ASSERT_EQ(connection.scripts.size(), 6u);
    EXPECT_TRUE(Contains(connection.scripts[5], "mon: shut\n"));
}

TEST_F(ReaderMonitor, ADiscoveryTransportFailureForgetsTheSession) {
    AnswerCycle(MonitorReply(0, 7, MonitorText::ChemBatch(7, 1, 4, 1, 3)));
    Read();
    // The failed discovery is the sixth script. The count must still be 6 after the reader is
    // destroyed.
    connection.FailTransport("Engine process has exited");
    EXPECT_EQ(Read().status, SnapshotStatus::RefreshFailed);
    reader.reset();
    EXPECT_EQ(connection.scripts.size(), 6u) << "no shut script for a session that may be gone";
}

TEST_F(ReaderMonitor, TheSwitchActsBetweenFullReads) {
    // Before the first full read this call must send nothing. The count of 7 below has room only
    // for the five scripts of the cycle, one more monitor read and the shut script.
    reader->ReadMonitorOnly(request);
    AnswerCycle(MonitorReply(0, 7, MonitorText::ChemBatch(7, 1, 4, 1, 3)));
    Read();
    request.monitor.recordEvents = false;
    // Switching events off still brings one last read of the open session, answered with 7 and 7,
    // before the session is shut.
    connection.Answer(MonitorReply(7, 7, MonitorText::ChemBatch(7, 1, 4, 0, 3)));
    connection.Answer("QLSHUT1");
    reader->ReadMonitorOnly(request);
    ASSERT_EQ(connection.scripts.size(), 7u);
    EXPECT_TRUE(Contains(connection.scripts[6], "mon: shut\n"));

    // The next full read sends no monitor script: nothing but events was wanted.
    connection.Answer(world.DiscoveryReply());
    connection.Answer(world.StateReply());
    const EngineSnapshot snapshot = Read();
    // Discovery and state are the only additions to the seven scripts before. The capture is still
    // delivered and holds three events, though recording is off.
    EXPECT_EQ(connection.scripts.size(), 9u);
    ASSERT_TRUE(snapshot.monitorCapture);
    EXPECT_FALSE(snapshot.monitorCapture->recording);
    EXPECT_EQ(snapshot.monitorCapture->events.size(), 3u);
}

} // namespace
