// The monitor read against the stand-in game as a separate process, over shared memory and TCP:
// events accumulated across reads with gaps, trims, rejections and restarts, the sections, the
// recording switch and the end of the engine's monitor session.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>

#include "common/StandinProcess.h"
#include "engine/monitor/MonitorCapture.h"
#include "engine/reader/EngineReader.h"
#include "engine/reader/RecordingConnection.h"
#include "engine/reader/StandinReaderSupport.h"

namespace {

using QuorlinTest::StandinProcess;
using QuorlinTest::StandinWith;
using ReaderTest::ConnectionTo;
using ReaderTest::RecordingConnection;
using ReaderTest::Transport;
using ReaderTest::TransportName;

// Start has to come first in a test: it builds the process, the connection, the recorder around it
// and the reader, each from the one before. The reader talks through the recorder, so its scripts
// can be counted, while Run uses the bare connection and leaves those counts unchanged.
class MonitorAgainstStandin : public ::testing::TestWithParam<Transport> {
protected:
    // A still world (it moves only when ticked) of a community edition with the monitor commands.
    void Start(std::vector<std::string> arguments = {}) {
        // The defaults go in front, so a test's own arguments follow them on the command line.
        arguments.insert(arguments.begin(), {"--tick-ms", "0", "--community-edition", "2"});
        ASSERT_TRUE(standin.Start(StandinWith(arguments))) << standin.Error();
        connection = ConnectionTo(standin, GetParam());
        recording = std::make_unique<RecordingConnection>(*connection);
        // The callback hands out a default-constructed catalogue whatever it is asked for, so
        // these tests need no catalogue data.
        reader = std::make_unique<EngineReader>(
            *recording,
            [](const std::string&, const std::string&) { return std::make_shared<const Catalogue>(); },
            GameKind::Creatures3, EngineReader::EngineEnumerator{});
    }

    // One full read; its monitor capture, which must be there.
    const C3Monitor::Capture& Read(const std::optional<CreatureIdentity>& pinned = std::nullopt) {
        // The returned reference points into this member, and the next Read replaces it. Values
        // needed beyond that, such as a serial or a session number, must be copied first, as the
        // tests below do.
        last = reader->Read(stop, pinned, request);
        EXPECT_EQ(last.status, SnapshotStatus::CreatureData) << last.creature.error;
        EXPECT_TRUE(last.monitorCapture);
        // Returned when the capture is missing, so the test reports the failed expectation above
        // and does not dereference null.
        static const C3Monitor::Capture none;
        return last.monitorCapture ? *last.monitorCapture : none;
    }

    // Runs a script of our own, past the reader.
    std::string Run(const std::string& script) {
        std::string reply;
        int status = 0;
        EXPECT_TRUE(connection->Execute(script, reply, status)) << connection->LastError().message;
        EXPECT_EQ(status, 0) << reply;
        return reply;
    }
    // Time moves only through this call. Tick(5) sends a single script that runs "dbg: tock" five
    // times, and with the default arguments each tick records one event.
    void Tick(int ticks) { Run("reps " + std::to_string(ticks) + "\ndbg: tock\nrepe\n"); }
    // The reply is the session number as text, and "0" stands for no open session.
    std::string EngineSession() { return Run("outv mon: sesn\n"); }

    // Ids rise by one across the whole capture, but sequences only within a session, because a new
    // session numbers from the start again. Events trimmed from the front do no harm here, whereas
    // a gap between kept events fails. A capture with fewer than two events passes unchecked.
    static void ExpectContinuous(const C3Monitor::Capture& capture) {
        for (std::size_t i = 1; i < capture.events.size(); ++i) {
            EXPECT_EQ(capture.events[i]->id, capture.events[i - 1]->id + 1);
            if (capture.events[i]->session == capture.events[i - 1]->session) {
                EXPECT_EQ(capture.events[i]->sequence, capture.events[i - 1]->sequence + 1);
            }
        }
    }

