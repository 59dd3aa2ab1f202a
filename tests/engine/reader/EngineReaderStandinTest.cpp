// The reader against the stand-in game running as a separate process, over shared memory and over
// TCP: whole read cycles, each failure the game can cause between two scripts, and the commands.
#include "engine/reader/EngineReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "common/StandinProcess.h"
#include "engine/connection/EngineChoices.h"
#include "engine/reader/RecordingConnection.h"
#include "engine/reader/StandinReaderSupport.h"

namespace {

using QuorlinTest::StandinProcess;
using QuorlinTest::StandinWith;
using ReaderTest::ConnectionTo;
using ReaderTest::RecordingConnection;
using ReaderTest::Transport;
using ReaderTest::TransportName;

// Gives an empty catalogue whatever names it is asked for, so these tests do not depend on
// catalogue files.
EngineReader::CatalogueLoader AnyCatalogue() {
    return [](const std::string&, const std::string&) { return std::make_shared<const Catalogue>(); };
}

class ReaderAgainstStandin : public ::testing::TestWithParam<Transport> {
protected:
    // Starts the stand-in with a still world (it moves only when stepped) and the extra arguments.
    void Start(std::vector<std::string> arguments = {}) {
        // The still world is what lets later tests compare ticks and chemical levels exactly:
        // nothing moves between two scripts by itself.
        arguments.insert(arguments.begin(), {"--tick-ms", "0"});
        // ASSERT_TRUE can only be used in a function that returns void, which is why Start reports
        // failure this way and not through a result.
        ASSERT_TRUE(standin.Start(StandinWith(arguments))) << standin.Error();
        connection = ConnectionTo(standin, GetParam());
        // The recorder passes scripts on to the real connection and keeps them, so tests can count
        // what was sent while a real process answers.
        recording = std::make_unique<RecordingConnection>(*connection);
        reader = std::make_unique<EngineReader>(*recording, AnyCatalogue(), GameKind::Creatures3,
                                                EngineReader::EngineEnumerator{});
    }
    EngineSnapshot Read(const std::optional<CreatureIdentity>& pinned = std::nullopt) {
        return reader->Read(stop, pinned, request);
    }

