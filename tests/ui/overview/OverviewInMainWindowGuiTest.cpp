// The program's main window opens on the Overview tab, hands it every snapshot, and moves the game's
// camera when its "Show in game" button is clicked.
#include "ui/MainWindow.h"
#include "ui/tabs/overview/DriveRow.h"
#include "ui/tabs/overview/OverviewPanel.h"

#include "ui/GuiTest.h"
#include "ui/mainwindow/ScriptedSession.h"
#include "ui/overview/OverviewSnapshots.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/notebook.h>

#include <memory>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

// Each test drives a real QuorlinFrame through a ScriptedSession, so a snapshot or a click passes
// through the window's own wiring and not straight into the panel. The session serves both ends:
// tests publish snapshots to it and read back the commands the window sent.
class OverviewInMainWindowGui : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
        session = std::make_shared<ScriptedSession>();
        // Published before the frame is built, so the tests can expect Alba as the starting title
        // without calling Poll themselves.
        session->Publish(OverviewTest::Creatures3Snapshot());
        frame = new QuorlinFrame("Quorlin test", session);
        frame->Show();
        Pump();
        // dynamic_cast gives null both for a window that was not found and for one of another
        // type, so the two asserts below cover both cases.
        book = dynamic_cast<wxNotebook*>(FindByName(frame, "Application views"));
        overview = dynamic_cast<OverviewPanel*>(FindByName(frame, "Overview"));
        ASSERT_NE(book, nullptr);
        ASSERT_NE(overview, nullptr);
    }
    void TearDown() override {
        // A failed assert in SetUp skips the test body but still runs TearDown, so the frame may
        // not exist yet. Destroy may put off the deletion of a top-level window until events are
        // handled, hence the Pump after it.
        if (frame != nullptr)
            frame->Destroy();
        Pump();
    }

    // Finds the page by its tab text, so tests don't depend on page order. An unknown name leaves
    // the selection as it was.
    void SelectPage(const wxString& name) {
        for (std::size_t i = 0; i < book->GetPageCount(); ++i)
            if (book->GetPageText(i) == name)
                book->SetSelection(i);
        Pump();
    }
    wxString Title() const {
        // The title is the panel's first static text.
        for (wxWindow* child : overview->GetChildren())
            if (child->GetName() == "staticText")
                return child->GetLabel();
        return wxString();
    }

    std::shared_ptr<ScriptedSession> session;
    QuorlinFrame* frame = nullptr;
    wxNotebook* book = nullptr;
    OverviewPanel* overview = nullptr;
};

TEST_F(OverviewInMainWindowGui, IsTheFirstPageAndShowsTheCreature) {
    ASSERT_GE(book->GetPageCount(), 2u);
    EXPECT_EQ(book->GetPage(0), overview);
    EXPECT_EQ(book->GetPageText(0), "Overview");
    EXPECT_EQ(book->GetSelection(), 0);
    EXPECT_EQ(Title(), "Alba");
    EXPECT_EQ(FindByName(overview, "Target value")->GetLabel(), "Ball, #77");
}

TEST_F(OverviewInMainWindowGui, ASnapshotWhileAnotherPageIsShownWaitsForThePage) {
    SelectPage("Diagnostics");
    ASSERT_FALSE(overview->IsShownOnScreen());
    // Taken after the page is hidden, so the later comparisons count only what the two new
    // snapshots cause.
    const std::uint64_t refreshes = overview->RefreshCount();
    for (const char* name : {"Bern", "Cara"}) {
        EngineSnapshot next = OverviewTest::Creatures3Snapshot();
        next.creature.name = name;
        session->Publish(next);
        frame->Poll();
    }
    EXPECT_TRUE(overview->RefreshPending());
    EXPECT_EQ(overview->RefreshCount(), refreshes);
    EXPECT_EQ(Title(), "Alba");
    EXPECT_EQ(overview->History().Samples().size(), 3u); // recorded from every snapshot meanwhile

    // Two snapshots meanwhile, one refresh when the page comes back, with the newest.
    SelectPage("Overview");
    EXPECT_FALSE(overview->RefreshPending());
    EXPECT_EQ(overview->RefreshCount(), refreshes + 1);
    EXPECT_EQ(Title(), "Cara");
    // Alba, Bern and Cara make three points: the single refresh draws the whole history, including
    // the reading that was never shown.
    EXPECT_EQ(overview->DriveRowAt(0)->history.size(), 3u);
}

TEST_F(OverviewInMainWindowGui, ShowInGameAsksTheGameToShowTheTarget) {
    auto* button = dynamic_cast<wxButton*>(FindByName(overview, "Show target in game"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsShown());
    // The click is handed to the button's handler directly and handled before ProcessEvent
    // returns, so the command can be checked without pumping events.
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(session->commands.size(), 1u);
    EXPECT_EQ(session->commands[0].kind, CommandKind::ShowAgent);
    // 77 is the targetAgent set by Creatures3Snapshot.
    EXPECT_EQ(session->commands[0].agent, 77u);
}

} // namespace
