// The history recorder: which snapshots become samples, when the ring starts again, where gaps are
// marked, and what each sample holds for the three games.
#include "ui/tabs/history/HistoryRecorder.h"

#include "ui/history/HistorySnapshots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using HistoryTest::C3Snapshot;
using HistoryTest::ClassicSnapshot;

// Feeds hand-built snapshots one at a time to a fresh HistoryRecorder and checks what its ring
// holds afterwards. RecordHistorySample returns true when a snapshot became a sample; Count, First
// and Last then show the effect on the ring. The snapshots come from C3Snapshot and
// ClassicSnapshot, which derive capture time and age from the tick, and a test then alters the
// fields it is about. Order matters within a test, because a snapshot is judged against the state
// the earlier ones left. The receipt time is passed in, so results do not depend on the clock.
constexpr std::int64_t kNow = 17'000'000'000'000'000; // 2023-11-14, in 100 ns units

// Starts from C3Snapshot so that world, game, generation and pinned creature match the
// neighbouring snapshots. A difference there could start a new run and hide the gap under test.
EngineSnapshot NoCreature(std::uint64_t sequence, SnapshotStatus status = SnapshotStatus::NoCreature) {
    EngineSnapshot s = C3Snapshot(sequence, 0);
    s.status = status;
    ResetSnapshotWithError(s.creature, "No creature selected");
    return s;
}

TEST(HistoryRecorder, StoresASampleOfEachNewReading) {
    HistoryRecorder recorder;
    EXPECT_TRUE(recorder.RecordHistorySample(C3Snapshot(1, 100), kNow));
    EXPECT_TRUE(recorder.RecordHistorySample(C3Snapshot(2, 101), kNow + 1));
    ASSERT_EQ(recorder.Count(), 2u);
    const HistorySample& last = recorder.Last();
    EXPECT_EQ(last.identity, (CreatureIdentity{"Albia", "001-alic-abcde-fghij-klmno-pqrst", 1001}));
    EXPECT_EQ(last.snapshot_sequence, 2u);
    EXPECT_EQ(last.world_tick, 101);
    EXPECT_EQ(last.received_utc, kNow + 1);
    // The two ticks are 1 ms apart in capture time (5'100'000'000 and 5'101'000'000 ns), and
    // elapsed time comes from that. The receipt times differ by only 100 ns.
    EXPECT_DOUBLE_EQ(last.elapsed_capture_seconds, 0.001);
    EXPECT_EQ(last.name, "Alice");
    EXPECT_EQ(last.target_description, "Ball (2 21 8)");
    EXPECT_EQ(last.game_version, GameKind::Creatures3);
    EXPECT_TRUE(last.details_known);
    EXPECT_FALSE(last.biological_tick.has_value());
    // C3Snapshot leaves the paused state unset, and the sample must keep "unknown" apart from
    // "running".
    EXPECT_FALSE(last.paused.has_value());
    EXPECT_EQ(last.age_ticks, 4101);
    // The last drive and the last chemical are checked, so a copy that stops short would show.
    // Chemical 255 is 255 % 16 = 15 sixteenths.
    EXPECT_FLOAT_EQ(last.drives[19], 19 / 40.0f);
    EXPECT_FLOAT_EQ(last.chemicals[255], 15 / 16.0f);
}

TEST(HistoryRecorder, SequenceZeroIsNeverRejectedAndARepeatedSequenceIsIgnoredWithoutAGap) {
    HistoryRecorder recorder;
    ASSERT_TRUE(recorder.RecordHistorySample(C3Snapshot(5, 100), kNow));
    EXPECT_FALSE(recorder.RecordHistorySample(NoCreature(5), kNow)); // same sequence: not even a gap
    EXPECT_TRUE(recorder.RecordHistorySample(C3Snapshot(6, 101), kNow));
    // Shows that the ignored snapshot 5 left no gap pending for this sample.
    EXPECT_FALSE(recorder.Last().gap_before);
    EXPECT_FALSE(recorder.RecordHistorySample(C3Snapshot(4, 102), kNow)); // older sequence
    EXPECT_TRUE(recorder.RecordHistorySample(C3Snapshot(0, 103), kNow));
    // Zero is accepted after 6 and again after another zero, so it takes no part in the ordering
    // check. The ticks still differ, otherwise the reading would be dropped as unchanged.
    EXPECT_TRUE(recorder.RecordHistorySample(C3Snapshot(0, 104), kNow));
    EXPECT_EQ(recorder.Count(), 4u);
}