    std::atomic<bool> stop{false};
    InspectionRequest request;
    StandinProcess standin;
    // The reader uses the recorder and the recorder uses the connection. Members are destroyed in
    // reverse order, so each goes before the one it depends on.
    std::unique_ptr<CreatureConnection::IConnection> connection;
    std::unique_ptr<RecordingConnection> recording;
    std::unique_ptr<EngineReader> reader;
};

TEST_P(ReaderAgainstStandin, ReadsACreatureEndToEnd) {
    Start({"--world", "Albia", "--creatures", "3"});
    const EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    // One discovery script and one state script.
    EXPECT_EQ(recording->scripts.size(), 2u); // no probes without a community edition
    EXPECT_EQ(snapshot.worldName, "Albia");
    EXPECT_EQ(snapshot.roster.size(), 3u);
    ASSERT_TRUE(snapshot.captured);
    EXPECT_EQ(snapshot.captured->worldName, "Albia");
    EXPECT_GT(snapshot.captured->uniqueId, 0);
    EXPECT_TRUE(snapshot.creature.valid);
    EXPECT_EQ(snapshot.creature.uniqueId, snapshot.captured->uniqueId);
    EXPECT_EQ(snapshot.creature.moniker, wxString::FromUTF8(snapshot.captured->moniker));
    EXPECT_FALSE(snapshot.creature.name.empty());
    EXPECT_EQ(snapshot.brain.lobes.size(), 15u);
    std::size_t neurons = 0;
    // Added up over all lobes, so a lobe that was cut short or read twice shows even when the
    // number of lobes is right.
    for (const BrainLobe& lobe : snapshot.brain.lobes)
        neurons += lobe.neurons.size();
    EXPECT_EQ(neurons, 992u);
    ASSERT_TRUE(snapshot.brainSpecification);
    EXPECT_EQ(snapshot.brainSpecification->tractDumpSizes.size(), 30u);
    EXPECT_EQ(snapshot.creature.lobeWinners.size(), 15u);
    EXPECT_FALSE(snapshot.monitorSupported);
    // The value is optional, so the comparison also fails when the pause state was not read at
    // all.
    EXPECT_EQ(snapshot.paused, std::optional<bool>(false));

    // Pinned to the second creature of the roster, the reader follows it instead of the game.
    const CreatureIdentity second = snapshot.roster[1].identity;
    const EngineSnapshot pinned = Read(second);
    ASSERT_EQ(pinned.status, SnapshotStatus::CreatureData) << pinned.creature.error;
    EXPECT_EQ(pinned.captured, second);
}

TEST_P(ReaderAgainstStandin, BothDumpVersionsAndCompactSizes) {
    Start({"--dump-version", "1.0", "--dump-sizes", "compact"});
    const EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_EQ(snapshot.brainSpecification->version, 0);
    EXPECT_EQ(snapshot.brain.lobes.size(), 15u);
}

TEST_P(ReaderAgainstStandin, ACommunityEditionIsProbedOncePerWorld) {
    // The fault belongs to the script that holds the marker and waits for the second of them, so
    // the first two reads see one world. The second read still succeeds, so the reload takes
    // effect after that state script has been answered.
    Start({"--community-edition", "6", "--no-monitor", "--world-fault", "reload", "--fault-marker",
           "QLSTATE1", "--fault-after", "2"});
    EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_TRUE(snapshot.creature.communityEdition);
    EXPECT_TRUE(snapshot.creature.invoCapable);
    // Without monitor commands the answer to the monitor probe turns the monitor off.
    EXPECT_FALSE(snapshot.monitorSupported);
    // Discovery, two probes and the state script make 4. A read without probes adds 2, which gives
    // the 6 expected after the next one.
    EXPECT_EQ(recording->scripts.size(), 4u);
    EXPECT_EQ(recording->CountHolding("QLCAP1|"), 1u);
    EXPECT_EQ(recording->CountHolding("QLMONCAP1|"), 1u);
    // The same world: no probes.
    snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_EQ(recording->scripts.size(), 6u);
    // The second state script reloaded the world with a lower tick: probed again.
    snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_EQ(recording->CountHolding("QLCAP1|"), 2u);
    EXPECT_EQ(recording->CountHolding("QLMONCAP1|"), 2u);
}

TEST_P(ReaderAgainstStandin, ACommunityEditionWithoutInvo) {
    // The probe is sent once and fails, but the failure only switches invo off; the read goes on
    // and still returns a creature.
    Start({"--community-edition", "2", "--no-invo"});
    const EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_FALSE(snapshot.creature.invoCapable);
    EXPECT_EQ(recording->CountHolding("QLCAP1|"), 1u);
}

TEST_P(ReaderAgainstStandin, StopSetOnEntrySendsNothing) {
    Start();
    // Stop is checked before the first script, so the read ends with its own message and an empty
    // roster and not with a transport error.
    stop = true;
    const EngineSnapshot snapshot = Read();
    EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(snapshot.creature.error, "Stopping engine connection");
    EXPECT_TRUE(snapshot.roster.empty());
    EXPECT_TRUE(recording->scripts.empty());
}

TEST_P(ReaderAgainstStandin, AnInvalidPinnedIdentitySendsNothing) {
    Start();
    // The moniker is empty, which makes the identity invalid although its world name and id are
    // filled in. It is refused before discovery is sent.
    const EngineSnapshot snapshot = Read(CreatureIdentity{"Standin World", "", 5});
    EXPECT_EQ(snapshot.creature.error, "Invalid pinned creature identity");
    EXPECT_TRUE(recording->scripts.empty());
}

TEST_P(ReaderAgainstStandin, AnEmptyWorldHasNoCreature) {
    Start({"--creatures", "0"});
    const EngineSnapshot snapshot = Read();
    EXPECT_EQ(snapshot.status, SnapshotStatus::NoCreature);
    EXPECT_EQ(snapshot.creature.error, "No creature selected");
    EXPECT_TRUE(snapshot.roster.empty());
    // Discovery worked even though there is nobody to read, so the world name is still reported.
    // This is a result of its own, not a failed refresh.
    EXPECT_EQ(snapshot.worldName, "Standin World");
}

TEST_P(ReaderAgainstStandin, APinnedCreatureWhoseBodyWasRemovedIsUnavailable) {
    // The body goes once the state script has been answered, so the first read succeeds and
    // supplies the identity that is pinned for the second.
    Start({"--world-fault", "remove", "--fault-marker", "QLSTATE1"});
    const EngineSnapshot first = Read();
    ASSERT_EQ(first.status, SnapshotStatus::CreatureData) << first.creature.error;
    const EngineSnapshot snapshot = Read(first.captured);
    EXPECT_EQ(snapshot.status, SnapshotStatus::NoCreature);
    EXPECT_EQ(snapshot.creature.error, "Pinned creature unavailable");
    // Only the pinned creature is missing; the rest of the roster is still delivered, one entry
    // shorter.
    EXPECT_EQ(snapshot.roster.size(), first.roster.size() - 1);
}

TEST_P(ReaderAgainstStandin, ADeadCreatureIsStillRead) {
    // The death is tied to discovery, so the state script of the same read already finds a dead
    // creature. The guard compares identity and tick, not life, and lets it through.
    Start({"--world-fault", "kill", "--fault-marker", "QLDISC3"});
    const EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_TRUE(snapshot.creature.dead);
}

TEST_P(ReaderAgainstStandin, ACreatureChangedBetweenDiscoveryAndStateIsNotRead) {
    for (const char* fault : {"changed", "remove", "replace", "reload", "other-world"}) {
        SCOPED_TRACE(fault);
        // Each round needs a new process with its own fault; before the first round there is
        // nothing to stop yet.
        standin.Stop();
        // "changed" has to strike the state script itself. The other faults alter the world at
        // discovery, so that the guard of the state script that follows no longer matches.
        const std::string marker = std::string(fault) == "changed" ? "QLSTATE1" : "QLDISC3";
        Start({"--world-fault", fault, "--fault-marker", marker});
        const EngineSnapshot snapshot = Read();
        EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
        EXPECT_EQ(snapshot.creature.error, "Creature or world changed while refreshing");
        // Discovery had already delivered a roster, but a failed cycle does not hand out part of a
        // reading.
        EXPECT_TRUE(snapshot.roster.empty());
        // The next cycle reads whatever the world now holds.
        EXPECT_NE(Read().status, SnapshotStatus::RefreshFailed);
    }
}

// A script the game refuses: over shared memory the result code says so; over TCP there is none, and
// the error text fails as a reply that does not parse.
TEST_P(ReaderAgainstStandin, ARejectedScriptFailsTheCycle) {
    const bool sharedMemory = GetParam() == Transport::SharedMemory;
    Start({"--world-fault", "reject", "--fault-marker", "QLDISC3"});
    const EngineSnapshot discovery = Read();
    EXPECT_EQ(discovery.status, SnapshotStatus::RefreshFailed);
    // Over TCP the refusal arrives as ordinary reply text, so there only the presence of an error
    // can be checked.
    if (sharedMemory)
        EXPECT_EQ(discovery.creature.error,
                  "Engine rejected the discovery query: Script rejected by the stand-in's fault knob");
    else
        EXPECT_FALSE(discovery.creature.error.empty());
    EXPECT_EQ(Read().status, SnapshotStatus::CreatureData); // the fault hit one script only

    // Refusing the state script gives the same message on both transports, so no distinction is
    // needed in this half.
    standin.Stop();
    Start({"--world-fault", "reject", "--fault-marker", "QLSTATE1"});
    const EngineSnapshot state = Read();
    EXPECT_EQ(state.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(state.creature.error, "Incomplete or rejected creature snapshot");
    EXPECT_EQ(Read().status, SnapshotStatus::CreatureData);
}

TEST_P(ReaderAgainstStandin, AChangeDuringTheProbesEndsTheCycle) {
    Start({"--community-edition", "1", "--world-fault", "changed", "--fault-marker", "QLMONCAP1"});
    const EngineSnapshot snapshot = Read();
    EXPECT_EQ(snapshot.creature.error, "Creature or world changed while probing engine support");
    const EngineSnapshot next = Read();
    EXPECT_EQ(next.status, SnapshotStatus::CreatureData) << next.creature.error;
    // The first probe had been answered before the change came, but its result was not kept: the
    // next cycle sends both probes again.
    EXPECT_EQ(recording->CountHolding("QLCAP1|"), 2u);
}

TEST_P(ReaderAgainstStandin, AGoneEngineIsATransportFailure) {
    Start();
    ASSERT_EQ(Read().status, SnapshotStatus::CreatureData);
    // The first read shows the connection worked, so the failure comes from the process going
    // away. The message depends on the transport and is only checked for being there.
    standin.Stop();
    const EngineSnapshot snapshot = Read();
    EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
    EXPECT_FALSE(snapshot.creature.error.empty());
}

TEST_P(ReaderAgainstStandin, CommandsActOnTheCreature) {
    Start();
    EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    // Copied out because the snapshot is replaced by a later read while the identity is still
    // needed for the camera command.
    const CreatureIdentity creature = *snapshot.captured;

    EngineCommand chemical;
    chemical.kind = CommandKind::SetChemical;
    chemical.creature = creature;
    chemical.chemical = 35;
    // 0.625 can be stored exactly in binary, as can -0.5 below, so rounding does not blur the
    // comparison.
    chemical.value = 0.625;
    // The guard requires the world's tick to be at least this value. In a still world the tick
    // stays equal to it, so the guard passes.
    chemical.worldTick = snapshot.creature.worldTick;
    std::string error = "untouched";
    EXPECT_TRUE(reader->Execute(chemical, error)) << error;
    EXPECT_EQ(error, "");

    EngineCommand state;
    state.kind = CommandKind::SetNeuronState;
    state.creature = creature;
    state.lobe = 1;
    state.neuron = 3;
    state.variable = 4;
    state.value = -0.5;
    state.worldTick = snapshot.creature.worldTick;
    EXPECT_TRUE(reader->Execute(state, error)) << error;

    // A command does not update the snapshot already taken; only a new read shows whether the
    // engine holds the values.
    snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    // The second check finds the state under the same three numbers the command used: lobe 1,
    // neuron 3, variable 4.
    EXPECT_FLOAT_EQ(snapshot.creature.chemicals[35], 0.625f);
    EXPECT_FLOAT_EQ(snapshot.brain.lobes.at(1).neurons.at(3).values[4], -0.5f);

    EngineCommand camera;
    camera.kind = CommandKind::ShowAgent;
    // Unique ids are signed in the identity and unsigned in the command. An earlier test shows the
    // id is above 0, so the cast keeps its value.
    camera.agent = static_cast<std::uint32_t>(creature.uniqueId);
    EXPECT_TRUE(reader->Execute(camera, error)) << error;
    camera.agent = 0x7ffffff0u;
    EXPECT_FALSE(reader->Execute(camera, error));
    EXPECT_EQ(error, "That agent no longer exists");

    EngineCommand position;
    position.kind = CommandKind::ShowPosition;
    position.x = -100000;
    position.y = -100000;
    EXPECT_FALSE(reader->Execute(position, error));
    EXPECT_EQ(error, "That position is outside every metaroom");
}

TEST_P(ReaderAgainstStandin, ACommandForACreatureThatIsGoneFails) {
    // The creature disappears after the state reply, so the snapshot is good and the command built
    // from it is already out of date. The script's guard notices this, without another read in
    // between.
    Start({"--world-fault", "remove", "--fault-marker", "QLSTATE1"});
    const EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EngineCommand command;
    command.kind = CommandKind::SetChemical;
    command.creature = *snapshot.captured;
    command.chemical = 4;
    command.value = 0.5;
    command.worldTick = snapshot.creature.worldTick;
    std::string error;
    EXPECT_FALSE(reader->Execute(command, error));
    EXPECT_EQ(error, "The creature or world changed before the command ran");
}

TEST_P(ReaderAgainstStandin, PauseAndStep) {
    Start();
    EngineSnapshot snapshot = Read();
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    // With the clock standing still, only the step can move the tick, so the next read must show
    // exactly one more.
    const std::int32_t tick = snapshot.creature.worldTick;
    std::string error = "untouched";
    EXPECT_TRUE(reader->PauseOrStep(GameControl::Step, error)) << error;
    snapshot = Read();
    EXPECT_EQ(snapshot.paused, std::optional<bool>(true));
    EXPECT_EQ(snapshot.creature.worldTick, tick + 1);
    // The step left the game paused, so this toggle has to start it again.
    EXPECT_TRUE(reader->PauseOrStep(GameControl::TogglePause, error)) << error;
    EXPECT_EQ(Read().paused, std::optional<bool>(false));
}

// Runs each test above once per transport and puts the transport's name into the test name, so a
// failure shows which one it was.
INSTANTIATE_TEST_SUITE_P(BothTransports, ReaderAgainstStandin,
                         ::testing::Values(Transport::SharedMemory, Transport::Tcp), TransportName);

// The reply capacity of the engine's shared memory: each over-long reply is refused with its own
// message before it could be read cut. The capacity is known while the buffer stays mapped.
class ReaderAgainstSmallSharedMemory : public ::testing::Test {
protected:
    EngineSnapshot ReadWithCapacity(std::size_t capacity, std::vector<std::string> arguments = {},
                                    bool keepOpen = true) {
        // The caller's arguments come first and the capacity last. TCP is turned off, so a reply
        // can only arrive through the shared memory under test.
        arguments.insert(arguments.end(),
                         {"--tick-ms", "0", "--no-tcp", "--capacity", std::to_string(capacity)});
        StandinProcess standin;
        // The helper returns a snapshot, so it has to use EXPECT here; ASSERT would need a
        // function returning void.
        EXPECT_TRUE(standin.Start(StandinWith(arguments))) << standin.Error();
        auto connection = ConnectionTo(standin, Transport::SharedMemory);
        // Connecting before the first read makes the capacity known from the very first script on.
        // Otherwise the reader learns it from the exchange before.
        if (keepOpen) {
            connection->SetKeepOpen(true);
            EXPECT_TRUE(connection->Connect()) << connection->LastError().message;
        }
        EngineReader reader(*connection, AnyCatalogue(), GameKind::Creatures3, {});
        std::atomic<bool> stop{false};
        return reader.Read(stop, std::nullopt, {});
    }
};

TEST_F(ReaderAgainstSmallSharedMemory, EachReplyHasItsCapacityMessage) {
    // A read with ample room, 1048576 bytes, supplies the dump sizes from which the small
    // capacities below are worked out.
    const EngineSnapshot full = ReadWithCapacity(1048576);
    ASSERT_EQ(full.status, SnapshotStatus::CreatureData) << full.creature.error;
    std::uint64_t lobes = 0;
    // Each lobe counts with its dump size plus 9, so a dump of 100 bytes adds 109 to the total.
    for (const std::uint64_t size : full.brainSpecification->lobeDumpSizes)
        lobes += size + 9;

    // The capacity of 1100 is too little for thirty creatures, so the read already ends at
    // discovery, before any brain size matters.
    EXPECT_EQ(ReadWithCapacity(1100, {"--creatures", "30"}).creature.error,
              "Creature roster exceeds the engine's shared-memory reply capacity");
    // One byte less than the lobes need on their own, so the brain is named as the cause.
    EXPECT_EQ(ReadWithCapacity(static_cast<std::size_t>(lobes - 1)).creature.error,
              "Brain snapshot exceeds the engine's shared-memory reply capacity");
    // The lobes now fit, but 200 more bytes do not hold the rest of the state reply, so the
    // message names the whole snapshot.
    EXPECT_EQ(ReadWithCapacity(static_cast<std::size_t>(lobes + 200)).creature.error,
              "Creature snapshot exceeds the engine's shared-memory reply capacity");
    // A connection that closes the buffer after each exchange still knows the buffer it last mapped,
    // so the state reply is refused before it is sent rather than found cut.
    EXPECT_EQ(ReadWithCapacity(static_cast<std::size_t>(lobes + 200), {}, false).creature.error,
              "Creature snapshot exceeds the engine's shared-memory reply capacity");
}

// Two engines running and nothing that fixes one: the user must choose.
TEST(ReaderEngineChoice, TwoRunningStandinsMustBeChosen) {
    StandinProcess first;
    StandinProcess second;
    ASSERT_TRUE(first.Start(StandinWith({"--tick-ms", "0"}))) << first.Error();
    ASSERT_TRUE(second.Start(StandinWith({"--tick-ms", "0"}))) << second.Error();
    auto connection = ConnectionTo(first, Transport::SharedMemory, true);
    RecordingConnection recording(*connection);
    const auto enumerator = [&] {
        std::vector<CreatureConnection::RunningEngine> engines;
        for (const StandinProcess* process : {&first, &second}) {
            CreatureConnection::RunningEngine engine;
            engine.gameName = process->GameName();
            engine.directory = process->Home();
            engine.processId = static_cast<std::uint32_t>(process->Pid());
            // An engine counts as reachable only if the shared memory under its game name reports
            // the same process id as the process started here.
            engine.reachable = CreatureConnection::ProbeSharedMemory(process->GameName()) == engine.processId;
            engines.push_back(engine);
        }
        return CreatureConnection::ReachableEngineChoices(engines);
    };
    EngineReader reader(recording, AnyCatalogue(), GameKind::Creatures3, enumerator);
    std::atomic<bool> stop{false};
    const EngineSnapshot snapshot = reader.Read(stop, std::nullopt, {});
    // With two reachable engines the read ends before any script is sent, and the snapshot carries
    // the engines to choose from.
    EXPECT_EQ(snapshot.status, SnapshotStatus::ChooseEngine);
    EXPECT_EQ(snapshot.creature.error, "Select a C2E engine");
    ASSERT_EQ(snapshot.engines.size(), 2u);
    EXPECT_EQ(snapshot.engines[0].gameName, wxString::FromUTF8(first.GameName()));
    EXPECT_TRUE(recording.scripts.empty());

    // One of them gone: the one left is read.
    second.Stop();
    // The same reader goes on without being told which engine to use: with one choice left it
    // reads that engine, and the list of engines is empty again.
    const EngineSnapshot one = reader.Read(stop, std::nullopt, {});
    EXPECT_EQ(one.status, SnapshotStatus::CreatureData) << one.creature.error;
    EXPECT_TRUE(one.engines.empty());
}

} // namespace
