// The extra reads of the Creatures 3 reader against the stand-in game as a separate process:
// connections by lobe and of the whole brain, a tract part damaged on its way, shared-memory
// capacities too small for the replies, the three inspection pages with a locus, and the learning
// capture of migrating tracts over several ticks.
#include "engine/reader/EngineReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "common/StandinProcess.h"
#include "engine/reader/RecordingConnection.h"
#include "engine/reader/StandinReaderSupport.h"
#include "engine/reader/TractRead.h"
#include "standin/dumps/BrainDumpWriter.h"

namespace {

using QuorlinTest::StandinProcess;
using QuorlinTest::StandinWith;
using ReaderTest::ConnectionTo;
using ReaderTest::RecordingConnection;
using ReaderTest::Transport;
using ReaderTest::TransportName;

// The tracts of the stand-in's norn: lobe 11 is the combination lobe, lobe 5 the situation lobe.
constexpr std::int32_t kComb = 11;
constexpr std::int32_t kSitn = 5;
// Tract ids run from 0 to 29, so this count doubles as the first id that selects no tract.
constexpr std::size_t kNornTracts = 30;
constexpr std::size_t kTractsIntoComb = 11;

// Six categories, so a senses inspection asks about six and must return six entries; the order
// here gives each its index.
std::shared_ptr<const Catalogue> CatalogueWithCategories() {
    Catalogue::SectionMap sections;
    sections["Agent Categories"] = {"self", "hand", "door", "seed", "plant", "weed"};
    return std::make_shared<const Catalogue>(std::move(sections), "Docking Station");
}

// Passes every call on and damages the links part of a state reply: its first dump then claims more
// dendrites than a tract can hold.
class DamagingConnection : public RecordingConnection {
public:
    using RecordingConnection::RecordingConnection;
    // Leaves the script and the exchange result alone and edits the reply after it has arrived, so
    // the reader sees a successful call whose body does not parse. Replies that do not begin with
    // the links prefix, such as the discovery, pass through untouched.
    bool Execute(const std::string& script, std::string& reply, int& status) override {
        const bool sent = RecordingConnection::Execute(script, reply, status);
        if (sent && reply.rfind("QLLINKS1|", 0) == 0) {
            // The prefix is nine characters long and ends in a bar at index 8, so the search
            // starts at 9 to find the bar that closes the next field; the first dump begins right
            // after it.
            const std::size_t dump = reply.find('|', 9) + 1;
            for (std::size_t i = 0; i < 4; ++i)
                reply[dump + 548 + i] = static_cast<char>(0xFF);
        }
        return sent;
    }
};

class ExtraReads : public ::testing::TestWithParam<Transport> {
protected:
    // The test's own arguments follow the fixed ones. A failed ASSERT here returns from Start
    // only, not from the test that called it.
    void Start(std::vector<std::string> arguments = {}, bool damageLinks = false) {
        arguments.insert(arguments.begin(), {"--tick-ms", "0"});
        ASSERT_TRUE(standin.Start(StandinWith(arguments))) << standin.Error();
        connection = ConnectionTo(standin, GetParam());
        if (keepOpen) {
            // The shared buffer's capacity is known only while it stays mapped.
            connection->SetKeepOpen(true);
            ASSERT_TRUE(connection->Connect()) << connection->LastError().message;
        }
        recording = damageLinks ? std::make_unique<DamagingConnection>(*connection)
                                : std::make_unique<RecordingConnection>(*connection);
        reader = std::make_unique<EngineReader>(
            *recording, [](const std::string&, const std::string&) { return CatalogueWithCategories(); },
            GameKind::Creatures3, EngineReader::EngineEnumerator{});
    }
    // Forgets the scripts of earlier reads first, so counts and indexes into the recording cover
    // this read alone. The creature itself must be read each time, even in tests where an extra
    // part fails or is refused.
    EngineSnapshot Read() {
        recording->scripts.clear();
        EngineSnapshot snapshot = reader->Read(stop, std::nullopt, request);
        EXPECT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
        return snapshot;
    }
    void Step() {
        std::string error;
        ASSERT_TRUE(reader->PauseOrStep(GameControl::Step, error)) << error;
    }

