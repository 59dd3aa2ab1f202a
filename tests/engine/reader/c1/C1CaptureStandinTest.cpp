// The Creatures 1 capture of engines of build 6 and later against the stand-in game as a separate
// process: the sectioned capture with brain, cells, context, memory, goals and instincts, the
// dendrites, the event poll, the commands, and the monitor switched off when the reader goes.

#include "engine/reader/c1/C1Reader.h"

#include "engine/connection/ClassicSocketConnection.h"
#include "engine/connection/ClassicSocketSupport.h"
#include "engine/connection/SfcCaos.h"
#include "engine/model/Vocabulary.h"
#include "engine/reader/RecordingConnection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using CreatureConnection::C1C2SocketConnection;
using CreatureConnection::ConnectionSettings;

class C1CaptureStandin : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(range.Valid()); }

    // A world that moves only when a test says so, unless the options give it a clock.
    void Start(std::vector<std::string> options = {}) {
        // The default goes in front, so a test's own `--classic-tick-ms 5` comes later on the
        // command line and takes effect.
        options.insert(options.begin(), {"--classic-tick-ms", "0"});
        ASSERT_TRUE(ClassicTest::StartClassic(standin, 1, 0, std::move(options))) << standin.Error();
        connection.SetSettings(
            ClassicTest::FixedPortSettings(standin.Port(), GameKind::Creatures1, 10000, 1000));
        // The reader gets the recording wrapper and not the plain connection; otherwise
        // CountHolding would have nothing to count.
        recording = std::make_unique<ReaderTest::RecordingConnection>(connection);
        reader = std::make_unique<C1Reader>(*recording);
    }

    EngineSnapshot Read(const InspectionRequest& request = {},
                        const std::optional<CreatureIdentity>& pinned = std::nullopt) {
        return reader->Read(stop, pinned, request);
    }

    // What the stand-in says about its world ("monitor=1" and the like).
    std::string WorldLine(const std::string& key) {
        std::string raw;
        std::string error;
        bool reached = false;
        CreatureConnection::SendSfcCaosRequest(
            standin.Port(), CreatureConnection::BuildSfcCaosRequest("WORLD", "", GameKind::None), 1000, 2000,
            raw, error, reached);
        // The newline and the equals sign tie the match to a whole key. For "monitor" the value
        // starts nine characters on: seven for the key and two for the signs around it. A value on
        // a last line without a newline runs to the end of the text.
        const std::size_t at = raw.find("\n" + key + "=");
        if (at == std::string::npos)
            return "";
        const std::size_t start = at + key.size() + 2;
        return raw.substr(start, raw.find('\n', start) - start);
    }

    // Members are destroyed in reverse order, so the reader goes before the recording, the
    // connection and the process. It needs all three at that point, because its destructor still
    // sends the macro that switches the monitor off.
    QuorlinTest::StandinProcess standin;
    C1C2SocketConnection connection;
    std::unique_ptr<ReaderTest::RecordingConnection> recording;
    std::unique_ptr<C1Reader> reader;
    std::atomic<bool> stop{false};
    ClassicTest::ScopedScanRange range;
};

