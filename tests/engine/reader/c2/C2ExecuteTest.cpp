// The Creatures 2 reader's macro execution and world identification against the stand-in's Creatures 2
// socket, run as a separate process: what is sent, byte for byte, and how each outcome reads.

#include "engine/reader/c2/C2StandinSupport.h"

#include <gtest/gtest.h>

namespace {

using C2Test::SocketReader;
using C2Test::StartC2;

// The wording for macros run through ExecuteChecked. Pause, step and commands have texts of their
// own, but once this refusal is held they repeat this one.
const char* const refusedText =
    "Creatures 2 rejected the monitoring macro. Check the error in Creatures 2, then "
    "choose Game > Reconnect in Quorlin.";

// The header asks for the build in front of the body. The line break between them and the breaks
// in the body become commas, and the empty line at the end adds none, so the script does not
// finish on a stray comma.
TEST(C2Execute, UngatedMacroIsTheHeaderAndTheBodyJoinedByCommas) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 46, {"--classic-start-tick", "4321"})) << standin.Error();
    SocketReader c(standin.Port());
    std::atomic<bool> stop{false};
    C2Reader::ExecuteContext context(stop, *c.reader);
    std::string reply;
    std::string error;
    ASSERT_TRUE(context.ExecuteChecked("dde: putv stik\n\n", reply, error, false)) << error;
    // The caller gets the body's answer alone; the header's part has been taken off and read into
    // Build().
    EXPECT_EQ(reply, "4321");
    EXPECT_EQ(context.Build(), 46);
    ASSERT_EQ(c.recording.scripts.size(), 1u);
    EXPECT_EQ(c.recording.scripts[0], "inst,dde: puts [QLC2BUILD],dde: putv vrsn,dde: putv stik");
}

// The last argument of ExecuteChecked turns the gate on. The build is reported before the gate is
// tested, so Build() is known even when the body is not run, and the message can name it. Build 44
// is the last one refused and 45 the first one accepted.
TEST(C2Execute, GatedMacroRunsItsBodyFrom45AndNamesTheBuildBefore) {
    for (const int build : {41, 44, 45, 47}) {
        QuorlinTest::StandinProcess standin;
        ASSERT_TRUE(StartC2(standin, build)) << standin.Error();
        SocketReader c(standin.Port());
        std::atomic<bool> stop{false};
        C2Reader::ExecuteContext context(stop, *c.reader);
        std::string reply;
        std::string error;
        const bool ok = context.ExecuteChecked("dde: mmon 1\ndde: puts [ON]\n", reply, error, true);
        EXPECT_EQ(context.Build(), build);
        if (build >= 45) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(reply, "ON");
            EXPECT_EQ(C2Test::WorldState(standin.Port())["monitor"], "1");
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, "This C2 engine is build " + std::to_string(build) +
                                 ". The application needs the DDE monitor commands of build 45 or later.");
            // The error text alone would not show that the body was skipped; the monitor still
            // being off does.
            EXPECT_EQ(C2Test::WorldState(standin.Port())["monitor"], "0");
        }
    }
}

// The stop flag is looked at before sending, so a reader that is shutting down does not start a
// new exchange.
TEST(C2Execute, StopRequestSendsNothing) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45)) << standin.Error();
    SocketReader c(standin.Port());
    std::atomic<bool> stop{true};
    C2Reader::ExecuteContext context(stop, *c.reader);
    std::string reply;
    std::string error;
    EXPECT_FALSE(context.ExecuteChecked("dde: putv stik\n", reply, error, false));
    EXPECT_EQ(error, "Stopping C2 connection");
    EXPECT_TRUE(c.recording.scripts.empty());
}

