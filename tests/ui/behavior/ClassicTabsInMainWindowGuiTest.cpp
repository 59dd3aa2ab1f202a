// The Creatures 1 and 2 Learning tab and the Behavior tab in the program's main window: offered for
// Creatures 2 from build 45, and their links reaching the Events tab, which opens the event asked for.
#include "ui/MainWindow.h"

#include "engine/model/C2MonitorSnapshot.h"
#include "ui/tabs/behavior/BehaviorPanel.h"
#include "ui/tabs/events/EventsPanel.h"
#include "ui/tabs/learning/LearningPanel.h"

#include "ui/GuiTest.h"
#include "ui/events/ClassicEventSnapshots.h"
#include "ui/mainwindow/ScriptedSession.h"
#include "ui/widgets/DataTable.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

// Holds a main window over a scripted session that claims to be a Creatures 2 game on a socket.
// SetUp only prepares the session; a test calls Open with the build it wants, then works with the
// notebook and panels Open has looked up.
class ClassicTabsInMainWindowGui : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
        session = std::make_shared<ScriptedSession>();
        session->target.game = TargetGame::Creatures2;
        session->target.socket = true;
    }
    // The snapshot is published before the frame is built, so the build number is there from the
    // window's first look at the session. The three panels are looked up by name and must exist
    // for an old build too: a tab that is not offered is a panel that is no page of the notebook,
    // not a missing window.
    void Open(int build) {
        EngineSnapshot snapshot = *EventsTest::ClassicSnapshot(EventsTest::MakeCapture("SATRP"));
        snapshot.engineBuild = build;
        auto record = std::make_shared<C2Monitor::Snapshot>();
        record->game = GameKind::Creatures2;
        record->counter = 100;
        snapshot.creatureRecord = record;
        session->Publish(snapshot);
        frame = new QuorlinFrame("Quorlin test", session);
        frame->Show();
        Pump();
        book = dynamic_cast<wxNotebook*>(FindByName(frame, "Application views"));
        ASSERT_NE(book, nullptr);
        learning = dynamic_cast<LearningPanel*>(FindByName(frame, "Learning"));
        behavior = dynamic_cast<BehaviorPanel*>(FindByName(frame, "Behavior"));
        events = dynamic_cast<EventsPanel*>(FindByName(frame, "Events"));
        ASSERT_NE(learning, nullptr);
        ASSERT_NE(behavior, nullptr);
        ASSERT_NE(events, nullptr);
    }
    void TearDown() override {
        // The frame is still null if SetUp or Open stopped early. Destroying a top-level window is
        // deferred, so the Pump afterwards lets it really go before the next test.
        if (frame != nullptr)
            frame->Destroy();
        Pump();
    }
    // Gives the key of the row selected in the timeline, which is the event's number, or 0 with
    // nothing selected. The tests expect events 1 and 5, so 0 cannot pass for either.
    std::uint64_t OpenedEvent() const {
        const long item = events->Timeline().SelectedItem();
        return item < 0 ? 0 : events->Timeline().Model().RowAtItem(item)->key;
    }

    std::shared_ptr<ScriptedSession> session;
    QuorlinFrame* frame = nullptr;
    wxNotebook* book = nullptr;
    LearningPanel* learning = nullptr;
    BehaviorPanel* behavior = nullptr;
    EventsPanel* events = nullptr;
};

TEST_F(ClassicTabsInMainWindowGui, Creatures2From45OffersBothAndTheirLinksOpenTheEvent) {
    Open(45);
    ASSERT_NE(book->FindPage(learning), wxNOT_FOUND);
    ASSERT_NE(book->FindPage(behavior), wxNOT_FOUND);
    EXPECT_EQ(book->GetPageText(static_cast<std::size_t>(book->FindPage(behavior))), "Behavior");

    book->SetSelection(static_cast<std::size_t>(book->FindPage(behavior)));
    Pump();
    auto* stimuli = dynamic_cast<InspectorUi::DataTable*>(
        FindByName(behavior, "Hunger-related stimuli (newest first) table"));
    ASSERT_NE(stimuli, nullptr);
    // A bare row with just a key is enough: the link finds its event by the key alone.
    InspectorUi::DataRow row;
    row.key = 1;
    const InspectorUi::DataActivation open = stimuli->activationForRow(row);
    ASSERT_EQ(open.label, "Open event");
    open.action();
    Pump();
    EXPECT_EQ(book->GetSelection(), book->FindPage(events));
    EXPECT_EQ(OpenedEvent(), 1u);

    auto* interruptions = dynamic_cast<InspectorUi::DataTable*>(
        FindByName(behavior, "Rest interruptions (newest first) table"));
    // The Events tab is already in front by now, so only the selected event, moving from 1 to 5,
    // shows that this link worked.
    row.key = 5;
    interruptions->activationForRow(row).action();
    Pump();
    EXPECT_EQ(OpenedEvent(), 5u);
}

TEST_F(ClassicTabsInMainWindowGui, Creatures2Before45OffersNeither) {
    Open(44);
    EXPECT_EQ(book->FindPage(learning), wxNOT_FOUND);
    EXPECT_EQ(book->FindPage(behavior), wxNOT_FOUND);
}

} // namespace