TEST_F(C1CaptureStandin, CreatureWithItsBrainAndCells) {
    Start();
    const EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_EQ(snapshot.engineBuild, 6);
    ASSERT_EQ(snapshot.brain.lobes.size(), 9u);
    EXPECT_EQ(snapshot.brain.lobes[8].neurons.size(), 640u);
    EXPECT_FALSE(snapshot.brain.perceptionMap.empty());
    EXPECT_EQ(snapshot.creature.name, "Alba"); // from the monitor snapshot
    EXPECT_TRUE(snapshot.creature.invoCapable);

    ASSERT_TRUE(snapshot.c1Record);
    const C1Data::Snapshot& record = *snapshot.c1Record;
    EXPECT_TRUE(record.hasDendriteSums);
    EXPECT_FALSE(record.cellsOverCommandLimit);
    EXPECT_EQ(record.brainReads, 1);
    ASSERT_TRUE(record.lobeLayout);
    EXPECT_EQ(record.lobeLayout->size(), 9u);
    EXPECT_TRUE(record.attention.present);
    ASSERT_TRUE(snapshot.creatureRecord);
    ASSERT_TRUE(snapshot.creatureRecord->context);
    // The attention handle is signed and the context's target id unsigned, so the cast compares
    // the same 32 bits.
    EXPECT_EQ(snapshot.creatureRecord->context->targetId,
              static_cast<std::uint32_t>(record.attention.handle));
    ASSERT_TRUE(snapshot.classicDetails);
    EXPECT_EQ(snapshot.classicDetails->sectionTicks.count("events"), 1u);
    EXPECT_EQ(snapshot.classicDetails->sectionTicks.count("lobe layout"), 1u);
    EXPECT_TRUE(snapshot.classicDetails->sectionErrors.empty());
    // The monitor stays on after a read; it is switched off when the reader is destroyed.
    EXPECT_EQ(WorldLine("monitor"), "1");

    // The brain's shape is read once per creature.
    recording->scripts.clear();
    ASSERT_EQ(Read().status, SnapshotStatus::CreatureData);
    // The second read uses the lobe sizes kept from the first and sends the capture macro without
    // asking for the layout again.
    EXPECT_EQ(recording->CountHolding("QLC1LAYOUT1"), 0u);
    EXPECT_EQ(recording->CountHolding("QLC1CAP1"), 1u);
}

TEST_F(C1CaptureStandin, DestroyingTheReaderSwitchesTheMonitorOff) {
    Start();
    ASSERT_EQ(Read().status, SnapshotStatus::CreatureData);
    ASSERT_EQ(WorldLine("monitor"), "1");
    // The recording is a separate member and outlives the reader, so the macro sent by the
    // destructor can still be counted.
    reader.reset();
    EXPECT_EQ(WorldLine("monitor"), "0");
    EXPECT_EQ(recording->CountHolding("QLC1MONITOROFF"), 1u);
}

TEST_F(C1CaptureStandin, SectionsTheViewsAskFor) {
    Start();
    ASSERT_EQ(Read().status, SnapshotStatus::CreatureData);
    InspectionRequest request;
    request.classic.memory = true;
    request.classic.goals = true;
    request.classic.instincts = true;
    request.classic.lobeDetails = true;
    // The repeated neuron, the repeated chemical and the two chemicals out of range must leave no
    // trace: two neurons and one chemical are expected below.
    request.classic.neurons = {{8, 3}, {6, 2}, {8, 3}};
    request.classic.chemicals = {4, 256, -1, 4};
    request.classicNeuron = std::make_pair(6, 1);
    const EngineSnapshot snapshot = Read(request);
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    const C2Details::Capture& capture = *snapshot.classicDetails;
    // Every stream that was captured has a tick under its own name, which for a neuron is its lobe
    // and then its index.
    for (const char* stream : {"memory", "goals", "instincts", "lobe:0", "lobe:8", "neuron:6:2", "neuron:8:3",
                               "chemical:4", "events", "lobe layout"})
        EXPECT_EQ(capture.sectionTicks.count(stream), 1u) << stream;
    EXPECT_TRUE(capture.sectionErrors.empty())
        << capture.sectionErrors.begin()->first << ": " << capture.sectionErrors.begin()->second;
    EXPECT_EQ(capture.sectionTicks.count("chemical:256"), 0u);
    EXPECT_TRUE(capture.hasKnownObjects);
    EXPECT_TRUE(capture.hasGoals);
    EXPECT_TRUE(capture.hasInstinctQueue);
    EXPECT_EQ(capture.lobeDetails.size(), 9u);
    EXPECT_EQ(capture.lobeDetails.at(8).neuronCount, 640);
    ASSERT_EQ(capture.neuronDetails.size(), 2u);
    EXPECT_EQ(capture.neuronDetails.at({6, 2}).dendrites[0].size(), 32u);
    EXPECT_EQ(capture.injections.count(4), 1u);
    // The objects to classify come from what the capture held before this read: none yet.
    EXPECT_TRUE(capture.unidClasses.empty());
    EXPECT_EQ(recording->CountHolding("MNRN:8:3"), 1u);
    ASSERT_TRUE(snapshot.c1Record->neuronDetail);
    EXPECT_EQ(snapshot.c1Record->neuronDetail->neuron, 1);
    ASSERT_TRUE(snapshot.creatureRecord->knownObjects);

    // The next read classifies the objects of the object memory.
    const EngineSnapshot classified = Read(request);
    ASSERT_EQ(classified.status, SnapshotStatus::CreatureData) << classified.creature.error;
    EXPECT_FALSE(classified.classicDetails->unidClasses.empty());
    // The recording has not been cleared, so the count covers all three reads so far. Just the
    // latest one had handles to ask about.
    EXPECT_EQ(recording->CountHolding("CLASS:"), 1u);

    // Neurons no longer asked for are dropped; streams keep their tick while not asked for.
    InspectionRequest fewer;
    fewer.classic.neurons = {{8, 4}};
    const EngineSnapshot next = Read(fewer);
    ASSERT_EQ(next.status, SnapshotStatus::CreatureData) << next.creature.error;
    EXPECT_EQ(next.classicDetails->neuronDetails.size(), 1u);
    EXPECT_EQ(next.classicDetails->neuronDetails.count({8, 4}), 1u);
    // This read did not ask for goals, yet their tick is still there, unlike the details of the
    // neurons dropped above.
    EXPECT_EQ(next.classicDetails->sectionTicks.count("goals"), 1u);
    // The object memory of the last read is still handed on.
    EXPECT_TRUE(next.creatureRecord->knownObjects);
}

