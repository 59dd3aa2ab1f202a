// The toolbar's game controls in the running program against the stand-in game: "Pause game" stops the
// stand-in's own clock, "Step" advances it by exactly one tick, "Resume game" lets it run again, each
// read from the stand-in itself over a connection of the test's own, and the program's next reading
// shows the tick the game stands at. Creatures 3 / Docking Station and Creatures 2; Creatures 1, which
// has no command to pause, offers neither.
#include "ui/MainWindow.h"

#include "ui/GuiTest.h"
#include "ui/mainwindow/LiveStandin.h"

#include <gtest/gtest.h>
#include <wx/button.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using QuorlinUiTest::LiveStandin;

// The tests work the real window's buttons and hold three views against each other: what the game
// answers over the test's own connection (Ask, Tick), what the buttons show, and what the session
// last read (Latest). A test starts a LiveStandin, looks the buttons up by label, and waits for
// the pause button to come on or for creature data to arrive before it judges or presses anything.
// A press takes effect later, in the game first and in the window after its next reading, so each
// effect is awaited with RunUntil. Tick values are taken only once the game has confirmed the
// state they belong to.
wxButton* ButtonLabelled(wxWindow* root, const wxString& first, const wxString& second) {
    for (wxWindow* child : root->GetChildren()) {
        // The whole label has to match, so a mnemonic ampersand in it would hide the button. Two
        // labels are accepted because the pause button changes its text with the game's state;
        // Step passes the same text twice.
        if (auto* button = dynamic_cast<wxButton*>(child);
            button != nullptr && (button->GetLabel() == first || button->GetLabel() == second))
            return button;
        // The search goes depth first, so a match inside an earlier child wins over a later
        // sibling.
        if (wxButton* found = ButtonLabelled(child, first, second))
            return found;
    }
    return nullptr;
}

// Blocks the calling thread, so window events handled on it wait as well; program.RunFor is the
// wait that keeps the program working.
void Sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Each TEST_P below runs once for every game in the instantiation: three tests and three games
// make nine runs.
class GameControlsAgainstTheStandin : public testing::TestWithParam<QuorlinUiTest::LiveGame> {};

TEST_P(GameControlsAgainstTheStandin, PauseStepAndResumeActOnTheGame) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    // 0 stands for the Creatures 3 family here, and the CAOS to send is chosen by it.
    const int classic = QuorlinUiTest::ClassicOf(GetParam());
    LiveStandin live;
    ASSERT_TRUE(live.Start(GetParam())) << live.Error();
    QuorlinUiTest::RunningProgram& program = live.Program();
    // The pointer is looked up once and kept, as the same button turns from "Pause game" into
    // "Resume game" and back.
    wxButton* pause = ButtonLabelled(live.Frame(), "Pause game", "Resume game");
    wxButton* step = ButtonLabelled(live.Frame(), "Step", "Step");
    ASSERT_TRUE(pause && step);
    // Both queries answer with the text "0" or "1", so the checks below are the same for every
    // game.
    const std::string pausedQuery = classic == 0 ? "outv paws" : "dde: putv paus";

    // Until a reading has told whether the game is paused the button stays off, so its label means
    // nothing before this wait ends.
    ASSERT_TRUE(program.RunUntil([&] { return pause->IsEnabled(); }))
        << "the pause state never became known: " << static_cast<int>(program.Session()->Latest()->status);
    EXPECT_EQ(pause->GetLabel(), "Pause game");
    EXPECT_FALSE(step->IsEnabled()) << "a running game is not stepped";
    ASSERT_EQ(live.Ask(pausedQuery), "0");
    const long running = live.Tick();
    // A failed read has to stop the test here: with -1 as the base, the first good tick would
    // count as a clock that moves.
    ASSERT_GE(running, 0);
    // The clock must be seen moving first, or the later check that a paused game stands still
    // would also pass on a dead clock.
    ASSERT_TRUE(program.RunUntil([&] { return live.Tick() > running; }))
        << "the stand-in's clock stands still";

    // Pause game: the game's clock stops.
    QuorlinUiTest::Click(pause);
    // The game is asked before the buttons are looked at, so a label that changed without the game
    // pausing can't pass.
    ASSERT_TRUE(program.RunUntil([&] { return live.Ask(pausedQuery) == "1"; }))
        << "the game was not paused: " << program.Session()->Latest()->controlError;
    EXPECT_TRUE(program.RunUntil([&] { return pause->GetLabel() == "Resume game" && step->IsEnabled(); }))
        << pause->GetLabel();
    // Read only after the game has said it is paused; a tick taken earlier could still be
    // overtaken by a last one.
    const long stopped = live.Tick();
    // The program keeps reading the game during this wait, which shows that its readings don't
    // move the clock either.
    program.RunFor(600);
    EXPECT_EQ(live.Tick(), stopped) << "the paused game went on";
    EXPECT_TRUE(program.RunUntil([&] {
        // One snapshot is held for all the conditions; separate calls to Latest could mix fields
        // of two readings.
        const auto latest = program.Session()->Latest();
        return latest->creature.valid && latest->creature.worldTick == stopped && latest->paused == true;
    })) << "the program's reading is not of the paused game";
    EXPECT_TRUE(program.Session()->Latest()->controlError.empty())
        << program.Session()->Latest()->controlError;

    // Step: one tick and no more, and still paused.
    QuorlinUiTest::Click(step);
    // Waits for any change, not for the expected tick, so a step that goes too far is reported
    // with its value: from 500, a jump to 502 ends the wait and fails against 501 below.
    ASSERT_TRUE(program.RunUntil([&] { return live.Tick() != stopped; }))
        << "the step did not reach the game";
    EXPECT_EQ(live.Tick(), stopped + 1);
    EXPECT_EQ(live.Ask(pausedQuery), "1");
    EXPECT_TRUE(program.RunUntil([&] {
        const auto latest = program.Session()->Latest();
        return latest->creature.valid && latest->creature.worldTick == stopped + 1;
    })) << "the program did not read the stepped tick";
    Sleep(300);
    EXPECT_EQ(live.Tick(), stopped + 1) << "the game went on after its step";
    // Two more steps, one after the other as the controls allow them.
    for (int i = 2; i <= 3; ++i) {
        // The button has to be on before each press. The first step left the game at stopped + 1,
        // so i = 2 and i = 3 expect stopped + 2 and stopped + 3.
        ASSERT_TRUE(program.RunUntil([&] { return step->IsEnabled(); }));
        QuorlinUiTest::Click(step);
        // An overshoot never equals the expected tick, so the wait runs out and the step is
        // reported as failed.
        EXPECT_TRUE(program.RunUntil([&] { return live.Tick() == stopped + i; })) << "step " << i;
    }

    // Resume game: the clock runs again.
    ASSERT_TRUE(program.RunUntil([&] { return pause->IsEnabled(); }));
    EXPECT_EQ(pause->GetLabel(), "Resume game");
    QuorlinUiTest::Click(pause);
    ASSERT_TRUE(program.RunUntil([&] { return live.Ask(pausedQuery) == "0"; })) << "the game was not resumed";
    // A new base taken after the game said it runs, so the ticks made by stepping can't pass for a
    // running clock.
    const long resumed = live.Tick();
    EXPECT_TRUE(program.RunUntil([&] { return live.Tick() > resumed; })) << "the resumed game stands still";
    EXPECT_TRUE(program.RunUntil([&] { return pause->GetLabel() == "Pause game" && !step->IsEnabled(); }))
        << pause->GetLabel();
    EXPECT_TRUE(program.Session()->Latest()->controlError.empty())
        << program.Session()->Latest()->controlError;
}

