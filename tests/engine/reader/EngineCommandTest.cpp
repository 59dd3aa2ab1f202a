// Commands, pause and step against a scripted connection: the checks made before anything is sent,
// the scripts sent, and how each acknowledgement is judged.
#include "engine/reader/EngineReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/CommaLocale.h"
#include "engine/reader/C3Scripts.h"
#include "engine/reader/FakeEngine.h"

namespace {

using ReaderTest::FakeConnection;

const CreatureIdentity kAlba{"Test World", "001-alba", 1001};

// The defaults describe a command that passes the checks, so a test changes just the field it is
// about. The tick of 900 is what the guard of the sent script should carry.
EngineCommand SetState(double value, std::int32_t variable = 0) {
    EngineCommand command;
    command.kind = CommandKind::SetNeuronState;
    command.creature = kAlba;
    command.lobe = 2;
    command.neuron = 5;
    command.variable = variable;
    command.value = value;
    command.worldTick = 900;
    return command;
}

EngineCommand SetChemical(std::int32_t chemical, double value) {
    EngineCommand command;
    command.kind = CommandKind::SetChemical;
    command.creature = kAlba;
    command.chemical = chemical;
    command.value = value;
    command.worldTick = 900;
    return command;
}

// GoogleTest builds a new fixture for each test, so the list of sent scripts starts empty and
// nothing the reader remembers carries over.
class ReaderCommands : public ::testing::Test {
protected:
    // Runs the command with one queued answer (when given) and returns the error text, "" for success.
    std::string Run(const EngineCommand& command, std::optional<std::string> reply = std::nullopt,
                    int status = 0) {
        // Leaving the reply out queues no answer, which suits commands that should be refused
        // before anything is sent.
        if (reply)
            connection.Answer(*reply, status);
        // The starting text shows that Execute clears the error on success; if it left the string
        // alone, a successful command would come back as "untouched".
        std::string error = "untouched";
        const bool applied = reader.Execute(command, error);
        // Holds for each command run here: true goes with an empty error and false with a message.
        EXPECT_EQ(applied, error.empty()) << error;
        return error;
    }

    // Declared before the reader because members are built in this order and the reader is given
    // the connection when it is built.
    FakeConnection connection;
    EngineReader reader{
        connection,
        [](const std::string&, const std::string&) { return std::make_shared<const Catalogue>(); },
        GameKind::Creatures3,
        {}};
};

// 7 is the highest variable accepted, as 8 is refused in the next test. The value must reach the
// script as the text "-0.25", and the guard takes its tick from the command.
TEST_F(ReaderCommands, SetNeuronStateSendsTheGuardedScript) {
    EXPECT_EQ(Run(SetState(-0.25, 7), "QLCMD1|1|END"), "");
    ASSERT_EQ(connection.scripts.size(), 1u);
    EXPECT_EQ(connection.scripts[0], SetNeuronStateScript({kAlba, 900}, 2, 5, 7, "-0.25"));
}

TEST_F(ReaderCommands, NeuronStateChecksBeforeSending) {
    struct Case {
        EngineCommand command;
        std::string message;
    };
    EngineCommand badLobe = SetState(0.5);
    badLobe.lobe = -1;
    EngineCommand badNeuron = SetState(0.5);
    badNeuron.neuron = -1;
    const std::string invalid = "Invalid neuron state request";
    const std::string notFloat = "The engine stores neuron states as floats, which cannot hold this value";
    const std::string range = "The engine accepts neuron states from -1 to 1";
    // The float check comes before the range check: 1e300 is also outside -1 to 1, yet the message
    // is about floats. 1e-50 is refused because it is below the smallest float and would become 0.
    // NaN gets the float message as well.
    const std::vector<Case> cases = {
        {badLobe, invalid},           {badNeuron, invalid},        {SetState(0.5, 8), invalid},
        {SetState(0.5, -1), invalid}, {SetState(1e300), notFloat}, {SetState(std::nan("")), notFloat},
        {SetState(1e-50), notFloat},  {SetState(1.0001), range},   {SetState(-1.0001), range},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.command), c.message);
    EXPECT_TRUE(connection.scripts.empty());
}

// Floats just above 1 are about 0.00000012 apart, so 1.00000005 rounds to exactly 1. The range
// must therefore be checked on the float, not on the double, and the script carries the rounded
// value as "1.0".
TEST_F(ReaderCommands, ANeuronStateAFloatHoldsAsOneIsSentAsOne) {
    EXPECT_EQ(Run(SetState(1.00000005), "QLCMD1|1|END"), "");
    EXPECT_NE(connection.scripts[0].find("brn: setn 2 5 0 1.0\n"), std::string::npos);
}

// The command raises the tick to 0 before building the guard. IdentityGuardScript itself would
// write -5 with its sign.
TEST_F(ReaderCommands, ANegativeWorldTickGuardsWithZero) {
    EngineCommand command = SetState(0.5);
    command.worldTick = -5;
    EXPECT_EQ(Run(command, "QLCMD1|1|END"), "");
    EXPECT_NE(connection.scripts[0].find(" and wtik >= 0\n"), std::string::npos);
}

