// The learning capture over successive cycles: the first full read, the re-reads of the migrating
// tracts, moved dendrites and their bound, a world going back in time and a changed brain layout.
#include "engine/reader/LearningCapture.h"

#include <gtest/gtest.h>

#include "engine/reader/ExtraFixtures.h"
#include "engine/reader/FakeEngine.h"

namespace {

using namespace ReaderExtraTest;
using CreatureConnection::TransportKind;
using ReaderTest::FakeConnection;

// Plays successive learning cycles. The state lives in the fixture, so a second Capture call sees
// what the first one left behind, while the specification and lobes handed over are whatever the
// fixture holds at that moment.
struct LearningTest : ::testing::Test {
    // Tract 1 migrates into lobe 1; tract 0 shares that destination, tract 2 starts from it, tract 3 has
    // nothing to do with it.
    std::vector<StandinDumps::Tract> tracts = {MakeTract(0, 0, 1, 4, false), MakeTract(1, 2, 1, 8, true),
                                               MakeTract(2, 1, 0, 2, false), MakeTract(3, 2, 0, 2, false)};
    // Built from the tracts when the fixture is made. A test that edits tracts has to rebuild this
    // before the next Capture, or the capture would still see the old layout.
    BrainSpecification specification = Specification(tracts);
    std::vector<BrainLobe> lobes = Lobes({4, 4, 4});
    FakeConnection connection{TransportKind::EngineSocket};
    // Null until a capture succeeds; CaptureLearning fills it in and keeps its history there
    // between calls.
    std::unique_ptr<LearningState> state;
    InspectionRequest request;

    LearningTest() { request.page = InspectionPage::Learning; }

