// The monitor read against a scripted connection: the scripts it sends, how it follows the engine's
// monitor session, and where each failure is recorded.
#include "engine/reader/MonitorRead.h"

#include <gtest/gtest.h>

#include "engine/monitor/MonitorText.h"
#include "engine/reader/C3Scripts.h"
#include "engine/reader/FakeEngine.h"

namespace {

using namespace MonitorText;
using ReaderTest::FakeConnection;

// Both creatures live in the same world and differ in moniker and agent number, so a switch
// between them is a change of creature alone.
const CreatureIdentity kAlba{"Test World", "001-alba", 1001};
const CreatureIdentity kBert{"Test World", "002-bert", 1002};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Builds the head of a monitor reply: the session found before opening, then the one in force
// afterwards. 0 followed by 7 means that this read opened session 7, while 4 followed by 4 means
// that it was open already. The sections and the event batch go into rest.
std::string Reply(std::uint32_t oldSession, std::uint32_t newSession, const std::string& rest) {
    return "QLMON1|" + std::to_string(oldSession) + "|" + std::to_string(newSession) + "|" + rest;
}

// One queue entry, and below it two knowledge entries of three fields each. Tests check these
// sizes to see that a section was read in full.
const std::string kQueue = "MONINSQ1|1|1|visn|2|5|noun|3|-1|driv|7|0|4|2|0.5|";
const std::string kKnowledge = "MONKNOW1|2|1|-1|0.5|4|6|0.25|";

// The body is fixed, so two ledgers differ in session and engine tick alone, the two values that
// decide how a sample is stored.
std::string Ledger(std::uint32_t session, std::uint32_t engineTick) {
    return "MONCHEM1|" + std::to_string(session) + "|10|" + std::to_string(engineTick) +
           "|1|35|1|12|2|15|3|0.75|4|880|";
}

// Holds one reader and its scripted connection for the length of a test, so state such as the
// session and the capture carries over from read to read. The connection is declared before the
// reader because the reader is constructed from it.
class MonitorReadTest : public ::testing::Test {
protected:
    MonitorReadTest() : connection(CreatureConnection::TransportKind::EngineSocket) {}

    // The snapshot lives in the fixture until the next read.
    const EngineSnapshot& Read(const MonitorRequest& r, const CreatureIdentity& who = kAlba,
                               bool skipBacklog = false) {
        // A fresh snapshot makes sure that what a test sees was published by this read. The
        // returned reference is overwritten by the next call, so tests that need an earlier result
        // copy the snapshot.
        last = EngineSnapshot{};
        monitor.ReadMonitor(who, 4000, r, last, skipBacklog);
        return last;
    }
    // The reference points into the capture held by the snapshot, so it must not be used once that
    // snapshot has been replaced.
    const C3Monitor::Capture& Published(const EngineSnapshot& snapshot) {
        EXPECT_TRUE(snapshot.monitorCapture);
        return *snapshot.monitorCapture;
    }

