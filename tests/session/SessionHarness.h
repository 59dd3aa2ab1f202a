// A session over fake connections, a scripted reader and, when asked for, a scripted detection.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "session/EngineSession.h"
#include "session/SessionFakes.h"

namespace SessionTest {

struct HarnessOptions {
    GameKind gameKind = GameKind::Creatures3;
    bool autoDiscover = false;
    EngineDetector detector; // empty: finds nothing
    // Applies to the connection the session starts with; those the factory makes never throw on
    // disconnect.
    bool firstThrowsOnDisconnect = false;
};

class SessionHarness {
public:
    explicit SessionHarness(HarnessOptions options = {}) {
        EngineSession::Seams seams;
        seams.makeReader = ScriptedReaderFactory(script);
        // A null std::function tests false, so a test that sets no detector gets one that finds
        // nothing instead of an empty function.
        seams.detectEngine = options.detector
                                 ? options.detector
                                 : EngineDetector([](const CreatureConnection::EngineTarget&,
                                                     const std::function<bool()>&, const ConnectionFactory&) {
                                       return std::optional<CreatureConnection::DetectedEngine>();
                                   });
        seams.cycleEnded = [watcher = watcher] { watcher->CycleEnded(); };
        ConnectionFactory factory = [this](const CreatureConnection::EngineTarget& target)
            -> std::unique_ptr<CreatureConnection::IConnection> {
            std::lock_guard guard(factoryLock_);
            // Recorded before the null check, so refused attempts count too: if the first call
            // returns null, the next connection is named "made 2".
            factoryTargets_.push_back(target);
            if (factoryReturnsNull_) {
                return nullptr;
            }
            return std::make_unique<FakeConnection>("made " + std::to_string(factoryTargets_.size()),
                                                    connections);
        };
        // The first connection is handed over directly, so FactoryTargets() does not list it.
        session = std::make_unique<EngineSession>(
            std::make_unique<FakeConnection>("first", connections, options.firstThrowsOnDisconnect),
            CatalogueLoader(), options.gameKind, factory, options.autoDiscover, EngineEnumerator(),
            std::move(seams));
    }
    // Members are destroyed in reverse order, which would take factoryLock_ and factoryTargets_
    // before session. The factory captures this and uses both, so the session has to go first.
    ~SessionHarness() { session.reset(); }

    // Waits for the worker to finish `count` more cycles than it had when the test last asked.
    ::testing::AssertionResult Cycles(int count) {
        // The target grows from the previous target, not from the cycles run so far: Cycles(2)
        // then Cycles(1) wait for totals of 2 and 3, and the second returns at once if 3 have
        // already finished.
        expectedCycles_ += count;
        if (watcher->WaitForCycles(expectedCycles_)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the worker did not finish cycle " << expectedCycles_;
    }

    std::vector<CreatureConnection::EngineTarget> FactoryTargets() {
        std::lock_guard guard(factoryLock_);
        return factoryTargets_;
    }
    void FactoryReturnsNull(bool null) {
        std::lock_guard guard(factoryLock_);
        factoryReturnsNull_ = null;
    }

    std::shared_ptr<ReaderScript> script = std::make_shared<ReaderScript>();
    std::shared_ptr<ConnectionLog> connections = std::make_shared<ConnectionLog>();
    std::shared_ptr<CycleWatcher> watcher = std::make_shared<CycleWatcher>();
    std::unique_ptr<EngineSession> session;

private:
    std::mutex factoryLock_;
    std::vector<CreatureConnection::EngineTarget> factoryTargets_;
    bool factoryReturnsNull_ = false;
    // Changed without a lock, so Cycles() must be called from one thread.
    int expectedCycles_ = 0;
};

} // namespace SessionTest