// The game paused and resumed by someone else (the player, a script): the controls follow what the
// readings say of the game.
TEST_P(GameControlsAgainstTheStandin, FollowAPauseMadeInTheGame) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    const int classic = QuorlinUiTest::ClassicOf(GetParam());
    LiveStandin live;
    ASSERT_TRUE(live.Start(GetParam())) << live.Error();
    QuorlinUiTest::RunningProgram& program = live.Program();
    wxButton* pause = ButtonLabelled(live.Frame(), "Pause game", "Resume game");
    wxButton* step = ButtonLabelled(live.Frame(), "Step", "Step");
    ASSERT_TRUE(pause && step);
    // The label is checked too, so that the change to "Resume game" below can only come from the
    // command sent next.
    ASSERT_TRUE(program.RunUntil([&] { return pause->IsEnabled() && pause->GetLabel() == "Pause game"; }));
    // The command prints "ok" after pausing, so the reply shows that the line ran to its end. It
    // goes over the test's connection, and the program learns of the pause only from its readings.
    ASSERT_NE(live.Ask(classic == 0 ? "dbg: paws outs \"ok\"" : "dbg: paws,dde: puts [ok]").find("ok"),
              std::string::npos);
    EXPECT_TRUE(program.RunUntil([&] { return pause->GetLabel() == "Resume game" && step->IsEnabled(); }))
        << pause->GetLabel();
    ASSERT_NE(live.Ask(classic == 0 ? "dbg: play outs \"ok\"" : "dbg: play,dde: puts [ok]").find("ok"),
              std::string::npos);
    EXPECT_TRUE(program.RunUntil([&] { return pause->GetLabel() == "Pause game" && !step->IsEnabled(); }))
        << pause->GetLabel();
}

