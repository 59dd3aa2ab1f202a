// The main window against the stand-in game: with updates paused, the status line still tells how old
// the last reading is, in whole seconds, and the age goes on counting while no reading arrives.
#include "ui/MainWindow.h"

#include "common/StandinProcess.h"
#include "session/EngineSession.h"
#include "ui/GuiTest.h"
#include "ui/mainwindow/RunningProgram.h"
#include "ui/mainwindow/ScriptedSession.h"

#include <gtest/gtest.h>
#include <wx/statusbr.h>
#include <wx/tglbtn.h>

#include <optional>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::PollUntil;
using QuorlinUiTest::Pump;

// The whole seconds of "Tick N, S s ago, updates paused", or nothing when the text has another form.
std::optional<unsigned long> PausedAge(const wxString& field2) {
    wxString rest;
    unsigned long seconds = 0;
    if (!field2.StartsWith("Tick ", &rest) || !rest.EndsWith(" s ago, updates paused", &rest))
        return std::nullopt;
    const wxString age = rest.AfterLast(' ');
    if (!rest.Contains(", ") || !age.ToULong(&seconds))
        return std::nullopt;
    return seconds;
}

} // namespace

TEST(PausedStatusAgainstTheStandin, TheAgeOfTheLastReadingGoesOnInWholeSeconds) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start()) << standin.Error();
    const CreatureConnection::EngineTarget target = QuorlinUiTest::TargetOf(standin);
    QuorlinUiTest::RunningProgram program;
    ASSERT_TRUE(program.Open(target)) << program.Error();
    QuorlinFrame* frame = program.Frame();
    auto* bar = dynamic_cast<wxStatusBar*>(FindByName(frame, "status_line"));
    auto* toggle = dynamic_cast<wxToggleButton*>(FindByName(frame, "Pause updates"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(toggle, nullptr);

    ASSERT_TRUE(PollUntil(frame, [&] { return bar->GetStatusText(2).EndsWith(" s ago"); }))
        << "no creature reading arrived: " << bar->GetStatusText(1) << " / " << bar->GetStatusText(2);
    toggle->SetValue(true);
    wxCommandEvent press(wxEVT_TOGGLEBUTTON, toggle->GetId());
    press.SetEventObject(toggle);
    press.SetInt(1);
    toggle->ProcessWindowEvent(press);

    // The final reading arrives; its age is then shown in whole seconds beside the paused note.
    ASSERT_TRUE(PollUntil(frame, [&] { return PausedAge(bar->GetStatusText(2)).has_value(); }))
        << bar->GetStatusText(2);
    // A second without a reading: the final one has come and gone.
    ASSERT_TRUE(PollUntil(frame, [&] { return PausedAge(bar->GetStatusText(2)).value_or(0) >= 1; }))
        << bar->GetStatusText(2);
    const unsigned long first = PausedAge(bar->GetStatusText(2)).value_or(0);
    const wxString tick = bar->GetStatusText(2).BeforeFirst(',');
    ASSERT_TRUE(PollUntil(
        frame, [&] { return PausedAge(bar->GetStatusText(2)).value_or(0) >= first + 2; }, 10000))
        << "the age did not count on while paused: " << bar->GetStatusText(2);
    EXPECT_EQ(bar->GetStatusText(2).BeforeFirst(','), tick) << "a reading arrived while paused";

    program.Close();
    standin.Stop();
}
