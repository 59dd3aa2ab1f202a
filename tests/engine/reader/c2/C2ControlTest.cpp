// Pause, step and the commands of the Creatures 2 reader against the stand-in's Creatures 2 socket, run as
// a separate process, over the socket and over OLE automation.

#include "engine/connection/OleConnection.h"
#include "engine/reader/c2/C2OleBridge.h"
#include "engine/reader/c2/C2StandinSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using C2Test::SocketReader;
using C2Test::StartC2;
using C2Test::WorldState;

// Expected byte for byte. From build 45 the macro looks at paus and sends dbg: play or dbg: paws;
// below 45 it flips paus between 0 and 1 itself. Both branches close before QLC2CONTROL1, so the
// answer has the same form on either side of the split and ends with paus as it stands after the
// change.
const char* const toggleMacro = "inst,dde: puts [QLC2BUILD],dde: putv vrsn,doif vrsn ge 45,doif paus eq "
                                "1,dbg: play,else,dbg: paws,endi,else,"
                                "doif paus eq 1,setv paus 0,else,setv paus 1,endi,endi,dde: puts "
                                "[QLC2CONTROL1],dde: putv paus,dde: puts [END]";
// The pause goes out before the tick, so the game is already held when tock advances it. The
// acknowledgement lies inside the build 45 branch: an older game answers QLC2UNSUPPORTED and has
// neither been paused nor ticked.
const char* const stepMacro = "inst,dde: puts [QLC2BUILD],dde: putv vrsn,doif vrsn ge 45,dbg: paws,dbg: "
                              "tock,dde: puts [QLC2CONTROL1],dde: "
                              "putv paus,dde: puts [END],else,dde: puts [QLC2UNSUPPORTED],endi";

// The builds lie on both sides of 45, so both branches of the macro run. Starting paused makes the
// first toggle end at 0 and the second at 1, which shows that it reads the present state and does
// not just pause.
TEST(C2Control, ToggleWorksOnEveryBuild) {
    for (const int build : {41, 44, 45, 47}) {
        QuorlinTest::StandinProcess standin;
        ASSERT_TRUE(StartC2(standin, build, {"--classic-paused"})) << standin.Error();
        SocketReader c(standin.Port());
        // Filled beforehand so that the later check for an empty text proves that success clears
        // it.
        std::string error = "old";
        ASSERT_TRUE(c.reader->ControlSimulation(GameControl::TogglePause, error))
            << error << " build " << build;
        EXPECT_EQ(error, "");
        EXPECT_EQ(WorldState(standin.Port())["paused"], "0");
        ASSERT_TRUE(c.reader->ControlSimulation(GameControl::TogglePause, error)) << error;
        EXPECT_EQ(WorldState(standin.Port())["paused"], "1");
        // One macro per toggle: the build is tested inside the macro, so no query goes out first
        // to find it.
        ASSERT_EQ(c.recording.scripts.size(), 2u);
        EXPECT_EQ(c.recording.scripts[0], toggleMacro);
    }
}

// From tick 900 the game must stand at 901 and be paused, although it was running before the step.
TEST(C2Control, StepPausesAndAdvancesOneTick) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45, {"--classic-start-tick", "900"})) << standin.Error();
    SocketReader c(standin.Port());
    std::string error;
    ASSERT_TRUE(c.reader->ControlSimulation(GameControl::Step, error)) << error;
    auto state = WorldState(standin.Port());
    EXPECT_EQ(state["tick"], "901");
    EXPECT_EQ(state["paused"], "1");
    ASSERT_EQ(c.recording.scripts.size(), 1u);
    EXPECT_EQ(c.recording.scripts[0], stepMacro);
}

// The refusal comes from the game's answer, not from a check made beforehand: one script is still
// sent, and the tick stays at 900 because the unsupported branch does nothing but answer.
TEST(C2Control, StepNeedsBuild45) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 44, {"--classic-start-tick", "900"})) << standin.Error();
    SocketReader c(standin.Port());
    std::string error;
    EXPECT_FALSE(c.reader->ControlSimulation(GameControl::Step, error));
    EXPECT_EQ(error, "Stepping one tick at a time requires Creatures 2 build 45 or later.");
    EXPECT_EQ(c.recording.scripts.size(), 1u);
    EXPECT_EQ(WorldState(standin.Port())["tick"], "900");
}

