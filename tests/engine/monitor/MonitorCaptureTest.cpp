/*
 * Feeds hand-built batches and ledgers straight into a capture, with no parser or engine
 * connection, and checks what it keeps. A batch's session and sequence numbers are compared with
 * the position the capture has reached, which decides whether events are appended, a gap is
 * counted or a restart is recorded. Calls on one capture depend on their order, because the
 * expectations rest on the session, last sequence and counters left by the calls before. Ledgers
 * are kept beside the events by chemical number, and section failures by name.
 */
#include <gtest/gtest.h>

#include "engine/monitor/MonitorCapture.h"

namespace {

using namespace C3Monitor;

// Passing 0 as first builds a batch without events that still reports a last sequence. Both ticks
// derive from last, so Batch(5, 10, 13, 10, 12) carries world tick 52 and engine tick 92.
EventBatch Batch(std::uint32_t session, std::uint32_t oldest, std::uint32_t next, std::uint32_t first,
                 std::uint32_t last) {
    EventBatch batch;
    batch.session = session;
    batch.oldestSequence = oldest;
    batch.nextSequence = next;
    batch.worldTick = 40 + last;
    batch.engineTick = 80 + last;
    batch.lastSequence = last;
    if (first != 0) {
        batch.firstSequence = first;
        for (std::uint32_t s = first; s <= last; ++s) {
            Event event;
            event.sequence = s;
            // The remainder keeps the chemical number within 0 to 255 even for the batch of 20005
            // events.
            event.payload = Chemical{static_cast<std::int32_t>(s % 256), 1.0f, 0.5f};
            batch.events.push_back(event);
        }
    }
    return batch;
}

ChemicalLedger Ledger(std::uint32_t session, std::uint32_t engineTick) {
    ChemicalLedger ledger;
    ledger.session = session;
    ledger.engineTick = engineTick;
    return ledger;
}

TEST(MonitorCapture, ANewCaptureStartsEmptyWithItsOwnSerial) {
    const Capture first(CreatureIdentity{"world", "moniker", 7});
    const Capture second;
    EXPECT_GT(second.serial, first.serial);
    EXPECT_EQ(first.creature, (CreatureIdentity{"world", "moniker", 7}));
    EXPECT_EQ(first.session, 0u);
    EXPECT_EQ(first.nextEventId, 1u);
    EXPECT_TRUE(first.recording);
    EXPECT_TRUE(first.events.empty());
    EXPECT_TRUE(first.failures.empty());
    EXPECT_FALSE(first.instinctQueue);
}

TEST(MonitorCapture, FirstBatchCountsTheGapBeforeIt) {
    Capture capture;
    AccumulateEvents(capture, Batch(5, 10, 13, 10, 12));
    EXPECT_EQ(capture.restarted_sessions, 0u);
    // A new capture stands at sequence 0, so a batch that begins at 10 has missed 1 to 9. That is
    // a loss of nine, not a restart, since no session came before it.
    EXPECT_EQ(capture.lost_events, 9u);
    EXPECT_EQ(capture.session, 5u);
    EXPECT_EQ(capture.lastSequence, 12u);
    EXPECT_EQ(capture.worldTick, 52u);
    EXPECT_EQ(capture.engineTick, 92u);
    ASSERT_EQ(capture.events.size(), 3u);
    EXPECT_EQ(capture.events[0]->id, 1u);
    EXPECT_EQ(capture.events[2]->id, 3u);
    EXPECT_EQ(capture.events[2]->session, 5u);
    EXPECT_EQ(capture.nextEventId, 4u);
}

TEST(MonitorCapture, ContinuousBatchesCountNoGapAndAnEmptyBatchNone) {
    Capture capture;
    AccumulateEvents(capture, Batch(5, 1, 4, 1, 3));
    AccumulateEvents(capture, Batch(5, 1, 7, 4, 6));
    AccumulateEvents(capture, Batch(5, 1, 7, 0, 6));
    EXPECT_EQ(capture.lost_events, 0u);
    EXPECT_EQ(capture.events.size(), 6u);
    // The capture stands at 6 and this batch begins at 9, so 7 and 8 are lost.
    AccumulateEvents(capture, Batch(5, 1, 12, 9, 11));
    EXPECT_EQ(capture.lost_events, 2u);
    EXPECT_EQ(capture.lastSequence, 11u);
}

TEST(MonitorCapture, NumberingThatWentBackIsARestart) {
    Capture capture;
    AccumulateEvents(capture, Batch(5, 1, 13, 10, 12));
    StoreLedger(capture, 3, Ledger(5, 20));
    // The capture has read up to 12, so the next number in the same session should be at least 13.
    // A next of 12 reveals new numbering although the session is still 5.
    AccumulateEvents(capture, Batch(5, 1, 12, 1, 2));
    EXPECT_EQ(capture.restarted_sessions, 1u);
    EXPECT_EQ(capture.lastSequence, 0u);
    EXPECT_TRUE(capture.ledgers.empty());
    EXPECT_EQ(capture.events.size(), 3u) << "a stale batch adds nothing";
    EXPECT_EQ(capture.worldTick, 42u) << "the ticks still follow the batch";
}

TEST(MonitorCapture, NoSessionKeepsTheEventsAndCountsARestart) {
    Capture capture;
    AccumulateEvents(capture, Batch(5, 1, 4, 1, 3));
    EventBatch none = Batch(0, 0, 0, 0, 0);
    // A batch without a session contributes nothing to the counters, so these four must not show
    // up in rejected_records.
    none.rejected = 4;
    AccumulateEvents(capture, none);
    EXPECT_EQ(capture.restarted_sessions, 1u);
    EXPECT_EQ(capture.session, 0u);
    EXPECT_EQ(capture.events.size(), 3u);
    EXPECT_EQ(capture.rejected_records, 0u);
}

TEST(MonitorCapture, AnotherSessionRestartsTheNumberingButKeepsTheEvents) {
    Capture capture;
    AccumulateEvents(capture, Batch(5, 1, 4, 1, 3));
    AccumulateEvents(capture, Batch(6, 1, 3, 1, 2));
    EXPECT_EQ(capture.restarted_sessions, 1u);
    EXPECT_EQ(capture.session, 6u);
    EXPECT_EQ(capture.lastSequence, 2u);
    // The gap is measured from 0 after a session change, not from the old position 3. Event ids do
    // carry on, which keeps them unique across sessions.
    EXPECT_EQ(capture.lost_events, 0u);
    ASSERT_EQ(capture.events.size(), 5u);
    EXPECT_EQ(capture.events.back()->session, 6u);
    EXPECT_EQ(capture.events.back()->id, 5u);
}

TEST(MonitorCapture, RejectedRecordsAreCountedAndTheLastRemembered) {
    Capture capture;
    EventBatch batch = Batch(5, 1, 4, 1, 3);
    batch.rejected = 2;
    batch.lastRejected = "3 XXXX";
    AccumulateEvents(capture, batch);
    AccumulateEvents(capture, Batch(5, 1, 5, 4, 4));
    EXPECT_EQ(capture.rejected_records, 2u);
    EXPECT_EQ(capture.lastRejected, "3 XXXX");
}

TEST(MonitorCapture, KeepsTheNewestTwentyThousand) {
    Capture capture;
    AccumulateEvents(capture, Batch(5, 1, 20006, 1, 20005));
    EXPECT_EQ(capture.events.size(), Capture::kMaxEvents);
    EXPECT_EQ(capture.trimmed_events, 5u);
    EXPECT_EQ(capture.events.front()->sequence, 6u);
    EXPECT_EQ(capture.events.back()->sequence, 20005u);
    // Ids are given out before the oldest five events are trimmed, so the first survivor keeps id
    // 6 and is not renumbered.
    EXPECT_EQ(capture.events.front()->id, 6u);
}

TEST(MonitorCapture, CopiesShareTheEvents) {
    Capture capture;
    AccumulateEvents(capture, Batch(5, 1, 4, 1, 3));
    const Capture copy = capture;
    AccumulateEvents(capture, Batch(5, 1, 5, 4, 4));
    EXPECT_EQ(copy.events.size(), 3u);
    // The copy has its own list, which stays at three entries, but its entries point to the same
    // event objects.
    EXPECT_EQ(copy.events[0].get(), capture.events[0].get());
    EXPECT_EQ(copy.serial, capture.serial);
}

TEST(MonitorCapture, LedgerOfOneSessionKeepsThePreviousSample) {
    Capture capture;
    StoreLedger(capture, 3, Ledger(5, 20));
    EXPECT_FALSE(capture.ledgers.at(3).previous);
    StoreLedger(capture, 3, Ledger(5, 30));
    ASSERT_TRUE(capture.ledgers.at(3).previous);
    EXPECT_EQ(capture.ledgers.at(3).previous->engineTick, 20u);
    EXPECT_EQ(capture.ledgers.at(3).current.engineTick, 30u);
    // Samples of different sessions are not comparable, so the sample at tick 30 is not kept as
    // the previous one.
    StoreLedger(capture, 3, Ledger(6, 40));
    EXPECT_FALSE(capture.ledgers.at(3).previous);
    StoreLedger(capture, 4, Ledger(6, 0));
    StoreLedger(capture, 4, Ledger(6, 50));
    EXPECT_FALSE(capture.ledgers.at(4).previous) << "a sample at engine tick 0 is no sample";
    DropLedger(capture, 3);
    // Dropping a chemical that has no ledger is allowed and changes nothing.
    DropLedger(capture, 9);
    EXPECT_EQ(capture.ledgers.size(), 1u);
}

TEST(MonitorCapture, SectionFailureDropsBothSectionsAndNamesTheAskedOnes) {
    Capture capture;
    capture.instinctQueue = InstinctQueue{};
    capture.dreamKnowledge = std::vector<DreamKnowledge>(2);
    capture.failures["knowledge"] = "old";
    MonitorRequest request;
    request.instinctQueue = true;
    RecordSectionFailure(capture, request, "broken");
    EXPECT_FALSE(capture.instinctQueue);
    EXPECT_FALSE(capture.dreamKnowledge);
    EXPECT_EQ(capture.failures.at("instincts"), "broken");
    // The knowledge section is cleared too, but its old message stays because this request did not
    // ask for it.
    EXPECT_EQ(capture.failures.at("knowledge"), "old");
    request.dreamKnowledge = true;
    RecordSectionFailure(capture, request, "again");
    EXPECT_EQ(capture.failures.at("knowledge"), "again");
}

} // namespace
