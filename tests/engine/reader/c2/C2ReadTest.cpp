// The Creatures 2 read cycle against the stand-in's Creatures 2 socket, run as a separate process, for
// every engine build the reader knows: discovery and roster, the monitor capture and the stock read, the
// sections a request asks for, dendrites, camera focus, the event poll and the monitor switch-off.

#include "engine/classic/DetailCapture.h"
#include "engine/reader/c2/C2CaptureRecord.h"
#include "engine/reader/c2/C2StandinSupport.h"

#include <gtest/gtest.h>

namespace {

using C2Test::SocketReader;
using C2Test::StartC2;
using C2Test::WorldState;

EngineSnapshot ReadOnce(C2Reader& reader, const InspectionRequest& request = {},
                        const std::optional<CreatureIdentity>& pinned = std::nullopt) {
    std::atomic<bool> stop{false};
    return reader.Read(stop, pinned, request);
}

TEST(C2Read, EveryBuildReadsTheSelectedCreature) {
    for (const int build : {41, 44, 45, 46, 47}) {
        QuorlinTest::StandinProcess standin;
        ASSERT_TRUE(StartC2(standin, build, {"--classic-world", "Albia"})) << standin.Error();
        SocketReader c(standin.Port());
        const EngineSnapshot snapshot = ReadOnce(*c.reader);
        ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData)
            << "build " << build << ": " << snapshot.creature.error;
        EXPECT_EQ(snapshot.game, GameKind::Creatures2);
        EXPECT_EQ(snapshot.engineBuild, build);
        EXPECT_EQ(snapshot.worldName, "Albia");
        EXPECT_EQ(snapshot.roster.size(), 3u);
        EXPECT_TRUE(snapshot.creature.valid);
        EXPECT_EQ(snapshot.creature.name, "Alba");
        ASSERT_TRUE(snapshot.brain.valid);
        EXPECT_EQ(snapshot.brain.lobes.size(), 9u);
        ASSERT_TRUE(snapshot.captured.has_value());
        EXPECT_EQ(snapshot.captured->worldName, "C2:" + std::to_string(standin.Pid()) + ":1:Albia");
        ASSERT_TRUE(snapshot.creatureRecord != nullptr);
        // The stock read takes at most four macros a cycle for the core and a chunk per 192 neurons of a
        // lobe; the monitor capture two.
        const std::size_t macros = c.recording.scripts.size();
        EXPECT_EQ(macros, build >= 45 ? 2u : 2u + 9u + 3u) << build;
    }
}

} // namespace

namespace {

const char* const monitorOffMacro =
    "inst,dde: puts [QLC2BUILD],dde: putv vrsn,doif vrsn ge 45,dde: mmon 0,dde: puts "
    "[QLC2MONITOROFF],else,dde: puts [QLC2UNSUPPORTED],endi";

TEST(C2ReaderEnd, SwitchesTheMonitorOffOnlyWhenItSwitchedItOn) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45)) << standin.Error();
    {
        SocketReader c(standin.Port());
        ASSERT_EQ(ReadOnce(*c.reader).status, SnapshotStatus::CreatureData);
        EXPECT_EQ(WorldState(standin.Port())["monitor"], "1");
        const std::size_t before = c.recording.scripts.size();
        c.reader.reset();
        ASSERT_EQ(c.recording.scripts.size(), before + 1);
        EXPECT_EQ(c.recording.scripts.back(), monitorOffMacro);
        EXPECT_EQ(WorldState(standin.Port())["monitor"], "0");
    }
    {
        // A reader that only ran a command never switched the monitor on.
        SocketReader c(standin.Port());
        EngineCommand camera;
        camera.kind = CommandKind::ShowPosition;
        std::string error;
        ASSERT_TRUE(c.reader->RunCommand(camera, error)) << error;
        c.reader.reset();
        EXPECT_EQ(c.recording.scripts.size(), 1u);
    }
}

TEST(C2ReaderEnd, StockReadsNeverSwitchTheMonitor) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 44)) << standin.Error();
    SocketReader c(standin.Port());
    ASSERT_EQ(ReadOnce(*c.reader).status, SnapshotStatus::CreatureData);
    const std::size_t before = c.recording.scripts.size();
    c.reader.reset();
    EXPECT_EQ(c.recording.scripts.size(), before);
}

