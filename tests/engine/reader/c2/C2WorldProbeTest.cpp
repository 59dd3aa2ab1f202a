// The world probe of the Creatures 2 read cycle: INFO asked on a thread of its own while the discovery
// macro runs. Every cycle asks afresh, so a world loaded between two cycles is seen by the next one.

#include "engine/reader/c2/C2WorldProbe.h"
#include "engine/reader/c2/C2StandinSupport.h"

#include "common/ClosedPort.h"

#include "platform/Socket.h"

#include <gtest/gtest.h>

namespace {

using C2Test::SocketReader;
using C2Test::StartC2;
using C2Test::WorldState;

EngineSnapshot ReadOnce(C2Reader& reader) {
    std::atomic<bool> stop{false};
    return reader.Read(stop, std::nullopt, InspectionRequest());
}

TEST(C2WorldProbe, GivesWhatTheInfoProbeGives) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 46, {"--classic-world", "Albia"})) << standin.Error();
    C2Read::WorldProbe probe;
    EXPECT_FALSE(probe.Asked());
    probe.Ask(standin.Port(), 2000);
    EXPECT_EQ(probe.Asked(), std::optional<int>(standin.Port()));
    CreatureConnection::SocketServerInfo info;
    std::string error;
    ASSERT_TRUE(probe.Take(info, error)) << error;
    EXPECT_FALSE(probe.Asked());
    CreatureConnection::SocketServerInfo direct;
    ASSERT_TRUE(CreatureConnection::ProbeSocketInfo(standin.Port(), direct, 2000, error)) << error;
    EXPECT_EQ(info, direct);
    EXPECT_EQ(info.world, "Albia");

    // A probe nobody takes is replaced by the next; a failed one gives the probe's own message.
    const QuorlinTest::ClosedPort closed;
    const int nobody = closed.Port();
    probe.Ask(standin.Port(), 2000);
    probe.Ask(nobody, 500);
    EXPECT_FALSE(probe.Take(info, error));
    EXPECT_EQ(error, "Nothing answered on port " + std::to_string(nobody));
}

// Each cycle asks the socket's INFO once, beside its two macros.
TEST(C2WorldProbe, EveryCycleAsksTheWorldOnce) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 46)) << standin.Error();
    SocketReader c(standin.Port());
    ASSERT_EQ(ReadOnce(*c.reader).status, SnapshotStatus::CreatureData);
    const int before = std::stoi(WorldState(standin.Port())["infos"]);
    for (int cycle = 0; cycle < 3; ++cycle)
        ASSERT_EQ(ReadOnce(*c.reader).status, SnapshotStatus::CreatureData);
    EXPECT_EQ(std::stoi(WorldState(standin.Port())["infos"]), before + 3);
}

// Another world loaded on the same port between two cycles, its clock ahead of the old one's, so that
// only the socket's INFO can tell: the next cycle reads it under a new connection key.
TEST(C2WorldProbe, AWorldLoadedBetweenCyclesIsSeenByTheNext) {
    QuorlinTest::StandinProcess first;
    ASSERT_TRUE(StartC2(first, 46, {"--classic-world", "Albia", "--classic-start-tick", "5000"}))
        << first.Error();
    const int port = first.Port();
    SocketReader c(port);
    const EngineSnapshot before = ReadOnce(*c.reader);
    ASSERT_EQ(before.status, SnapshotStatus::CreatureData) << before.creature.error;
    ASSERT_TRUE(before.captured.has_value());
    EXPECT_EQ(before.captured->worldName, "C2:" + std::to_string(first.Pid()) + ":1:Albia");
    first.Stop();

    QuorlinTest::StandinProcess second;
    ASSERT_TRUE(StartC2(second, 46, {"--classic-world", "Shee Ark", "--classic-start-tick", "9000"}, port))
        << second.Error();
    const EngineSnapshot after = ReadOnce(*c.reader);
    ASSERT_EQ(after.status, SnapshotStatus::CreatureData) << after.creature.error;
    EXPECT_EQ(after.worldName, "Shee Ark");
    ASSERT_TRUE(after.captured.has_value());
    EXPECT_EQ(after.captured->worldName, "C2:" + std::to_string(second.Pid()) + ":2:Shee Ark");
    EXPECT_EQ(c.reader->ConnectionCounter(), 2u);
    EXPECT_NE(after.captured->worldName, before.captured->worldName);
}

} // namespace
