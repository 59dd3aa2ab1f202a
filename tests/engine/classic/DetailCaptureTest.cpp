/*
 * Feeds hand-made events to BuildEventRecords and checks the Capture that grows over several
 * calls. The last sequence number taken in carries over from call to call and decides whether an
 * event is skipped as overlap, leaves a gap or belongs to a restarted stream. An event that is
 * filed goes into the event log and is shared by pointer with the lists for its kind, each trimmed
 * on its own. The order of the calls in a test is therefore part of what it checks.
 */
#include "engine/classic/DetailCapture.h"

#include <gtest/gtest.h>

using namespace C2Details;

namespace {

// Sets only what filing and ordering need; the tests rely on the defaults of the rest, such as a
// sleep event that counts as awake.
Event Make(char kind, std::uint32_t sequence, std::uint32_t tick = 1) {
    Event event;
    event.kind = kind;
    event.sequence = sequence;
    event.tick = tick;
    return event;
}

// Both ends are included, so Sleeps(5, 8) gives four events.
std::vector<Event> Sleeps(std::uint32_t first, std::uint32_t last) {
    std::vector<Event> events;
    for (std::uint32_t s = first; s <= last; ++s)
        events.push_back(Make('W', s));
    return events;
}

} // namespace

TEST(BuildEventRecordsTest, SkipsOverlapBetweenPolls) {
    Capture capture;
    BuildEventRecords(capture, Sleeps(1, 5), true);
    // A stream that starts at the newest event taken in overlaps by that event.
    BuildEventRecords(capture, Sleeps(5, 8), true);
    // A stale record inside a stream is skipped too.
    BuildEventRecords(capture, {Make('W', 8), Make('W', 3), Make('W', 9)}, true);
    // Twelve events went in, but only the sequence numbers 1 to 9 are distinct.
    EXPECT_EQ(capture.events.size(), 9U);
    EXPECT_EQ(capture.decisions.size(), 9U);
    EXPECT_EQ(capture.missedEvents, 0U);
    EXPECT_EQ(capture.lastSequence, 9U);
    // The 3 that follows an 8 in the same stream is no restart; in the restart test below the
    // whole stream lies under the last number.
    EXPECT_EQ(capture.restarts, 0U);
    EXPECT_TRUE(capture.eventsSeen);
    EXPECT_FALSE(capture.recordingGap);
}

TEST(BuildEventRecordsTest, CountsSequenceGaps) {
    Capture capture;
    BuildEventRecords(capture, Sleeps(10, 10), true);
    BuildEventRecords(capture, Sleeps(15, 16), true);
    // From 10 to 15 the numbers 11, 12, 13 and 14 are missing. The numbers before 10 do not count,
    // because nothing had been taken in yet.
    EXPECT_EQ(capture.missedEvents, 4U);
    EXPECT_EQ(capture.events.size(), 3U);
}

TEST(BuildEventRecordsTest, RestartKeepsOnlyTheIdentityBlock) {
    Capture capture;
    capture.identity.worldName = "world";
    capture.identity.moniker = "moniker";
    capture.identity.captureCounter = 77;
    capture.identity.readerValues = {1, 2};
    capture.sectionTicks["goals"] = 5;
    capture.hasGoals = true;
    capture.restarts = 2;
    capture.diagnostics.rejectedRecords = 3;
    BuildEventRecords(capture, Sleeps(100, 101), true);
    // After 101 a stream of 4 and 5 means that the numbering has begun again.
    BuildEventRecords(capture, Sleeps(4, 5), true);
    // The restart count is carried over too and goes from 2 to 3; the diagnostics and section data
    // checked below start afresh.
    EXPECT_EQ(capture.restarts, 3U);
    EXPECT_TRUE(capture.recordingGap);
    EXPECT_EQ(capture.identity.worldName, "world");
    EXPECT_EQ(capture.identity.captureCounter, 77);
    EXPECT_EQ(capture.identity.readerValues, (std::deque<std::uint32_t>{1, 2}));
    EXPECT_TRUE(capture.sectionTicks.empty());
    EXPECT_FALSE(capture.hasGoals);
    EXPECT_EQ(capture.diagnostics.rejectedRecords, 0U);
    ASSERT_EQ(capture.events.size(), 2U); // the new stream is filed into the fresh capture
    EXPECT_EQ(capture.events.front()->sequence, 4U);
    EXPECT_EQ(capture.lastSequence, 5U);
    EXPECT_EQ(capture.missedEvents, 0U);
}

TEST(BuildEventRecordsTest, NotRecordingCountsButKeepsTheLists) {
    Capture capture;
    BuildEventRecords(capture, Sleeps(1, 2), true);
    BuildEventRecords(capture, Sleeps(3, 6), false);
    EXPECT_EQ(capture.discardedEvents, 4U);
    // The number moves on although nothing is filed, so the same four records would be overlap on
    // the next poll.
    EXPECT_EQ(capture.lastSequence, 6U);
    EXPECT_EQ(capture.events.size(), 2U);
    EXPECT_EQ(capture.decisions.size(), 2U);
    EXPECT_TRUE(capture.recordingGap);
    // An empty poll must not clear the gap flag.
    BuildEventRecords(capture, {}, false);
    EXPECT_TRUE(capture.recordingGap);
}