TEST(C2ReaderEnd, NothingIsSentAfterTheGameRefusedAMacro) {
    // The game shows its error dialog for the refused macro; a switch-off would only add another.
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45, {"--classic-refuse", "QLC2CONTROL1"})) << standin.Error();
    SocketReader c(standin.Port());
    ASSERT_EQ(ReadOnce(*c.reader).status, SnapshotStatus::CreatureData);
    std::string error;
    EXPECT_FALSE(c.reader->ControlSimulation(GameControl::TogglePause, error));
    const EngineSnapshot after = ReadOnce(*c.reader);
    EXPECT_EQ(after.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(after.creature.error,
              "C2 rejected the control macro. Resolve its error dialog, then choose Game > Reconnect.");
    const std::size_t before = c.recording.scripts.size();
    c.reader.reset();
    EXPECT_EQ(c.recording.scripts.size(), before);
    EXPECT_EQ(WorldState(standin.Port())["monitor"], "1");
}

InspectionRequest ShowInGame(std::int32_t agent, std::uint64_t serial) {
    InspectionRequest request;
    request.classic.focusAgent = agent;
    request.classic.focusSerial = serial;
    return request;
}

TEST(C2ShowInGame, CameraMovesToTheAgentOnceAndTellsWhetherItWasThere) {
    for (const int build : {44, 45}) {
        QuorlinTest::StandinProcess standin;
        ASSERT_TRUE(StartC2(standin, build)) << standin.Error();
        SocketReader c(standin.Port());
        // The first cycle of a reader never moves the camera, even with a request pending.
        const EngineSnapshot first = ReadOnce(*c.reader, ShowInGame(1001, 3));
        ASSERT_EQ(first.status, SnapshotStatus::CreatureData) << first.creature.error;
        EXPECT_EQ(WorldState(standin.Port())["camera-target"], "0");
        EXPECT_EQ(c.recording.CountHolding("QLC2FOCUS1"), 0u);

        const std::int32_t target = first.roster.at(1).identity.uniqueId;
        const EngineSnapshot shown = ReadOnce(*c.reader, ShowInGame(target, 4));
        ASSERT_EQ(shown.status, SnapshotStatus::CreatureData) << shown.creature.error;
        EXPECT_EQ(WorldState(standin.Port())["camera-target"], std::to_string(target));
        ASSERT_TRUE(shown.classicDetails != nullptr);
        C2Read::FocusRecord focus = C2Read::FocusOf(*shown.classicDetails);
        EXPECT_EQ(focus.serial, 4u);
        EXPECT_EQ(focus.agent, target);
        EXPECT_EQ(focus.found, std::optional<bool>(true));

        // The same serial again moves nothing; a new one for a gone agent says so.
        ReadOnce(*c.reader, ShowInGame(target, 4));
        EXPECT_EQ(c.recording.CountHolding("QLC2FOCUS1"), 1u);
        const EngineSnapshot gone = ReadOnce(*c.reader, ShowInGame(99999, 5));
        ASSERT_TRUE(gone.classicDetails != nullptr);
        focus = C2Read::FocusOf(*gone.classicDetails);
        EXPECT_EQ(focus.serial, 5u);
        EXPECT_EQ(focus.found, std::optional<bool>(false));
        EXPECT_EQ(WorldState(standin.Port())["camera-target"], std::to_string(target));
        // A request without an agent is handled without a macro.
        ReadOnce(*c.reader, ShowInGame(0, 6));
        EXPECT_EQ(c.recording.CountHolding("QLC2FOCUS1"), 2u);
    }
}

TEST(C2ShowInGame, FocusMacroByteForByte) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45)) << standin.Error();
    SocketReader c(standin.Port());
    ReadOnce(*c.reader);
    ReadOnce(*c.reader, ShowInGame(1234, 1));
    ASSERT_GE(c.recording.scripts.size(), 3u);
    EXPECT_EQ(c.recording.scripts[2],
              "inst,dde: puts [QLC2BUILD],dde: putv vrsn,setv va00 xist 1234,dde: putv "
              "va00,doif va00 eq 1,targ 1234,sys: wtop,sys: camt,endi,dde: puts [QLC2FOCUS1]");
}

} // namespace
