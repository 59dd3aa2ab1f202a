/*
 * Feeds a Capture hand-built readings and checks the history the Record functions build up in it:
 * goal changes, drive samples, rest runs and chemical injections. A reading is judged against what
 * the capture kept from earlier calls, so the tests reuse one capture and the order of calls is
 * part of what they check. Lists have a size limit; what falls off the old end is counted instead,
 * and the tests derive those counts from the number of records fed in.
 */
#include "engine/classic/CaptureHistory.h"

#include <gtest/gtest.h>

using namespace C2Details;

// The first table has nothing to be compared with, so it only sets hasGoals. The second differs in
// one cell and gives one change: row 3, column 16, old value 0, new value 9, and 40, the capture
// counter held in the identity.
TEST(RecordGoalTableTest, FirstTableGivesNoChangesLaterOnesDo) {
    Capture capture;
    capture.identity.captureCounter = 40;
    GoalTable table{};
    RecordGoalTable(capture, table);
    EXPECT_TRUE(capture.hasGoals);
    EXPECT_TRUE(capture.goalChanges.empty());
    table[3][16] = 9;
    RecordGoalTable(capture, table);
    ASSERT_EQ(capture.goalChanges.size(), 1U);
    EXPECT_EQ(capture.goalChanges[0], (GoalChange{3, 16, 0, 9, 40}));
    // Filling with 5 alters the cell that held 9 as well as the zeros, so all 40 * 17 = 680 cells
    // change. With the change already stored that makes 681; 200 are kept and 481 are counted as
    // trimmed.
    GoalTable changed{};
    for (auto& row : changed)
        row.fill(5);
    RecordGoalTable(capture, changed);
    EXPECT_EQ(capture.goalChanges.size(), 200U);
    EXPECT_EQ(capture.trimmedGoalChanges, 40U * 17U + 1U - 200U);
    // The last cell of the table ends up at the back: cells are walked row by row, and trimming
    // takes the oldest changes from the front.
    EXPECT_EQ(capture.goalChanges.back(), (GoalChange{39, 16, 0, 5, 40}));
}

// Only a fall of drive 2 counts as a hunger drop. An equal value, as in the second call, does not,
// while 100 to 99 does, and the counter of that reading (7) is kept as the last drop.
TEST(RecordDriveSampleTest, CountsHungerDropsAndKeepsAHundredSamples) {
    Capture capture;
    C2Monitor::Snapshot snapshot;
    snapshot.drives[2] = 100;
    snapshot.counter = 1;
    RecordDriveSample(capture, snapshot);
    RecordDriveSample(capture, snapshot);
    EXPECT_EQ(capture.hungerDrops, 0U);
    snapshot.drives[2] = 99;
    snapshot.counter = 7;
    RecordDriveSample(capture, snapshot);
    EXPECT_EQ(capture.hungerDrops, 1U);
    EXPECT_EQ(capture.lastHungerDrop, 7U);
    EXPECT_EQ(capture.trimmed.at(DriveSamplesList), 0U);
    // Three samples are already stored, so these make 103: 100 stay and 3 are trimmed. The counter
    // stays at 7 throughout, so a repeated counter still adds a sample.
    for (int i = 0; i < 100; ++i)
        RecordDriveSample(capture, snapshot);
    EXPECT_EQ(capture.driveSamples.size(), 100U);
    EXPECT_EQ(capture.trimmed.at(DriveSamplesList), 3U);
}

namespace {

// Script 0 stands for an awake creature; any other number means asleep under that rest script.
SleepState Sleeping(int script) {
    SleepState state;
    state.asleep = script != 0;
    state.restScript = script;
    return state;
}

// The world tick is ten times the counter, so a test can tell which of the two a run stored: At(2)
// has counter 2 and tick 20.
C2Monitor::Snapshot At(std::uint32_t counter, std::int32_t instincts = 0) {
    C2Monitor::Snapshot snapshot;
    snapshot.counter = counter;
    snapshot.worldTick = static_cast<std::int32_t>(counter) * 10;
    snapshot.instincts = instincts;
    return snapshot;
}

// Only the fourth number of the replaced script is set, since that is the one matched against the
// script of the run.
EventPtr Interrupt(std::uint32_t sequence, std::uint32_t tick, int replaced) {
    Event event;
    event.kind = 'P';
    event.sequence = sequence;
    event.tick = tick;
    event.replacedScript[3] = replaced;
    return std::make_shared<const Event>(event);
}

} // namespace