TEST(HistoryRecorder, ASnapshotWithoutCreatureDataMarksAGapOnlyAfterASample) {
    for (SnapshotStatus status :
         {SnapshotStatus::NoCreature, SnapshotStatus::RefreshFailed, SnapshotStatus::WaitingForEngine}) {
        // A fresh recorder for each status, so that the first snapshot really meets an empty ring.
        HistoryRecorder recorder;
        EXPECT_FALSE(recorder.RecordHistorySample(NoCreature(1, status), kNow));
        ASSERT_TRUE(recorder.RecordHistorySample(C3Snapshot(2, 100), kNow));
        EXPECT_FALSE(recorder.First().gap_before) << "no gap before the first sample";
        EXPECT_FALSE(recorder.RecordHistorySample(NoCreature(3, status), kNow));
        ASSERT_TRUE(recorder.RecordHistorySample(C3Snapshot(4, 101), kNow));
        EXPECT_TRUE(recorder.Last().gap_before);
        ASSERT_TRUE(recorder.RecordHistorySample(C3Snapshot(5, 102), kNow));
        // The mark is used up by the first sample after the gap.
        EXPECT_FALSE(recorder.Last().gap_before);
    }
    // Creature data flagged invalid counts as none.
    HistoryRecorder recorder;
    ASSERT_TRUE(recorder.RecordHistorySample(C3Snapshot(1, 100), kNow));
    EngineSnapshot invalid = C3Snapshot(2, 101);
    // The status still says CreatureData here; the flag alone must be enough to refuse the
    // snapshot.
    invalid.creature.valid = false;
    EXPECT_FALSE(recorder.RecordHistorySample(invalid, kNow));
    ASSERT_TRUE(recorder.RecordHistorySample(C3Snapshot(3, 102), kNow));
    EXPECT_TRUE(recorder.Last().gap_before);
}

TEST(HistoryRecorder, TheRingHolds1200SamplesAndTheOldestNeverStartsWithAGap) {
    HistoryRecorder recorder;
    ASSERT_TRUE(recorder.RecordHistorySample(C3Snapshot(1, 0), kNow));
    // A gap before the second sample: once the first is dropped, the second is the oldest.
    ASSERT_FALSE(recorder.RecordHistorySample(NoCreature(2), kNow));
    // Sequences 1 and 2 are already used, and a repeated one would be ignored.
    std::uint64_t sequence = 3;
    // Ticks 1 to 1200 follow tick 0, making 1201 samples for 1200 places, so exactly one is
    // dropped.
    for (std::int32_t tick = 1; tick < 1201; ++tick)
        ASSERT_TRUE(recorder.RecordHistorySample(C3Snapshot(sequence++, tick), kNow));
    ASSERT_EQ(recorder.Count(), HistoryRecorder::kCapacity);
    EXPECT_EQ(recorder.First().world_tick, 1);
    // This sample was stored right after the gap; its mark has to go once nothing is left before
    // it.
    EXPECT_FALSE(recorder.First().gap_before);
    EXPECT_EQ(recorder.Last().world_tick, 1200);
    // Elapsed seconds still count from the first sample of the run, which has left the ring.
    EXPECT_DOUBLE_EQ(recorder.Last().elapsed_capture_seconds, 1.2);
    EXPECT_DOUBLE_EQ(recorder.First().elapsed_capture_seconds, 0.001);
}

