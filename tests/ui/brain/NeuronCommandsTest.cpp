// The neuron commands' rules: the typed state value, the rows and note per game and state, the
// recorded request and the game's answer from a later snapshot, and the commands built.
#include "ui/tabs/brain/NeuronCommands.h"

#include "ui/brain/BrainPanelSnapshots.h"

#include <gtest/gtest.h>

namespace {

using namespace BrainView;
using BrainPanelSnapshots::Classic;
using BrainPanelSnapshots::Creatures3;

TEST(NeuronCommands, StateValueParsing) {
    // Each case expects either a value or an error, not both. The upper limit behaves as at float
    // precision: 1.00000005 rounds to 1.0f and is accepted, though the parsed double keeps its
    // digits, while 1.0000001 rounds to the next float above 1 and is refused. 1e400 overflows a
    // double and counts as not a number rather than as out of range.
    const struct {
        const char* text;
        std::optional<double> value;
        const char* error;
    } cases[] = {
        {" 0.5 ", 0.5, ""},
        {"-1", -1.0, ""},
        {"1", 1.0, ""},
        {"+0.25", 0.25, ""},
        {"1.00000005", 1.00000005, ""},
        {"0,5", std::nullopt, kNotANumber},
        {"", std::nullopt, kNotANumber},
        {"   ", std::nullopt, kNotANumber},
        {"1e400", std::nullopt, kNotANumber},
        {"nan", std::nullopt, kNotANumber},
        {"inf", std::nullopt, kNotANumber},
        {"+-1", std::nullopt, kNotANumber},
        {"0.5x", std::nullopt, kNotANumber},
        {"1.5", std::nullopt, kOutOfRange},
        {"-2", std::nullopt, kOutOfRange},
        {"1.0000001", std::nullopt, kOutOfRange},
    };
    for (const auto& c : cases) {
        const StateValue parsed = ParseStateValue(c.text);
        EXPECT_EQ(parsed.value, c.value) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
    }
}

TEST(NeuronCommands, RowsAndNotePerGame) {
    const auto c3 = Creatures3();
    const auto c2 = Classic(GameKind::Creatures2, 45);
    CommandInputs in{c3.get(), Selection{13, 2}, GameKind::Creatures3, true, nullptr};
    CommandControls out = ComputeCommandControls(in);
    EXPECT_TRUE(out.setShown);
    EXPECT_FALSE(out.fireShown);
    EXPECT_TRUE(out.setEnabled);
    EXPECT_FALSE(out.fireEnabled);
    // The note's row is shown even while its text is empty, so noteShown and note have to be
    // checked separately.
    EXPECT_TRUE(out.noteShown);
    EXPECT_EQ(out.note, "");

    in = {c2.get(), Selection{2, 3}, GameKind::Creatures2, true, nullptr};
    out = ComputeCommandControls(in);
    // The rows follow the game: here firing takes the place of setting a state, and with nothing
    // sent yet the note is the standing text about firing.
    EXPECT_TRUE(out.fireShown);
    EXPECT_TRUE(out.fireEnabled);
    EXPECT_FALSE(out.setEnabled);
    EXPECT_EQ(out.note, kFireNote);

    // Without a sender the button is disabled, and the reason replaces the standing note.
    in.hasSender = false;
    out = ComputeCommandControls(in);
    EXPECT_FALSE(out.fireEnabled);
    EXPECT_EQ(out.note, kNoSenderText);

    // No creature data: no note and nothing enabled, whatever was sent before.
    EngineSnapshot unavailable = *c2;
    unavailable.status = SnapshotStatus::NoCreature;
    // This request is for the selected neuron, so its text would be the note if the status did not
    // take precedence. The fire row itself stays shown, because it depends on the game and not on
    // the status.
    const LastCommand last{Selection{2, 3}, 5, "Requested FIRE at (11, 1) with strength 128"};
    in = {&unavailable, Selection{2, 3}, GameKind::Creatures2, true, &last};
    out = ComputeCommandControls(in);
    EXPECT_FALSE(out.noteShown);
    EXPECT_FALSE(out.fireEnabled);
    EXPECT_TRUE(out.fireShown);

    // A lobe the game's grid puts under an earlier lobe cannot be fired.
    auto overlapping = Classic(GameKind::Creatures2, 45);
    // The lobe now starts at grid cell (2, 0), which Perception neuron 2 already occupies. The
    // earlier lobe wins the cell, so the note names the neuron that would really be hit.
    overlapping->brain.lobes[2].x = 2;
    overlapping->brain.lobes[2].y = 0;
    in = {overlapping.get(), Selection{2, 0}, GameKind::Creatures2, true, nullptr};
    out = ComputeCommandControls(in);
    EXPECT_FALSE(out.fireEnabled);
    EXPECT_EQ(out.note, "The game would fire Perception neuron 2 instead");
}

TEST(NeuronCommands, RecordedRequestAndTheGamesAnswer) {
    auto c3 = Creatures3();
    const LastCommand last{Selection{13, 2}, 5, "Requested state 3 = 0.5"};
    // The inputs hold plain pointers to the snapshot and the last command. Both must outlive them,
    // and results written to c3 below are seen by the next call without building the inputs again.
    CommandInputs in{c3.get(), Selection{13, 2}, GameKind::Creatures3, true, &last};
    EXPECT_EQ(ComputeCommandControls(in).note, "Requested state 3 = 0.5");
    // Applied: the request stays.
    c3->commandResults = {{4, "Another failure"}, {5, ""}, {5, "Not the first"}};
    // Id 4 belongs to another command and is passed over. The first entry with id 5 has an empty
    // message, which means success, so the later failure text with the same id changes nothing.
    EXPECT_EQ(ComputeCommandControls(in).note, "Requested state 3 = 0.5");
    // Failed: the first result of the id decides.
    c3->commandResults = {{5, "Creature changed"}, {5, ""}};
    EXPECT_EQ(ComputeCommandControls(in).note, "Requested state 3 = 0.5. Failed: Creature changed");
    // Another neuron shows its own note; coming back shows the request again.
    in.selection = Selection{13, 3};
    // The recorded request is for neuron 2, so with neuron 3 selected neither its text nor its
    // failure may appear.
    EXPECT_EQ(ComputeCommandControls(in).note, "");
    // A refused command keeps the busy text for its neuron.
    const LastCommand busy{Selection{13, 3}, 0, kBusyText};
    // Id 0 matches none of the results in the snapshot, so the busy text is shown without a
    // failure added to it.
    in.last = &busy;
    EXPECT_EQ(ComputeCommandControls(in).note, kBusyText);
}

TEST(NeuronCommands, TheCommandsBuilt) {
    const auto c2 = Classic(GameKind::Creatures2, 45);
    const FireRequest fire = MakeFireCommand(*c2, Selection{2, 3}, 0);
    // The checks below dereference the command, so the test has to stop here if none was built;
    // the error then says why.
    ASSERT_TRUE(fire.command) << fire.error;
    EXPECT_EQ(fire.command->kind, CommandKind::FireNeuron);
    EXPECT_EQ(fire.command->creature, *c2->captured);
    EXPECT_EQ(fire.command->lobe, 2);
    EXPECT_EQ(fire.command->neuron, 3);
    // The command carries the neuron's cell on the game's grid as well as its lobe and index, and
    // the requested text names that cell.
    EXPECT_EQ(fire.command->x, 11);
    EXPECT_EQ(fire.command->y, 1);
    // A strength of 0 is a valid request and still builds a command.
    EXPECT_EQ(fire.command->value, 0.0);
    EXPECT_EQ(fire.command->worldTick, 1200);
    EXPECT_EQ(fire.command->variable, 0);
    EXPECT_EQ(FireRequestedText(*fire.command), "Requested FIRE at (11, 1) with strength 0");
    // Neuron 3 was accepted above and 4 is one too many. The refusal comes back as text in error.
    EXPECT_EQ(MakeFireCommand(*c2, Selection{2, 4}, 10).error, "No such neuron");

    const auto c3 = Creatures3();
    const EngineCommand set = MakeSetStateCommand(*c3, Selection{13, 2}, 3, -0.5);
    EXPECT_EQ(set.kind, CommandKind::SetNeuronState);
    EXPECT_EQ(set.variable, 3);
    EXPECT_EQ(set.value, -0.5);
    // A state command leaves the grid cell at zero, just as the fire command above leaves variable
    // at 0.
    EXPECT_EQ(set.x, 0);
    EXPECT_EQ(set.creature, *c3->captured);
    EXPECT_EQ(SetStateRequestedText(3, -0.5), "Requested state 3 = -0.5");
    // A whole value keeps one decimal, and 0.1 is written in its short form rather than with the
    // digits of its nearest double. The fire strength above is written as a plain whole number
    // instead.
    EXPECT_EQ(SetStateRequestedText(0, 1.0), "Requested state 0 = 1.0");
    EXPECT_EQ(SetStateRequestedText(7, 0.1), "Requested state 7 = 0.1");
}

} // namespace