TEST(RecordSleepStateTest, RunsStartChangeAndEnd) {
    Capture capture;
    // An awake reading is remembered as the sleep state but opens no run.
    RecordSleepState(capture, Sleeping(0), At(1));
    EXPECT_FALSE(capture.hasCurrentRun);
    EXPECT_TRUE(capture.hasSleepState);
    RecordSleepState(capture, Sleeping(41), At(2, 4));
    ASSERT_TRUE(capture.hasCurrentRun);
    EXPECT_EQ(capture.currentRun.script, 41);
    EXPECT_EQ(capture.currentRun.startCounter, 2U);
    EXPECT_EQ(capture.currentRun.startTick, 20);
    EXPECT_EQ(capture.currentRun.instinctsAtStart, 4);
    // A tick passed as the last argument is stored in place of the world tick of the snapshot,
    // hence 99 and not 30.
    RecordSleepState(capture, Sleeping(41), At(3), 99);
    EXPECT_EQ(capture.currentRun.lastCounter, 3U);
    EXPECT_EQ(capture.currentRun.lastTick, 99);
    // Going from script 41 straight to 69 closes one run and opens the next in the same call.
    // Counter 4 and its 2 instincts come from the reading that noticed the change, not from the
    // last reading of script 41.
    RecordSleepState(capture, Sleeping(69), At(4, 2));
    ASSERT_EQ(capture.restRuns.size(), 1U);
    EXPECT_EQ(capture.restRuns[0].script, 41);
    EXPECT_EQ(capture.restRuns[0].endCounter, 4U);
    EXPECT_EQ(capture.restRuns[0].instinctsAtEnd, 2);
    EXPECT_FALSE(capture.restRuns[0].interruptSequence);
    ASSERT_TRUE(capture.hasCurrentRun);
    EXPECT_EQ(capture.currentRun.script, 69);
    RecordSleepState(capture, Sleeping(0), At(5));
    EXPECT_EQ(capture.restRuns.size(), 2U);
    EXPECT_FALSE(capture.hasCurrentRun);
    EXPECT_EQ(capture.sleepState.restScript, 0);
}

TEST(RecordSleepStateTest, TakesTheInterruptBetweenTheLastSampleAndNow) {
    Capture capture;
    RecordSleepState(capture, Sleeping(41), At(10));
    RecordSleepState(capture, Sleeping(41), At(20));
    // Event ticks are compared with snapshot counters, not world ticks: the window runs from 20 to
    // 30, not 200 to 300. Event 1 comes before it, event 4 after it, and event 3 replaced script
    // 69, which leaves sequence 2.
    capture.sleepInterrupts = {Interrupt(1, 15, 41), Interrupt(2, 25, 41), Interrupt(3, 26, 69),
                               Interrupt(4, 40, 41)};
    RecordSleepState(capture, Sleeping(0), At(30));
    ASSERT_EQ(capture.restRuns.size(), 1U);
    EXPECT_EQ(capture.restRuns[0].interruptSequence, 2U);

    Capture early;
    RecordSleepState(early, Sleeping(41), At(10));
    RecordSleepState(early, Sleeping(41), At(20));
    // The only interrupt is older than the last asleep reading, so it cannot have ended the run.
    // The run closes all the same, without a sequence.
    early.sleepInterrupts = {Interrupt(1, 15, 41)};
    RecordSleepState(early, Sleeping(0), At(30));
    EXPECT_FALSE(early.restRuns[0].interruptSequence);
}

// A capture that missed the rest script or lost events while a run was in progress marks that run, and
// the mark stays with it when it ends; runs before and after it are exact.
TEST(RecordSleepStateTest, AGapWhileARunIsInProgressStaysWithThatRun) {
    Capture capture;
    MarkRestRunGap(capture); // no run yet: nothing to mark
    RecordSleepState(capture, Sleeping(41), At(10));
    RecordSleepState(capture, Sleeping(0), At(20));
    RecordSleepState(capture, Sleeping(41), At(30));
    EXPECT_FALSE(capture.currentRun.observationGap);
    MarkRestRunGap(capture);
    // A further reading of the same script extends the run and must not clear its mark.
    RecordSleepState(capture, Sleeping(41), At(40));
    EXPECT_TRUE(capture.currentRun.observationGap);
    RecordSleepState(capture, Sleeping(69), At(50));
    ASSERT_EQ(capture.restRuns.size(), 2U);
    EXPECT_FALSE(capture.restRuns[0].observationGap);
    EXPECT_TRUE(capture.restRuns[1].observationGap);
    ASSERT_TRUE(capture.hasCurrentRun);
    EXPECT_FALSE(capture.currentRun.observationGap) << "the next run starts without the mark";
}

namespace {

// The chemical in the record is 37 whatever the test reads. Records are filed under the number
// passed to RecordChemicalInjections, as the last test shows by using key 3.
InjectionRecord Injection(std::uint32_t tick, int change = 1) {
    InjectionRecord record;
    record.tick = tick;
    record.chemical = 37;
    record.change = change;
    return record;
}

// Records go in newest first. With complete set to false, the trace may not reach back to the
// previous read.
ChemicalTrace Trace(std::vector<InjectionRecord> records, std::uint32_t readTick, bool complete = true) {
    return ChemicalTrace{std::move(records), readTick, complete};
}

} // namespace