// After one refusal, a harmless query, a toggle and a command all fail with the same text. Sending
// more would meet a game that is still showing its error dialog.
TEST(C2Execute, RefusedMacroIsStickyAndNothingIsSentAfterIt) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45, {"--classic-refuse", "QLREFUSE"})) << standin.Error();
    SocketReader c(standin.Port());
    std::atomic<bool> stop{false};
    C2Reader::ExecuteContext context(stop, *c.reader);
    std::string reply;
    std::string error;
    EXPECT_FALSE(context.ExecuteChecked("dde: puts [QLREFUSE]\n", reply, error, false));
    EXPECT_EQ(error, refusedText);
    // Emptied so that the next check proves the text was written again and not left over.
    error.clear();
    EXPECT_FALSE(context.ExecuteChecked("dde: putv stik\n", reply, error, false));
    EXPECT_EQ(error, refusedText);
    EXPECT_FALSE(c.reader->ControlSimulation(GameControl::TogglePause, error));
    EXPECT_EQ(error, refusedText);
    EngineCommand camera;
    camera.kind = CommandKind::ShowPosition;
    EXPECT_FALSE(c.reader->RunCommand(camera, error));
    EXPECT_EQ(error, refusedText);
    EXPECT_EQ(c.recording.scripts.size(), 1u);
    // The game's own count agrees with the recording: one macro arrived.
    EXPECT_EQ(C2Test::WorldState(standin.Port())["macros"], "1");
}

TEST(C2Execute, OutcomesOfTheGamesReplies) {
    struct Case {
        std::vector<std::string> options;
        const char* body;
        const char* error;
    };
    const Case cases[] = {
        // The game's own error for a query that failed as it ran.
        {{}, "targ 5\ndde: putv unid\n", "C2 rejected a query: Invalid targ for unid"},
        {{"--classic-fault", "nul-padding"}, "dde: putv 1\n", "C2 returned an embedded NUL"},
        // A "0000" inside a longer reply is no refusal: the header check reads it.
        {{}, "dde: puts [0000]\n", nullptr},
    };
    for (const Case& c : cases) {
        QuorlinTest::StandinProcess standin;
        ASSERT_TRUE(StartC2(standin, 45, c.options)) << standin.Error();
        SocketReader s(standin.Port());
        std::atomic<bool> stop{false};
        C2Reader::ExecuteContext context(stop, *s.reader);
        std::string reply;
        std::string error;
        const bool ok = context.ExecuteChecked(c.body, reply, error, false);
        if (c.error == nullptr) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(reply, "0000");
        } else {
            EXPECT_FALSE(ok) << c.body;
            EXPECT_EQ(error, c.error);
        }
        // None of these outcomes is a refusal, so the reader stays usable. A query that failed as
        // it ran must not block the ones after it.
        EXPECT_FALSE(s.reader->Rejection().has_value());
    }
}

// The counter is part of what tells one connection's creatures from another's. With no world
// known, a lost connection might come back to a different game, so the counter goes from 1 to 2.
TEST(C2Execute, TransportFailureRaisesTheCounterUnlessTheWorldIsKnown) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45)) << standin.Error();
    SocketReader c(standin.Port());
    std::atomic<bool> stop{false};
    C2Reader::ExecuteContext context(stop, *c.reader);
    // Stopped before the first macro, so the failure meets a reader that has not yet seen a world.
    standin.Stop();
    std::string reply;
    std::string error;
    EXPECT_FALSE(context.ExecuteChecked("dde: putv stik\n", reply, error, false));
    // The text is the transport's own and is not pinned here; it just has to be there.
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(c.reader->ConnectionCounter(), 2u);

    // A world that a command saw stays known through a failure: identities made for it still hold.
    QuorlinTest::StandinProcess again;
    ASSERT_TRUE(StartC2(again, 45)) << again.Error();
    SocketReader d(again.Port());
    EngineCommand fire;
    fire.kind = CommandKind::FireNeuron;
    fire.creature = C2Test::SelectedCreature(*d.reader);
    fire.lobe = 6;
    fire.x = 40; // decision neuron 0's cell on the brain grid
    fire.y = 10;
    fire.value = 10;
    // The command has to succeed first, since running it is what makes the world known to the
    // reader. Without this step the failure below would raise the counter as above.
    ASSERT_TRUE(d.reader->RunCommand(fire, error)) << error;
    again.Stop();
    C2Reader::ExecuteContext later(stop, *d.reader);
    EXPECT_FALSE(later.ExecuteChecked("dde: putv stik\n", reply, error, false));
    EXPECT_EQ(d.reader->ConnectionCounter(), 1u);
}

