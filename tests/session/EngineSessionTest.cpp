/*
 * Tests a session's whole working life: construction, the order of work in a cycle, commands and
 * their results, failures, changing requests, and stopping. Calls from the test thread queue work
 * or change requests, a worker thread carries them out through a reader, and the outcome comes
 * back as a published snapshot. The harness's script records the reader's calls and can replace
 * what they do, and a Hold stops the worker inside one so that a test can act in the middle of a
 * cycle. The tests rely on two counters: a snapshot's sequence goes up with each publication, and
 * command ids go up with each accepted command.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/connection/OwnEngines.h"
#include "session/CommandSender.h"
#include "session/SessionHarness.h"

using namespace SessionTest;

namespace {

// The number goes into both the text and the id, so two norns with different numbers differ in
// both, while two calls with the same number give equal identities.
CreatureIdentity Norn(std::int32_t id) {
    return CreatureIdentity{"Albia", "001-norn-" + std::to_string(id), id};
}

// A command with all its fields filled in. The outcome is decided by the script, so tests can send
// equal commands again and again and tell them apart by id.
EngineCommand FireNeuron() {
    EngineCommand command;
    command.kind = CommandKind::FireNeuron;
    command.creature = Norn(7);
    command.lobe = 1;
    command.neuron = 2;
    return command;
}

// Keeps the snapshot's order, in which the newest result comes last.
std::vector<std::uint64_t> ResultIds(const EngineSnapshot& snapshot) {
    std::vector<std::uint64_t> ids;
    for (const CommandResult& result : snapshot.commandResults) {
        ids.push_back(result.id);
    }
    return ids;
}

} // namespace

// Both refusals must come from the constructor itself, with a text that names the missing
// argument. The factory used in the first half is valid, so the null connection is the one reason
// to refuse.
TEST(EngineSessionConstruction, RefusesANullConnectionOrAnEmptyFactory) {
    auto factory =
        [](const CreatureConnection::EngineTarget&) -> std::unique_ptr<CreatureConnection::IConnection> {
        return nullptr;
    };
    try {
        EngineSession session(nullptr, CatalogueLoader(), GameKind::Creatures3, factory, false,
                              EngineEnumerator());
        FAIL() << "a null connection was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "EngineSession requires a connection");
    }
    auto log = std::make_shared<ConnectionLog>();
    try {
        EngineSession session(std::make_unique<FakeConnection>("first", log), CatalogueLoader(),
                              GameKind::Creatures3, ConnectionFactory(), false, EngineEnumerator());
        FAIL() << "an empty factory was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "EngineSession requires a connection factory");
    }
    // The refused connection is deleted without a worker ever touching it.
    EXPECT_EQ(log->Events(), std::vector<std::string>{"delete first"});
}

// A caller can ask for the latest snapshot before any cycle has run and gets a real one, never
// null. It takes sequence 0, so the first published cycle is 1.
TEST(EngineSessionConstruction, PublishesAPlaceholderAtSequenceZero) {
    struct Case {
        bool autoDiscover;
        GameKind kind;
        const char* text;
    };
    for (const Case& c : {Case{false, GameKind::Creatures2, "Waiting for engine data"},
                          Case{true, GameKind::Creatures3, "Looking for C3/DS, then C2, then C1..."}}) {
        SCOPED_TRACE(c.text);
        HarnessOptions options;
        options.autoDiscover = c.autoDiscover;
        options.gameKind = c.kind;
        SessionHarness harness(options);
        const auto latest = harness.session->Latest();
        ASSERT_NE(latest, nullptr);
        EXPECT_EQ(latest->sequence, 0u);
        EXPECT_GE(latest->generation, 1u);
        EXPECT_EQ(latest->searching, c.autoDiscover);
        EXPECT_EQ(latest->game, c.kind);
        EXPECT_EQ(latest->status, SnapshotStatus::WaitingForEngine);
        EXPECT_FALSE(latest->creature.valid);
        EXPECT_EQ(latest->creature.error, c.text);
        // The session got a connection and a game kind but no target, so the game in its target
        // has to be derived from the kind.
        EXPECT_EQ(harness.session->CurrentTarget().game, TargetGameFromGameKind(c.kind));
    }
}

// The generation must differ between sessions, not just within one. Otherwise a snapshot from one
// session could pass for a snapshot of the other, as both start at sequence 0.
TEST(EngineSessionConstruction, EverySessionHasItsOwnId) {
    SessionHarness first;
    SessionHarness second;
    EXPECT_NE(first.session->Latest()->generation, second.session->Latest()->generation);
}

// The order matters to the user: the reading comes after the command, so the snapshot that reports
// the command also shows its effect.
TEST(EngineSessionCycle, RunsMonitorUpkeepThenTheCommandThenTheReading) {
    SessionHarness harness;
    // Setting a pin asks for a cycle by itself, as does queueing a command below; neither needs a
    // separate refresh.
    harness.session->SetPinnedCreature(Norn(7));
    ASSERT_TRUE(harness.Cycles(1));
    const auto first = harness.session->Latest();
    EXPECT_EQ(first->sequence, 1u);
    // With no command waiting, the cycle goes straight from monitor upkeep to the reading.
    EXPECT_EQ(harness.script->Calls(), (std::vector<std::string>{"monitor", "read"}));

    EXPECT_EQ(harness.session->EnqueueCommand(FireNeuron()), 1u);
    ASSERT_TRUE(harness.Cycles(1));
    EXPECT_EQ(harness.script->Calls(),
              (std::vector<std::string>{"monitor", "read", "monitor", "execute", "read"}));
    const auto second = harness.session->Latest();
    EXPECT_EQ(second->sequence, 2u);
    // The target has not changed, so the generation stays while the sequence moves from 1 to 2.
    EXPECT_EQ(second->generation, first->generation);
    EXPECT_EQ(second->worldName, "Albia");
    EXPECT_EQ(second->status, SnapshotStatus::CreatureData);
    ASSERT_TRUE(second->pinned.has_value());
    EXPECT_EQ(*second->pinned, Norn(7));
    EXPECT_EQ(second->commandResults, (std::vector<CommandResult>{{1, ""}}));
    EXPECT_EQ(second->controlError, "");
    // One reader for the constructor's connection, kept across cycles.
    std::lock_guard guard(harness.script->lock);
    // Two cycles ran but one reader was made.
    EXPECT_EQ(harness.script->readerConnections, std::vector<std::string>{"first"});
    EXPECT_EQ(harness.script->readPins.back(), std::optional<CreatureIdentity>(Norn(7)));
}

// A snapshot carries at most the last 16 results. After 17 commands the oldest, id 1, has been
// pushed out and ids 2 to 17 remain.
TEST(EngineSessionCommands, SeventeenCommandsLeaveIdsTwoToSeventeen) {
    SessionHarness harness;
    for (std::uint64_t expected = 1; expected <= 17; ++expected) {
        ASSERT_EQ(harness.session->EnqueueCommand(FireNeuron()), expected);
        // Each command must finish before the next is offered, as the session accepts one at a
        // time and would otherwise return 0.
        ASSERT_TRUE(harness.Cycles(1));
    }
    std::vector<std::uint64_t> wanted;
    for (std::uint64_t id = 2; id <= 17; ++id) {
        wanted.push_back(id);
    }
    EXPECT_EQ(ResultIds(*harness.session->Latest()), wanted);
}

// Ids run 1, refused, 2: the refusal returns 0 and leaves no gap. A caller can therefore match ids
// to results without allowing for commands that were never taken.
TEST(EngineSessionCommands, OneAtATimeAndARefusalUsesNoId) {
    SessionHarness harness;
    Hold hold;
    harness.script->SetExecute([&](const EngineCommand&, std::string& error) {
        hold.Arrive();
        error.clear();
        return true;
    });
    ASSERT_EQ(harness.session->EnqueueCommand(FireNeuron()), 1u);
    // Waiting in the queue, or running with the queue empty: either way busy.
    EXPECT_TRUE(harness.session->IsBusy());
    // From here on the command is known to be running and no longer waiting, so the second busy
    // check covers the other of the two states.
    hold.reached.wait();
    EXPECT_TRUE(harness.session->IsBusy());
    EXPECT_EQ(harness.session->EnqueueCommand(FireNeuron()), 0u);
    // Game controls share the single place with commands: a running command blocks them too.
    EXPECT_FALSE(harness.session->QueueGameControl(GameControl::TogglePause));
    hold.release.count_down();
    ASSERT_TRUE(harness.Cycles(1));
    EXPECT_FALSE(harness.session->IsBusy());
    harness.script->SetExecute(nullptr);
    EXPECT_EQ(harness.session->EnqueueCommand(FireNeuron()), 2u);
    ASSERT_TRUE(harness.Cycles(1));
    EXPECT_EQ(ResultIds(*harness.session->Latest()), (std::vector<std::uint64_t>{1, 2}));
}

// The reading that carries a command's result and the end of that command are one step: whoever sees
// the result may send the next command at once, as a user who clicks again on seeing the change does.
TEST(EngineSessionCommands, TheNextCommandIsTakenOnceTheResultIsSeen) {
    SessionHarness harness;
    std::uint64_t id = harness.session->EnqueueCommand(FireNeuron());
    ASSERT_EQ(id, 1u);
    for (int i = 0; i < 300; ++i) {
        // A fresh limit for each command, so a lost result fails the test instead of leaving it in
        // the loop forever.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Polls the snapshot and does not wait for the end of the cycle, since that wait could
        // hide the very gap the test looks for. The check for an empty list comes first because
        // back() on an empty vector is undefined.
        while (ResultIds(*harness.session->Latest()).empty() ||
               ResultIds(*harness.session->Latest()).back() != id) {
            ASSERT_LT(std::chrono::steady_clock::now(), until) << "no result for command " << id;
            std::this_thread::yield();
        }
        EXPECT_FALSE(harness.session->IsBusy());
        // Sent in the first moment after the result is seen. For example, once result 5 is visible
        // the next call must return 6, not the 0 of a refusal.
        const std::uint64_t next = harness.session->EnqueueCommand(FireNeuron());
        ASSERT_EQ(next, id + 1) << "refused right after command " << id << "'s result was seen";
        id = next;
    }
}

// An empty message means success, so a refusal that gives no reason must get a default text, or it
// would look like a command that worked. The thrown 7 is not a std::exception and has no text to
// pass on, which is why it too ends in a fixed message.
TEST(EngineSessionCommands, OutcomesBecomeResultMessages) {
    struct Case {
        const char* name;
        ExecuteFunction execute;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"applied",
         [](const EngineCommand&, std::string& e) {
             e.clear();
             return true;
         },
         ""},
        {"refused without reason",
         [](const EngineCommand&, std::string& e) {
             e.clear();
             return false;
         },
         "The game did not apply the command"},
        {"refused with reason",
         [](const EngineCommand&, std::string& e) {
             e = "That agent no longer exists";
             return false;
         },
         "That agent no longer exists"},
        {"standard exception",
         [](const EngineCommand&, std::string&) -> bool { throw std::runtime_error("lobe out of range"); },
         "lobe out of range"},
        {"other exception", [](const EngineCommand&, std::string&) -> bool { throw 7; },
         "The command failed with an unknown error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionHarness harness;
        harness.script->SetExecute(c.execute);
        ASSERT_EQ(harness.session->EnqueueCommand(FireNeuron()), 1u);
        ASSERT_TRUE(harness.Cycles(1));
        const auto latest = harness.session->Latest();
        // The same text goes to two places: the result stored under the command's id and the
        // snapshot's control error.
        EXPECT_EQ(latest->commandResults, (std::vector<CommandResult>{{1, c.message}}));
        EXPECT_EQ(latest->controlError, c.message);
        // A command failure never fails the cycle: the reading goes on.
        EXPECT_EQ(latest->status, SnapshotStatus::CreatureData);
        EXPECT_EQ(harness.script->Calls().back(), "read");
    }
}

// A game control has no id, so it adds nothing to the results; its outcome is seen in the control
// error alone. The result of the earlier command, id 1, is carried along unchanged in each later
// snapshot.
TEST(EngineSessionCommands, GameControlOutcomeGoesToControlErrorOnly) {
    SessionHarness harness;
    ASSERT_EQ(harness.session->EnqueueCommand(FireNeuron()), 1u);
    ASSERT_TRUE(harness.Cycles(1));
    // Refuses with a reason. The control takes the command's place in the cycle, between monitor
    // upkeep and the reading, and the script logs this Step as "control 1".
    harness.script->SetControl([](int, std::string& error) {
        error = "Engine did not acknowledge the pause/step request";
        return false;
    });
    ASSERT_TRUE(harness.session->QueueGameControl(GameControl::Step));
    ASSERT_TRUE(harness.Cycles(1));
    auto latest = harness.session->Latest();
    EXPECT_EQ(latest->controlError, "Engine did not acknowledge the pause/step request");
    EXPECT_EQ(latest->commandResults, (std::vector<CommandResult>{{1, ""}}));
    EXPECT_EQ(harness.script->Calls(),
              (std::vector<std::string>{"monitor", "execute", "read", "monitor", "control 1", "read"}));

    // Drops the scripted refusal, so the next control succeeds and clears the old error. The plain
    // refresh after it checks that the error does not come back.
    harness.script->SetControl(nullptr);
    ASSERT_TRUE(harness.session->QueueGameControl(GameControl::TogglePause));
    ASSERT_TRUE(harness.Cycles(1));
    harness.session->RequestRefresh(false);
    ASSERT_TRUE(harness.Cycles(1));
    latest = harness.session->Latest();
    EXPECT_EQ(latest->controlError, "");
    EXPECT_EQ(latest->commandResults, (std::vector<CommandResult>{{1, ""}}));
}

// The failed cycle is published like any other and takes sequence 1, so a viewer learns of the
// failure; the next reading gets 2. Exceptions without a text have a message of their own.
TEST(EngineSessionFailures, AFailedCyclePublishesItsReasonAndTheNextOneReadsAgain) {
    struct Case {
        const char* name;
        ReadFunction read;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"standard exception",
         [](const std::atomic<bool>&, const std::optional<CreatureIdentity>&,
            const InspectionRequest&) -> EngineSnapshot { throw std::runtime_error("reply cut short"); },
         "Engine refresh failed: reply cut short"},
        {"other exception",
         [](const std::atomic<bool>&, const std::optional<CreatureIdentity>&,
            const InspectionRequest&) -> EngineSnapshot { throw 42; },
         "Engine refresh failed with an unknown error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionHarness harness;
        // Commands run before the reading, so the one queued next has already succeeded when the
        // reading throws. Its result must not be lost with the reading.
        harness.script->SetRead(c.read);
        // The command of the failed cycle still gets its result, and the cycle still frees the queue.
        ASSERT_EQ(harness.session->EnqueueCommand(FireNeuron()), 1u);
        ASSERT_TRUE(harness.Cycles(1));
        const auto failed = harness.session->Latest();
        EXPECT_EQ(failed->status, SnapshotStatus::RefreshFailed);
        EXPECT_FALSE(failed->creature.valid);
        EXPECT_EQ(failed->creature.error, c.text);
        EXPECT_EQ(failed->sequence, 1u);
        EXPECT_EQ(failed->commandResults, (std::vector<CommandResult>{{1, ""}}));
        EXPECT_FALSE(harness.session->IsBusy());

        // Takes the failing reading away so that the next cycle can succeed; nothing else in the
        // session is reset or rebuilt.
        harness.script->SetRead(nullptr);
        harness.session->RequestRefresh(false);
        ASSERT_TRUE(harness.Cycles(1));
        const auto recovered = harness.session->Latest();
        EXPECT_EQ(recovered->status, SnapshotStatus::CreatureData);
        EXPECT_EQ(recovered->sequence, 2u);
        // Over the same connection and reader: a failed reading never drops them.
        EXPECT_TRUE(harness.FactoryTargets().empty());
        std::lock_guard guard(harness.script->lock);
        EXPECT_EQ(harness.script->readerConnections, std::vector<std::string>{"first"});
    }
}

// A target change drops the starting connection, so the cycle needs a new one and fails when the
// factory gives null. The session keeps no trace of the failed attempt except that it still has to
// connect, and a plain refresh is enough to try again.
TEST(EngineSessionFailures, AFactoryThatMakesNothingFailsTheCycleAndIsAskedAgain) {
    SessionHarness harness;
    harness.FactoryReturnsNull(true);
    CreatureConnection::EngineTarget target;
    target.game = TargetGame::Creatures2;
    harness.session->ChangeTarget(target, false);
    ASSERT_TRUE(harness.Cycles(1));
    const auto failed = harness.session->Latest();
    EXPECT_EQ(failed->status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(failed->creature.error, "Engine refresh failed: Failed to create game connection");
    // The failed snapshot names the new game, although no connection to it was ever made.
    EXPECT_EQ(failed->game, GameKind::Creatures2);

    harness.FactoryReturnsNull(false);
    harness.session->RequestRefresh(false);
    ASSERT_TRUE(harness.Cycles(1));
    EXPECT_EQ(harness.session->Latest()->status, SnapshotStatus::CreatureData);
    const auto targets = harness.FactoryTargets();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], target);
    EXPECT_EQ(targets[1], target);
    std::lock_guard guard(harness.script->lock);
    // The factory numbers its calls, including the one that returned null, so the first usable
    // connection is "made 2". The list has no entry between the two because a reader is not made
    // without a connection.
    EXPECT_EQ(harness.script->readerConnections, (std::vector<std::string>{"first", "made 2"}));
    EXPECT_EQ(harness.script->readerKinds, (std::vector<int>{3, 2}));
}

// Two separate questions are asked of each change: does it make the reading in flight out of date,
// and does it ask for another? Pinning the same creature again keeps the reading and still asks
// for one more, while an equal inspection request does neither.
TEST(EngineSessionRequests, ChangesDuringAReadingDecideWhetherItIsPublished) {
    struct Case {
        const char* name;
        std::function<void(EngineSession&)> change;
        // False when the change altered what the reading was asked for, so that its answer no
        // longer fits.
        bool published;  // the reading in flight
        bool readsAgain; // the change asked for another reading
    };
    // Lives outside the cases because the last of them captures it by reference.
    InspectionRequest tract;
    tract.page = InspectionPage::Tract;
    const std::vector<Case> cases = {
        {"same creature pinned again", [](EngineSession& s) { s.SetPinnedCreature(std::nullopt); }, true,
         true},
        {"equal inspection request", [](EngineSession& s) { s.SetInspection(InspectionRequest{}); }, true,
         false},
        {"updates paused", [](EngineSession& s) { s.SetUpdatesPaused(true); }, true, false},
        {"another creature pinned", [](EngineSession& s) { s.SetPinnedCreature(Norn(9)); }, false, true},
        {"another inspection request", [&](EngineSession& s) { s.SetInspection(tract); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionHarness harness;
        Hold hold;
        std::atomic<int> reads{0};
        harness.script->SetRead(
            [&](const std::atomic<bool>&, const std::optional<CreatureIdentity>&, const InspectionRequest&) {
                hold.Arrive();
                // The world name identifies the reading: the one in flight says "Held", and one
                // asked for by the change says "Later".
                return ReadingOf(reads++ == 0 ? "Held" : "Later");
            });
        harness.session->RequestRefresh(false);
        hold.reached.wait();
        c.change(*harness.session);
        hold.release.count_down();
        // A dropped reading still ends its cycle, so the count depends only on whether a second
        // cycle was asked for.
        ASSERT_TRUE(harness.Cycles(c.readsAgain ? 2 : 1));
        const auto latest = harness.session->Latest();
        // The same creature gives 1 + 1 = 2. Another creature gives 0 + 1 = 1, as the held reading
        // used no number. A pause gives 1 + 0 = 1, because it lets the reading in flight finish.
        EXPECT_EQ(latest->sequence, (c.published ? 1u : 0u) + (c.readsAgain ? 1u : 0u));
        EXPECT_EQ(latest->worldName, c.readsAgain ? "Later" : "Held");
    }
}

// Switching event recording has to reach the game even while updates are paused, so it starts a
// cycle that does the monitor upkeep and skips the reading. With no reading there is nothing to
// publish, and the sequence stays at 0.
TEST(EngineSessionRequests, ARecordEventsSwitchWhilePausedRunsAMonitorOnlyCycle) {
    struct Case {
        const char* name;
        // Flips one of the two switches, since either must be enough to start the cycle.
        std::function<void(InspectionRequest&)> flip;
    };
    for (const Case& c :
         {Case{"creatures 3 monitor", [](InspectionRequest& r) { r.monitor.recordEvents = false; }},
          Case{"creatures 1 and 2 events", [](InspectionRequest& r) { r.classic.recordEvents = false; }}}) {
        SCOPED_TRACE(c.name);
        SessionHarness harness;
        harness.session->SetUpdatesPaused(true);
        // Ignored while paused; were it not, the next cycle would read.
        harness.session->RequestRefresh(false);
        InspectionRequest request;
        c.flip(request);
        harness.session->SetInspection(request);
        ASSERT_TRUE(harness.Cycles(1));
        EXPECT_EQ(harness.script->Calls(), std::vector<std::string>{"monitor"});
        EXPECT_EQ(harness.session->Latest()->sequence, 0u);

        // Forced, so it reads in spite of the pause, and the snapshot then shows the request that
        // was set earlier.
        harness.session->RequestRefresh(true);
        ASSERT_TRUE(harness.Cycles(1));
        EXPECT_EQ(harness.script->Calls(), (std::vector<std::string>{"monitor", "monitor", "read"}));
        const auto latest = harness.session->Latest();
        EXPECT_EQ(latest->sequence, 1u);
        EXPECT_EQ(latest->inspection.request, request);
    }
}

// Three refreshes and three pins make six requests during one cycle, yet one further cycle answers
// them all. The pins repeat the present empty pin, so the held reading stays valid and is
// published as well.
TEST(EngineSessionRequests, RefreshRequestsDuringACycleCoalesceIntoOne) {
    SessionHarness harness;
    Hold hold;
    harness.script->SetRead(
        [&](const std::atomic<bool>&, const std::optional<CreatureIdentity>&, const InspectionRequest&) {
            hold.Arrive();
            return ReadingOf("Albia");
        });
    harness.session->RequestRefresh(false);
    hold.reached.wait();
    harness.script->SetRead(nullptr);
    for (int i = 0; i < 3; ++i) {
        harness.session->RequestRefresh(false);
        harness.session->SetPinnedCreature(std::nullopt);
    }
    hold.release.count_down();
    ASSERT_TRUE(harness.Cycles(2));
    // Had a refresh been left over, this cycle would read too.
    harness.session->SetUpdatesPaused(true);
    InspectionRequest request;
    request.monitor.recordEvents = false;
    harness.session->SetInspection(request);
    ASSERT_TRUE(harness.Cycles(1));
    EXPECT_EQ(harness.script->Calls(),
              (std::vector<std::string>{"monitor", "read", "monitor", "read", "monitor"}));
    EXPECT_EQ(harness.session->Latest()->sequence, 2u);
}

// RequestStop takes effect at once for callers, before the worker has been waited for. Each later
// call is ignored or refused without an exception, so callers need not check for a stop first.
TEST(EngineSessionStop, AfterRequestStopNothingChanges) {
    SessionHarness harness;
    harness.session->RequestRefresh(false);
    ASSERT_TRUE(harness.Cycles(1));
    const auto before = harness.session->Latest();
    const auto target = harness.session->CurrentTarget();
    harness.session->RequestStop();
    harness.session->RequestRefresh(true);
    harness.session->SetPinnedCreature(Norn(3));
    InspectionRequest request;
    request.page = InspectionPage::SensoryDetail;
    harness.session->SetInspection(request);
    CreatureConnection::EngineTarget other;
    other.game = TargetGame::Creatures1;
    // Would normally publish a placeholder immediately, so it is the strictest test that the
    // snapshot stays put.
    harness.session->ChangeTarget(other, true);
    EXPECT_EQ(harness.session->EnqueueCommand(FireNeuron()), 0u);
    EXPECT_FALSE(harness.session->QueueGameControl(GameControl::TogglePause));
    EXPECT_FALSE(harness.session->IsBusy());
    EXPECT_EQ(harness.session->Latest(), before);
    EXPECT_EQ(harness.session->CurrentTarget(), target);
    harness.session->Stop();
    // Checked again after Stop, because until the worker has ended it could still have acted on
    // one of the calls above.
    EXPECT_EQ(harness.session->Latest(), before);
    EXPECT_EQ(harness.script->Calls(), (std::vector<std::string>{"monitor", "read"}));
}

// The reading blocks on the stop flag itself, so it returns only if stopping both sets the flag
// and notifies those waiting on it. Otherwise Stop would wait for the worker forever.
TEST(EngineSessionStop, StopDuringAReadingWakesTheReaderAndJoins) {
    SessionHarness harness;
    std::latch reading{1};
    harness.script->SetRead(
        [&](const std::atomic<bool>& stop, const std::optional<CreatureIdentity>&, const InspectionRequest&) {
            reading.count_down();
            // Blocks for as long as the flag is false and returns straight away if it is already
            // true, so it does not matter whether the stop comes just before or just after this
            // point.
            stop.wait(false);
            return ReadingOf("Too late");
        });
    harness.session->RequestRefresh(false);
    reading.wait();
    harness.session->Stop();
    harness.session->Stop(); // a second stop finds the worker gone
    // The interrupted reading did return data, but it was not published: the starting placeholder
    // is still the latest snapshot.
    EXPECT_EQ(harness.session->Latest()->sequence, 0u);
    // The worker closed the connection on its way out; the object itself goes with the session.
    EXPECT_EQ(harness.connections->Events(), std::vector<std::string>{"disconnect first"});
    // Deletion comes last and just once; the disconnect is not repeated, as the worker had already
    // done it.
    harness.session.reset();
    EXPECT_EQ(harness.connections->Events(), (std::vector<std::string>{"disconnect first", "delete first"}));
}

// A reader that cannot be made is a failed reading, never the end of the worker: the next cycle makes
// it again.
TEST(EngineSessionReader, AReaderThatCannotBeMadeFailsTheCycleAndIsMadeAgain) {
    auto log = std::make_shared<ConnectionLog>();
    auto script = std::make_shared<ReaderScript>();
    auto watcher = std::make_shared<CycleWatcher>();
    // Counts the tries to make a reader: 1 at the worker's start, 2 in the first cycle and 3 in
    // the second, which succeeds. It is atomic because the worker counts while the test thread
    // reads.
    std::atomic<int> attempts{0};
    EngineSession::Seams seams;
    seams.makeReader = [&, factory = ScriptedReaderFactory(script)](
                           CreatureConnection::IConnection& connection, CatalogueLoader loader, GameKind kind,
                           EngineEnumerator enumerator) {
        // The worker's start and its first cycle both fail.
        if (++attempts <= 2)
            throw std::runtime_error("no reader today");
        return factory(connection, std::move(loader), kind, std::move(enumerator));
    };
    seams.cycleEnded = [watcher] { watcher->CycleEnded(); };
    EngineSession session(
        std::make_unique<FakeConnection>("first", log), CatalogueLoader(), GameKind::Creatures3,
        [](const CreatureConnection::EngineTarget&) {
            // Gives no connection. The session already has one and should keep it, since failing
            // to make a reader is no reason to connect again; a call here would fail the cycle
            // with a different error.
            return std::unique_ptr<CreatureConnection::IConnection>();
        },
        false, EngineEnumerator(), seams);
    session.RequestRefresh(false);
    ASSERT_TRUE(watcher->WaitForCycles(1));
    const auto failed = session.Latest();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(failed->creature.error, "Engine refresh failed: no reader today");
    session.RequestRefresh(false);
    // This count is taken from the start of the session, unlike the harness's Cycles, so 2 means
    // one more cycle after the first.
    ASSERT_TRUE(watcher->WaitForCycles(2));
    const auto read = session.Latest();
    EXPECT_EQ(read->status, SnapshotStatus::CreatureData);
    EXPECT_EQ(attempts.load(), 3);
}

// The sender must not keep the session alive. It works while the session exists and returns 0, the
// usual sign of a refusal, once the session is gone, so whoever holds a sender needs no separate
// check.
TEST(EngineSessionCommandSender, QueuesOnTheSessionAndRefusesOnceItIsGone) {
    auto log = std::make_shared<ConnectionLog>();
    auto script = std::make_shared<ReaderScript>();
    auto watcher = std::make_shared<CycleWatcher>();
    EngineSession::Seams seams;
    seams.makeReader = ScriptedReaderFactory(script);
    seams.cycleEnded = [watcher] { watcher->CycleEnded(); };
    auto session = std::make_shared<EngineSession>(
        std::make_unique<FakeConnection>("first", log), CatalogueLoader(), GameKind::Creatures3,
        [](const CreatureConnection::EngineTarget&) {
            return std::unique_ptr<CreatureConnection::IConnection>();
        },
        false, EngineEnumerator(), seams);
    const CommandSender send = MakeCommandSender(session);
    EXPECT_EQ(send(FireNeuron()), 1u);
    // The first command has to finish before the second is sent, or the 0 of a busy session would
    // come back in place of 2.
    ASSERT_TRUE(watcher->WaitForCycles(1));
    EXPECT_EQ(send(FireNeuron()), 2u);
    // Drops the test's own reference while the second command may still be waiting or running.
    // Nothing waits for that command here: destroying the session ends its worker first.
    session.reset();
    EXPECT_EQ(send(FireNeuron()), 0u);
}