// The macro is answered, but the reported state is not paused. A step counts as done only when the
// answer says the game is paused; otherwise the caller would take a running game for a stepped
// one.
TEST(C2Control, StepThatLeavesTheGameRunningIsNotAcknowledged) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45, {"--classic-pause-ignored"})) << standin.Error();
    SocketReader c(standin.Port());
    std::string error;
    EXPECT_FALSE(c.reader->ControlSimulation(GameControl::Step, error));
    EXPECT_EQ(error, "C2 did not acknowledge the pause/step request");
    // A toggle takes either answer.
    EXPECT_TRUE(c.reader->ControlSimulation(GameControl::TogglePause, error)) << error;
}

// The second call asks for a different control and still gets the first text, with the script
// count left at 1. The refusal belongs to the reader, not to the macro that met it, and
// Rejection() hands out the same text.
TEST(C2Control, RefusedControlMacroIsSticky) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45, {"--classic-refuse", "QLC2CONTROL1"})) << standin.Error();
    SocketReader c(standin.Port());
    const char* const text =
        "C2 rejected the control macro. Resolve its error dialog, then choose Game > Reconnect.";
    std::string error;
    EXPECT_FALSE(c.reader->ControlSimulation(GameControl::TogglePause, error));
    EXPECT_EQ(error, text);
    EXPECT_FALSE(c.reader->ControlSimulation(GameControl::Step, error));
    EXPECT_EQ(error, text);
    EXPECT_EQ(c.recording.scripts.size(), 1u);
    EXPECT_EQ(c.reader->Rejection().value_or(""), text);
}

// The cast gives a value that is neither of the two controls used here. It is turned down before a
// macro is built, so the recording stays empty.
TEST(C2Control, UnknownControlSendsNothing) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45)) << standin.Error();
    SocketReader c(standin.Port());
    std::string error;
    EXPECT_FALSE(c.reader->ControlSimulation(static_cast<GameControl>(2), error));
    EXPECT_EQ(error, "Invalid C2 engine control request");
    EXPECT_TRUE(c.recording.scripts.empty());
}

// --- Commands --------------------------------------------------------------------------------------

EngineCommand Fire(const CreatureIdentity& creature, double strength) {
    // worldTick is left alone here; a test that checks the tick guard sets it itself.
    EngineCommand command;
    command.kind = CommandKind::FireNeuron;
    command.creature = creature;
    // Decision neuron 3; the game fires it by its cell on the brain grid, the decision lobe's starting
    // at column 40, row 10.
    command.lobe = 6;
    command.neuron = 3;
    // Column 40 plus neuron 3 gives 43. The macro carries this cell and not the lobe and neuron
    // numbers, so the two descriptions must agree for a later look at cell 6 3 to find the neuron
    // that was fired.
    command.x = 43;
    command.y = 10;
    // Kept as a double and unchecked, so that tests can hand over fractions, values out of range
    // and NaN.
    command.value = strength;
    return command;
}

// Like Fire, this checks nothing: chemical 0 or 256 and a level that is not finite must reach
// RunCommand as they are.
EngineCommand Chemical(const CreatureIdentity& creature, std::int32_t chemical, double level) {
    EngineCommand command;
    command.kind = CommandKind::SetChemical;
    command.creature = creature;
    command.chemical = chemical;
    command.value = level;
    return command;
}

// The neuron's output and the chemical's level as the game has them now.
std::string Peek(C2Reader& reader, const std::string& body) {
    // The query runs through the reader under test, so it is added to the recorded scripts as
    // well. Look at scripts.back() before calling this, and take a script count after it.
    std::atomic<bool> stop{false};
    C2Reader::ExecuteContext context(stop, reader);
    std::string reply;
    std::string error;
    // The last argument leaves the build gate off, so this also works against build 41. A failed
    // query is recorded as a test failure, and the function still returns whatever the reply
    // holds.
    EXPECT_TRUE(context.ExecuteChecked("targ norn\n" + body, reply, error, false)) << error;
    return reply;
}