TEST(HistoryRecorder, AnUnchangedReadingIsNotStoredAndAnyChangeIs) {
    HistoryRecorder recorder;
    ASSERT_TRUE(recorder.RecordHistorySample(C3Snapshot(1, 100), kNow));
    // A paused game: new sequence, capture and receipt times, nothing else different.
    EngineSnapshot same = C3Snapshot(2, 100);
    // Half a second in nanoseconds. The receipt time below moves by the same half second, which is
    // 5'000'000 units of 100 ns.
    same.capturedAt += 500'000'000;
    EXPECT_FALSE(recorder.RecordHistorySample(same, kNow + 5'000'000));
    EngineSnapshot changed = C3Snapshot(3, 100);
    // The fixture gives chemical 200 the level 200 % 16 / 16 = 0.5, so 0.75 is a real change.
    changed.creature.chemicals[200] = 0.75f;
    EXPECT_TRUE(recorder.RecordHistorySample(changed, kNow));
    EngineSnapshot asleep = C3Snapshot(4, 100);
    // Repeats the level of the newest sample, so that falling asleep is the only difference.
    asleep.creature.chemicals[200] = 0.75f;
    asleep.creature.asleep = true;
    EXPECT_TRUE(recorder.RecordHistorySample(asleep, kNow));
    EngineSnapshot paused = asleep;
    // Without a new sequence the copy would be ignored as a repeat before its paused state
    // counted.
    paused.sequence = 5;
    paused.paused = true;
    EXPECT_TRUE(recorder.RecordHistorySample(paused, kNow));
    EXPECT_EQ(recorder.Count(), 4u);
}

TEST(HistoryRecorder, ALevelThatIsNotANumberAlwaysCountsAsAChange) {
    HistoryRecorder recorder;
    EngineSnapshot first = C3Snapshot(1, 100);
    // NaN compares unequal even to itself, so an otherwise identical reading is stored again.
    first.creature.drives[3] = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(recorder.RecordHistorySample(first, kNow));
    first.sequence = 2;
    EXPECT_TRUE(recorder.RecordHistorySample(first, kNow));
    EXPECT_TRUE(std::isnan(recorder.Last().drives[3]));
}

TEST(HistoryRecorder, AWorldClockOrCaptureTimeGoingBackwardsStartsANewRun) {
    HistoryRecorder recorder;
    ASSERT_TRUE(recorder.RecordHistorySample(C3Snapshot(1, 500), kNow));
    ASSERT_TRUE(recorder.RecordHistorySample(C3Snapshot(2, 501), kNow));
    // Tick and capture time both fall here, since the fixture derives one from the other. The
    // sequence keeps rising, so the snapshot is not refused as an older one.
    ASSERT_TRUE(recorder.RecordHistorySample(C3Snapshot(3, 20), kNow)); // a reloaded world
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.First().world_tick, 20);
    EXPECT_DOUBLE_EQ(recorder.First().elapsed_capture_seconds, 0.0);

    EngineSnapshot earlier = C3Snapshot(4, 21);
    // The tick moves on from 20 to 21, so only the capture time can start this new run.
    earlier.capturedAt = 1; // a restarted game's reader
    ASSERT_TRUE(recorder.RecordHistorySample(earlier, kNow));
    EXPECT_EQ(recorder.Count(), 1u);
}

TEST(HistoryRecorder, AnotherWorldNameEmptiesTheRingAndAnEmptyOneChangesNothing) {
    HistoryRecorder recorder;
    ASSERT_TRUE(recorder.RecordHistorySample(C3Snapshot(1, 100), kNow));
    EngineSnapshot unnamed = C3Snapshot(2, 101);
    // Only the snapshot's own world name is cleared; the pinned and captured identities still say
    // Albia.
    unnamed.worldName.clear();
    ASSERT_TRUE(recorder.RecordHistorySample(unnamed, kNow));
    EXPECT_EQ(recorder.Count(), 2u);
    EngineSnapshot other = C3Snapshot(3, 102);
    other.worldName = "Capillata";
    ASSERT_TRUE(recorder.RecordHistorySample(other, kNow));
    // The ring empties although an unnamed snapshot came between the two worlds.
    EXPECT_EQ(recorder.Count(), 1u);
}

