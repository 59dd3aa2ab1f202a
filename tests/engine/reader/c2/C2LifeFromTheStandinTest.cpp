// What the stand-in's Creatures 2 creature does over some thousand ticks, as the reader captures it: it
// chooses Eat, eats and is rewarded, learns on the Eat neuron, is punished, falls asleep in both rest
// scripts and is woken, and its goal table moves, so that the Learning and Behavior tabs show a life.
#include "engine/model/C2DetailsCapture.h"
#include "engine/reader/c2/C2StandinSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using C2Test::SocketReader;
using C2Test::StartC2;

TEST(C2LifeFromTheStandin, TheCreatureEatsSleepsAndLearns) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45)) << standin.Error();
    SocketReader c(standin.Port());
    InspectionRequest request;
    request.classic.goals = true;
    request.classic.instincts = true;
    request.classic.memory = true;
    request.classic.chemicals = {52, 53};
    request.classic.neurons = {{6, 12}};
    EngineSnapshot snapshot;
    std::string error;
    for (int round = 0; round < 60; ++round) {
        for (int tick = 0; tick < 50; ++tick)
            ASSERT_TRUE(c.reader->ControlSimulation(GameControl::Step, error)) << error;
        std::atomic<bool> stop{false};
        snapshot = c.reader->Read(stop, std::nullopt, request);
        ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    }
    ASSERT_NE(snapshot.classicDetails, nullptr);
    const C2Details::Capture& capture = *snapshot.classicDetails;
    EXPECT_EQ(capture.diagnostics.rejectedRecords, 0u) << capture.diagnostics.lastRejectError;

    EXPECT_GT(capture.eatDecisions, 0u);
    EXPECT_GT(capture.hungerDecreases, 0u);
    EXPECT_GT(capture.hungerDrops, 0u);
    EXPECT_TRUE(
        std::any_of(capture.reinforcements.begin(), capture.reinforcements.end(), [](const auto& event) {
            return event->lobe == 6 && event->neuron == 12 && event->linkedStimulus != 0;
        }));
    const auto rewarded = capture.injections.find(52);
    ASSERT_NE(rewarded, capture.injections.end());
    EXPECT_TRUE(
        std::any_of(rewarded->second.begin(), rewarded->second.end(),
                    [](const C2Details::InjectionRecord& injection) { return injection.change > 0; }));
    EXPECT_NE(capture.injections.find(53), capture.injections.end());
    EXPECT_FALSE(capture.goalChanges.empty());

    EXPECT_GT(capture.timesFellAsleep, 0u);
    ASSERT_FALSE(capture.restRuns.empty());
    EXPECT_FALSE(capture.sleepInterrupts.empty());
    EXPECT_TRUE(std::any_of(capture.restRuns.begin(), capture.restRuns.end(),
                            [](const C2Details::RestRun& run) { return run.interruptSequence.has_value(); }));

    EXPECT_TRUE(capture.hasKnownObjects);
    EXPECT_NE(capture.knownObjects[6].agentId, 0u);
    EXPECT_NE(capture.neuronDetails.find({6, 12}), capture.neuronDetails.end());
    EXPECT_TRUE(capture.hasInstinctQueue);
}

// A reading that fails while a rest script runs leaves that run pieced together across the gap: it ends
// marked, and the runs read whole before and after it do not.
TEST(C2LifeFromTheStandin, ARunWithAMissedReadingIsMarked) {
    QuorlinTest::StandinProcess standin;
    // Any capture that asks for the creature's memory fails: the world moves on inside it.
    ASSERT_TRUE(StartC2(standin, 45, {"--classic-tick-at", "~QL~MEMORY", "--classic-tick-at-nth", "0"}))
        << standin.Error();
    SocketReader c(standin.Port());
    std::string error;
    const auto readAfter = [&](int ticks, const InspectionRequest& request) {
        for (int tick = 0; tick < ticks; ++tick) {
            if (!c.reader->ControlSimulation(GameControl::Step, error))
                ADD_FAILURE() << error;
        }
        std::atomic<bool> stop{false};
        return c.reader->Read(stop, std::nullopt, request);
    };
    const InspectionRequest plain;
    InspectionRequest failing;
    failing.classic.memory = true;

    // A whole run first, then into the next one.
    EngineSnapshot snapshot;
    std::size_t wholeRuns = 0;
    for (int round = 0; round < 400; ++round) {
        snapshot = readAfter(10, plain);
        ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
        const C2Details::Capture& capture = *snapshot.classicDetails;
        wholeRuns = capture.restRuns.size();
        if (wholeRuns > 0 && capture.hasCurrentRun)
            break;
    }
    ASSERT_GT(wholeRuns, 0u) << "the creature never finished a rest";
    ASSERT_TRUE(snapshot.classicDetails->hasCurrentRun) << "the creature never rested again";
    EXPECT_FALSE(snapshot.classicDetails->currentRun.observationGap);

    EXPECT_EQ(readAfter(1, failing).status, SnapshotStatus::RefreshFailed);
    for (int round = 0; round < 400 && snapshot.classicDetails->restRuns.size() <= wholeRuns + 1; ++round) {
        snapshot = readAfter(10, plain);
        ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    }
    const auto& runs = snapshot.classicDetails->restRuns;
    ASSERT_GT(runs.size(), wholeRuns + 1) << "the creature did not rest twice more";
    for (std::size_t i = 0; i < wholeRuns; ++i)
        EXPECT_FALSE(runs[i].observationGap) << i;
    EXPECT_TRUE(runs[wholeRuns].observationGap) << "the run the failed reading fell into";
    EXPECT_FALSE(runs[wholeRuns + 1].observationGap) << "the run after it was read whole";
}

} // namespace