// --- World identification --------------------------------------------------------------------------

TEST(C2World, FixedPortNamesTheWorldAndTheProcess) {
    // With a fixed port there is nothing to choose between, so the list stays empty and the world
    // is returned directly.
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45, {"--classic-world", "Albia"})) << standin.Error();
    SocketReader c(standin.Port());
    std::vector<EngineChoice> choices;
    const C2Read::WorldIdentity world = c.reader->IdentifySocketWorld(choices);
    EXPECT_TRUE(world.valid);
    EXPECT_EQ(world.world, "Albia");
    EXPECT_EQ(world.processId, static_cast<std::uint32_t>(standin.Pid()));
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(c.reader->ConnectionKey(world), "C2:" + std::to_string(standin.Pid()) + ":1:Albia");
    // An identity that was not filled in gives the fallback key, which names the connection by
    // number and holds no world or process.
    EXPECT_EQ(c.reader->ConnectionKey(C2Read::WorldIdentity()),
              "C2 connection 1 (world identity unavailable)");
}

// Two failures on one port: a game that answers but is Creatures 1, and then no answer at all.
// Both throw, with texts that tell them apart.
TEST(C2World, FixedPortThatIsNotCreatures2) {
    QuorlinTest::StandinProcess creatures1;
    ASSERT_TRUE(ClassicTest::StartClassic(creatures1, 1, 0)) << creatures1.Error();
    SocketReader c(creatures1.Port());
    std::vector<EngineChoice> choices;
    try {
        c.reader->IdentifySocketWorld(choices);
        // Reached only if the call returns, which would otherwise let the test pass unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The selected socket is not Creatures 2");
    }
    // Kept before the game stops, as the expected message names the port.
    const int port = creatures1.Port();
    creatures1.Stop();
    try {
        c.reader->IdentifySocketWorld(choices);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unable to identify the C2 socket world: Nothing answered on port " + std::to_string(port));
    }
}

// No port is named, so the connection searches for games. The short connect limit of 300 ms keeps
// ports that do not answer from holding up the tests.
CreatureConnection::ConnectionSettings Scanning() {
    CreatureConnection::ConnectionSettings settings;
    settings.classicGame = GameKind::Creatures2;
    settings.replyTimeoutMs = 3000;
    settings.connectTimeoutMs = 300;
    return settings;
}

// The game on the higher port is started first, so the expected order can come only from the port
// numbers and not from the order of starting.
TEST(C2World, TwoGamesAreOfferedInPortOrder) {
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    QuorlinTest::StandinProcess second;
    QuorlinTest::StandinProcess first;
    ASSERT_TRUE(StartC2(second, 45, {"--classic-world", "Second"}, range.Port(4))) << second.Error();
    ASSERT_TRUE(StartC2(first, 45, {"--classic-world", "First"}, range.Port(1))) << first.Error();
    CreatureConnection::C1C2SocketConnection socket;
    socket.SetSettings(Scanning());
    C2Reader reader(socket, {}, {});
    std::vector<EngineChoice> choices;
    const C2Read::WorldIdentity world = reader.IdentifySocketWorld(choices);
    // With more than one game found, the reader picks none: the identity is invalid and the list
    // carries the answer.
    EXPECT_FALSE(world.valid);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0], (EngineChoice{range.Port(1), "First", "", ""}));
    EXPECT_EQ(choices[1], (EngineChoice{range.Port(4), "Second", "", ""}));
    // A command will not choose between them.
    EngineCommand fire;
    // The key used when no world could be identified. A command with it is refused because two
    // games are running, so it cannot change the wrong one.
    fire.creature = CreatureIdentity{"C2 connection 1 (world identity unavailable)", "1", 5};
    std::string error;
    EXPECT_FALSE(reader.RunCommand(fire, error));
    EXPECT_EQ(error, "More than one Creatures 2 game is running; choose one before changing it");
}