TEST(HistoryRecorder, ANewTargetCreatureOrGameResetsEverything) {
    struct Case {
        const char* what;
        void (*change)(EngineSnapshot&);
    };
    // Each change is made alone. In the pinned cases the creature data still carries id 1001, so
    // the change of pin is enough by itself.
    const Case cases[] = {
        {"generation", [](EngineSnapshot& s) { s.generation = 2; }},
        {"pinned creature", [](EngineSnapshot& s) { s.pinned->uniqueId = 1002; }},
        {"pinned to following", [](EngineSnapshot& s) { s.pinned.reset(); }},
        {"game",
         [](EngineSnapshot& s) {
             // Snapshot and creature data must name the same game, so both are changed.
             s.game = GameKind::Creatures2;
             s.creature.game = s.game;
         }},
    };
    for (const Case& c : cases) {
        HistoryRecorder recorder;
        ASSERT_TRUE(recorder.RecordHistorySample(C3Snapshot(10, 100), kNow));
        // Without a reset, 3 after 10 would be refused as older, so a stored sample shows that the
        // remembered sequence went too.
        EngineSnapshot next = C3Snapshot(3, 101); // a lower sequence is fine after a reset
        c.change(next);
        EXPECT_TRUE(recorder.RecordHistorySample(next, kNow)) << c.what;
        EXPECT_EQ(recorder.Count(), 1u) << c.what;
    }
}

TEST(HistoryRecorder, ACapturedCreatureOtherThanTheNewestSamplesStartsANewRun) {
    HistoryRecorder recorder;
    EngineSnapshot first = C3Snapshot(1, 100);
    // With no pin in either snapshot, the reset below cannot come from a changed pin.
    first.pinned.reset(); // following the game's selection
    ASSERT_TRUE(recorder.RecordHistorySample(first, kNow));
    EngineSnapshot other = C3Snapshot(2, 101);
    other.pinned.reset();
    // The snapshot's captured identity still says 1001; the sample's identity follows the creature
    // data.
    other.creature.uniqueId = 1002;
    ASSERT_TRUE(recorder.RecordHistorySample(other, kNow));
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.First().identity.uniqueId, 1002);
}

TEST(HistoryRecorder, AWindows1252WorldNameIsStoredAsUtf8AndStaysTheSameWorld) {
    HistoryRecorder recorder;
    // The second pass sends the same raw bytes again. Comparing them with the stored UTF-8 name
    // would look like another world and leave one sample instead of two.
    for (std::uint64_t sequence = 1; sequence <= 2; ++sequence) {
        EngineSnapshot s = C3Snapshot(sequence, static_cast<std::int32_t>(100 + sequence));
        // F6 is "ö" in Windows-1252 and not valid UTF-8 in this place; as UTF-8 it becomes C3 B6.
        s.worldName = "W\xF6rld";
        s.pinned->worldName = "W\xF6rld";
        s.creature.worldName = "W\xF6rld";
        ASSERT_TRUE(recorder.RecordHistorySample(s, kNow));
    }
    ASSERT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(recorder.Last().identity.worldName, "W\xC3\xB6rld");
    // Text that is already UTF-8 must pass through unchanged, not be encoded twice.
    EXPECT_EQ(NormaliseToUtf8("W\xC3\xB6rld"), "W\xC3\xB6rld");
    EXPECT_EQ(NormaliseToUtf8(""), "");
}

