// The two Events tabs in the program's main window: each under its game's page masks, opened on one
// event by the frame (as the Learning tabs ask), their "Record events" boxes in the inspection
// request, and "Show in game" from a timeline row.
#include "ui/MainWindow.h"
#include "ui/tabs/c3events/C3EventsPanel.h"
#include "ui/tabs/events/EventsPanel.h"

#include "ui/GuiTest.h"
#include "ui/c3events/C3EventSnapshots.h"
#include "ui/events/ClassicEventSnapshots.h"
#include "ui/mainwindow/ScriptedSession.h"
#include "ui/widgets/DataTable.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>

#include <memory>
#include <vector>

namespace {

using QuorlinUiTest::Click;
using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

// Both panels exist in the frame whatever the game; what varies is whether the notebook has them
// as pages. Tests set the session's target and publish a snapshot first, then call Open, then ask
// PageOf.
class EventsInMainWindowGui : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
        session = std::make_shared<ScriptedSession>();
    }
    // Kept apart from SetUp so that a test can prepare the session before the frame is built on
    // it. A failed ASSERT in here returns to the test and does not end it.
    void Open() {
        frame = new QuorlinFrame("Quorlin test", session);
        frame->Show();
        Pump();
        book = dynamic_cast<wxNotebook*>(FindByName(frame, "Application views"));
        classic = dynamic_cast<EventsPanel*>(FindByName(frame, "Events"));
        c3 = dynamic_cast<C3EventsPanel*>(FindByName(frame, "C3 events"));
        ASSERT_NE(book, nullptr);
        ASSERT_NE(classic, nullptr);
        ASSERT_NE(c3, nullptr);
    }
    void TearDown() override {
        // The frame is still null when a test failed before Open. Destroy is used and not delete
        // because wxWidgets puts off deleting a top-level window; the Pump that follows gives it
        // the chance to go.
        if (frame != nullptr)
            frame->Destroy();
        Pump();
    }

    int PageOf(wxWindow* panel) const { return book->FindPage(panel); }
    wxString SelectedLabel() const {
        // wxNOT_FOUND is negative and must not reach the cast to size_t, so no selection yields an
        // empty label.
        const int selection = book->GetSelection();
        return selection == wxNOT_FOUND ? wxString() : book->GetPageText(static_cast<std::size_t>(selection));
    }
    // Returns a copy by value, which a test may still alter before publishing it, as the
    // early-build test does with the engine build.
    EngineSnapshot Creatures2(std::shared_ptr<const C2Details::Capture> capture) {
        EngineSnapshot s = *EventsTest::ClassicSnapshot(std::move(capture));
        return s;
    }

    std::shared_ptr<ScriptedSession> session;
    QuorlinFrame* frame = nullptr;
    wxNotebook* book = nullptr;
    EventsPanel* classic = nullptr;
    C3EventsPanel* c3 = nullptr;
};

TEST_F(EventsInMainWindowGui, Creatures3ShowsItsOwnEventsTabAndOpensAnEvent) {
    auto catalogue = std::make_shared<const Catalogue>();
    session->Publish(*C3EventsTest::MonitorSnapshot(C3EventsTest::MakeLog(9, 1, 50), catalogue));
    Open();
    EXPECT_NE(PageOf(c3), wxNOT_FOUND);
    EXPECT_EQ(PageOf(classic), wxNOT_FOUND);
    // Both panels carry the page label "Events", so the label cannot tell them apart; the page
    // number and the window name do.
    EXPECT_EQ(book->GetPageText(static_cast<std::size_t>(PageOf(c3))), "Events");
    // The program must start on another page, otherwise the selection check after OpenC3Event
    // would pass without any switch.
    ASSERT_NE(SelectedLabel(), "Events");

    // The classic panel exists but is not a page for this game, so the frame refuses instead of
    // opening it out of sight.
    EXPECT_FALSE(frame->OpenClassicEvent('S', 1));
    EXPECT_TRUE(frame->OpenC3Event(9, 33));
    Pump();
    EXPECT_EQ(book->GetSelection(), PageOf(c3));
    const long item = c3->Timeline().SelectedItem();
    ASSERT_GE(item, 0);
    EXPECT_EQ(c3->Timeline().Model().RowAtItem(item)->key, 33u);
    // Event 33 exists in log 9, so it is the log number alone that makes this call fail.
    EXPECT_FALSE(frame->OpenC3Event(8, 33));
}