// 12.9 must go out as 12, not 13: the fraction is cut off, not rounded. The command's tick of 2990
// lies below the start tick of 3000, so the tick guard passes.
TEST(C2Commands, FireSendsTheStrengthCutToAnInteger) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45, {"--classic-start-tick", "3000"})) << standin.Error();
    SocketReader c(standin.Port());
    const CreatureIdentity creature = C2Test::SelectedCreature(*c.reader);
    std::string error;
    EngineCommand fire = Fire(creature, 12.9);
    fire.worldTick = 2990;
    ASSERT_TRUE(c.reader->RunCommand(fire, error)) << error;
    EXPECT_EQ(error, "");
    char moniker[16];
    // The identity holds the moniker as hexadecimal text, while the macro compares monk with a
    // signed decimal number. A moniker with its top bit set therefore turns negative: FFFFFFFF
    // becomes -1. The longest result, -2147483648, takes 12 characters with its end mark and fits
    // the buffer.
    std::snprintf(moniker, sizeof moniker, "%d",
                  static_cast<std::int32_t>(std::stoul(creature.moniker, nullptr, 16)));
    const std::string unid = std::to_string(creature.uniqueId);
    // Four nested guards stand before the fire: the creature exists, its family is 4, its moniker
    // matches, and the world's tick is not below the command's. Each has its own else that answers
    // QLC2CHANGED, so whichever fails, the game still replies and nothing is fired. targ follows
    // the existence test, because it needs a creature to point at.
    EXPECT_EQ(c.recording.scripts.back(),
              "inst,dde: puts [QLC2BUILD],dde: putv vrsn,doif xist " + unid + " eq 1,targ " + unid +
                  ",doif fmly eq 4,doif monk eq " + moniker +
                  ",doif stik ge 2990,fire 43 10 12,dde: puts [QLC2CMD1],dde: putv 1,dde: puts "
                  "[END],else,dde: puts "
                  "[QLC2CHANGED],endi,else,dde: puts [QLC2CHANGED],endi,else,dde: puts "
                  "[QLC2CHANGED],endi,else,dde: "
                  "puts [QLC2CHANGED],endi");
    // The bar is part of the comparison, so an output of 120 would not pass for 12.
    EXPECT_EQ(Peek(*c.reader, "dde: cell 6 3 0\n").substr(0, 3), "12|");
    // The top of the range is accepted and arrives whole.
    ASSERT_TRUE(c.reader->RunCommand(Fire(creature, 255), error)) << error;
    EXPECT_EQ(Peek(*c.reader, "dde: cell 6 3 0\n").substr(0, 4), "255|");
}

// The limits apply to the value as given, before its fraction is cut: 255.5 would be cut to 255
// and -0.5 to 0, yet both are refused. The empty recording at the end shows that the checks come
// before any macro.
TEST(C2Commands, OutOfRangeValuesAreRefusedBeforeAnythingIsSent) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45)) << standin.Error();
    SocketReader c(standin.Port());
    // Written out by hand, since asking the game for its selected creature would need the
    // connection this test expects to stay unused.
    const CreatureIdentity creature{"C2:1:1:World 1", "1234", 1010};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN has cases of its own because each ordering comparison with it is false, so a test for
    // below 0 or above 255 alone would let it through. Chemicals 0 and 256 are the nearest numbers
    // outside the range.
    const std::pair<EngineCommand, const char*> cases[] = {
        {Fire(creature, 255.5), "Fire strength must be 0 to 255"},
        {Fire(creature, -0.5), "Fire strength must be 0 to 255"},
        {Fire(creature, nan), "Fire strength must be 0 to 255"},
        {Chemical(creature, 0, 10), "Chemical must be 1 to 255"},
        {Chemical(creature, 256, 10), "Chemical must be 1 to 255"},
        {Chemical(creature, 7, 256), "Chemical level must be 0 to 255"},
        {Chemical(creature, 7, nan), "Chemical level must be 0 to 255"},
        {Chemical(creature, 7, -std::numeric_limits<double>::infinity()), "Chemical level must be 0 to 255"},
    };
    for (const auto& [command, message] : cases) {
        std::string error;
        EXPECT_FALSE(c.reader->RunCommand(command, error)) << message;
        EXPECT_EQ(error, message);
    }
    // Kinds with no Creatures 2 macro are refused by kind alone; these commands carry no creature
    // or value.
    for (const std::int32_t kind : {1, 4, 9}) {
        EngineCommand other;
        other.kind = static_cast<CommandKind>(kind);
        std::string error;
        EXPECT_FALSE(c.reader->RunCommand(other, error));
        EXPECT_EQ(error, "Creatures 2 has no command for this request");
    }
    EXPECT_TRUE(c.recording.scripts.empty());
}