TEST_F(ReaderCommands, SetChemicalChecksAndSendsTheLevel) {
    // Ids run from 1 to 255 and levels from 0 to 1. Unlike neuron states, all these refusals share
    // one message, including NaN and the value too small for a float.
    for (const auto& command : {SetChemical(0, 0.5), SetChemical(256, 0.5), SetChemical(4, 1.5),
                                SetChemical(4, -0.1), SetChemical(4, std::nan("")), SetChemical(4, 1e-50)})
        EXPECT_EQ(Run(command), "Invalid chemical request");
    EXPECT_TRUE(connection.scripts.empty());

    // The ends of both ranges are accepted. The reply is compared as a number, so "1" answers a
    // level that was sent as "1.0".
    EXPECT_EQ(Run(SetChemical(255, 1.0), "QLCMD1|1|END"), "");
    EXPECT_EQ(Run(SetChemical(1, 0.0), "QLCMD1|0|END"), "");
    EXPECT_EQ(connection.scripts[0], SetChemicalScript({kAlba, 900}, 255, "1.0"));
    EXPECT_EQ(connection.scripts[1], SetChemicalScript({kAlba, 900}, 1, "0.0"));
}

TEST_F(ReaderCommands, TheReportedChemicalLevelMustMatch) {
    // The reported level may differ a little: 0.00005 off passes, 0.1 off fails and the message
    // names the level the engine gave.
    EXPECT_EQ(Run(SetChemical(35, 0.50005), "QLCMD1|0.5|END"), "");
    EXPECT_EQ(Run(SetChemical(35, 0.6), "QLCMD1|0.5|END"), "Engine reported chemical 35 at 0.5");
    const std::string noAck = "Engine did not acknowledge the chemical change";
    // The reply has to match as a whole. A trailing space, a word in place of the number, an extra
    // field or a missing END each count as no acknowledgement, even where a level of 0.5 could be
    // picked out.
    EXPECT_EQ(Run(SetChemical(35, 0.5), "QLCMD1|0.5|END "), noAck);
    EXPECT_EQ(Run(SetChemical(35, 0.5), "QLCMD1|half|END"), noAck);
    EXPECT_EQ(Run(SetChemical(35, 0.5), "QLCMD1|1|1|END"), noAck);
    EXPECT_EQ(Run(SetChemical(35, 0.5), "QLCMD1|0.5|"), noAck);
}

// Under such a locale, locale-aware formatting would write 0.25 as "0,25", and parsing could stop
// at the point. The three commands cover the numbers sent, the level read back and the level
// quoted in a message.
TEST_F(ReaderCommands, ValuesAndLevelsIgnoreACommaDecimalLocale) {
    QUORLIN_UNDER_COMMA_LOCALE();
    EXPECT_EQ(Run(SetChemical(35, 0.25), "QLCMD1|0.25|END"), "");
    EXPECT_EQ(connection.scripts.back(), SetChemicalScript({kAlba, 900}, 35, "0.25"));
    EXPECT_EQ(Run(SetState(-0.75), "QLCMD1|1|END"), "");
    EXPECT_NE(connection.scripts.back().find("brn: setn 2 5 0 -0.75\n"), std::string::npos);
    EXPECT_EQ(Run(SetChemical(35, 0.6), "QLCMD1|0.125|END"), "Engine reported chemical 35 at 0.125");
}

TEST_F(ReaderCommands, ShowPositionAndAgent) {
    EngineCommand position;
    position.kind = CommandKind::ShowPosition;
    position.x = 1200;
    position.y = 900;
    EXPECT_EQ(Run(position, "QLCMD1|1|END"), "");
    EXPECT_EQ(connection.scripts.back(), ShowPositionScript(1200, 900));
    EXPECT_EQ(Run(position, "QLCMD1|2|END"), "That position is outside every metaroom");

    EngineCommand agent;
    agent.kind = CommandKind::ShowAgent;
    // The agent id still has its default here, which counts as no agent. The script count stays at
    // the two position commands, so nothing was sent.
    EXPECT_EQ(Run(agent), "No agent to show");
    EXPECT_EQ(connection.scripts.size(), 2u);
    agent.agent = 77;
    EXPECT_EQ(Run(agent, "QLCMD1|1|END"), "");
    EXPECT_EQ(connection.scripts.back(), ShowAgentScript(77));
    EXPECT_EQ(Run(agent, "QLCMD1|2|END"), "That position is outside every metaroom");
    EXPECT_EQ(Run(agent, "QLCMD1|0|END"), "That agent no longer exists");
    // The acknowledgement must be exact here too: extra text after END, a missing END or a code
    // that is not a number are all refused.
    EXPECT_EQ(Run(agent, "QLCMD1|1|END!"), "Engine did not acknowledge the command");
    EXPECT_EQ(Run(agent, "QLCMD1|1|"), "Engine did not acknowledge the command");
    EXPECT_EQ(Run(agent, "QLCMD1|x|END"), "Engine did not acknowledge the command");
}