TEST(RecordChemicalInjectionsTest, AppendsOnlyNewRecordsOldestFirst) {
    Capture capture;
    const ChemicalTrace first = Trace({Injection(20), Injection(10)}, 25);
    RecordChemicalInjections(capture, 37, first);
    ASSERT_EQ(capture.injections.at(37).size(), 2U);
    EXPECT_EQ(capture.injections.at(37).front().tick, 10U);
    // Reading the same trace again adds nothing, and the longer trace after it adds only tick 30,
    // because 20 and 10 are already stored.
    RecordChemicalInjections(capture, 37, first);
    EXPECT_EQ(capture.injections.at(37).size(), 2U);
    RecordChemicalInjections(capture, 37, Trace({Injection(30), Injection(20), Injection(10)}, 35));
    ASSERT_EQ(capture.injections.at(37).size(), 3U);
    EXPECT_EQ(capture.injections.at(37).back().tick, 30U);
    EXPECT_EQ(capture.injectionTraces.at(37).readTick, 35U);
    EXPECT_EQ(capture.injectionGaps.count(37), 0U);
}

// An engine whose trace is a record of what happened: each read lists the changes since the last one in
// front of what it listed then. However the records of two kinds of change interleave, the list comes
// out in recording order.
TEST(RecordChemicalInjectionsTest, ConsistentTracesGiveRecordingOrder) {
    const struct {
        std::vector<std::uint32_t> trace; // newest first
        std::uint32_t readTick;
    } reads[] = {
        {{5502, 5467}, 5505},
        {{5542, 5507, 5502, 5467}, 5545},
        {{5547, 5542, 5507, 5502, 5467}, 5550},
        {{5547, 5542, 5507, 5502, 5467}, 5560},
    };
    Capture capture;
    // The second read adds 5507 and 5542, the third adds 5547 and the fourth nothing, although its
    // read tick has moved on.
    for (const auto& read : reads) {
        std::vector<InjectionRecord> records;
        for (const std::uint32_t tick : read.trace)
            records.push_back(Injection(tick));
        RecordChemicalInjections(capture, 37, Trace(records, read.readTick));
    }
    std::vector<std::uint32_t> ticks;
    for (const InjectionRecord& record : capture.injections.at(37))
        ticks.push_back(record.tick);
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{5467, 5502, 5507, 5542, 5547}));
}

// An entry with an empty list tells a chemical that was read and had no changes from one that was
// never read.
TEST(RecordChemicalInjectionsTest, AChemicalReadWithoutChangesHasAnEmptyList) {
    Capture capture;
    RecordChemicalInjections(capture, 37, Trace({}, 40));
    ASSERT_EQ(capture.injections.count(37), 1U);
    EXPECT_TRUE(capture.injections.at(37).empty());
    RecordChemicalInjections(capture, 37, Trace({Injection(45)}, 50));
    EXPECT_EQ(capture.injections.at(37).size(), 1U);
}

// Both records carry tick 20, which is also the tick of the first read. Comparing ticks alone
// would lose the second one; its change of 5 against 1 tells them apart.
TEST(RecordChemicalInjectionsTest, SameTickChangeIsFoundByComparingRecords) {
    Capture capture;
    RecordChemicalInjections(capture, 37, Trace({Injection(20)}, 20));
    // A second change in the tick of the last read: not later than the read, but not seen before.
    RecordChemicalInjections(capture, 37, Trace({Injection(20, 5), Injection(20)}, 22));
    ASSERT_EQ(capture.injections.at(37).size(), 2U);
    EXPECT_EQ(capture.injections.at(37).back().change, 5);
}

TEST(RecordChemicalInjectionsTest, FullTraceOfNewRecordsMayHaveLostSome) {
    Capture capture;
    RecordChemicalInjections(capture, 37, Trace({Injection(5)}, 5));
    std::vector<InjectionRecord> records;
    // Ticks 100 down to 69: none matches the stored record at tick 5 and the trace is marked
    // incomplete, so one gap is counted. The new records are still added, 1 + 32 = 33.
    for (std::uint32_t i = 0; i < 32; ++i)
        records.push_back(Injection(100 - i));
    RecordChemicalInjections(capture, 37, Trace(records, 100, false));
    EXPECT_EQ(capture.injectionGaps.at(37), 1U);
    EXPECT_EQ(capture.injections.at(37).size(), 33U);
}

TEST(RecordChemicalInjectionsTest, KeepsAThousandRecordsPerChemical) {
    Capture capture;
    for (std::uint32_t read = 1; read <= 101; ++read) {
        std::vector<InjectionRecord> records;
        // Read 1 gives ticks 100 down to 91, read 2 gives 200 down to 191, so no two reads
        // overlap. In all 101 * 10 = 1010 records arrive, 1000 stay and 10 are trimmed.
        for (std::uint32_t i = 0; i < 10; ++i)
            records.push_back(Injection(read * 100 - i));
        RecordChemicalInjections(capture, 3, Trace(records, read * 100));
    }
    EXPECT_EQ(capture.injections.at(3).size(), 1000U);
    EXPECT_EQ(capture.trimmed.at(ChemicalInjectionsList), 10U);
}