// Run on build 41 to show that commands, unlike a step, do not need build 45.
TEST(C2Commands, SetChemicalHandsTheDifferenceAndReadsTheLevelBack) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 41)) << standin.Error();
    SocketReader c(standin.Port());
    const CreatureIdentity creature = C2Test::SelectedCreature(*c.reader);
    std::string error;
    ASSERT_TRUE(c.reader->RunCommand(Chemical(creature, 7, 100.7), error)) << error;
    // chem with a value adds to the level and does not replace it, so the macro works out the
    // difference in the game itself. With chemical 7 at 30 and 100 wanted, va01 becomes 100 - 30 =
    // 70, and adding 70 gives 100. Reading and writing within one macro leaves no gap between two
    // requests in which the level could move. The level read back afterwards is the macro's
    // answer.
    EXPECT_NE(
        c.recording.scripts.back().find(",setv va01 100,setv va02 chem 7,subv va01 va02,chem 7 va01,dde: "
                                        "puts [QLC2CMD1],dde: putv chem 7,dde: puts [END],"),
        std::string::npos)
        << c.recording.scripts.back();
    EXPECT_EQ(Peek(*c.reader, "dde: putv chem 7\n"), "100");
    // Going from 100 down to 0 needs a negative difference, -100.
    ASSERT_TRUE(c.reader->RunCommand(Chemical(creature, 7, 0), error)) << error;
    EXPECT_EQ(Peek(*c.reader, "dde: putv chem 7\n"), "0");
    // Both upper limits at once: the last chemical and the highest level.
    ASSERT_TRUE(c.reader->RunCommand(Chemical(creature, 255, 255), error)) << error;
}

// The game ends one below what was asked. 100.7 is cut to 100 before it is sent, so the answer of
// 99 is compared with 100, and the message names 100 and not 100.7.
TEST(C2Commands, ALevelTheGameDidNotTakeIsReported) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45, {"--classic-chem-skew", "-1"})) << standin.Error();
    SocketReader c(standin.Port());
    std::string error;
    EXPECT_FALSE(c.reader->RunCommand(Chemical(C2Test::SelectedCreature(*c.reader), 7, 100.7), error));
    EXPECT_EQ(error, "C2 reported chemical 7 at 99 instead of 100");
}

// The creature still exists after the switch, so the guards inside the macro could pass. The
// refusal has to come from comparing the world in the creature's identity with the world now
// running.
TEST(C2Commands, CommandOfAnEarlierWorldFailsEvenWhenTheCreatureIsThere) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(
        StartC2(standin, 45, {"--classic-world-fault", "other-world", "--classic-fault-marker", "QLOTHER"}))
        << standin.Error();
    SocketReader c(standin.Port());
    const CreatureIdentity creature = C2Test::SelectedCreature(*c.reader);
    std::string error;
    ASSERT_TRUE(c.reader->RunCommand(Fire(creature, 1), error)) << error;
    Peek(*c.reader, "dde: puts [QLOTHER]\n");
    // Counted after the marker query, which is recorded too.
    const std::size_t sent = c.recording.scripts.size();
    EXPECT_FALSE(c.reader->RunCommand(Fire(creature, 1), error));
    EXPECT_EQ(error, "The world changed before the command ran");
    // The change of world has moved the counter on from 1, and the unchanged script count below
    // shows that the fire macro was held back.
    EXPECT_EQ(c.reader->ConnectionCounter(), 2u);
    EXPECT_EQ(c.recording.scripts.size(), sent);
    // A creature identity made now belongs to the new world.
    EXPECT_TRUE(c.reader->RunCommand(Fire(C2Test::SelectedCreature(*c.reader), 1), error)) << error;
}

