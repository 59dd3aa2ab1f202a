// The Creatures 3 Learning tab in the program's main window: it is the "Learning" page of Creatures 3 /
// Docking Station, its selected view decides whether tract captures are asked for, and its handlers
// reach the game and the Events tab through the frame.
#include "C3LearningSnapshots.h"
#include "ui/GuiTest.h"
#include "ui/MainWindow.h"
#include "ui/mainwindow/ScriptedSession.h"
#include "ui/tabs/c3learning/C3LearningPanel.h"
#include "ui/tabs/c3learning/SignalLog.h"
#include "ui/widgets/DataTable.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/weakref.h>

#include <algorithm>

namespace {

using namespace C3LearningTest;
using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

TEST(C3LearningMainWindow, TheLearningPageAsksForWhatItsViewShows) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady());
    auto session = std::make_shared<ScriptedSession>();
    wxWeakRef<QuorlinFrame> frame = new QuorlinFrame("Quorlin - " QUORLIN_VERSION, session);
    frame->Show();
    Pump();
    EngineSnapshot creature = MonitorSnapshot(MonitorCapture(4, {StimulusEvent(1, {0})}));
    session->Publish(creature);
    frame->Poll();

    auto* notebook = dynamic_cast<wxNotebook*>(FindByName(frame, "Application views"));
    ASSERT_NE(notebook, nullptr);
    auto* tab = dynamic_cast<C3LearningPanel*>(FindByName(frame, "C3 learning"));
    ASSERT_NE(tab, nullptr);
    const int page = notebook->FindPage(tab);
    ASSERT_GE(page, 0);
    EXPECT_EQ(notebook->GetPageText(static_cast<std::size_t>(page)), "Learning");

    notebook->SetSelection(static_cast<std::size_t>(page));
    Pump();
    frame->Poll();
    ASSERT_FALSE(session->inspections.empty());
    EXPECT_EQ(session->inspections.back().page, InspectionPage::Learning);
    EXPECT_TRUE(session->inspections.back().monitor.instinctQueue);
    EXPECT_TRUE(session->inspections.back().monitor.dreamKnowledge);

    // The signals view asks for no tract capture, and gets the monitor's rows.
    tab->Views()->SetSelection(2);
    Pump();
    EXPECT_EQ(session->inspections.back().page, InspectionPage::None);
    EXPECT_TRUE(session->inspections.back().monitor.dreamKnowledge);
    InspectorUi::DataTable* signals = tab->TableNamed("Learning signals");
    ASSERT_NE(signals, nullptr);
    ASSERT_EQ(signals->ShownCount(), 1u);
    ASSERT_EQ(tab->Signals().RowCount(), 1u);

    // Showing the stimulus's source asks the game to show that agent.
    const auto menu = signals->PrepareContextMenu(0);
    const auto show = std::find_if(menu.begin(), menu.end(),
                                   [](const auto& entry) { return entry.label == "Show #77 in game"; });
    ASSERT_NE(show, menu.end());
    signals->RunMenuEntry(*show);
    ASSERT_FALSE(session->commands.empty());
    EXPECT_EQ(session->commands.back().kind, CommandKind::ShowAgent);
    EXPECT_EQ(session->commands.back().agent, 77u);

    // Opening the signal's event brings the Events tab forward.
    ASSERT_EQ(menu.front().label, "Open event");
    signals->RunMenuEntry(menu.front());
    Pump();
    EXPECT_EQ(notebook->GetPageText(static_cast<std::size_t>(notebook->GetSelection())), "Events");

    notebook->SetSelection(static_cast<std::size_t>(page));
    tab->Views()->SetSelection(0);
    Pump();
    EXPECT_EQ(session->inspections.back().page, InspectionPage::Learning);
    frame->Destroy();
    Pump();
}

} // namespace