// With the program's updates paused too, a step still brings the reading of the tick it made.
TEST_P(GameControlsAgainstTheStandin, AStepWithUpdatesPausedIsReadOnce) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    LiveStandin live;
    ASSERT_TRUE(live.Start(GetParam())) << live.Error();
    QuorlinUiTest::RunningProgram& program = live.Program();
    wxButton* pause = ButtonLabelled(live.Frame(), "Pause game", "Resume game");
    wxButton* step = ButtonLabelled(live.Frame(), "Step", "Step");
    ASSERT_TRUE(pause && step);
    ASSERT_TRUE(program.RunUntil([&] { return pause->IsEnabled(); }));
    QuorlinUiTest::Click(pause);
    // Step comes on once a reading has shown the pause, which must happen before the updates are
    // stopped on the next line.
    ASSERT_TRUE(program.RunUntil([&] { return step->IsEnabled(); }));
    live.Frame()->SetUpdatesPaused(true);
    // Gives a reading already under way time to arrive, so that the snapshot taken below is the
    // last one before the step.
    program.RunFor(600);
    const long stopped = live.Tick();
    const auto before = program.Session()->Latest();
    // Without this the loop below would prove little, as the reading has to move from stopped to
    // stopped + 1 because of the step.
    ASSERT_EQ(before->creature.worldTick, stopped) << "the final reading is of the paused game";
    ASSERT_TRUE(step->IsEnabled());
    QuorlinUiTest::Click(step);
    bool read = false;
    // At most 100 rounds of 100 ms, ten seconds in all, ending early once the stepped tick has
    // been read.
    for (int waited = 0; waited < 10000 && !read; waited += 100) {
        program.RunFor(100);
        read = program.Session()->Latest()->creature.worldTick == stopped + 1;
    }
    EXPECT_EQ(live.Tick(), stopped + 1);
    EXPECT_TRUE(read) << "the step's tick was not read: " << program.Session()->Latest()->creature.worldTick;
    // A higher sequence shows that a new reading was published after the one held in before.
    EXPECT_GT(program.Session()->Latest()->sequence, before->sequence);
}

INSTANTIATE_TEST_SUITE_P(Games, GameControlsAgainstTheStandin,
                         testing::Values(QuorlinUiTest::LiveGame::C3SharedMemory,
                                         QuorlinUiTest::LiveGame::C3Tcp, QuorlinUiTest::LiveGame::C2),
                         QuorlinUiTest::LiveGameName);

TEST(GameControlsOnCreatures1, OfferNoPauseOrStep) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    LiveStandin live;
    ASSERT_TRUE(live.Start(1)) << live.Error();
    wxButton* pause = ButtonLabelled(live.Frame(), "Pause game", "Resume game");
    wxButton* step = ButtonLabelled(live.Frame(), "Step", "Step");
    ASSERT_TRUE(pause && step);
    // Both buttons are also off before the first reading, so the checks count only once creature
    // data has arrived.
    ASSERT_TRUE(live.Program().RunUntil(
        [&] { return live.Program().Session()->Latest()->status == SnapshotStatus::CreatureData; }));
    live.Program().RunFor(300);
    EXPECT_FALSE(pause->IsEnabled());
    EXPECT_EQ(pause->GetToolTipText(), "Creatures 1 can't be paused.");
    EXPECT_FALSE(step->IsEnabled());
    // A press that reaches the button anyway asks nothing of the game.
    QuorlinUiTest::Click(pause);
    // Leaves time for a command sent by the press to come back as a control error.
    live.Program().RunFor(300);
    EXPECT_TRUE(live.Program().Session()->Latest()->controlError.empty())
        << live.Program().Session()->Latest()->controlError;
}

} // namespace

namespace {

// Creatures 2 before build 45 has no "dbg:" commands: the pause goes through `paus`, and Step stays off.
TEST(GameControlsOnCreatures2Build44, PauseAndResumeWithoutStep) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    LiveStandin live;
    ASSERT_TRUE(live.Start(QuorlinUiTest::LiveGame::C2, {"--classic-build", "44"})) << live.Error();
    QuorlinUiTest::RunningProgram& program = live.Program();
    wxButton* pause = ButtonLabelled(live.Frame(), "Pause game", "Resume game");
    wxButton* step = ButtonLabelled(live.Frame(), "Step", "Step");
    ASSERT_TRUE(pause && step);
    ASSERT_TRUE(program.RunUntil([&] { return pause->IsEnabled(); }));
    ASSERT_EQ(live.Ask("dde: putv vrsn"), "44");
    QuorlinUiTest::Click(pause);
    ASSERT_TRUE(program.RunUntil([&] { return live.Ask("dde: putv paus") == "1"; }))
        << program.Session()->Latest()->controlError;
    // Only the pause button is awaited, since Step isn't expected to come on.
    EXPECT_TRUE(program.RunUntil([&] { return pause->GetLabel() == "Resume game" && pause->IsEnabled(); }));
    const long stopped = live.Tick();
    program.RunFor(500);
    EXPECT_EQ(live.Tick(), stopped);
    // Checked after the program has run for half a second beside the paused game, so a late
    // reading had its chance to turn Step on.
    EXPECT_FALSE(step->IsEnabled()) << "stepping needs build 45";
    QuorlinUiTest::Click(pause);
    ASSERT_TRUE(program.RunUntil([&] { return live.Ask("dde: putv paus") == "0"; }));
    EXPECT_TRUE(program.RunUntil([&] { return live.Tick() > stopped; }));
    EXPECT_TRUE(program.Session()->Latest()->controlError.empty())
        << program.Session()->Latest()->controlError;
}

} // namespace