// Here the macro does go out and its guards catch the change. A reloaded world has a tick below
// the command's and fails the stik test; a removed creature fails the existence test. Both answer
// QLC2CHANGED, so the reader gives one message for the two.
TEST(C2Commands, TheGuardAnswersForAWorldThatWentBackOrACreatureThatWentAway) {
    for (const char* fault : {"reload", "remove"}) {
        QuorlinTest::StandinProcess standin;
        ASSERT_TRUE(
            StartC2(standin, 45, {"--classic-world-fault", fault, "--classic-fault-marker", "QLFAULT"}))
            << standin.Error();
        SocketReader c(standin.Port());
        // Built before the fault is set off, so that it carries the identity of the creature as it
        // was then.
        EngineCommand command = Chemical(C2Test::SelectedCreature(*c.reader), 9, 50);
        // The guard becomes stik ge 4990, which the world meets before the reload and not after
        // it.
        command.worldTick = 4990;
        Peek(*c.reader, "dde: puts [QLFAULT]\n");
        std::string error;
        EXPECT_FALSE(c.reader->RunCommand(command, error)) << fault;
        EXPECT_EQ(error, "The creature or world changed before the command ran") << fault;
    }
}

// Moving the camera concerns no creature, so its macro has none of the guards: it works with
// nothing selected, and on build 44. The negative y is passed on unchanged.
TEST(C2Commands, CameraMovesWithoutACreature) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 44, {"--classic-no-selection"})) << standin.Error();
    SocketReader c(standin.Port());
    EngineCommand camera;
    camera.kind = CommandKind::ShowPosition;
    camera.x = 300;
    camera.y = -40;
    std::string error;
    ASSERT_TRUE(c.reader->RunCommand(camera, error)) << error;
    EXPECT_EQ(WorldState(standin.Port())["camera"], "300,-40");
    ASSERT_EQ(c.recording.scripts.size(), 1u);
    EXPECT_EQ(c.recording.scripts[0],
              "inst,dde: puts [QLC2BUILD],dde: putv vrsn,sys: wtop,sys: cmrp 300 -40,dde: "
              "puts [QLC2CMD1],dde: putv 1,dde: puts [END]");
}

// The marker is part of the camera macro's own text, so the first command is the one refused.
TEST(C2Commands, RefusedCommandIsSticky) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45, {"--classic-refuse", "sys: cmrp"})) << standin.Error();
    SocketReader c(standin.Port());
    EngineCommand camera;
    camera.kind = CommandKind::ShowPosition;
    const char* const text =
        "C2 rejected the command macro. Resolve its error dialog, then choose Game > Reconnect.";
    std::string error;
    EXPECT_FALSE(c.reader->RunCommand(camera, error));
    EXPECT_EQ(error, text);
    // This identity names a world that does not exist, yet the answer is the earlier refusal: the
    // reader looks at that before it looks at the creature.
    EXPECT_FALSE(c.reader->RunCommand(Fire(CreatureIdentity{"w", "1", 1}, 1), error));
    EXPECT_EQ(error, text);
    EXPECT_EQ(c.recording.scripts.size(), 1u);
}

// A moniker of 0 raises an exception where other bad commands return false with a text, so a
// caller of RunCommand must be ready for both.
TEST(C2Commands, BadMonikerThrowsTheGuardsText) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45)) << standin.Error();
    SocketReader c(standin.Port());
    std::string error;
    EXPECT_THROW(
        {
            try {
                c.reader->RunCommand(Fire(CreatureIdentity{"w", "0", 1010}, 1), error);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Invalid C2 moniker");
                // Passed on after its text is checked, because EXPECT_THROW needs to see the
                // exception leave the block.
                throw;
            }
        },
        std::runtime_error);
}