// The dendrites are read by a macro of their own, which depends on lobe properties from a capture.
// Until those are held, the reader returns a note in place of connections and sends no such macro.
TEST_F(C1CaptureStandin, EveryDendriteOnceTheLobePropertiesAreKnown) {
    Start();
    InspectionRequest request;
    request.connections = ConnectionsScope::AllTracts;
    const EngineSnapshot first = Read(request);
    ASSERT_EQ(first.status, SnapshotStatus::CreatureData) << first.creature.error;
    ASSERT_TRUE(first.connections);
    EXPECT_EQ(first.connections->note,
              "Connections load once this creature's lobe properties have been captured");
    EXPECT_EQ(recording->CountHolding("QLC1LINKS1"), 0u);

    // One read is enough from here: its capture brings the lobe properties, and the dendrites
    // follow within the same call.
    request.classic.lobeDetails = true;
    const EngineSnapshot second = Read(request);
    ASSERT_EQ(second.status, SnapshotStatus::CreatureData) << second.creature.error;
    ASSERT_TRUE(second.connections);
    EXPECT_EQ(second.connections->note, "");
    EXPECT_GT(second.connections->connections.size(), 1000u);
    EXPECT_FALSE(second.connections->worldTick);
    for (const BrainConnection& link : second.connections->connections) {
        EXPECT_GE(link.sourceLobe, 0);
        EXPECT_NE(link.weights[0], 0.0f);
    }
    // Ordered by destination lobe, neuron and type.
    EXPECT_EQ(second.connections->connections.front().destinationLobe, 6);
    EXPECT_EQ(second.connections->connections.back().destinationLobe, 8);
}

// Sets the stop flag once a macro holding its marker has run, as a user stopping in the middle would.
class StopAfter : public ReaderTest::RecordingConnection {
public:
    StopAfter(CreatureConnection::IConnection& inner, std::atomic<bool>& stop, std::string marker)
        : RecordingConnection(inner), stop_(stop), marker_(std::move(marker)) {}
    bool Execute(const std::string& script, std::string& reply, int& status) override {
        // The macro runs and its reply is complete before the flag is set, so the stop falls
        // between this macro and the next. Setting the flag first could stop the reader with the
        // capture unfinished.
        const bool sent = RecordingConnection::Execute(script, reply, status);
        if (script.find(marker_) != std::string::npos)
            stop_ = true;
        return sent;
    }

private:
    // Refers to the flag that the test also passes to Read. A copy would leave the reader unaware
    // of the stop.
    std::atomic<bool>& stop_;
    std::string marker_;
};