// The same reader and socket are used for both games. The first answer comes from port 2, which
// closes when the inner block ends, and the next call has to search again and find port 7.
TEST(C2World, CachedPortOfAClosedGameIsForgottenAndTheNewOneFound) {
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    CreatureConnection::C1C2SocketConnection socket;
    socket.SetSettings(Scanning());
    C2Reader reader(socket, {}, {});
    std::vector<EngineChoice> choices;
    {
        QuorlinTest::StandinProcess old;
        ASSERT_TRUE(StartC2(old, 45, {"--classic-world", "Old"}, range.Port(2))) << old.Error();
        EXPECT_EQ(reader.IdentifySocketWorld(choices).world, "Old");
    }
    QuorlinTest::StandinProcess moved;
    ASSERT_TRUE(StartC2(moved, 45, {"--classic-world", "Moved"}, range.Port(7))) << moved.Error();
    EXPECT_EQ(reader.IdentifySocketWorld(choices).world, "Moved");
    // A single game is taken without asking, even though it is not the one seen before.
    EXPECT_TRUE(choices.empty());
}

// Unlike the fixed port's failure, the text names no port, since a whole range was searched.
TEST(C2World, NoGameOnTheSocketIsAnError) {
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    CreatureConnection::C1C2SocketConnection socket;
    socket.SetSettings(Scanning());
    C2Reader reader(socket, {}, {});
    std::vector<EngineChoice> choices;
    try {
        reader.IdentifySocketWorld(choices);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Unable to identify the C2 socket world");
    }
}

// When a world identifier is given, its result is returned as it is and the socket is not asked.
// The caller's own list is handed to it, so the choice added there comes back too.
TEST(C2World, TheWorldIdentifierReplacesTheSocket) {
    CreatureConnection::C1C2SocketConnection socket;
    socket.SetSettings(C2Test::FixedSocket(1));
    int calls = 0;
    C2Reader reader(socket, {}, [&calls](std::vector<EngineChoice>& choices) {
        ++calls;
        choices.push_back(EngineChoice{9, "Given", "", ""});
        return C2Read::WorldIdentity{"Given", 7, true};
    });
    std::vector<EngineChoice> choices;
    EXPECT_EQ(reader.IdentifySocketWorld(choices), (C2Read::WorldIdentity{"Given", 7, true}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(choices.size(), 1u);
}

} // namespace

namespace {

// The world's INFO is asked while the discovery macro runs; when the world cannot be identified the
// discovery's outcome is dropped unread, so the cycle fails on the identification alone and the reader
// keeps its connection counter as if no macro had gone out.
TEST(C2World, UnidentifiedWorldLeavesNoTraceOfTheDiscovery) {
    // INFO is refused with busy, while the macro gets a whole reply of 0000, which would count as
    // a refusal if it were read. That makes a leak visible: Rejection() would then hold a text.
    const std::string refused = "SFC-CAOS/1 FAIL 4\nbusy";
    ClassicTest::RawServer server(refused, std::string("SFC-CAOS/1 OK 4\n0000"));
    SocketReader c(server.Port());
    const std::atomic<bool> stop{false};
    const EngineSnapshot snapshot = c.reader->Read(stop, std::nullopt, InspectionRequest());
    EXPECT_EQ(snapshot.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(snapshot.creature.error, "Unable to identify the C2 socket world: Port " +
                                           std::to_string(server.Port()) + " refused INFO: busy");
    // Still the first number: the failed identification has not been counted as a lost connection.
    EXPECT_EQ(c.reader->ConnectionCounter(), 1u);
    EXPECT_FALSE(c.reader->Rejection());
}

} // namespace