TEST_F(ReaderCommands, FireIsNotACreatures3Command) {
    EngineCommand fire;
    fire.kind = CommandKind::FireNeuron;
    fire.creature = kAlba;
    const std::string message =
        "Creatures 3 and Docking Station have no FIRE command; set a neuron state instead";
    EXPECT_EQ(Run(fire), message);
    // A kind given as the bare number 9 gets the same answer as FireNeuron, and again no script
    // goes out.
    fire.kind = static_cast<CommandKind>(9);
    EXPECT_EQ(Run(fire), message);
    EXPECT_TRUE(connection.scripts.empty());
}

TEST_F(ReaderCommands, EngineAnswersThatAreNotAcknowledgements) {
    // The marker is recognised before the acknowledgement is parsed, for every kind tried here,
    // even for a position command whose own script never writes it.
    EXPECT_EQ(Run(SetState(0.5), "QLCHANGED1"), "The creature or world changed before the command ran");
    EngineCommand position;
    position.kind = CommandKind::ShowPosition;
    EXPECT_EQ(Run(position, "QLCHANGED1"), "The creature or world changed before the command ran");
    // A status other than 0 means the engine refused the script, and the reply text is then quoted
    // as the reason.
    EXPECT_EQ(Run(SetState(0.5), "Invalid lobe number", 1),
              "Engine rejected the command: Invalid lobe number");
    connection.FailTransport("Timeout waiting for response");
    EXPECT_EQ(Run(SetChemical(3, 0.5)), "Timeout waiting for response");
    // An empty transport message is replaced by a general one. Passed on as it is, it would leave
    // the error empty, which callers read as success.
    connection.FailTransport("");
    EXPECT_EQ(Run(SetChemical(3, 0.5)), "Engine communication failed");
}

class ReaderPauseAndStep : public ReaderCommands {
protected:
    // Takes the kind as a number: 0 is TogglePause and 1 is Step, as the script comparisons below
    // show. A reply is always queued, because a request of either kind is sent without earlier
    // checks.
    std::string Control(int kind, const std::string& reply, int status = 0) {
        connection.Answer(reply, status);
        std::string error = "untouched";
        const bool acknowledged = reader.PauseOrStep(static_cast<GameControl>(kind), error);
        EXPECT_EQ(acknowledged, error.empty()) << error;
        return error;
    }
};

TEST_F(ReaderPauseAndStep, Acknowledgements) {
    // A toggle may end in either state, so it accepts 0 and 1. A step must leave the game paused,
    // so 0 is refused for it. A status of 1 spoils even a reply that is otherwise correct.
    const std::string noAck = "Engine did not acknowledge the pause/step request";
    EXPECT_EQ(Control(0, "QLCONTROL1|1|END"), "");
    EXPECT_EQ(connection.scripts.back(), PauseOrStepScript(GameControl::TogglePause));
    EXPECT_EQ(Control(0, "QLCONTROL1|0|END"), "");
    EXPECT_EQ(Control(1, "QLCONTROL1|1|END"), "");
    EXPECT_EQ(connection.scripts.back(), PauseOrStepScript(GameControl::Step));
    EXPECT_EQ(Control(1, "QLCONTROL1|0|END"), noAck);
    EXPECT_EQ(Control(0, "QLCONTROL1|2|END"), noAck);
    EXPECT_EQ(Control(0, "QLCONTROL1|1|END\n"), noAck);
    EXPECT_EQ(Control(0, "QLCONTROL1|1|END", 1), noAck);
    EXPECT_EQ(Control(0, "QLCONTROL1|"), noAck);
}

TEST_F(ReaderPauseAndStep, ATransportFailureLeavesTheProbesToBeRepeated) {
    ReaderTest::World world;
    // A community edition makes the reader send its two capability probes, which this test depends
    // on.
    world.communityVersion = 2;
    std::atomic<bool> stop{false};
    // Queues the four answers in the order one full read asks for them: discovery, invo probe,
    // monitor probe, state.
    const auto answerWorld = [&] {
        connection.Answer(world.DiscoveryReply());
        connection.Answer("QLCAP1|1|END");
        connection.Answer("QLMONCAP1|1|END");
        connection.Answer(world.StateReply());
    };
    answerWorld();
    ASSERT_EQ(reader.Read(stop, std::nullopt, {}).status, SnapshotStatus::CreatureData);
    connection.FailTransport("Engine process has exited");
    std::string error;
    EXPECT_FALSE(reader.PauseOrStep(GameControl::TogglePause, error));
    EXPECT_EQ(error, "Engine process has exited");
    // The probe answers are queued a second time. Had the reader kept its earlier results, it
    // would have taken "QLCAP1|1|END" as the state reply and failed, and answers would be left
    // over at the end.
    answerWorld();
    EXPECT_EQ(reader.Read(stop, std::nullopt, {}).status, SnapshotStatus::CreatureData);
    EXPECT_EQ(connection.Pending(), 0u);
}

} // namespace