    FakeConnection connection;
    MonitorRead monitor{connection};
    MonitorRequest request;
    EngineSnapshot last;
};

TEST_F(MonitorReadTest, FirstReadAsksForTheWholeRingAndTakesTheSessionItOpened) {
    // Answers are queued before the read and handed out in order, one for each script sent.
    connection.Answer(Reply(0, 7, ChemBatch(7, 1, 4, 1, 3)));
    const EngineSnapshot snapshot = Read(request);
    ASSERT_EQ(connection.scripts.size(), 1u);
    const std::string& script = connection.scripts[0];
    // The identity guard comes first, so a creature that has changed is noticed before a session
    // is opened for it.
    EXPECT_TRUE(script.starts_with(IdentityGuardScript(GuardIdentity{kAlba, 4000})));
    // va97 keeps the session number from before the open command. Without it the reply could not
    // tell a session opened here from one that was already running.
    EXPECT_TRUE(Contains(script, "setv va97 mon: sesn\nmon: open\nouts \"QLMON1|\"\noutv va97 outs \"|\"\n"
                                 "outv mon: sesn outs \"|\"\ndoif mon: sesn = 0\n"));
    // The script compares the engine's session with the one last read and picks the sequence to
    // continue after. Nothing has been read yet, so both branches give 0.
    EXPECT_TRUE(Contains(script, "doif mon: sesn = 0\nsetv va98 0\nelse\nsetv va98 0\nendi\n"
                                 "mon: evnt va98 1000000\n"));
    EXPECT_TRUE(script.ends_with(ChangedTail()));
    // Without a section in the request, none of the three section commands may appear in the
    // script.
    EXPECT_FALSE(Contains(script, "mon: chem") || Contains(script, "mon: insq") ||
                 Contains(script, "mon: know"));
    EXPECT_EQ(monitor.Session(), 7u);
    const C3Monitor::Capture& capture = Published(snapshot);
    EXPECT_EQ(capture.creature, kAlba);
    EXPECT_EQ(capture.session, 7u);
    EXPECT_EQ(capture.events.size(), 3u);
    EXPECT_TRUE(capture.recording);
    EXPECT_TRUE(capture.failures.empty());
}

TEST_F(MonitorReadTest, NextReadContinuesAfterTheLastSequence) {
    connection.Answer(Reply(0, 7, ChemBatch(7, 1, 4, 1, 3)));
    Read(request);
    connection.Answer(Reply(7, 7, ChemBatch(7, 1, 6, 4, 5)));
    const EngineSnapshot snapshot = Read(request);
    // The engine still has session 7, so events are asked for after 3. The reply brings 4 and 5,
    // which join on without a gap.
    EXPECT_TRUE(Contains(connection.scripts[1], "doif mon: sesn = 7\nsetv va98 3\n"));
    EXPECT_EQ(Published(snapshot).events.size(), 5u);
    EXPECT_EQ(Published(snapshot).lost_events, 0u);
    EXPECT_EQ(monitor.Session(), 7u);
}

TEST_F(MonitorReadTest, ASessionOpenedByAnotherReaderIsNotOurs) {
    connection.Answer(Reply(0, 7, ChemBatch(7, 1, 1, 0, 0)));
    Read(request);
    EXPECT_EQ(monitor.Session(), 7u);
    // The session was 4 before and after the open command, so it belongs to another reader.
    // Session() goes back to 0, which later keeps this reader from closing it.
    connection.Answer(Reply(4, 4, ChemBatch(4, 1, 1, 0, 0)));
    Read(request);
    EXPECT_EQ(monitor.Session(), 0u);
}

TEST_F(MonitorReadTest, EventBudgetFollowsTheTransport) {
    struct Case {
        CreatureConnection::TransportKind transport;
        std::uint32_t capacity;
        bool skipBacklog;
        const char* line;
    };
    // For shared memory the expected budget is the capacity less 65536 or less half of it,
    // whichever takes away less, and at most 1000000. So 1048576 gives 983040, 65536 gives 32768,
    // and 131072 gives 65536 either way. The socket gets the full 1000000, and skipping the
    // backlog sets the budget to 0.
    for (const Case& c :
         {Case{CreatureConnection::TransportKind::SharedMemory, 1048576, false, "mon: evnt va98 983040\n"},
          Case{CreatureConnection::TransportKind::SharedMemory, 65536, false, "mon: evnt va98 32768\n"},
          Case{CreatureConnection::TransportKind::SharedMemory, 131072, false, "mon: evnt va98 65536\n"},
          Case{CreatureConnection::TransportKind::SharedMemory, 4000000, false, "mon: evnt va98 1000000\n"},
          Case{CreatureConnection::TransportKind::EngineSocket, 0, false, "mon: evnt va98 1000000\n"},
          Case{CreatureConnection::TransportKind::EngineSocket, 0, true, "mon: evnt va98 0\n"}}) {
        FakeConnection fake(c.transport);
        fake.capacity = c.capacity;
        fake.Answer(Reply(0, 7, ChemBatch(7, 1, 1, 0, 0)));
        MonitorRead read(fake);
        EngineSnapshot snapshot;
        read.ReadMonitor(kAlba, 1, request, snapshot, c.skipBacklog);
        ASSERT_EQ(fake.scripts.size(), 1u);
        EXPECT_TRUE(Contains(fake.scripts[0], c.line)) << c.line;
    }
}

// As the shared-memory transport does with its defaults: the buffer is mapped only during an exchange,
// and unmapped the transport reports the buffer it last mapped (the read cycle's discovery mapped it
// before the monitor reads).
class MappedOnlyDuringExchanges : public FakeConnection {
public:
    MappedOnlyDuringExchanges() : FakeConnection(CreatureConnection::TransportKind::SharedMemory) {}
    bool Connect() override {
        mapped = true;
        return true;
    }
    bool IsConnected() override { return mapped; }
    bool Execute(const std::string& script, std::string& reply, int& status) override {
        // The result is taken first and the buffer then unmapped, whether or not the exchange
        // succeeded. A size asked for after an exchange is therefore asked of an unmapped buffer.
        const bool sent = FakeConnection::Execute(script, reply, status);
        mapped = false;
        return sent;
    }
    std::uint32_t MaxRequestSize() override { return 65536; }