TEST_F(C1CaptureStandin, StopAfterTheCaptureOnlySkipsTheDendrites) {
    Start();
    // Declared before the reader that uses it and so destroyed after it, which leaves the reader a
    // connection for its last macro.
    StopAfter stopping(connection, stop, "QLC1CAP1");
    C1Reader stopped(stopping);
    InspectionRequest request;
    request.connections = ConnectionsScope::AllTracts;
    request.classic.lobeDetails = true;
    const EngineSnapshot snapshot = stopped.Read(stop, std::nullopt, request);
    EXPECT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    // A stop leaves the connections unset, whereas missing lobe properties give a connections
    // object with a note. The capture made before the stop is still returned as creature data.
    EXPECT_FALSE(snapshot.connections);
    EXPECT_EQ(stopping.CountHolding("QLC1LINKS1"), 0u);
}

TEST_F(C1CaptureStandin, LobeWithoutNeuronsIsCaptured) {
    Start({"--classic-empty-lobe", "2"});
    const EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    // The option adds two empty lobes after the usual nine, at indexes 9 and 10. They stay in the
    // lists, so lobe indexes keep their meaning, but no cells are asked for.
    ASSERT_EQ(snapshot.c1Record->lobes.size(), 11u);
    EXPECT_TRUE(snapshot.c1Record->lobes[9].empty());
    EXPECT_TRUE(snapshot.c1Record->lobes[10].empty());
    EXPECT_EQ(snapshot.brain.lobes.size(), 11u);
    EXPECT_EQ(recording->CountHolding("CELLS:9"), 0u);
}

TEST_F(C1CaptureStandin, BrainTooCostlyForItsCellsIsCapturedWithout) {
    Start({"--classic-big-lobes", "8"});
    const EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_FALSE(snapshot.c1Record->hasDendriteSums);
    EXPECT_TRUE(snapshot.c1Record->cellsOverCommandLimit);
    // Eight lobes are added to the usual nine. At three commands a neuron the cell loops would
    // pass the limit, so the capture goes ahead without them instead of failing.
    ASSERT_EQ(snapshot.c1Record->lobes.size(), 17u);
    // The cells come from the monitor snapshot, without their sums.
    const C1Data::NeuronRecord& cell = snapshot.c1Record->lobes[8][5];
    EXPECT_EQ(cell.output, snapshot.creatureRecord->lobes[8].outputs[5]);
    EXPECT_EQ(cell.dendriteCount, 0);
}

TEST_F(C1CaptureStandin, ReplyThatCouldBeTooLargeIsNotAskedFor) {
    Start();
    // A creature has been read before the oversized request, so the refusal is reported as a
    // failed refresh.
    ASSERT_EQ(Read().status, SnapshotStatus::CreatureData);
    InspectionRequest request;
    for (std::int32_t neuron = 0; neuron < 20; ++neuron)
        request.classic.neurons.emplace_back(8, neuron);
    // The read above sent a capture macro too; clearing the list makes the zero below speak for
    // the refused request alone.
    recording->scripts.clear();
    const EngineSnapshot snapshot = Read(request);
    EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(snapshot.creature.error,
              "This creature's data could be larger than the game can send in one reply");
    EXPECT_EQ(recording->CountHolding("QLC1CAP1"), 0u);
}

TEST_F(C1CaptureStandin, NameHoldingTheMarkers) {
    // The name lies inside the snapshot data, ahead of the real markers. Cutting at the first SNAP
    // or end marker would break the snapshot off in the middle of the name, so the reader has to
    // find the cut that reads.
    Start({"--classic-name", "Alba ~QL~SNAP|~QL~END|ENDCAPTURE| the second"});
    const EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_EQ(snapshot.creature.name, "Alba ~QL~SNAP|~QL~END|ENDCAPTURE| the second");
    EXPECT_EQ(snapshot.roster[0].name, "Alba ~QL~SNAP|~QL~END|ENDCAPTURE| the second");
}