TEST(BuildEventRecordsTest, ListLimitsTrimTheOldestAndCount) {
    Capture capture;
    std::vector<Event> events;
    // One stimulus more than the list holds, so exactly the first one falls out.
    for (std::uint32_t s = 1; s <= 5001; ++s)
        events.push_back(Make('S', s));
    BuildEventRecords(capture, events, true);
    EXPECT_EQ(capture.stimuli.size(), 5000U);
    EXPECT_EQ(capture.stimuli.front()->sequence, 2U);
    EXPECT_EQ(capture.trimmed.at(StimuliList), 1U);
    EXPECT_EQ(capture.events.size(), 5001U);
    EXPECT_EQ(capture.events.front()->sequence, 1U); // still in the event log
    EXPECT_EQ(capture.trimmedEvents, 0U);
    events.clear();
    // 10001 more events bring the log to 15002, two over its limit of 15000.
    for (std::uint32_t s = 5002; s <= 15002; ++s)
        events.push_back(Make('P', s));
    BuildEventRecords(capture, events, true);
    EXPECT_EQ(capture.events.size(), 15000U);
    EXPECT_EQ(capture.trimmedEvents, 2U);
    EXPECT_EQ(capture.sleepInterrupts.size(), 200U);
    EXPECT_EQ(capture.trimmed.at(SleepInterruptsList), 10001U - 200U);
    // The count covers every interrupt taken in and is not lowered by trimming.
    EXPECT_EQ(capture.sleepInterruptCount, 10001U);
    // A list that never received an event has no entry at all, whereas one that received events
    // without losing any has an entry of 0, as EatAttentionList shows in the next test.
    EXPECT_EQ(capture.trimmed.count(ReinforcementsList), 0U);
}

TEST(BuildEventRecordsTest, FilesKindsAndCountsBehaviour) {
    Capture capture;
    Event stimulus = Make('S', 1, 50);
    stimulus.stimulus = 26;
    // The expected counts of 2 and 1 match the two nonzero amounts of 37 and the single one of 20;
    // the last 37 has amount 0 and counts for neither.
    stimulus.chemicals = {37, 37, 20, 37};
    stimulus.amounts = {1, 9, 3, 0};
    Event eat = Make('A', 2, 51);
    eat.toDecision = 12;
    Event asleep = Make('W', 9, 52);
    // Any nonzero value has to count as asleep, not just 1.
    asleep.asleep = 255;
    Event awake = Make('W', 10, 53);
    BuildEventRecords(capture,
                      {stimulus, eat, Make('T', 5), Make('I', 6), Make('N', 7), Make('R', 8), asleep, awake},
                      true);
    EXPECT_EQ(capture.eatingStimuli, 1U);
    // The tick is kept here, not the sequence number, which is 1.
    EXPECT_EQ(capture.lastEatingStimulus, 50U);
    EXPECT_EQ(capture.hungerDecreases, 2U);
    EXPECT_EQ(capture.hungerIncreases, 1U);
    EXPECT_EQ(capture.lastHungerIncrease, 50U);
    EXPECT_EQ(capture.eatDecisions, 1U);
    EXPECT_EQ(capture.eatActions.size(), 1U);
    EXPECT_EQ(capture.eatAttention.size(), 1U);
    EXPECT_EQ(capture.decisions.size(), 5U);
    EXPECT_EQ(capture.instinctEvents.size(), 1U);
    EXPECT_EQ(capture.reinforcements.size(), 1U);
    EXPECT_EQ(capture.timesFellAsleep, 1U);
    EXPECT_EQ(capture.lastFellAsleep, 52U);
    EXPECT_EQ(capture.lastWokeUp, 53U);
    EXPECT_EQ(capture.trimmed.at(EatAttentionList), 0U);
}

TEST(BuildEventRecordsTest, EventsAreSharedNotCopied) {
    Capture capture;
    BuildEventRecords(capture, {Make('A', 1)}, true);
    ASSERT_EQ(capture.events.size(), 1U);
    EXPECT_EQ(capture.events[0].get(), capture.decisions[0].get());
    EXPECT_EQ(capture.events[0].get(), capture.eatActions[0].get());
    const Capture copy = capture;
    EXPECT_EQ(copy.events[0].get(), capture.events[0].get());
    // The event is held by the log, the decisions and the eat actions, and the copy of the capture
    // doubles these three to six. A pointer left over anywhere else would raise the count.
    EXPECT_EQ(capture.events[0].use_count(), 6);
}

TEST(CaptureTest, StartsEmpty) {
    const Capture capture;
    EXPECT_EQ(capture.readerValue, 2);
    EXPECT_EQ(capture.identity.readerSerial, 1);
    EXPECT_FALSE(capture.lastSequence);
    EXPECT_FALSE(capture.hasGoals);
    // The last row and column show that the whole table starts at zero.
    EXPECT_EQ(capture.goals[39][16], 0);
    EXPECT_EQ(capture.knownObjects[0].lastEvent, 255);
    EXPECT_TRUE(capture.trimmed.empty());
    EXPECT_EQ(capture.diagnostics, EventStreamDiagnostics{});
}