// --- Over OLE automation ---------------------------------------------------------------------------

TEST(C2Ole, CommandsAndControlReachTheGameThroughAutomation) {
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(
        StartC2(standin, 45, {"--classic-world", "Ole World", "--classic-start-tick", "700"}, range.Port(3)))
        << standin.Error();
    CreatureConnection::OLEConnection ole(std::make_shared<C2Test::BridgeBackend>(standin.Port()));
    CreatureConnection::ConnectionSettings settings;
    settings.classicGame = GameKind::Creatures2;
    settings.connectTimeoutMs = 300;
    ole.SetSettings(settings);
    ASSERT_TRUE(ole.Connect()) << ole.LastError().message;
    C2Reader reader(ole, {}, {});
    std::vector<EngineChoice> choices;
    const C2Read::WorldIdentity world = reader.IdentifySocketWorld(choices);
    EXPECT_TRUE(world.valid);
    EXPECT_EQ(world.world, "Ole World");
    const CreatureIdentity creature = C2Test::SelectedCreature(reader);
    // The identity holds the game's process number and world name, the same form as over a plain
    // socket.
    EXPECT_EQ(creature.worldName, "C2:" + std::to_string(standin.Pid()) + ":1:Ole World");
    std::string error;
    EXPECT_TRUE(reader.RunCommand(Chemical(creature, 30, 77), error)) << error;
    EXPECT_TRUE(reader.ControlSimulation(GameControl::Step, error)) << error;
    // One step from the start tick of 700; the chemical command before it did not advance the
    // world.
    EXPECT_EQ(WorldState(standin.Port())["tick"], "701");
    // The game's own error through automation is a query error.
    std::atomic<bool> stop{false};
    C2Reader::ExecuteContext context(stop, reader);
    std::string reply;
    EXPECT_FALSE(context.ExecuteChecked("targ 5\ndde: putv unid\n", reply, error, false));
    EXPECT_EQ(error, "C2 rejected a query: Invalid targ for unid");
}

// With automation in use, a world that cannot be identified is not an error: the result is marked
// invalid, no choice is offered and the key falls back to the connection's number. Over the socket
// alone, finding no game makes the same call throw.
TEST(C2Ole, WineGameOnlyLeavesTheWorldUnknownWithoutFailing) {
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(StartC2(standin, 45, {"--classic-wine"}, range.Port(0))) << standin.Error();
    CreatureConnection::OLEConnection ole(std::make_shared<C2Test::BridgeBackend>(standin.Port()));
    CreatureConnection::ConnectionSettings settings;
    settings.classicGame = GameKind::Creatures2;
    settings.connectTimeoutMs = 300;
    ole.SetSettings(settings);
    C2Reader reader(ole, {}, {});
    std::vector<EngineChoice> choices;
    const C2Read::WorldIdentity world = reader.IdentifySocketWorld(choices);
    EXPECT_FALSE(world.valid);
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(reader.ConnectionKey(world), "C2 connection 1 (world identity unavailable)");
}

// The connection is made without a backend, so it has no way to reach a game. Control and command
// both return false with the connection's own text. The camera command is used because it needs no
// creature, which could not be read here.
TEST(C2Ole, ThisSystemHasNoAutomation) {
    CreatureConnection::OLEConnection ole;
    CreatureConnection::ConnectionSettings settings;
    settings.classicGame = GameKind::Creatures2;
    ole.SetSettings(settings);
    C2Reader reader(ole, {}, {});
    std::string error;
    EXPECT_FALSE(reader.ControlSimulation(GameControl::TogglePause, error));
    EXPECT_EQ(error, "OLE automation is not available on this system");
    EngineCommand camera;
    camera.kind = CommandKind::ShowPosition;
    EXPECT_FALSE(reader.RunCommand(camera, error));
    EXPECT_EQ(error, "OLE automation is not available on this system");
}

} // namespace