    bool mapped = false;
};

TEST(MonitorReadBudget, FollowsTheMappedBufferNotTheDefaultSize) {
    MappedOnlyDuringExchanges connection;
    MonitorRead monitor(connection);
    connection.Answer(Reply(0, 7, ChemBatch(7, 1, 1, 0, 0)));
    // With 65600 filler characters behind its head, this reply is longer than the 65536 the
    // connection reports.
    connection.Answer(Reply(7, 7, std::string(65600, 'x')));
    EngineSnapshot snapshot;
    monitor.ReadMonitor(kAlba, 1, MonitorRequest{}, snapshot, false);
    ASSERT_EQ(connection.scripts.size(), 1u);
    // Half of 65536 remains for the events.
    EXPECT_TRUE(Contains(connection.scripts[0], "mon: evnt va98 32768\n"));
    EXPECT_FALSE(connection.mapped);
    // A reply the buffer cannot hold is refused as too large, also with the buffer unmapped again.
    monitor.ReadMonitor(kAlba, 1, MonitorRequest{}, snapshot, false);
    EXPECT_EQ(snapshot.monitorCapture->failures.at("monitor"),
              "The monitor reply exceeds the engine's shared-memory reply capacity");
}

TEST_F(MonitorReadTest, SkippingTheBacklogStartsAtTheNewestEvent) {
    // The reply still carries events 1 and 2, but they are discarded. The position is taken from
    // the next sequence, 21 minus 1, and not from the last record.
    connection.Answer(Reply(0, 7, ChemBatch(7, 1, 21, 1, 2)));
    const EngineSnapshot snapshot = Read(request, kAlba, true);
    const C3Monitor::Capture& capture = Published(snapshot);
    EXPECT_TRUE(capture.events.empty());
    EXPECT_EQ(capture.lastSequence, 20u);
    connection.Answer(Reply(7, 7, ChemBatch(7, 1, 23, 21, 22)));
    const EngineSnapshot next = Read(request);
    // Continuing after 20 means that the skipped events are neither fetched later nor counted as
    // lost.
    EXPECT_TRUE(Contains(connection.scripts[1], "setv va98 20\n"));
    EXPECT_EQ(Published(next).events.size(), 2u);
    EXPECT_EQ(Published(next).lost_events, 0u);
}

// One exchange that goes wrong. With sent false the reply holds the transport's error text and the
// status is not used; otherwise both are what the engine answered. The sections-only table further
// down uses the same type.
struct ReadFailure {
    const char* name;
    bool sent;
    std::string reply;
    int status;
    const char* message;
};

class MonitorReadFailure : public ::testing::TestWithParam<ReadFailure> {};

// A failed read keeps the events and ledgers it had, drops the sections it had not parsed yet, and
// names the failure under "monitor".
TEST_P(MonitorReadFailure, IsRecordedUnderMonitor) {
    FakeConnection connection(CreatureConnection::TransportKind::SharedMemory);
    // The small capacity lets a reply of 4096 characters reach the limit, while the other replies
    // stay below it.
    connection.capacity = 4096;
    MonitorRead monitor(connection);
    MonitorRequest request;
    request.instinctQueue = true;
    // A good read comes first, so there are events, a position and a queue that the failure could
    // damage.
    connection.Answer(Reply(0, 7, kQueue + ChemBatch(7, 1, 3, 1, 2)));
    EngineSnapshot first;
    monitor.ReadMonitor(kAlba, 1, request, first, false);
    ASSERT_TRUE(first.monitorCapture->instinctQueue);

    const ReadFailure& f = GetParam();
    if (f.sent)
        connection.Answer(f.reply, f.status);
    else
        connection.FailTransport(f.reply);
    EngineSnapshot snapshot;
    monitor.ReadMonitor(kAlba, 1, request, snapshot, false);
    ASSERT_TRUE(snapshot.monitorCapture);
    const C3Monitor::Capture& capture = *snapshot.monitorCapture;
    EXPECT_EQ(capture.failures.at("monitor"), f.message);
    EXPECT_EQ(capture.events.size(), 2u);
    // The position must not move on a failed read, or the next one would skip events that were not
    // stored. This holds even when the batch itself was readable, as with text behind its trailer.
    EXPECT_EQ(capture.lastSequence, 2u);
}

// The cases run from the transport to the content of the reply. A transport error without text
// gets a general message, a reply exactly as long as the capacity is already refused, and a
// nonzero status puts the engine's words behind a prefix. In the last case the head says session 7
// but the batch says 8, so the reply does not belong together.
INSTANTIATE_TEST_SUITE_P(
    Table, MonitorReadFailure,
    testing::Values(
        ReadFailure{"Transport", false, "Connection reset", 0, "Connection reset"},
        ReadFailure{"TransportWithoutMessage", false, "", 0, "Engine communication failed"},
        ReadFailure{"Changed", true, "QLCHANGED1", 0, "Creature or world changed while reading the monitor"},
        ReadFailure{"FillsSharedMemory", true, std::string(4096, 'x'), 0,
                    "The monitor reply exceeds the engine's shared-memory reply capacity"},
        ReadFailure{"Rejected", true, "bad token", 1, "Engine rejected the monitor query: bad token"},
        ReadFailure{"NewSessionZero", true, Reply(0, 0, ChemBatch(0, 0, 0, 0, 0)), 0,
                    "Invalid monitor reply"},
        ReadFailure{"OldSessionSigned", true, "QLMON1|-1|7|", 0, "Invalid monitor reply"},
        ReadFailure{"BatchBroken", true, Reply(7, 7, kQueue + "MONEVT1|7|1|"), 0,
                    "Invalid monitor event header"},
        ReadFailure{"TextAfterTrailer", true, Reply(7, 7, kQueue + ChemBatch(7, 1, 4, 3, 3) + "x"), 0,
                    "Incomplete monitor reply"},
        ReadFailure{"BatchOfAnotherSession", true, Reply(7, 7, kQueue + ChemBatch(8, 1, 4, 3, 3)), 0,
                    "Incomplete monitor reply"}),
    [](const testing::TestParamInfo<ReadFailure>& info) { return info.param.name; });

TEST_F(MonitorReadTest, FailureBeforeTheSectionsDropsThemAndNamesThem) {
    request.instinctQueue = true;
    request.dreamKnowledge = true;
    // The reply ends before a section could be read, so the message is recorded under the name of
    // each section asked for.
    connection.Answer("QLCHANGED1");
    const C3Monitor::Capture& capture = Published(Read(request));
    EXPECT_EQ(capture.failures.at("instincts"), "Creature or world changed while reading the monitor");
    EXPECT_EQ(capture.failures.at("knowledge"), "Creature or world changed while reading the monitor");
    EXPECT_FALSE(capture.instinctQueue);
}

TEST_F(MonitorReadTest, FailureAfterTheSectionsKeepsThem) {
    request.dreamKnowledge = true;
    // The knowledge stands before the batch and is already stored when the extra character is
    // found. The batch is refused as a whole, so event 3 is not added.
    connection.Answer(Reply(0, 7, kKnowledge + ChemBatch(7, 1, 4, 3, 3) + "x"));
    const C3Monitor::Capture& capture = Published(Read(request));
    EXPECT_EQ(capture.failures.at("monitor"), "Incomplete monitor reply");
    EXPECT_TRUE(capture.dreamKnowledge);
    EXPECT_TRUE(capture.events.empty());
}

TEST_F(MonitorReadTest, LedgerOfAnotherSessionIsDroppedAndTheQueueBehindItStillRead) {
    request.ledgerChemical = 35;
    request.instinctQueue = true;
    connection.Answer(Reply(0, 7, Ledger(7, 20) + kQueue + ChemBatch(7, 1, 1, 0, 0)));
    EngineSnapshot snapshot = Read(request);
    // The sections are sent in a fixed order, ledger before queue and both before the events. The
    // reply is read in that same order.
    EXPECT_TRUE(Contains(connection.scripts[0], "\nmon: chem 35\nmon: insq\ndoif mon: sesn"));
    ASSERT_EQ(Published(snapshot).ledgers.count(35), 1u);

    // The head and the batch say session 7 but the ledger says 6. Its text is well formed, so
    // reading goes on behind it and the queue is found.
    connection.Answer(Reply(7, 7, Ledger(6, 30) + kQueue + ChemBatch(7, 1, 1, 0, 0)));
    snapshot = Read(request);
    const C3Monitor::Capture& capture = Published(snapshot);
    EXPECT_EQ(capture.failures.at("chemical"), "Chemical ledger session does not match");
    // The good sample from the first read goes too, so no old ledger is shown next to the failure.
    EXPECT_EQ(capture.ledgers.count(35), 0u);
    ASSERT_TRUE(capture.instinctQueue);
    EXPECT_EQ(capture.instinctQueue->entries.size(), 1u);
    EXPECT_EQ(capture.failures.count("monitor"), 0u);
}

TEST_F(MonitorReadTest, TheSameChemicalKeepsItsPreviousSampleAnotherDropsIt) {
    request.ledgerChemical = 35;
    connection.Answer(Reply(0, 7, Ledger(7, 20) + ChemBatch(7, 1, 1, 0, 0)));
    Read(request);
    connection.Answer(Reply(7, 7, Ledger(7, 30) + ChemBatch(7, 1, 1, 0, 0)));
    EngineSnapshot snapshot = Read(request);
    // This reference points into the snapshot assigned above and is not used after the next
    // assignment to it.
    const C3Monitor::LedgerPair& pair = Published(snapshot).ledgers.at(35);
    ASSERT_TRUE(pair.previous);
    EXPECT_EQ(pair.previous->engineTick, 20u);
    EXPECT_EQ(pair.current.engineTick, 30u);

    request.ledgerChemical = 36;
    // A ledger without entries is still a valid sample for chemical 36. The one for 35 is dropped
    // because the request no longer names it.
    connection.Answer(Reply(7, 7, "MONCHEM1|7|10|40|0|" + ChemBatch(7, 1, 1, 0, 0)));
    snapshot = Read(request);
    EXPECT_EQ(Published(snapshot).ledgers.count(35), 0u);
    EXPECT_EQ(Published(snapshot).ledgers.count(36), 1u);
    EXPECT_FALSE(Published(snapshot).ledgers.at(36).previous);
}

TEST_F(MonitorReadTest, ABrokenLedgerSkipsToTheNextSection) {
    request.ledgerChemical = 35;
    request.dreamKnowledge = true;
    // The x breaks the ledger's header, so its length is unknown. Reading resumes at the marker of
    // the knowledge section, and the read as a whole does not count as failed.
    connection.Answer(Reply(0, 7, "MONCHEM1|7|10|x|" + kKnowledge + ChemBatch(7, 1, 1, 0, 0)));
    const C3Monitor::Capture& capture = Published(Read(request));
    EXPECT_EQ(capture.failures.at("chemical"), "Invalid chemical ledger header");
    EXPECT_TRUE(capture.dreamKnowledge);
    EXPECT_EQ(capture.failures.count("monitor"), 0u);
}

TEST_F(MonitorReadTest, ABrokenQueueBeforeValidKnowledgeKeepsTheKnowledge) {
    request.instinctQueue = true;
    request.dreamKnowledge = true;
    // The same recovery applies to the queue: its failure is recorded under its own name, and the
    // two knowledge entries behind it are still read.
    connection.Answer(Reply(0, 7, "MONINSQ1|2|0|" + kKnowledge + ChemBatch(7, 1, 1, 0, 0)));
    const C3Monitor::Capture& capture = Published(Read(request));
    EXPECT_EQ(capture.failures.at("instincts"), "Invalid instinct queue header");
    EXPECT_FALSE(capture.instinctQueue);
    ASSERT_TRUE(capture.dreamKnowledge);
    EXPECT_EQ(capture.dreamKnowledge->size(), 2u);
    EXPECT_EQ(capture.failures.count("knowledge"), 0u);
}

TEST_F(MonitorReadTest, AnotherCreatureClosesTheOldSessionAndStartsAFreshCapture) {
    connection.Answer(Reply(0, 7, ChemBatch(7, 1, 4, 1, 3)));
    const std::uint64_t serial = Published(Read(request)).serial;
    // The order of the answers matters: the first goes to the script that closes the old session,
    // the second to the first read of the new creature.
    connection.Answer("QLSHUT1");
    connection.Answer(Reply(0, 8, ChemBatch(8, 1, 1, 0, 0)));
    const EngineSnapshot snapshot = Read(request, kBert);
    ASSERT_EQ(connection.scripts.size(), 3u);
    // The script finds the old creature by agent number and then checks moniker, world and session
    // before it shuts anything. A number now used by another agent, or a session other than 7, is
    // thereby left alone. The closing marker stands outside the conditions, so it is written in
    // either case.
    EXPECT_EQ(connection.scripts[1],
              "seta va99 agnt 1001\n"
              "doif va99 <> null\n"
              "targ va99\n"
              "doif crea targ = 1\n"
              "doif gtos 0 = \"001-alba\" and wnam = \"Test World\" and mon: sesn = 7\n"
              "mon: shut\n"
              "endi\n"
              "endi\n"
              "endi\n"
              "outs \"QLSHUT1\"\n");
    const C3Monitor::Capture& capture = Published(snapshot);
    EXPECT_EQ(capture.creature, kBert);
    // The higher serial lets a user of the capture tell a new one from the old one with more
    // events.
    EXPECT_GT(capture.serial, serial);
    EXPECT_TRUE(capture.events.empty());
    EXPECT_EQ(monitor.Session(), 8u);
}

TEST_F(MonitorReadTest, RecordingOffWithoutSectionsSendsNothingForANewCreature) {
    // With recording off and no section asked for there is nothing to query, so not even an empty
    // capture is published.
    request.recordEvents = false;
    const EngineSnapshot snapshot = Read(request);
    EXPECT_TRUE(connection.scripts.empty());
    EXPECT_FALSE(snapshot.monitorCapture);
}

TEST_F(MonitorReadTest, RecordingOffClosesTheSessionAndReadsOnlyTheSections) {
    request.ledgerChemical = 35;
    connection.Answer(Reply(0, 7, Ledger(7, 20) + ChemBatch(7, 1, 4, 1, 3)));
    Read(request);
    request.recordEvents = false;
    request.instinctQueue = true;
    // The session is closed by a script of its own before the sections are asked for.
    connection.Answer("QLSHUT1");
    connection.Answer("QLMONQ1|" + kQueue + "QLMONQEND|");
    const EngineSnapshot snapshot = Read(request);
    ASSERT_EQ(connection.scripts.size(), 3u);
    EXPECT_TRUE(Contains(connection.scripts[1], "mon: shut\n"));
    // This query has its own start and end markers and does not open a session. The ledger is left
    // out although the request still names chemical 35.
    EXPECT_EQ(connection.scripts[2], IdentityGuardScript(GuardIdentity{kAlba, 4000}) +
                                         "outs \"QLMONQ1|\"\nmon: insq\nouts \"QLMONQEND|\"\n" +
                                         ChangedTail());
    const C3Monitor::Capture& capture = Published(snapshot);
    EXPECT_FALSE(capture.recording);
    EXPECT_EQ(capture.session, 0u);
    // Ledgers go with the session they were taken in, while the events recorded so far stay
    // available.
    EXPECT_TRUE(capture.ledgers.empty());
    EXPECT_EQ(capture.events.size(), 3u);
    ASSERT_TRUE(capture.instinctQueue);
    EXPECT_EQ(monitor.Session(), 0u);
}

class MonitorSectionsOnlyFailure : public ::testing::TestWithParam<ReadFailure> {};

TEST_P(MonitorSectionsOnlyFailure, IsRecordedAgainstTheAskedSections) {
    FakeConnection connection(CreatureConnection::TransportKind::EngineSocket);
    MonitorRead monitor(connection);
    MonitorRequest request;
    request.recordEvents = false;
    // Knowledge is the one section asked for, so the failure must appear under that name and not
    // under the queue or the monitor.
    request.dreamKnowledge = true;
    const ReadFailure& f = GetParam();
    if (f.sent)
        connection.Answer(f.reply, f.status);
    else
        connection.FailTransport(f.reply);
    EngineSnapshot snapshot;
    monitor.ReadMonitor(kAlba, 1, request, snapshot, false);
    ASSERT_TRUE(snapshot.monitorCapture);
    EXPECT_EQ(snapshot.monitorCapture->failures.at("knowledge"), f.message);
    EXPECT_EQ(snapshot.monitorCapture->failures.count("instincts"), 0u);
    EXPECT_EQ(snapshot.monitorCapture->failures.count("monitor"), 0u);
    EXPECT_FALSE(snapshot.monitorCapture->dreamKnowledge);
}

// These replies carry no session numbers and no batch. The end marker takes over the check for
// completeness: a reply without it, or with text behind it, is refused although the section itself
// is valid.
INSTANTIATE_TEST_SUITE_P(
    Table, MonitorSectionsOnlyFailure,
    testing::Values(ReadFailure{"Transport", false, "Timed out", 0, "Timed out"},
                    ReadFailure{"Changed", true, "QLCHANGED1", 0,
                                "Creature or world changed while reading the instincts"},
                    ReadFailure{"Rejected", true, "oops", 2, "Engine rejected the instinct query: oops"},
                    ReadFailure{"WrongMarker", true, "QLMONQ2|", 0, "Invalid instinct reply"},
                    ReadFailure{"NoEnd", true, "QLMONQ1|" + kKnowledge, 0, "Incomplete instinct reply"},
                    ReadFailure{"TextAfterEnd", true, "QLMONQ1|" + kKnowledge + "QLMONQEND|x", 0,
                                "Incomplete instinct reply"},
                    ReadFailure{"BrokenSection", true, "QLMONQ1|MONKNOW1|1|x|QLMONQEND|", 0,
                                "Invalid dream knowledge entry"}),
    [](const testing::TestParamInfo<ReadFailure>& info) { return info.param.name; });

TEST_F(MonitorReadTest, SwitchingRecordingOffFetchesTheRestThenShutsTheSession) {
    InspectionRequest inspection;
    // The first call has no earlier switch state to compare with.
    monitor.ReadMonitorOnly(inspection, true); // only remembered
    EXPECT_TRUE(connection.scripts.empty());
    connection.Answer(Reply(0, 7, ChemBatch(7, 1, 4, 1, 3)));
    Read(request);

    inspection.monitor.recordEvents = false;
    // Two scripts follow the switch. The first fetches what was recorded after 3, the second shuts
    // the session. In the other order events 4 and 5 would be lost.
    connection.Answer(Reply(7, 7, ChemBatch(7, 1, 6, 4, 5)));
    connection.Answer("QLSHUT1");
    monitor.ReadMonitorOnly(inspection, true);
    ASSERT_EQ(connection.scripts.size(), 3u);
    EXPECT_TRUE(Contains(connection.scripts[1], "setv va98 3\n"));
    EXPECT_TRUE(Contains(connection.scripts[2], "and mon: sesn = 7\nmon: shut\n"));
    ASSERT_TRUE(monitor.Capture());
    EXPECT_EQ(monitor.Capture()->events.size(), 5u);
    EXPECT_FALSE(monitor.Capture()->recording);
    EXPECT_EQ(monitor.Capture()->session, 0u);

    monitor.ReadMonitorOnly(inspection, true); // unchanged: nothing
    EXPECT_EQ(connection.scripts.size(), 3u);
}

TEST_F(MonitorReadTest, SwitchingRecordingOnSkipsTheBacklog) {
    InspectionRequest inspection;
    inspection.monitor.recordEvents = false;
    monitor.ReadMonitorOnly(inspection, true);
    request.recordEvents = false;
    // With recording off, a section has to be asked for, or the read would send nothing and leave
    // no capture for the switch to work on.
    request.dreamKnowledge = true;
    connection.Answer("QLMONQ1|" + kKnowledge + "QLMONQEND|");
    Read(request);
    ASSERT_EQ(connection.scripts.size(), 1u);

    inspection.monitor.recordEvents = true;
    // The reply offers events 1 to 50, which happened while recording was off. They are not
    // stored, and the position becomes 51 minus 1.
    connection.Answer(Reply(0, 9, ChemBatch(9, 1, 51, 1, 50)));
    monitor.ReadMonitorOnly(inspection, true);
    ASSERT_EQ(connection.scripts.size(), 2u);
    EXPECT_TRUE(Contains(connection.scripts[1], "mon: evnt va98 0\n"));
    EXPECT_FALSE(Contains(connection.scripts[1], "mon: know"));
    const C3Monitor::Capture& capture = *monitor.Capture();
    EXPECT_TRUE(capture.recording);
    EXPECT_TRUE(capture.events.empty());
    EXPECT_EQ(capture.rejected_records, 0u);
    EXPECT_EQ(capture.lastSequence, 50u);
    EXPECT_EQ(monitor.Session(), 9u);
}

TEST_F(MonitorReadTest, SwitchOnAnEngineWithoutMonitorOnlyRemembers) {
    connection.Answer(Reply(0, 7, ChemBatch(7, 1, 4, 1, 3)));
    Read(request);
    InspectionRequest inspection;
    // The second argument says whether the engine has the monitor. Without it the change of the
    // switch is noted but no script goes out, so the count stays at one.
    monitor.ReadMonitorOnly(inspection, false);
    inspection.monitor.recordEvents = false;
    monitor.ReadMonitorOnly(inspection, false);
    EXPECT_EQ(connection.scripts.size(), 1u);
}

TEST_F(MonitorReadTest, SwitchFailureLandsUnderMonitor) {
    connection.Answer(Reply(0, 7, ChemBatch(7, 1, 4, 1, 3)));
    Read(request);
    InspectionRequest inspection;
    monitor.ReadMonitorOnly(inspection, true);
    inspection.monitor.recordEvents = false;
    // Two failures are queued because switching off sends two scripts, the last fetch and the shut
    // command.
    connection.FailTransport("Pipe closed");
    connection.FailTransport("Pipe closed");
    monitor.ReadMonitorOnly(inspection, true);
    EXPECT_EQ(monitor.Capture()->failures.count("monitor"), 0u) << "the recording-off read clears it";
    // The reader gives up its session even though the shut command did not get through.
    EXPECT_EQ(monitor.Session(), 0u);
    EXPECT_FALSE(monitor.Capture()->recording);
}

TEST_F(MonitorReadTest, ClosingWithoutASessionSendsNothing) {
    monitor.CloseMonitorSession(true);
    EXPECT_TRUE(connection.scripts.empty());
    // Session 4 was already open before this read.
    connection.Answer(Reply(4, 4, ChemBatch(4, 1, 1, 0, 0)));
    Read(request);
    EXPECT_EQ(monitor.Session(), 0u);
    monitor.CloseMonitorSession(true);
    EXPECT_EQ(connection.scripts.size(), 1u) << "a session this reader did not open is not closed";
}

TEST_F(MonitorReadTest, ClosingIgnoresTheReplyAndForgetsTheSession) {
    connection.Answer(Reply(0, 7, ChemBatch(7, 1, 4, 1, 3)));
    Read(request);
    // Closing works without a confirmation. The session is forgotten even on a transport error, so
    // the second close below finds nothing to do.
    connection.FailTransport("gone");
    monitor.CloseMonitorSession(true);
    EXPECT_EQ(connection.scripts.size(), 2u);
    EXPECT_EQ(monitor.Session(), 0u);
    EXPECT_EQ(monitor.Capture()->session, 0u);
    monitor.CloseMonitorSession(true);
    EXPECT_EQ(connection.scripts.size(), 2u);
}

TEST_F(MonitorReadTest, ReadFailureIsPublishedOnlyWithACapture) {
    EngineSnapshot snapshot;
    // There is no capture yet that could hold the message, so the snapshot stays without one.
    // After a successful read the same call publishes the existing capture with the failure in it.
    monitor.RecordReadFailure("Monitor read failed: boom", snapshot);
    EXPECT_FALSE(snapshot.monitorCapture);
    connection.Answer(Reply(0, 7, ChemBatch(7, 1, 4, 1, 3)));
    Read(request);
    monitor.RecordReadFailure("Monitor read failed: boom", snapshot);
    ASSERT_TRUE(snapshot.monitorCapture);
    EXPECT_EQ(snapshot.monitorCapture->failures.at("monitor"), "Monitor read failed: boom");
}

} // namespace