TEST(HistoryRecorder, ClassicSamplesSayWhatTheGameReported) {
    struct Case {
        GameKind game;
        bool ageMinutes;
        bool context;
        bool inMinutes;
        bool hasBiologicalTick;
        std::int32_t ageTicks;
    };
    // Creatures 1 gives its age in minutes even with the record's flag off. Creatures 2 does so
    // only with the flag, and otherwise gives ticks: 4000 + 100 = 4100. The second case has a
    // record with a counter but no context, and so no biological tick.
    const Case cases[] = {
        {GameKind::Creatures1, false, true, true, true, 75},
        {GameKind::Creatures2, true, false, true, false, 75},
        {GameKind::Creatures2, false, true, false, true, 4100},
    };
    for (const Case& c : cases) {
        HistoryRecorder recorder;
        ASSERT_TRUE(
            recorder.RecordHistorySample(ClassicSnapshot(c.game, 1, 100, c.ageMinutes, c.context), kNow));
        const HistorySample& s = recorder.Last();
        EXPECT_EQ(s.game_version, c.game);
        EXPECT_EQ(s.age_in_minutes, c.inMinutes);
        EXPECT_EQ(s.biological_tick.has_value(), c.hasBiologicalTick);
        if (c.hasBiologicalTick) {
            // The record's counter: 90000 plus tick 100.
            EXPECT_EQ(*s.biological_tick, 90100u);
        }
        EXPECT_EQ(s.details_known, c.context);
        EXPECT_EQ(s.age_ticks, c.ageTicks);
    }
    // Without a native record nothing of it is known.
    EngineSnapshot bare = ClassicSnapshot(GameKind::Creatures2, 1, 100, false, false);
    bare.creatureRecord.reset();
    HistoryRecorder recorder;
    ASSERT_TRUE(recorder.RecordHistorySample(bare, kNow));
    EXPECT_FALSE(recorder.Last().details_known);
    EXPECT_FALSE(recorder.Last().biological_tick.has_value());
}

TEST(HistoryRecorder, TheVisionWinnerComesFromTheLobeTaggedVisn) {
    EngineSnapshot s = C3Snapshot(1, 100);
    // The wanted lobe is placed second, so choosing by position would give 3 instead of 7.
    s.brain.lobes.resize(2);
    s.brain.lobes[0].token = "attn";
    s.brain.lobes[0].winner = 3;
    s.brain.lobes[1].token = "visn";
    s.brain.lobes[1].winner = 7;
    HistoryRecorder recorder;
    ASSERT_TRUE(recorder.RecordHistorySample(s, kNow));
    EXPECT_EQ(recorder.Last().vision_winner_neuron, 7);
    ASSERT_TRUE(recorder.RecordHistorySample(C3Snapshot(2, 101), kNow));
    // The second snapshot has no such lobe; the sample must read -1 and not carry over the earlier
    // 7.
    EXPECT_EQ(recorder.Last().vision_winner_neuron, -1);
}

TEST(HistoryRecorder, WithoutATargetTheDescriptionReadsNone) {
    EngineSnapshot s = C3Snapshot(1, 100);
    // The target agent number stays at 77, so it must not bring a description back.
    s.creature.hasTarget = false;
    s.creature.targetText.clear();
    HistoryRecorder recorder;
    ASSERT_TRUE(recorder.RecordHistorySample(s, kNow));
    EXPECT_EQ(recorder.Last().target_description, "None");
}

TEST(HistoryRecorder, ResetForgetsTheRingAndTheRememberedState) {
    HistoryRecorder recorder;
    ASSERT_TRUE(recorder.RecordHistorySample(C3Snapshot(9, 100), kNow));
    recorder.Reset();
    EXPECT_TRUE(recorder.Empty());
    // The lower tick alone would only start a new run; it is sequence 2 after 9 that shows the old
    // sequence is gone.
    EXPECT_TRUE(recorder.RecordHistorySample(C3Snapshot(2, 50), kNow)); // the old sequence is forgotten
}

} // namespace