    // Stays false throughout, as no test here cancels a read.
    std::atomic<bool> stop{false};
    // Tests change this between calls, and the next Read passes it on as it then stands.
    InspectionRequest request;
    // Members are destroyed in reverse order: the reader goes first and may still send its closing
    // script, for which the recorder, the connection and the process must exist.
    StandinProcess standin;
    std::unique_ptr<CreatureConnection::IConnection> connection;
    std::unique_ptr<RecordingConnection> recording;
    std::unique_ptr<EngineReader> reader;
    EngineSnapshot last;
};

TEST_P(MonitorAgainstStandin, EventsOfEveryKindAccumulateAcrossReads) {
    Start();
    // This read opens the session, so only ticks after it are recorded and the capture starts
    // empty.
    const C3Monitor::Capture& first = Read();
    EXPECT_TRUE(last.monitorSupported);
    EXPECT_NE(first.session, 0u);
    EXPECT_EQ(EngineSession(), std::to_string(first.session));
    EXPECT_TRUE(first.events.empty());
    // gtest evaluates the streamed message only if the expectation fails, so begin() is not
    // dereferenced on an empty map.
    EXPECT_TRUE(first.failures.empty()) << first.failures.begin()->second;
    const std::uint64_t serial = first.serial;

    Tick(5);
    EXPECT_EQ(Read().events.size(), 5u);
    Tick(11);
    const C3Monitor::Capture& capture = Read();
    EXPECT_TRUE(capture.failures.empty());
    // 5 events from the earlier read and 11 from this one: a read adds to the capture and does not
    // replace it.
    ASSERT_EQ(capture.events.size(), 16u);
    EXPECT_EQ(capture.serial, serial);
    EXPECT_EQ(capture.lost_events, 0u);
    EXPECT_EQ(capture.restarted_sessions, 0u);
    EXPECT_EQ(capture.rejected_records, 0u);
    EXPECT_EQ(capture.lastSequence, 16u);
    EXPECT_EQ(capture.events.front()->id, 1u);
    std::set<std::size_t> kinds;
    for (const auto& event : capture.events)
        kinds.insert(event->payload.index());
    // index() tells which payload alternative an event holds, so the 16 events must cover 11
    // different payload types.
    EXPECT_EQ(kinds.size(), 11u);
    ExpectContinuous(capture);
    // One event request per read, including the first, which brought nothing.
    EXPECT_EQ(recording->CountHolding("mon: evnt"), 3u);
}

TEST_P(MonitorAgainstStandin, EventsTheRingLostAreCountedAsAGap) {
    Start({"--monitor-ring", "8"});
    Read();
    Tick(20);
    const C3Monitor::Capture& capture = Read();
    EXPECT_EQ(capture.events.size(), 8u);
    // The ring keeps 8 of 20 events, so sequences 1 to 12 were overwritten before the read and 13
    // is the oldest left.
    EXPECT_EQ(capture.lost_events, 12u);
    EXPECT_EQ(capture.events.front()->sequence, 13u);
}

TEST_P(MonitorAgainstStandin, TheCaptureKeepsTheNewestTwentyThousand) {
    Start({"--monitor-ring", "30000", "--monitor-events-per-tick", "3000"});
    Read();
    // 7 ticks of 3000 events make 21,000, which the ring of 30,000 can hold. Nothing is lost
    // there, and the 1,000 oldest go only because the capture keeps 20,000, which leaves 1001 in
    // front.
    Tick(7);
    std::size_t reads = 0;
    const C3Monitor::Capture* capture = &Read();
    // The limit turns a reader that makes no progress into a failed expectation, not an endless
    // loop. The counter covers only reads after the first.
    while (capture->lastSequence < 21000u && ++reads < 20)
        capture = &Read();
    EXPECT_EQ(capture->lastSequence, 21000u);
    EXPECT_EQ(capture->events.size(), 20000u);
    EXPECT_EQ(capture->trimmed_events, 1000u);
    EXPECT_EQ(capture->lost_events, 0u);
    EXPECT_EQ(capture->events.front()->sequence, 1001u);
    EXPECT_GT(reads, 0u) << "one reply's budget cannot carry 21,000 events";
    ExpectContinuous(*capture);
}

TEST_P(MonitorAgainstStandin, BatchesCutAtTheBudgetLoseNothing) {
    // A small shared buffer: the budget is half of it, far less than the ring holds.
    Start({"--capacity", "65536", "--monitor-ring", "4000", "--monitor-events-per-tick", "2000"});
    Read();
    Tick(1);
    std::size_t reads = 0;
    const C3Monitor::Capture* capture = &Read();
    while (capture->lastSequence < 2000u && ++reads < 100) {
        EXPECT_TRUE(capture->failures.empty()) << capture->failures.begin()->second;
        capture = &Read();
    }
    EXPECT_EQ(capture->events.size(), 2000u);
    EXPECT_EQ(capture->lost_events, 0u);
    EXPECT_TRUE(capture->failures.empty());
    // Half of 65536 is 32768, the budget expected over shared memory. TCP asks for 1000000
    // whatever the capacity, so the minimum number of reads is checked for shared memory alone.
    if (GetParam() == Transport::SharedMemory) {
        EXPECT_TRUE(recording->CountHolding("mon: evnt va98 32768\n") > 0);
        EXPECT_GT(reads, 3u);
    } else {
        EXPECT_TRUE(recording->CountHolding("mon: evnt va98 1000000\n") > 0);
    }
    ExpectContinuous(*capture);
}

TEST_P(MonitorAgainstStandin, ARejectedRecordIsCountedAndSkipped) {
    Start({"--monitor-fault", "bad-record", "--monitor-fault-after", "2"});
    Read();
    Tick(4);
    const C3Monitor::Capture& capture = Read();
    // Four ticks give three events and one rejected record. The rejected one still moves the
    // sequence on to 4, so it is not counted as lost as well.
    EXPECT_EQ(capture.rejected_records, 1u);
    EXPECT_EQ(capture.lastRejected, "1 ZZZZ");
    EXPECT_EQ(capture.events.size(), 3u);
    EXPECT_EQ(capture.lost_events, 0u);
    EXPECT_EQ(capture.lastSequence, 4u);
}

TEST_P(MonitorAgainstStandin, ASessionThatDisappearsIsARestart) {
    Start({"--monitor-fault", "vanish", "--monitor-fault-after", "2"});
    const std::uint32_t session = Read().session;
    Tick(3);
    EXPECT_EQ(Read().events.size(), 3u);
    // The session is gone once the three events have been fetched, so the next two ticks leave no
    // trace.
    EXPECT_EQ(EngineSession(), "0");
    Tick(2); // nobody records these
    const C3Monitor::Capture& capture = Read();
    EXPECT_EQ(capture.restarted_sessions, 1u);
    EXPECT_EQ(capture.session, session + 1);
    // The read that notices the missing session opens the next one and keeps the three old events.
    // The unrecorded ticks do not count as lost, as the new session has its own numbering.
    EXPECT_EQ(capture.events.size(), 3u);
    Tick(2);
    const C3Monitor::Capture& later = Read();
    ASSERT_EQ(later.events.size(), 5u);
    EXPECT_EQ(later.events.back()->session, session + 1);
    EXPECT_EQ(later.events.back()->sequence, 2u);
    EXPECT_EQ(later.lost_events, 0u);
}

TEST_P(MonitorAgainstStandin, ABatchCutMidRecordFailsTheReadAndTheNextReadFetchesIt) {
    Start({"--monitor-fault", "cut", "--monitor-fault-after", "2"});
    Read();
    Tick(5);
    const C3Monitor::Capture& cut = Read();
    EXPECT_EQ(cut.failures.count("monitor"), 1u);
    // A damaged batch is dropped whole, including the records before the cut. The position must
    // not move on either, or the next read could not fetch all five.
    EXPECT_TRUE(cut.events.empty());
    const C3Monitor::Capture& capture = Read();
    EXPECT_EQ(capture.failures.count("monitor"), 0u);
    EXPECT_EQ(capture.events.size(), 5u);
    EXPECT_EQ(capture.lost_events, 0u);
}

TEST_P(MonitorAgainstStandin, LedgerInstinctQueueAndKnowledge) {
    Start();
    request.monitor.ledgerChemical = 35;
    request.monitor.instinctQueue = true;
    request.monitor.dreamKnowledge = true;
    Read();
    Tick(2);
    const C3Monitor::Capture& capture = Read();
    EXPECT_TRUE(capture.failures.empty()) << capture.failures.begin()->first;
    ASSERT_EQ(capture.ledgers.count(35), 1u);
    const C3Monitor::LedgerPair& pair = capture.ledgers.at(35);
    EXPECT_EQ(pair.current.session, capture.session);
    EXPECT_EQ(pair.current.entries.size(), 3u);
    EXPECT_EQ(pair.current.entries[0].chemical, 35);
    // The first read supplied this older ledger, and the two ticks in between put its engine tick
    // below the current one.
    ASSERT_TRUE(pair.previous);
    EXPECT_LT(pair.previous->engineTick, pair.current.engineTick);
    ASSERT_TRUE(capture.instinctQueue);
    ASSERT_TRUE(capture.dreamKnowledge);
    EXPECT_EQ(capture.dreamKnowledge->size(), 20u);
    EXPECT_EQ(capture.dreamKnowledge->at(4).attention, -1);

    // Recording off: the session ends, the ledgers go, and only the sections are read.
    request.monitor.recordEvents = false;
    reader->ReadMonitorOnly(request);
    const C3Monitor::Capture& off = Read();
    EXPECT_FALSE(off.recording);
    // The request still names chemical 35, but ledgers go with the recording, while the queue and
    // the knowledge are read without it.
    EXPECT_TRUE(off.ledgers.empty());
    ASSERT_TRUE(off.dreamKnowledge);
    ASSERT_TRUE(off.instinctQueue);
    EXPECT_TRUE(off.failures.empty());
    EXPECT_EQ(recording->CountHolding("QLMONQ1|"), 1u);
}

TEST_P(MonitorAgainstStandin, SwitchingRecordingOffShutsTheSession) {
    Start();
    reader->ReadMonitorOnly(request);
    Read();
    Tick(3);
    request.monitor.recordEvents = false;
    reader->ReadMonitorOnly(request);
    EXPECT_EQ(recording->CountHolding("mon: shut\n"), 1u);
    EXPECT_EQ(EngineSession(), "0");
    ASSERT_TRUE(reader); // the events up to the switch were fetched first
    // EngineSession went past the recorder, so the difference of two below comes from the
    // following read alone.
    const std::size_t scripts = recording->scripts.size();
    const EngineSnapshot snapshot = reader->Read(stop, std::nullopt, request);
    EXPECT_EQ(recording->scripts.size(), scripts + 2) << "no monitor script without events or sections";
    ASSERT_TRUE(snapshot.monitorCapture);
    EXPECT_EQ(snapshot.monitorCapture->events.size(), 3u);
    EXPECT_FALSE(snapshot.monitorCapture->recording);
}

TEST_P(MonitorAgainstStandin, SwitchingRecordingOnSkipsTheBacklog) {
    Start();
    request.monitor.recordEvents = false;
    request.monitor.dreamKnowledge = true;
    reader->ReadMonitorOnly(request);
    // The lambda reads once to fill the snapshot and returns the captured identity by value. It is
    // copied out within this statement and so outlasts later reads.
    const CreatureIdentity creature = *[&] {
        Read();
        return last.captured;
    }();
    // Another monitor opens a session on the creature and leaves a backlog in the ring.
    Run("seta va99 agnt " + std::to_string(creature.uniqueId) + "\ntarg va99\nmon: open\n");
    Tick(10);
    request.monitor.recordEvents = true;
    reader->ReadMonitorOnly(request);
    // Switching on sends one request with a budget of 0, which adds no events to the capture. The
    // ten ticks of the backlog are skipped this way without counting as lost, and the next event
    // has sequence 11.
    EXPECT_EQ(recording->CountHolding("mon: evnt va98 0\n"), 1u);
    Tick(2);
    const C3Monitor::Capture& capture = Read();
    ASSERT_EQ(capture.events.size(), 2u);
    EXPECT_EQ(capture.events.front()->sequence, 11u);
    EXPECT_EQ(capture.lost_events, 0u);
    EXPECT_TRUE(capture.recording);
}

TEST_P(MonitorAgainstStandin, AnotherCreatureEndsTheOldSession) {
    Start({"--creatures", "2"});
    Read();
    ASSERT_EQ(last.roster.size(), 2u);
    // Copies, because the next Read replaces the roster they come from.
    const CreatureIdentity first = last.roster[0].identity;
    const CreatureIdentity second = last.roster[1].identity;
    const C3Monitor::Capture& a = Read(first);
    const std::uint64_t serial = a.serial;
    const std::uint32_t session = a.session;
    Tick(2);
    const C3Monitor::Capture& b = Read(second);
    EXPECT_EQ(recording->CountHolding("mon: shut\n"), 1u);
    EXPECT_EQ(b.creature, second);
    // Reads of the same creature keep the serial, so a new one marks a new capture. The two events
    // of the first creature are not carried over.
    EXPECT_NE(b.serial, serial);
    EXPECT_NE(b.session, session);
    EXPECT_TRUE(b.events.empty());
}

TEST_P(MonitorAgainstStandin, NoCreatureEndsTheSession) {
    Start({"--world-fault", "remove", "--fault-marker", "QLMON1", "--fault-after", "1"});
    Read();
    // Calls the reader directly, since the fixture's Read expects creature data and would report a
    // failure here.
    const EngineSnapshot snapshot = reader->Read(stop, std::nullopt, request);
    EXPECT_EQ(snapshot.status, SnapshotStatus::NoCreature);
    EXPECT_EQ(recording->CountHolding("mon: shut\n"), 1u);
}

TEST_P(MonitorAgainstStandin, TheReaderEndsItsSessionWhenDestroyed) {
    Start();
    Read();
    EXPECT_NE(EngineSession(), "0");
    // The recorder outlives the reader at this point, so the script sent on destruction can still
    // be counted, and the bare connection then asks the engine itself.
    reader.reset();
    EXPECT_EQ(recording->CountHolding("mon: shut\n"), 1u);
    EXPECT_EQ(EngineSession(), "0");
}

// Every test above runs once per transport, with the test name's suffix taken from TransportName.
INSTANTIATE_TEST_SUITE_P(BothTransports, MonitorAgainstStandin,
                         ::testing::Values(Transport::SharedMemory, Transport::Tcp), TransportName);

} // namespace
