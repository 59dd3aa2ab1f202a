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

} // namespace