    InspectionResult Capture(std::int32_t worldTick, const CreatureIdentity& creature = kGuard.creature) {
        InspectionResult result;
        CaptureLearning(connection, state, result, creature, worldTick, specification, lobes, request);
        return result;
    }
};

TEST_F(LearningTest, TheFirstCaptureReadsEveryTractThenOnlyTheMigratingOnes) {
    connection.Answer(TractReply(600, tracts));
    const InspectionResult first = Capture(600);
    ASSERT_TRUE(first.error.empty()) << first.error;
    EXPECT_NE(connection.scripts[0].find("brn: dmpt 0\nbrn: dmpt 1\nbrn: dmpt 2\nbrn: dmpt 3\n"),
              std::string::npos);
    ASSERT_TRUE(first.learning);
    EXPECT_EQ(first.tick, 600);
    EXPECT_EQ(first.request, request);
    ASSERT_EQ(first.learning->migratingTracts.size(), 1u);
    EXPECT_EQ(first.learning->migratingTracts[0].tractId, 1);
    // Tract 0 runs from lobe 0 to 1 and tract 2 from 1 to 0, so both touch lobe 1, the target of
    // the migrating tract. Tract 3 runs from 2 to 0 and is left out although it was read.
    ASSERT_EQ(first.learning->contextTracts->size(), 2u);
    EXPECT_EQ((*first.learning->contextTracts)[0].tractId, 0);
    EXPECT_EQ((*first.learning->contextTracts)[1].tractId, 2);
    EXPECT_FALSE(first.learning->previousTracts);
    EXPECT_FALSE(first.learning->previousTick);

    connection.Answer(TractReply(610, {tracts[1]}));
    // The cycle passes tick 605 but the reply was taken at 610. The result carries the reply's
    // tick, since that is when the dendrites were dumped.
    const InspectionResult second = Capture(605);
    ASSERT_TRUE(second.error.empty()) << second.error;
    ASSERT_EQ(connection.scripts.size(), 2u);
    EXPECT_NE(connection.scripts[1].find("outv wtik outs \"|\"\nbrn: dmpt 1\nouts \"ENDTRACTS|\""),
              std::string::npos);
    EXPECT_EQ(second.tick, 610);
    ASSERT_TRUE(second.learning->previousTracts);
    // The first read dumped four tracts, but only the migrating one is kept for comparison.
    EXPECT_EQ(second.learning->previousTracts->size(), 1u);
    EXPECT_EQ(second.learning->previousTick, 600);
    // The context list is made once and shared by every capture.
    EXPECT_EQ(second.learning->contextTracts, first.learning->contextTracts);
    // Weights alone never count as moves.
    EXPECT_TRUE(second.learning->movedDendrites.empty());
}

TEST_F(LearningTest, AMovedEndIsLoggedWithItsOldAndNewNeurons) {
    connection.Answer(TractReply(600, tracts));
    Capture(600);
    StandinDumps::Tract moved = tracts[1];
    // Dendrite 5 goes from source neuron 1 to 3 and keeps destination neuron 1, which gives the
    // old pair 1, 1 and the new pair 3, 1 in the expected entry.
    moved.dendrites[5].sourceNeuron = 3;
    // A changed weight on a neighbouring dendrite must not add a second entry.
    moved.dendrites[6].weights[0] = 0.0f;
    connection.Answer(TractReply(620, {moved}));
    const InspectionResult result = Capture(620);
    ASSERT_EQ(result.learning->movedDendrites.size(), 1u);
    EXPECT_EQ(result.learning->movedDendrites[0], (MovedDendrite{620, 1, 5, 1, 1, 3, 1}));
}

TEST_F(LearningTest, TheLogKeepsTheNewest500AndCountsTheRest) {
    tracts[1] = MakeTract(1, 2, 1, 260, true);
    specification = Specification(tracts);
    connection.Answer(TractReply(600, tracts));
    Capture(600);
    InspectionResult result;
    // Both rounds move 260 dendrites, 520 moves in total. The log holds 500, so the oldest 20 go:
    // dendrites 0 to 19 of tick 601. Its front is then dendrite 20 of that tick, followed by the
    // 260 moves of tick 602.
    for (int shift = 1; shift <= 2; ++shift) {
        connection.Answer(TractReply(600 + shift, {MakeTract(1, 2, 1, 260, true, shift)}));
        result = Capture(600 + shift);
    }
    ASSERT_EQ(result.learning->movedDendrites.size(), 500u);
    EXPECT_EQ(result.learning->droppedMoves, 20u);
    EXPECT_EQ(result.learning->movedDendrites.front().tick, 601);
    EXPECT_EQ(result.learning->movedDendrites.front().dendriteId, 20);
    EXPECT_EQ(result.learning->movedDendrites.back().tick, 602);
}

TEST_F(LearningTest, AWorldThatWentBackInTimeForgetsThePreviousDumpsAndTheLog) {
    connection.Answer(TractReply(600, tracts));
    Capture(600);
    connection.Answer(TractReply(610, {MakeTract(1, 2, 1, 8, true, 1)}));
    EXPECT_FALSE(Capture(610).learning->movedDendrites.empty());
    // Tick 300 lies before the last capture at 610. Shift 2 differs from shift 1, so a comparison
    // with the old dump would have logged moves. The reply holds tract 1 alone, because going back
    // in time does not bring the full read back.
    connection.Answer(TractReply(300, {MakeTract(1, 2, 1, 8, true, 2)}));
    const InspectionResult reloaded = Capture(300);
    EXPECT_TRUE(reloaded.learning->movedDendrites.empty());
    EXPECT_FALSE(reloaded.learning->previousTracts);
    EXPECT_FALSE(reloaded.learning->previousTick);
    EXPECT_EQ(reloaded.learning->droppedMoves, 0u);
}

TEST_F(LearningTest, AnotherLayoutReadsEverythingAgainAndKeepsTheLogButAnotherCreatureDoesNot) {
    connection.Answer(TractReply(600, tracts));
    Capture(600);
    connection.Answer(TractReply(610, {MakeTract(1, 2, 1, 8, true, 1)}));
    Capture(610);

    // One dendrite more changes the dump size of tract 3, and that is enough to count as another
    // layout, even though the migrating tract is the same.
    tracts[3] = MakeTract(3, 2, 0, 3, false);
    specification = Specification(tracts);
    connection.Answer(TractReply(620, tracts));
    const InspectionResult relaid = Capture(620);
    EXPECT_NE(connection.scripts.back().find("brn: dmpt 3"), std::string::npos);
    // The 8 moves of tick 610 survive. The new reply has the dendrites back at their first places,
    // but the older dumps were dropped with the layout, so nothing is compared and no further 8
    // are added.
    EXPECT_EQ(relaid.learning->movedDendrites.size(), 8u);
    EXPECT_FALSE(relaid.learning->previousTracts);

    // Only the unique ID differs, which already makes it another creature: the log starts empty
    // and the next script guards on the new ID.
    CreatureIdentity other = kGuard.creature;
    other.uniqueId = 1002;
    connection.Answer(TractReply(630, tracts));
    const InspectionResult fresh = Capture(630, other);
    EXPECT_TRUE(fresh.learning->movedDendrites.empty());
    EXPECT_NE(connection.scripts.back().find("unid = 1002"), std::string::npos);
}

TEST_F(LearningTest, WithoutMigratingTractsLaterCapturesSendNothing) {
    // With both flags cleared no tract migrates, so after the first full read there is nothing
    // left to read again.
    tracts[1].connectionFlags = {0, 0};
    specification = Specification(tracts);
    connection.Answer(TractReply(600, tracts));
    EXPECT_TRUE(Capture(600).learning->migratingTracts.empty());
    // No second answer is queued and no script goes out, so the tick can only come from the
    // argument.
    const InspectionResult later = Capture(640);
    EXPECT_EQ(connection.scripts.size(), 1u);
    EXPECT_EQ(later.tick, 640);
    EXPECT_TRUE(later.learning->contextTracts->empty());
}

TEST_F(LearningTest, AFailedReadPublishesTheErrorAndLeavesTheStateAlone) {
    connection.Answer("QLCHANGED1");
    const InspectionResult failed = Capture(600);
    EXPECT_EQ(failed.error, "Creature or world changed while reading tracts");
    EXPECT_FALSE(failed.learning);
    EXPECT_FALSE(state);

    connection.Answer(TractReply(600, tracts));
    Capture(600);
    // A good header with no dump behind it. The state must still describe the read at 600, so that
    // the next good read is compared with that one.
    connection.Answer("QLTRACTS1|601|", 0);
    const InspectionResult incomplete = Capture(601);
    EXPECT_EQ(incomplete.error, "Incomplete tract reply");
    EXPECT_EQ(state->previousTick, 600);
}

} // namespace