    std::atomic<bool> stop{false};
    // Has to be set before Start, which looks at it once after making the connection.
    bool keepOpen = false;
    // Kept between reads, so a later read in a test repeats every field that the test has not
    // changed or reset.
    InspectionRequest request;
    StandinProcess standin;
    std::unique_ptr<CreatureConnection::IConnection> connection;
    std::unique_ptr<RecordingConnection> recording;
    std::unique_ptr<EngineReader> reader;
};

// Connections of the whole brain come in the same reply as the creature, which is why their ticks
// must agree and why discovery plus one state script is all that is sent.
TEST_P(ExtraReads, AllTractsRideWithTheStateScript) {
    Start();
    request.connections = ConnectionsScope::AllTracts;
    const EngineSnapshot snapshot = Read();
    ASSERT_TRUE(snapshot.connections);
    const BrainConnections& record = *snapshot.connections;
    EXPECT_EQ(record.note, "");
    EXPECT_EQ(record.worldTick, snapshot.creature.worldTick);
    EXPECT_FALSE(record.requestedLobes);
    EXPECT_EQ(record.tracts.size(), kNornTracts);
    EXPECT_GT(record.connections.size(), 5000u);
    EXPECT_EQ(recording->CountHolding("QLLINKS1|"), 1u);
    EXPECT_EQ(recording->scripts.size(), 2u); // discovery and state
    for (const BrainConnection& connection : record.connections) {
        // This and the next check must be fatal, because the lobe number then indexes the lobes. A
        // negative neuron number turns huge in its cast, so the single upper bound below rejects
        // it too.
        ASSERT_GE(connection.destinationLobe, 0);
        ASSERT_LT(static_cast<std::size_t>(connection.destinationLobe), snapshot.brain.lobes.size());
        ASSERT_LT(static_cast<std::size_t>(connection.destinationNeuron),
                  snapshot.brain.lobes[static_cast<std::size_t>(connection.destinationLobe)].neurons.size());
    }
}

// Three scripts are expected: discovery, the state with links whose reply is damaged, then the
// state without links. The creature and brain are still delivered, while the connections record
// stays empty, has no tick and carries only its note.
TEST_P(ExtraReads, ADamagedTractPartKeepsTheCreatureAndReadsTheStateAgain) {
    Start({}, true);
    request.connections = ConnectionsScope::AllTracts;
    const EngineSnapshot snapshot = Read();
    EXPECT_FALSE(snapshot.creature.moniker.empty());
    EXPECT_TRUE(snapshot.brain.valid);
    ASSERT_TRUE(snapshot.connections);
    EXPECT_EQ(snapshot.connections->note, "Incomplete tract reply");
    EXPECT_TRUE(snapshot.connections->connections.empty());
    EXPECT_FALSE(snapshot.connections->worldTick);
    ASSERT_EQ(recording->scripts.size(), 3u);
    EXPECT_NE(recording->scripts[1].find("QLLINKS1|"), std::string::npos);
    EXPECT_EQ(recording->scripts[2].find("QLLINKS1|"), std::string::npos);
    EXPECT_NE(recording->scripts[2].find("QLSTATE1|"), std::string::npos);
}

TEST_P(ExtraReads, TheThreeInspectionPagesAndALocus) {
    Start();
    request.page = InspectionPage::SensoryDetail;
    const EngineSnapshot senses = Read();
    ASSERT_EQ(senses.inspection.error, "");
    ASSERT_TRUE(senses.inspection.senses);
    EXPECT_EQ(senses.inspection.tick, senses.creature.worldTick);
    EXPECT_EQ(senses.inspection.senses->seen.size(), 6u);
    ASSERT_TRUE(senses.inspection.senses->room);
    EXPECT_EQ(senses.inspection.senses->roomProperties->size(), 20u);
    EXPECT_TRUE(senses.inspection.senses->seen[0].agent);
    EXPECT_FALSE(senses.inspection.senses->seen[2].agent);
    // The stand-in's world holds three objects before its creatures: categories 3 and 4 are creatures.
    ASSERT_TRUE(senses.inspection.senses->seen[3].agent);
    EXPECT_TRUE(senses.inspection.senses->seen[3].agent->name);

    request.page = InspectionPage::BodyDetail;
    // The first number picks the kind of locus, and locus 4 exists for kind 1. The next request
    // changes that first number alone to 0, for receptors, where 4 is one past the last locus.
    request.locus = LocusQuery{1, 0, 1, 4};
    const EngineSnapshot body = Read();
    ASSERT_EQ(body.inspection.error, "");
    ASSERT_TRUE(body.inspection.body);
    EXPECT_EQ(body.inspection.body->organs.size(), 4u);
    EXPECT_EQ(body.inspection.body->organs[3].receptorCount, 5);
    EXPECT_EQ(body.inspection.body->locusError, "");
    EXPECT_TRUE(body.inspection.body->locusValue);
    EXPECT_EQ(recording->CountHolding("QLLOCUS1|"), 1u);

    request.locus = LocusQuery{0, 0, 1, 4}; // receptors have loci 0 to 3
    const EngineSnapshot noLocus = Read();
    ASSERT_TRUE(noLocus.inspection.body);
    // The engine's TCP port carries no result code: its error text reads as a malformed reply.
    EXPECT_EQ(noLocus.inspection.body->locusError, GetParam() == Transport::SharedMemory
                                                       ? "The creature has no such locus"
                                                       : "Invalid locus reply");
    EXPECT_FALSE(noLocus.inspection.body->locusValue);

    request.page = InspectionPage::Tract;
    request.tract = 12;
    request.locus.reset();
    const EngineSnapshot tract = Read();
    ASSERT_EQ(tract.inspection.error, "");
    ASSERT_TRUE(tract.inspection.tract);
    EXPECT_EQ(tract.inspection.tract->tractId, 12);
    EXPECT_FALSE(tract.inspection.tract->dendrites.empty());
    EXPECT_TRUE(tract.inspection.tract->exactCounts);

    request.tract = static_cast<std::int32_t>(kNornTracts);
    EXPECT_EQ(Read().inspection.error, "Selected tract is unavailable");
}

// The first capture has to look through the whole brain for migrating tracts, so its script dumps
// even the last one, 29. Later captures dump the tracts found before and compare their dendrites
// with the previous capture to log the moves.
TEST_P(ExtraReads, LearningFollowsTheMigratingTractsAndBoundsItsLog) {
    Start();
    request.page = InspectionPage::Learning;
    const EngineSnapshot first = Read();
    ASSERT_EQ(first.inspection.error, "");
    ASSERT_TRUE(first.inspection.learning);
    const LearningCapture& start = *first.inspection.learning;
    ASSERT_EQ(start.migratingTracts.size(), kTractsIntoComb);
    for (const BrainDump::Tract& tract : start.migratingTracts)
        EXPECT_EQ(tract.destination.lobe, kComb);
    // comb to attention and comb to decision start from the migrating tracts' destination.
    EXPECT_EQ(start.contextTracts->size(), 2u);
    EXPECT_FALSE(start.previousTracts);
    EXPECT_NE(recording->scripts.back().find("brn: dmpt 29\n"), std::string::npos);

    Step();
    const EngineSnapshot second = Read();
    ASSERT_EQ(second.inspection.error, "");
    const LearningCapture& next = *second.inspection.learning;
    EXPECT_EQ(next.previousTick, first.inspection.tick);
    // Each step moves eight dendrites in each of the 11 tracts, which makes 88 moves.
    EXPECT_EQ(next.movedDendrites.size(), kTractsIntoComb * 8);
    EXPECT_EQ(next.movedDendrites.front().tick, second.creature.worldTick);
    EXPECT_EQ(recording->scripts.back().find("brn: dmpt 29\n"), std::string::npos);
    EXPECT_NE(recording->scripts.back().find("brn: dmpt 10\n"), std::string::npos);
    // A migrating dendrite keeps its source neuron and changes only where it ends.
    for (const MovedDendrite& move : next.movedDendrites) {
        EXPECT_EQ(move.oldSource, move.newSource);
        EXPECT_NE(move.oldDestination, move.newDestination);
    }

    InspectionResult last;
    // With the step above these make six steps of 88 moves, 528 in all. The log keeps 500 and
    // counts the other 28 as dropped.
    for (int i = 0; i < 5; ++i) {
        Step();
        last = Read().inspection;
    }
    ASSERT_TRUE(last.learning);
    EXPECT_EQ(last.learning->movedDendrites.size(), 500u);
    EXPECT_EQ(last.learning->droppedMoves, 6 * kTractsIntoComb * 8 - 500);
}

INSTANTIATE_TEST_SUITE_P(Transports, ExtraReads, ::testing::Values(Transport::SharedMemory, Transport::Tcp),
                         TransportName);

class ExtraReadsSmallSharedMemory : public ExtraReads {
protected:
    ExtraReadsSmallSharedMemory() { keepOpen = true; }
};

// Asking by lobe takes two reads when the joining tracts are still unknown. The first reads the
// tracts in batches and returns an empty record with a note; the second, with the same request,
// already knows which tracts join the lobe and fetches only those with the state.
TEST_P(ExtraReadsSmallSharedMemory, ConnectionsByLobeFindTheJoiningTractsThenShowTheirDendrites) {
    Start({"--capacity", "262144"});
    request.connections = ConnectionsScope::AllTracts;
    const EngineSnapshot all = Read();
    ASSERT_TRUE(all.connections);
    EXPECT_EQ(all.connections->note,
              "The brain's tracts and lobes exceed the engine's shared-memory reply capacity");
    EXPECT_EQ(recording->CountHolding("QLLINKS1|"), 0u);

    request.connections = ConnectionsScope::LobeTracts;
    request.lobes = {kSitn};
    const EngineSnapshot finding = Read();
    ASSERT_TRUE(finding.connections);
    EXPECT_EQ(finding.connections->note, kFindingJoiningTractsNote);
    EXPECT_EQ(finding.connections->requestedLobes, std::vector<std::int32_t>{kSitn});
    EXPECT_TRUE(finding.connections->connections.empty());
    EXPECT_EQ(recording->CountHolding("QLLINKS1|"), 0u);
    EXPECT_GE(recording->CountHolding("QLTRACTS1|"), 2u); // the brain's tracts do not fit one batch

    const EngineSnapshot shown = Read();
    ASSERT_TRUE(shown.connections);
    const BrainConnections& record = *shown.connections;
    EXPECT_EQ(record.note, "");
    EXPECT_EQ(record.worldTick, shown.creature.worldTick);
    EXPECT_EQ(record.tracts.size(), 2u); // situation to comb and to decision
    ASSERT_FALSE(record.connections.empty());
    for (const BrainConnection& connection : record.connections)
        ASSERT_TRUE(connection.sourceLobe == kSitn || connection.destinationLobe == kSitn);
    EXPECT_EQ(recording->CountHolding("QLLINKS1|"), 1u);
    EXPECT_EQ(recording->CountHolding("QLTRACTS1|"), 0u);
}

// Connections and learning are refused separately, each with its own message, and neither costs
// the creature its snapshot.
TEST_P(ExtraReadsSmallSharedMemory, EveryEstimateRefusesBeforeSending) {
    Start({"--capacity", "65536"});
    request.connections = ConnectionsScope::AllTracts;
    request.page = InspectionPage::Learning;
    const EngineSnapshot snapshot = Read();
    EXPECT_FALSE(snapshot.creature.moniker.empty());
    ASSERT_TRUE(snapshot.connections);
    EXPECT_EQ(snapshot.connections->note,
              "The brain's tracts and lobes exceed the engine's shared-memory reply capacity");
    EXPECT_EQ(snapshot.inspection.error, "The tracts exceed the engine's shared-memory reply capacity");
    EXPECT_EQ(recording->CountHolding("QLLINKS1|"), 0u);
    EXPECT_EQ(recording->CountHolding("QLTRACTS1|"), 0u);

    // By lobe the search for joining tracts goes in batches that fit, but then the state reply with
    // even one tract would not.
    request.connections = ConnectionsScope::LobeTracts;
    request.lobes = {kSitn};
    request.page = InspectionPage::None;
    // The two reads differ only in what is known beforehand: the first finds the joining tracts,
    // and the second can then estimate their size and refuse. Read clears the recording, so the
    // count below covers the second alone.
    EXPECT_EQ(Read().connections->note, kFindingJoiningTractsNote);
    EXPECT_EQ(Read().connections->note,
              "The brain's tracts and lobes exceed the engine's shared-memory reply capacity");
    EXPECT_EQ(recording->CountHolding("QLLINKS1|"), 0u);
}

TEST_P(ExtraReadsSmallSharedMemory, ATractInspectionThatWouldNotFitIsRefusedBeforeSending) {
    // Tract 18 joins the combination lobe to attention with two dendrites per neuron: 1280 of them.
    // The buffer holds its dump but not the inspection's header and trailer around it.
    const std::uint64_t largest = StandinDumps::FullTractDumpSize(StandinDumps::DumpVersion::V1_1, 1280);
    // The capacity is the dump plus 69 bytes. That is too little for inspecting tract 18 but ample
    // for the 160 dendrites of tract 0, so the same buffer serves both halves of the test.
    Start({"--capacity", std::to_string(largest + 9 + 60)});
    request.page = InspectionPage::Tract;
    request.tract = 18;
    EXPECT_EQ(Read().inspection.error, "Selected tract exceeds the engine's shared-memory reply capacity");
    EXPECT_EQ(recording->CountHolding("QLDETAIL1|"), 0u);
    request.tract = 0;
    const EngineSnapshot small = Read();
    EXPECT_EQ(small.inspection.error, "");
    ASSERT_TRUE(small.inspection.tract);
    EXPECT_EQ(small.inspection.tract->dendrites.size(), 160u);
}

// Only shared memory has a reply buffer whose size these tests could limit.
INSTANTIATE_TEST_SUITE_P(Transports, ExtraReadsSmallSharedMemory, ::testing::Values(Transport::SharedMemory),
                         TransportName);

} // namespace
