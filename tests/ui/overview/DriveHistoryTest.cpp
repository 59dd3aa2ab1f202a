/*
 * Checks which snapshots DriveHistory accepts and when it drops what it holds. Record returns true
 * if it stored a sample, and it adds at most one per sequence number. The stored samples belong to
 * one key, so a change of session, world or creature empties the history before the new sample
 * goes in. Tests raise the sequence by hand, because otherwise a later Record would be ignored as
 * a repeat.
 */
#include "ui/tabs/overview/DriveHistory.h"
#include "ui/overview/OverviewSnapshots.h"

#include <gtest/gtest.h>

namespace {

using Overview::DriveHistory;

TEST(DriveHistory, OneSamplePerSequence) {
    EngineSnapshot snapshot = OverviewTest::Creatures3Snapshot();
    DriveHistory history;
    EXPECT_TRUE(history.Record(snapshot));
    EXPECT_FALSE(history.Record(snapshot));
    EXPECT_EQ(history.Samples().size(), 1u);
    EXPECT_EQ(history.Key(), "3|Meadow|001-alba");
    EXPECT_EQ(history.LastSequence(), 1u);
}

TEST(DriveHistory, KeepsTheNewestHundred) {
    EngineSnapshot snapshot = OverviewTest::Creatures3Snapshot();
    DriveHistory history;
    for (std::uint64_t sequence = 1; sequence <= 101; ++sequence) {
        snapshot.sequence = sequence;
        snapshot.creature.drives[0] = static_cast<float>(sequence) / 1000.0f;
        history.Record(snapshot);
    }
    ASSERT_EQ(history.Samples().size(), 100u);
    // After 101 records the sample of sequence 1 is gone, so the front is 2/1000 and the back
    // 101/1000. Exact comparison works because both sides come from the same float division.
    EXPECT_EQ(history.Samples().front()[0], 2.0f / 1000.0f);
    EXPECT_EQ(history.Samples().back()[0], 101.0f / 1000.0f);
}

TEST(DriveHistory, AnotherSessionWorldOrMonikerStartsAfresh) {
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and could not share one initializer list.
    const auto changes = {
        +[](EngineSnapshot& s) { s.generation = 4; },
        +[](EngineSnapshot& s) { s.worldName = "Desert"; },
        +[](EngineSnapshot& s) { s.creature.moniker = "002-bern"; },
    };
    for (auto change : changes) {
        EngineSnapshot snapshot = OverviewTest::Creatures3Snapshot();
        DriveHistory history;
        history.Record(snapshot);
        // Two samples are stored before the change, so a size of 1 afterwards can only come from a
        // restart, not from a rejected or appended sample.
        snapshot.sequence = 2;
        history.Record(snapshot);
        change(snapshot);
        snapshot.sequence = 3;
        EXPECT_TRUE(history.Record(snapshot));
        EXPECT_EQ(history.Samples().size(), 1u);
        EXPECT_EQ(history.LastSequence(), 3u);
    }
}

TEST(DriveHistory, SnapshotsWithoutCreatureDataChangeNothing) {
    EngineSnapshot snapshot = OverviewTest::Creatures3Snapshot();
    DriveHistory history;
    history.Record(snapshot);

    EngineSnapshot failed = snapshot;
    failed.status = SnapshotStatus::RefreshFailed;
    failed.sequence = 2;
    // A different world would normally restart the history. The snapshot must be rejected before
    // its key is compared, or a failed refresh would wipe the samples.
    failed.worldName = "Elsewhere";
    EngineSnapshot invalid = snapshot;
    // The other reason for rejection, tested alone: the status is unchanged and only the creature
    // is invalid. The new generation must not clear anything either.
    invalid.creature.valid = false;
    invalid.sequence = 3;
    invalid.generation = 9;
    EXPECT_FALSE(history.Record(failed));
    EXPECT_FALSE(history.Record(invalid));
    EXPECT_EQ(history.Samples().size(), 1u);
    EXPECT_EQ(history.Key(), "3|Meadow|001-alba");
}

} // namespace
