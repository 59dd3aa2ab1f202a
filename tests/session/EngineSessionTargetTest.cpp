/*
 * Tests what a session does when its game target is changed, searched for, or given at
 * construction. A worker thread runs the cycles while the test thread calls in, so several tests
 * park the worker inside a scripted reading or detection, act on the session, then release it and
 * wait for a set number of cycles. DetectionScript hands out scripted detections in order and
 * records the target each one started from. Results are judged by the published snapshot, whose
 * sequence counts publications and whose generation changes when a new target is taken up, and by
 * the log of connections closed and deleted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "session/SessionHarness.h"

using namespace SessionTest;
using CreatureConnection::DetectedEngine;
using CreatureConnection::EngineTarget;

namespace {

// Builds a whole Creatures 2 socket target. Tests pass different ports, so a comparison of whole
// targets fails if only the game was carried over. The port is not checked here, which lets a test
// build the refused 0 and 65536 as well.
EngineTarget C2Socket(int port) {
    EngineTarget target;
    target.game = TargetGame::Creatures2;
    target.socket = true;
    target.classicPort = port;
    return target;
}

// Each call gives an equal command, so tests tell commands apart by the id that EnqueueCommand
// returns: 1 and up when taken, 0 when refused.
EngineCommand ShowAgent() {
    EngineCommand command;
    command.kind = CommandKind::ShowAgent;
    command.agent = 12;
    return command;
}

// A detection whose calls a test scripts one by one; a call without a script finds nothing.
struct DetectionScript {
    // Guards the recorded bases and the position in the script, because the worker writes them
    // while the test thread may be reading the bases. The tests fill the calls without it, before
    // the session that uses them exists.
    std::mutex lock;
    std::vector<
        std::function<std::optional<DetectedEngine>(const EngineTarget&, const std::function<bool()>&)>>
        calls;
    // Gets one entry per detection, scripted or not, so its size is also the number of detections
    // run so far.
    std::vector<EngineTarget> bases;
    // Index of the call for the next detection. It runs on past the end of the list: with one
    // scripted call, the second detection compares 1 with a size of 1 and finds nothing.
    std::size_t next = 0;

    // The returned detector keeps a pointer to this script, so the script must outlive the
    // session's worker. The tests declare it before the harness or session, since locals are
    // destroyed in reverse order.
    EngineDetector Detector() {
        return [this](const EngineTarget& base, const std::function<bool()>& stopRequested,
                      const ConnectionFactory&) -> std::optional<DetectedEngine> {
            // The call is copied out under the lock and run after the lock is released. A scripted
            // call may block in a Hold; with the lock still taken, a test calling Bases()
            // meanwhile would wait for a worker that is itself waiting for the test.
            std::function<std::optional<DetectedEngine>(const EngineTarget&, const std::function<bool()>&)>
                call;
            {
                std::lock_guard guard(lock);
                bases.push_back(base);
                if (next < calls.size()) {
                    call = calls[next];
                }
                ++next;
            }
            if (!call) {
                return std::nullopt;
            }
            return call(base, stopRequested);
        };
    }
    // Returns a copy made under the lock, so the caller can compare it while the worker goes on
    // adding entries.
    std::vector<EngineTarget> Bases() {
        std::lock_guard guard(lock);
        return bases;
    }
};

} // namespace

// The sequence shows what was published: the first reading is 1, the placeholder is 2, the held
// reading takes no number because it is dropped, and the reading from the new target is 3.
TEST(EngineSessionTargetChange, ATargetChangeDuringAReadingPublishesThePlaceholderAndDropsTheReading) {
    SessionHarness harness;
    // Pinned before the change, so that the empty pin seen later proves it was cleared and not
    // merely never set. The pin also asks for the cycle awaited next.
    harness.session->SetPinnedCreature(CreatureIdentity{"Albia", "001-norn", 5});
    ASSERT_TRUE(harness.Cycles(1));
    const auto before = harness.session->Latest();
    ASSERT_EQ(before->sequence, 1u);

    Hold hold;
    std::atomic<int> reads{0};
    harness.script->SetRead(
        [&](const std::atomic<bool>&, const std::optional<CreatureIdentity>&, const InspectionRequest&) {
            hold.Arrive();
            // The name tells which reading a snapshot came from: the held one counts 0 and says
            // "Old world", each later one says "New world".
            return ReadingOf(reads++ == 0 ? "Old world" : "New world");
        });
    harness.session->RequestRefresh(false);
    // Without this wait the target could change before the reading began, and there would be no
    // old reading to drop.
    hold.reached.wait();
    harness.session->ChangeTarget(C2Socket(20105), false);

    // At once, while the old reading is still in flight.
    const auto placeholder = harness.session->Latest();
    EXPECT_EQ(placeholder->sequence, 2u);
    // The placeholder already carries the new generation. The reading that follows keeps it, so
    // the generation changes once per target change, not once per snapshot.
    EXPECT_NE(placeholder->generation, before->generation);
    EXPECT_EQ(placeholder->game, GameKind::Creatures2);
    EXPECT_FALSE(placeholder->searching);
    EXPECT_FALSE(placeholder->pinned.has_value());
    EXPECT_EQ(placeholder->creature.error, "Changing game connection...");
    EXPECT_TRUE(placeholder->commandResults.empty());
    EXPECT_EQ(harness.session->CurrentTarget(), C2Socket(20105));

    hold.release.count_down();
    // The held cycle, then the one the target change asked for.
    ASSERT_TRUE(harness.Cycles(2));
    const auto after = harness.session->Latest();
    EXPECT_EQ(after->sequence, 3u);
    EXPECT_EQ(after->generation, placeholder->generation);
    EXPECT_EQ(after->worldName, "New world"); // "Old world" was dropped
    EXPECT_EQ(after->game, GameKind::Creatures2);
    EXPECT_FALSE(after->pinned.has_value());
    // The old connection closed and gone before the new one was made for the new target.
    EXPECT_EQ(harness.connections->Events(), (std::vector<std::string>{"disconnect first", "delete first"}));
    // One factory call for the whole test: the first connection was handed in at construction, and
    // the replacement was asked for with the complete new target, port included.
    EXPECT_EQ(harness.FactoryTargets(), std::vector<EngineTarget>{C2Socket(20105)});
    std::lock_guard guard(harness.script->lock);
    // A reader belongs to one connection and one game kind, so the change makes a second reader.
    // Kind 3 goes with the harness's starting game and kind 2 with the Creatures 2 target.
    EXPECT_EQ(harness.script->readerConnections, (std::vector<std::string>{"first", "made 1"}));
    EXPECT_EQ(harness.script->readerKinds, (std::vector<int>{3, 2}));
    EXPECT_FALSE(harness.script->readPins.back().has_value());
}

// The target passed here equals the one the default harness already has, so even a change to an
// equal target empties the queue. The dropped command had id 1 and the next one gets 2: an id is
// not handed out again.
TEST(EngineSessionTargetChange, ACommandStillQueuedIsDroppedWithoutAResult) {
    SessionHarness harness;
    Hold hold;
    harness.script->SetRead(
        [&](const std::atomic<bool>&, const std::optional<CreatureIdentity>&, const InspectionRequest&) {
            hold.Arrive();
            return ReadingOf("Albia");
        });
    harness.session->RequestRefresh(false);
    hold.reached.wait();
    // The running cycle took no item, so one can wait.
    ASSERT_EQ(harness.session->EnqueueCommand(ShowAgent()), 1u);
    EXPECT_TRUE(harness.session->IsBusy());
    harness.session->ChangeTarget(EngineTarget{}, false);
    EXPECT_FALSE(harness.session->IsBusy());
    hold.release.count_down();
    // The held cycle and the one asked for by the target change. Both must end before the results
    // are checked, or a late result for the dropped command could be missed.
    ASSERT_TRUE(harness.Cycles(2));
    EXPECT_TRUE(harness.session->Latest()->commandResults.empty());
    ASSERT_EQ(harness.session->EnqueueCommand(ShowAgent()), 2u);
    ASSERT_TRUE(harness.Cycles(1));
    EXPECT_EQ(harness.session->Latest()->commandResults, (std::vector<CommandResult>{{2, ""}}));
    const auto calls = harness.script->Calls();
    // Two commands were accepted but one was executed, so the dropped one never reached the
    // reader.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "execute"), 1);
}

// The disconnect is logged even though it throws, and the deletion follows in the same cycle. The
// error becomes the text of a failed snapshot and the worker lives on, as the next refresh shows.
TEST(EngineSessionTargetChange, AFailedDisconnectFailsTheCycleAndTheOldConnectionIsStillDeleted) {
    HarnessOptions options;
    options.firstThrowsOnDisconnect = true;
    SessionHarness harness(options);
    harness.session->ChangeTarget(C2Socket(20103), false);
    ASSERT_TRUE(harness.Cycles(1));
    const auto failed = harness.session->Latest();
    EXPECT_EQ(failed->status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(failed->creature.error, "Engine refresh failed: disconnect failed");
    EXPECT_EQ(harness.connections->Events(), (std::vector<std::string>{"disconnect first", "delete first"}));
    harness.session->RequestRefresh(false);
    ASSERT_TRUE(harness.Cycles(1));
    EXPECT_EQ(harness.session->Latest()->status, SnapshotStatus::CreatureData);
    // Two cycles but a single factory call: the cycle after the failure connects to the new target
    // without a further change request.
    EXPECT_EQ(harness.FactoryTargets(), std::vector<EngineTarget>{C2Socket(20103)});
}

// Sequence 4 at the end adds up as 1 for the reading after the pin, 2 for the placeholder, 3 for
// the reading the change asked for, and 4 for the plain refresh. Had the pause survived, that last
// refresh would be ignored and its cycle would never come.
TEST(EngineSessionTargetChange, ATargetChangeClearsTheRequestsAndTheUpdatesPause) {
    SessionHarness harness;
    // Paused, the inspection change asks for no reading; the pin then asks for the one cycle.
    harness.session->SetUpdatesPaused(true);
    InspectionRequest request;
    request.page = InspectionPage::BodyDetail;
    harness.session->SetInspection(request);
    harness.session->SetPinnedCreature(CreatureIdentity{"Albia", "001-norn", 5});
    ASSERT_TRUE(harness.Cycles(1));
    // Confirms that the request was in force before the change, so finding the default one
    // afterwards means it was reset.
    EXPECT_EQ(harness.session->Latest()->inspection.request, request);
    harness.session->ChangeTarget(EngineTarget{}, false);
    ASSERT_TRUE(harness.Cycles(1));
    // No longer paused: a refresh without force reads.
    harness.session->RequestRefresh(false);
    ASSERT_TRUE(harness.Cycles(1));
    const auto latest = harness.session->Latest();
    EXPECT_EQ(latest->sequence, 4u);
    EXPECT_EQ(latest->inspection.request, InspectionRequest{});
    EXPECT_FALSE(latest->pinned.has_value());
    std::lock_guard guard(harness.script->lock);
    // The snapshot shows what was published; this checks that the reader itself was also asked
    // without a pin.
    EXPECT_FALSE(harness.script->readPins.back().has_value());
}

// The two ports lie just outside the range 1 to 65535. The exception must come before any state is
// touched: neither a placeholder is published nor the current target replaced.
TEST(EngineSessionTargetChange, AnInvalidTargetChangesNothing) {
    SessionHarness harness;
    const auto before = harness.session->Latest();
    for (int port : {0, 65536}) {
        EXPECT_THROW(harness.session->ChangeTarget(C2Socket(port), false), std::invalid_argument);
    }
    EXPECT_EQ(harness.session->Latest(), before);
    EXPECT_EQ(harness.session->CurrentTarget(), EngineTarget{});
}

// The harness starts without discovery, so the search here comes from the second argument of
// ChangeTarget. The placeholder names the game of the target the search starts from until
// something is found.
TEST(EngineSessionTargetChange, DiscoveryTargetPlaceholderSaysItIsLooking) {
    DetectionScript detection;
    Hold hold;
    detection.calls.push_back([&](const EngineTarget&, const std::function<bool()>&) {
        hold.Arrive();
        return std::optional<DetectedEngine>();
    });
    HarnessOptions options;
    options.detector = detection.Detector();
    SessionHarness harness(options);
    harness.session->ChangeTarget(C2Socket(20104), true);
    // The worker is looking now, so nothing can have replaced the placeholder yet.
    hold.reached.wait();
    const auto placeholder = harness.session->Latest();
    EXPECT_EQ(placeholder->sequence, 1u);
    EXPECT_TRUE(placeholder->searching);
    EXPECT_EQ(placeholder->game, GameKind::Creatures2);
    EXPECT_EQ(placeholder->creature.error, "Looking for C3/DS, then C2, then C1...");
    // The detection is still blocked at this point, which works because DetectionScript does not
    // hold its lock during a call.
    EXPECT_EQ(detection.Bases(), std::vector<EngineTarget>{C2Socket(20104)});
    EXPECT_EQ(harness.session->EnqueueCommand(ShowAgent()), 0u);
    hold.release.count_down();
    ASSERT_TRUE(harness.Cycles(1));
    const auto searching = harness.session->Latest();
    EXPECT_EQ(searching->sequence, 2u);
    // An unsuccessful search publishes a new snapshot, sequence 2 after the placeholder's 1, but
    // the target is the same and so is the generation.
    EXPECT_EQ(searching->generation, placeholder->generation);
    EXPECT_TRUE(searching->searching);
    EXPECT_EQ(searching->game, GameKind::Creatures2);
}

// The script has no calls, so each detection finds nothing. Every refresh runs one detection and
// publishes one snapshot, giving sequences 1, 2 and 3 under a single generation.
TEST(EngineSessionDiscovery, WhileNoGameIsFoundEachRefreshSaysSoAndCommandsAreRefused) {
    DetectionScript detection;
    HarnessOptions options;
    options.autoDiscover = true;
    options.detector = detection.Detector();
    SessionHarness harness(options);
    const auto placeholder = harness.session->Latest();
    for (std::uint64_t sequence = 1; sequence <= 3; ++sequence) {
        // Commands and game controls are refused while searching, at the start and again after
        // each failed search; the refusals leave no results behind.
        EXPECT_EQ(harness.session->EnqueueCommand(ShowAgent()), 0u);
        EXPECT_FALSE(harness.session->QueueGameControl(GameControl::Step));
        harness.session->RequestRefresh(false);
        ASSERT_TRUE(harness.Cycles(1));
        const auto latest = harness.session->Latest();
        EXPECT_EQ(latest->sequence, sequence);
        EXPECT_EQ(latest->generation, placeholder->generation);
        EXPECT_TRUE(latest->searching);
        EXPECT_EQ(latest->game, GameKind::Creatures3);
        EXPECT_EQ(latest->creature.error, "No game found yet. Checking C3/DS, then C2, then C1...");
        EXPECT_TRUE(latest->commandResults.empty());
    }
    EXPECT_EQ(detection.Bases().size(), 3u);
    // Looking is all it did: the reader was never asked.
    EXPECT_TRUE(harness.script->Calls().empty());
}

TEST(EngineSessionDiscovery, AFoundGameIsAdoptedWithANewSessionId) {
    DetectionScript detection;
    // A log of its own for the found connection, kept apart from the harness's log for the first
    // one, so each can be checked for its exact events.
    auto log = std::make_shared<ConnectionLog>();
    detection.calls.push_back([&](const EngineTarget&, const std::function<bool()>& stopRequested) {
        EXPECT_FALSE(stopRequested());
        return std::optional<DetectedEngine>(
            DetectedEngine{C2Socket(20102), std::make_unique<FakeConnection>("found", log)});
    });
    HarnessOptions options;
    options.autoDiscover = true;
    options.detector = detection.Detector();
    SessionHarness harness(options);
    const auto placeholder = harness.session->Latest();
    harness.session->RequestRefresh(false);
    ASSERT_TRUE(harness.Cycles(1));
    const auto latest = harness.session->Latest();
    EXPECT_EQ(latest->sequence, 1u);
    EXPECT_NE(latest->generation, placeholder->generation);
    EXPECT_FALSE(latest->searching);
    EXPECT_EQ(latest->game, GameKind::Creatures2);
    EXPECT_EQ(latest->status, SnapshotStatus::CreatureData);
    EXPECT_EQ(harness.session->CurrentTarget(), C2Socket(20102));
    // The session's starting connection is closed and deleted when the found one takes its place.
    EXPECT_EQ(harness.connections->Events(), (std::vector<std::string>{"disconnect first", "delete first"}));
    {
        std::lock_guard guard(harness.script->lock);
        EXPECT_EQ(harness.script->readerConnections, (std::vector<std::string>{"first", "found"}));
        EXPECT_EQ(harness.script->readerKinds, (std::vector<int>{3, 2}));
    }
    // Found: commands are taken again, and discovery is over.
    EXPECT_EQ(harness.session->EnqueueCommand(ShowAgent()), 1u);
    ASSERT_TRUE(harness.Cycles(1));
    EXPECT_EQ(detection.Bases().size(), 1u);
    EXPECT_EQ(harness.session->Latest()->commandResults, (std::vector<CommandResult>{{1, ""}}));
    // Adoption passes ownership to the session, so the found connection is closed and then deleted
    // when the session goes.
    harness.session.reset();
    EXPECT_EQ(log->Events(), (std::vector<std::string>{"disconnect found", "delete found"}));
}

// Each change makes the running detection out of date, even though pin and inspection leave the
// target alone. The game it finds must then be neither adopted nor published, and its connection
// must still be closed.
TEST(EngineSessionDiscovery, ALateDiscoveryResultIsDiscarded) {
    struct Case {
        const char* name;
        std::function<void(EngineSession&)> change;
    };
    const std::vector<Case> cases = {
        {"pin",
         [](EngineSession& s) {
             s.SetPinnedCreature(CreatureIdentity{"Albia", "001-norn", 5});
         }},
        {"inspection",
         [](EngineSession& s) {
             InspectionRequest request;
             request.page = InspectionPage::BodyDetail;
             s.SetInspection(request);
         }},
        {"target", [](EngineSession& s) { s.ChangeTarget(EngineTarget{}, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetectionScript detection;
        auto log = std::make_shared<ConnectionLog>();
        Hold hold;
        Hold second;
        // Written by the worker and read by the test after the second detection has arrived, which
        // the worker reaches only after the write.
        bool cancelledAfterChange = false;
        detection.calls.push_back([&](const EngineTarget&, const std::function<bool()>& stopRequested) {
            EXPECT_FALSE(stopRequested());
            hold.Arrive();
            cancelledAfterChange = stopRequested();
            return std::optional<DetectedEngine>(
                DetectedEngine{C2Socket(20102), std::make_unique<FakeConnection>("late", log)});
        });
        // Holds the next cycle, so that nothing but the late one can publish before the test looks.
        detection.calls.push_back([&](const EngineTarget&, const std::function<bool()>&) {
            second.Arrive();
            return std::optional<DetectedEngine>();
        });
        HarnessOptions options;
        options.autoDiscover = true;
        options.detector = detection.Detector();
        SessionHarness harness(options);
        harness.session->RequestRefresh(false);
        hold.reached.wait();
        c.change(*harness.session);
        // Taken after the change, because a target change publishes a placeholder of its own.
        // Taken earlier, the comparison below would fail for that case.
        const auto beforeRelease = harness.session->Latest();
        hold.release.count_down();
        // The second detection starts once the first cycle is completely over, so the late
        // connection has been dealt with by now.
        second.reached.wait();
        EXPECT_TRUE(cancelledAfterChange);
        // The late result went back, closed, and nothing was published for its cycle.
        EXPECT_EQ(log->Events(), (std::vector<std::string>{"disconnect late", "delete late"}));
        EXPECT_EQ(harness.session->Latest(), beforeRelease);
        // The detection found port 20102, yet the target is still the default one: a late result
        // does not alter it.
        EXPECT_EQ(harness.session->CurrentTarget(), EngineTarget{});
        EXPECT_TRUE(harness.script->Calls().empty());
        second.release.count_down();
        // The discarded cycle counts as ended too, though it published nothing; the second one
        // publishes the usual text.
        ASSERT_TRUE(harness.Cycles(2));
        EXPECT_EQ(harness.session->Latest()->creature.error,
                  "No game found yet. Checking C3/DS, then C2, then C1...");
    }
}

// If stopping did not reach the running detection, its loop would spin on and Stop would never
// return, so a failure here shows as a hang.
TEST(EngineSessionDiscovery, StoppingCancelsADetectionInProgress) {
    DetectionScript detection;
    std::latch probing{1};
    std::atomic<bool> cancelled{false};
    detection.calls.push_back([&](const EngineTarget&, const std::function<bool()>& stopRequested) {
        probing.count_down();
        // A probe that ends only when told to, as DetectEngine does between its candidates.
        while (!stopRequested()) {
            std::this_thread::yield();
        }
        cancelled = true;
        return std::optional<DetectedEngine>();
    });
    HarnessOptions options;
    options.autoDiscover = true;
    options.detector = detection.Detector();
    SessionHarness harness(options);
    harness.session->RequestRefresh(false);
    probing.wait();
    harness.session->Stop();
    EXPECT_TRUE(cancelled);
    // Still the starting placeholder: the cancelled detection published no "nothing found"
    // snapshot.
    EXPECT_EQ(harness.session->Latest()->sequence, 0u);
}

// The session constructed from a target has that whole target in force from the start: the worker's
// first detection starts from it, socket and port included.
TEST(EngineSessionTargetConstruction, TheWorkerSeesTheWholeTarget) {
    DetectionScript detection;
    EngineSession::Seams seams;
    seams.detectEngine = detection.Detector();
    auto watcher = std::make_shared<CycleWatcher>();
    seams.cycleEnded = [watcher] { watcher->CycleEnded(); };
    auto script = std::make_shared<ReaderScript>();
    seams.makeReader = ScriptedReaderFactory(script);
    // Built directly instead of through the harness, to use the constructor that takes a target
    // and no connection. The detection script and the seams' objects are declared first and so
    // outlive the worker.
    EngineSession session(C2Socket(20107), CatalogueLoader(), true, seams);
    EXPECT_EQ(session.CurrentTarget(), C2Socket(20107));
    EXPECT_EQ(session.Latest()->game, GameKind::Creatures2);
    session.RequestRefresh(false);
    ASSERT_TRUE(watcher->WaitForCycles(1));
    EXPECT_EQ(detection.Bases(), std::vector<EngineTarget>{C2Socket(20107)});
    // Taken after the session was declared and thus released before the session is destroyed, so
    // the worker cannot be stuck on this lock while it is being stopped.
    std::lock_guard guard(script->lock);
    EXPECT_EQ(script->readerKinds, std::vector<int>{2});
}

// The session is given an empty loader, yet the reader must receive one that can be called. The
// seam keeps a copy of what the reader gets, and the scripted reading calls it with names that
// match nothing: even then the catalogue must not be null.
TEST(EngineSessionCatalogue, TheDefaultLoaderHandsTheReaderACatalogue) {
    auto log = std::make_shared<ConnectionLog>();
    auto script = std::make_shared<ReaderScript>();
    EngineSession::Seams seams;
    CatalogueLoader seen;
    std::mutex seenLock;
    seams.makeReader = [&](CreatureConnection::IConnection& connection, CatalogueLoader loader, GameKind kind,
                           EngineEnumerator enumerator) {
        {
            std::lock_guard guard(seenLock);
            seen = loader;
        }
        return ScriptedReaderFactory(script)(connection, std::move(loader), kind, std::move(enumerator));
    };
    auto watcher = std::make_shared<CycleWatcher>();
    seams.cycleEnded = [watcher] { watcher->CycleEnded(); };
    // Stays null if the loader throws, since the cycle then fails before the assignment. The
    // worker sets it before the cycle ends, so the test may read it after the wait.
    std::shared_ptr<const Catalogue> catalogue;
    script->SetRead(
        [&](const std::atomic<bool>&, const std::optional<CreatureIdentity>&, const InspectionRequest&) {
            CatalogueLoader loader;
            {
                std::lock_guard guard(seenLock);
                loader = seen;
            }
            catalogue = loader("No Such World", "No Such Game");
            return ReadingOf("Albia");
        });
    EngineSession session(
        std::make_unique<FakeConnection>("first", log), CatalogueLoader(), GameKind::Creatures3,
        [](const EngineTarget&) { return std::unique_ptr<CreatureConnection::IConnection>(); }, false,
        EngineEnumerator(), seams);
    session.RequestRefresh(false);
    ASSERT_TRUE(watcher->WaitForCycles(1));
    EXPECT_NE(catalogue, nullptr);
}
