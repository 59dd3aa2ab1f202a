// The session over the real connection and reader, against the stand-in game.
#include <gtest/gtest.h>

#include "common/StandinProcess.h"
#include "engine/connection/SocketConnection.h"
#include "session/SessionFakes.h"

using namespace SessionTest;

namespace {

CreatureConnection::EngineTarget InstanceOf(const QuorlinTest::StandinProcess& standin) {
    CreatureConnection::EngineTarget target;
    target.game = 0;
    target.c3Instance = CreatureConnection::C3Instance{0, standin.GameName(), ""};
    return target;
}

// The stand-in's TCP port, as a session's own connection.
std::unique_ptr<EngineSession> SessionOverTcp(const QuorlinTest::StandinProcess& standin,
                                              std::shared_ptr<CycleWatcher> watcher) {
    auto connection = std::make_unique<CreatureConnection::SocketConnection>();
    CreatureConnection::ConnectionSettings settings = connection->GetSettings();
    settings.port = standin.Port();
    settings.prefixExecute = false;
    connection->SetSettings(settings);
    EngineSession::Seams seams;
    seams.cycleEnded = [watcher] { watcher->CycleEnded(); };
    return std::make_unique<EngineSession>(std::move(connection), CatalogueLoader(), 3,
                                           CreatureConnection::CreateConnection, false, DefaultEngineChoices,
                                           std::move(seams));
}

} // namespace

TEST(EngineSessionStandin, ReadsTheRunningGameAndRunsACommand) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-shm"}))) << standin.Error();
    auto watcher = std::make_shared<CycleWatcher>();
    auto owned = SessionOverTcp(standin, watcher);
    EngineSession& session = *owned;
    const auto placeholder = session.Latest();

    session.RequestRefresh(false);
    ASSERT_TRUE(watcher->WaitForCycles(1));
    const auto first = session.Latest();
    EXPECT_EQ(first->sequence, 1u);
    EXPECT_EQ(first->generation, placeholder->generation);
    EXPECT_EQ(first->game, 3);
    ASSERT_EQ(first->status, 1) << first->creature.error;
    ASSERT_TRUE(first->captured.has_value());
    EXPECT_FALSE(first->worldName.empty());
    ASSERT_NE(first->catalogue, nullptr);

    // A command for the creature just read, then its result in the next snapshot.
    EngineCommand command;
    command.kind = 2;
    command.creature = *first->captured;
    command.chemical = 35;
    command.value = 0.5;
    command.worldTick = first->creature.worldTick;
    const std::uint64_t id = session.EnqueueCommand(command);
    ASSERT_EQ(id, 1u);
    ASSERT_TRUE(watcher->WaitForCycles(2));
    const auto second = session.Latest();
    EXPECT_EQ(second->sequence, 2u);
    ASSERT_EQ(second->commandResults.size(), 1u);
    EXPECT_EQ(second->commandResults[0].id, id);
    EXPECT_EQ(second->commandResults[0].message, "");
    EXPECT_EQ(second->controlError, "");
}

TEST(EngineSessionStandin, AGameThatGoesAwayFailsTheReadingWithoutEndingTheSession) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-shm"}))) << standin.Error();
    auto watcher = std::make_shared<CycleWatcher>();
    auto owned = SessionOverTcp(standin, watcher);
    EngineSession& session = *owned;
    session.RequestRefresh(false);
    ASSERT_TRUE(watcher->WaitForCycles(1));
    ASSERT_EQ(session.Latest()->status, 1) << session.Latest()->creature.error;

    standin.Kill();
    session.RequestRefresh(false);
    ASSERT_TRUE(watcher->WaitForCycles(2));
    const auto latest = session.Latest();
    EXPECT_EQ(latest->sequence, 2u);
    EXPECT_NE(latest->status, 1);
    EXPECT_FALSE(latest->creature.error.empty());
    session.Stop();
}

// The application's form: the session made from a target naming the instance, over shared memory.
TEST(EngineSessionStandin, ATargetNamingTheInstanceReadsItOverSharedMemory) {
#if defined(__SANITIZE_THREAD__)
    // The stand-in's shared-memory server waits on a process-shared condition variable, which the
    // thread sanitizer in the stand-in itself cannot follow; the TCP tests cover the session there.
    GTEST_SKIP() << "the stand-in's shared memory is not followed by the thread sanitizer";
#endif
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-tcp"}))) << standin.Error();
    auto watcher = std::make_shared<CycleWatcher>();
    EngineSession::Seams seams;
    seams.cycleEnded = [watcher] { watcher->CycleEnded(); };
    EngineSession session(InstanceOf(standin), CatalogueLoader(), false, seams);
    EXPECT_EQ(session.CurrentTarget(), InstanceOf(standin));
    session.RequestRefresh(false);
    ASSERT_TRUE(watcher->WaitForCycles(1));
    const auto latest = session.Latest();
    EXPECT_EQ(latest->sequence, 1u);
    EXPECT_EQ(latest->status, 1) << latest->creature.error;
    EXPECT_FALSE(latest->worldName.empty());
}