TEST_F(EventsInMainWindowGui, Creatures3RecordBoxReachesTheRequest) {
    session->Publish(
        *C3EventsTest::MonitorSnapshot(C3EventsTest::MakeLog(9, 1, 5), std::make_shared<const Catalogue>()));
    Open();
    // Opening an event brings the tab to the front, so the box is clicked on the page in view.
    ASSERT_TRUE(frame->OpenC3Event(9, 2));
    Click(c3->RecordBox(), false);
    // Taking back() of an empty vector is undefined, hence the assert. The last entry is the
    // request most recently handed to the session.
    ASSERT_FALSE(session->inspections.empty());
    EXPECT_FALSE(session->inspections.back().monitor.recordEvents);
    Click(c3->RecordBox(), true);
    EXPECT_TRUE(session->inspections.back().monitor.recordEvents);
}

TEST_F(EventsInMainWindowGui, Creatures2ShowsTheClassicTabOpensAnEventAndShowsAnObject) {
    session->target.game = TargetGame::Creatures2;
    session->target.socket = true;
    // Each letter makes one event, numbered from 1, so "SATR" gives sequences 1 to 4: 'S' is 1,
    // and 99 below is not in the log.
    session->Publish(Creatures2(EventsTest::MakeCapture("SATR")));
    Open();
    ASSERT_NE(PageOf(classic), wxNOT_FOUND);
    EXPECT_EQ(PageOf(c3), wxNOT_FOUND);
    ASSERT_NE(SelectedLabel(), "Events");

    EXPECT_FALSE(frame->OpenC3Event(1, 1));
    EXPECT_FALSE(frame->OpenClassicEvent('S', 99));
    EXPECT_TRUE(frame->OpenClassicEvent('S', 1));
    Pump();
    EXPECT_EQ(book->GetSelection(), PageOf(classic));
    const long item = classic->Timeline().SelectedItem();
    ASSERT_GE(item, 0);
    EXPECT_EQ(classic->Timeline().Model().RowAtItem(item)->key, 1u);

    // Creatures 2 shows an object through the next reading's request.
    classic->Timeline().showAgentInGame(501);
    ASSERT_FALSE(session->inspections.empty());
    EXPECT_EQ(session->inspections.back().classic.focusAgent, 501);

    Click(classic->RecordBox(), false);
    ASSERT_FALSE(session->inspections.empty());
    EXPECT_FALSE(session->inspections.back().classic.recordEvents);
}

TEST_F(EventsInMainWindowGui, EarlyCreatures2BuildsHaveNoEventsTab) {
    session->target.game = TargetGame::Creatures2;
    EngineSnapshot early = Creatures2(EventsTest::MakeCapture("S"));
    // The capture still holds one event, so an empty log is not what keeps the page away.
    early.engineBuild = 44;
    session->Publish(early);
    Open();
    EXPECT_EQ(PageOf(classic), wxNOT_FOUND);
    EXPECT_EQ(PageOf(c3), wxNOT_FOUND);
}

// The page shows the log the moment the user first opens it, not a refresh or two later.
TEST_F(EventsInMainWindowGui, TheClassicTimelineIsFilledOnItsFirstShow) {
    session->target.game = TargetGame::Creatures2;
    session->target.socket = true;
    session->Publish(Creatures2(EventsTest::MakeCapture("SATR")));
    Open();
    ASSERT_NE(SelectedLabel(), "Events");
    // Polling by hand makes the frame take the snapshot while the page is hidden, without waiting
    // for a timer.
    frame->Poll();
    Pump();
    // SetSelection sends the page-change events, as a click on the page's tab would;
    // ChangeSelection would not.
    book->SetSelection(static_cast<std::size_t>(PageOf(classic)));
    // A single short pump, so that the rows must come from the show itself and not from a later
    // refresh.
    Pump(1);
    EXPECT_TRUE(classic->IsShownOnScreen());
    EXPECT_EQ(classic->Timeline().Model().ViewSize(), 4u);
    EXPECT_EQ(classic->Timeline().GetList()->GetItemCount(), 4);
}

TEST_F(EventsInMainWindowGui, TheCreatures3TimelineIsFilledOnItsFirstShow) {
    session->Publish(
        *C3EventsTest::MonitorSnapshot(C3EventsTest::MakeLog(9, 1, 5), std::make_shared<const Catalogue>()));
    Open();
    ASSERT_NE(SelectedLabel(), "Events");
    frame->Poll();
    Pump();
    // The same first-show path for the other panel: the five events are already with the frame,
    // and selecting the page has to list them.
    book->SetSelection(static_cast<std::size_t>(PageOf(c3)));
    Pump(1);
    EXPECT_TRUE(c3->IsShownOnScreen());
    EXPECT_EQ(c3->Timeline().Model().ViewSize(), 5u);
    EXPECT_EQ(c3->Timeline().GetList()->GetItemCount(), 5);
}

} // namespace