TEST_F(C1CaptureStandin, EventsAreKeptAndPolledAtTheSwitch) {
    Start({"--classic-tick-ms", "5"}); // two hundred ticks a second: events every 50 ms
    ASSERT_EQ(Read().status, SnapshotStatus::CreatureData);
    // At 5 ms a tick this wait is about sixty ticks, or some six events, enough for the next
    // capture to find at least one.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const EngineSnapshot recorded = Read();
    ASSERT_EQ(recorded.status, SnapshotStatus::CreatureData) << recorded.creature.error;
    const std::size_t before = recorded.classicDetails->events.size();
    EXPECT_GT(before, 0u);
    EXPECT_EQ(recorded.classicDetails->missedEvents, 0u);

    // The first call only remembers the switch, an unchanged switch does nothing, and a change reads
    // the events once more under the setting that was in force: recorded ones are kept.
    reader->PollEvents(true);
    reader->PollEvents(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    reader->PollEvents(false);
    // Three calls sent one macro: neither the first nor the repeated value reached the game.
    EXPECT_EQ(recording->CountHolding("QLC1EVT1"), 1u);
    InspectionRequest notRecording;
    notRecording.classic.recordEvents = false;
    const EngineSnapshot after = Read(notRecording);
    ASSERT_EQ(after.status, SnapshotStatus::CreatureData) << after.creature.error;
    // This read records none of its own events, so the increase can only come from the poll at the
    // switch.
    EXPECT_GT(after.classicDetails->events.size(), before);
    EXPECT_TRUE(after.classicDetails->recordingGap); // this capture's own events were not recorded
}

TEST_F(C1CaptureStandin, SwitchingRecordingOnDropsTheEventsOfTheTimeItWasOff) {
    Start({"--classic-tick-ms", "5"});
    ASSERT_EQ(Read().status, SnapshotStatus::CreatureData);
    reader->PollEvents(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Events from the time recording was off are still waiting in the game. The switch fetches
    // them under the old setting, so they are counted as discarded and not recorded by the next
    // capture as if nothing had been missed.
    reader->PollEvents(true);
    EXPECT_EQ(recording->CountHolding("QLC1EVT1"), 1u);
    const EngineSnapshot snapshot = Read();
    EXPECT_TRUE(snapshot.classicDetails->recordingGap);
    EXPECT_GT(snapshot.classicDetails->discardedEvents, 0u);
}

// The game's answer to the macros holding a marker replaced, after the game ran them.
class ReplaceReply : public ReaderTest::RecordingConnection {
public:
    ReplaceReply(CreatureConnection::IConnection& inner, std::string marker, std::string reply)
        : RecordingConnection(inner), marker_(std::move(marker)), reply_(std::move(reply)) {}
    bool Execute(const std::string& script, std::string& reply, int& status) override {
        // The game runs the macro and hands over its events first; only the text the reader sees
        // is exchanged. This sets up the doubtful state the gap stands for: events may be gone
        // while the reply cannot be used.
        const bool sent = RecordingConnection::Execute(script, reply, status);
        if (script.find(marker_) != std::string::npos)
            reply = reply_;
        return sent;
    }

private:
    std::string marker_;
    std::string reply_;
};

TEST_F(C1CaptureStandin, PollRepliesThatMarkAGap) {
    Start();
    // A gap is due when events may have been handed over and then not read. Build 5 with the
    // unsupported answer is consistent, since the gate lets only build 6 and later through. The
    // same answer with build 7 contradicts the gate, so nothing can be concluded about the events.
    const struct {
        const char* reply;
        bool gap;
    } cases[] = {
        {"QLC1BUILD|6|QLC1EVT1|", false},
        {"QLC1BUILD|6|QLC1GONE", false},
        // An engine before build 6 ran no `dde: mevt`: nothing was drained.
        {"QLC1BUILD|5|QLC1UNSUPPORTED", false},
        // Headers the gate refuses after the engine may have drained its events.
        {"QLC1BUILD|", true},
        {"QLC1BUILD|7|QLC1UNSUPPORTED", true},
        {"QLC1BUILD|6|QLC1EVTX", true},
        // A stream whose framing fails.
        {"QLC1BUILD|6|QLC1EVT1|W|1|2|0\r\n", true},
    };
    for (const auto& c : cases) {
        // Each case has its own reader, so a gap noted in one cannot carry over into the next. The
        // clock is off as well, which leaves the exchanged reply as the one cause of a gap.
        ReplaceReply replacing(connection, "QLC1EVT1", c.reply);
        C1Reader polled(replacing);
        ASSERT_EQ(polled.Read(stop, std::nullopt, InspectionRequest{}).status, SnapshotStatus::CreatureData);
        polled.PollEvents(true);
        // The first call only remembers the setting; this change sends the poll. Its outcome shows
        // in the details of the next read.
        polled.PollEvents(false);
        EXPECT_EQ(replacing.CountHolding("QLC1EVT1"), 1u) << c.reply;
        const EngineSnapshot after = polled.Read(stop, std::nullopt, InspectionRequest{});
        ASSERT_EQ(after.status, SnapshotStatus::CreatureData) << after.creature.error;
        EXPECT_EQ(after.classicDetails->recordingGap, c.gap) << c.reply;
    }
}

TEST_F(C1CaptureStandin, PollOfACreatureReplacedMeanwhileReadsNothing) {
    Start({"--classic-world-fault", "replace", "--classic-fault-marker", "QLC1CAP1"});
    ASSERT_EQ(Read().status, SnapshotStatus::CreatureData);
    reader->PollEvents(true);
    reader->PollEvents(false);
    // The change of setting would normally send one poll. Here none goes out, so events of the new
    // creature are not taken for those of the one captured.
    EXPECT_EQ(recording->CountHolding("QLC1EVT1"), 0u);
}

TEST_F(C1CaptureStandin, NoPollBeforeACapture) {
    Start();
    reader->PollEvents(true);
    reader->PollEvents(false);
    // Without a captured creature there is nothing to poll, and not even a harmless query is sent.
    EXPECT_TRUE(recording->scripts.empty());
}

TEST_F(C1CaptureStandin, FireAndSetChemical) {
    Start();
    const EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EngineCommand chemical;
    chemical.kind = CommandKind::SetChemical;
    chemical.creature = *snapshot.captured;
    chemical.chemical = 4;
    // The fraction is cut off and not rounded: 128.9 is sent as 128.
    chemical.value = 128.9;
    std::string error;
    EXPECT_TRUE(reader->RunCommand(chemical, error)) << error;
    EXPECT_EQ(error, "");
    // `chem` adds to the present amount, so the macro works out the difference first. With 30
    // present it would add 98 and reach 128; sending 128 directly would end at 158.
    EXPECT_EQ(recording->CountHolding("setv var1 128,setv var2 chem 4,subv var1 var2,chem 4 var1,"), 1u);
    // The result is checked by a new read from the game, not by the command's own answer.
    EXPECT_EQ(Read().c1Record->chemicals[4], 128);

    EngineCommand fire;
    fire.kind = CommandKind::FireNeuron;
    fire.creature = *snapshot.captured;
    fire.x = 43; // the decision lobe's fourth neuron on the brain's grid
    fire.y = 10;
    fire.value = 200;
    EXPECT_TRUE(reader->RunCommand(fire, error)) << error;
    // Neuron indexes start at 0, so the fourth neuron is index 3. The grid position in the command
    // has to lead to this one cell.
    EXPECT_EQ(Read().c1Record->lobes[6][3].output, 200);

    // A command for a creature of an earlier world is refused before it runs.
    EngineCommand stale = chemical;
    stale.creature.worldName = "C1:1:1:Elsewhere";
    EXPECT_FALSE(reader->RunCommand(stale, error));
    EXPECT_EQ(error, "The world changed before the command ran");
    EngineCommand other = chemical;
    other.creature.moniker = "ZZZZ";
    EXPECT_FALSE(reader->RunCommand(other, error));
    EXPECT_EQ(error, "The creature changed before the command ran");
}

} // namespace
