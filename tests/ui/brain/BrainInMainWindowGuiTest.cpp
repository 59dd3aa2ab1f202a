// The program's main window holds the Brain tab: its page in the games that read a brain, the
// inspection request it feeds, the commands it sends through the window's session, and OpenNeuron,
// which brings the tab and the neuron to the front.
#include "ui/MainWindow.h"
#include "ui/tabs/brain/BrainPanel.h"
#include "ui/tabs/brain/BrainPanelImpl.h"

#include "ui/GuiTest.h"
#include "ui/brain/BrainPanelSnapshots.h"
#include "ui/mainwindow/ScriptedSession.h"
#include "ui/widgets/WrappedText.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

// Runs a real QuorlinFrame on a ScriptedSession, so that snapshots go in through the session and
// requests and commands are read back from it. The session holds a Creatures 3 snapshot before the
// frame is built, and the notebook and the Brain tab are then found by their window names. A test
// either publishes another snapshot or works the tab's controls, and afterwards compares the
// notebook's pages, the tab's texts, or the session's recorded inspections and commands.
class BrainInMainWindowGui : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
        session = std::make_shared<ScriptedSession>();
        session->latest = BrainPanelSnapshots::Creatures3();
        frame = new QuorlinFrame("Quorlin test", session);
        frame->Show();
        Pump();
        book = dynamic_cast<wxNotebook*>(FindByName(frame, "Application views"));
        brain = dynamic_cast<BrainPanel*>(FindByName(frame, "Brain"));
        ASSERT_NE(book, nullptr);
        ASSERT_NE(brain, nullptr);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when an assertion ended SetUp early, so frame can still
        // be null here.
        if (frame != nullptr)
            frame->Destroy();
        // Destroy only queues a top-level window for deletion; it goes away once events are
        // processed.
        Pump();
    }
    // Stamps the snapshot with the next sequence number before the session gets it, then polls the
    // frame directly, so the expectations that follow already see the result.
    void Publish(std::shared_ptr<EngineSnapshot> snapshot) {
        snapshot->sequence = ++session->sequence;
        session->latest = std::move(snapshot);
        frame->Poll();
    }

    std::shared_ptr<ScriptedSession> session;
    QuorlinFrame* frame = nullptr;
    wxNotebook* book = nullptr;
    BrainPanel* brain = nullptr;
};

TEST_F(BrainInMainWindowGui, IsAPageOfTheGamesThatReadABrain) {
    const auto pageOfBrain = [&] { return book->FindPage(brain); };
    EXPECT_EQ(pageOfBrain(), 1);
    EXPECT_EQ(book->GetPageText(1), "Brain");
    Publish(BrainPanelSnapshots::Classic(GameKind::Creatures2, 44));
    EXPECT_EQ(pageOfBrain(), 1);
    Publish(BrainPanelSnapshots::Classic(GameKind::Creatures1, 6));
    EXPECT_EQ(pageOfBrain(), 1);
    // With the same game, 6 in the line above keeps the page and 5 removes it. FindPage only
    // compares window pointers, so a page that is gone gives wxNOT_FOUND.
    Publish(BrainPanelSnapshots::Classic(GameKind::Creatures1, 5));
    EXPECT_EQ(pageOfBrain(), wxNOT_FOUND);
}

TEST_F(BrainInMainWindowGui, OpenNeuronShowsTheTabAndTheNeuron) {
    ASSERT_EQ(book->GetSelection(), 0);
    frame->OpenNeuron(13, 1);
    Pump(2);
    EXPECT_EQ(book->GetSelection(), 1);
    EXPECT_TRUE(brain->IsShownOnScreen());
    auto* title = dynamic_cast<InspectorUi::WrappedText*>(FindByName(brain, "Brain neuron title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), "Decision neuron 1: push");
}

TEST_F(BrainInMainWindowGui, TheTabsNeedsReachTheInspectionRequest) {
    frame->OpenNeuron(13, 1);
    auto* connections = dynamic_cast<wxChoice*>(FindByName(brain, "Brain connections"));
    ASSERT_NE(connections, nullptr);
    connections->SetSelection(1);
    // SetSelection on a wxChoice sends no event, so the choice event a user would cause is built
    // and delivered by hand.
    wxCommandEvent pick(wxEVT_CHOICE, connections->GetId());
    pick.SetEventObject(connections);
    connections->GetEventHandler()->ProcessEvent(pick);
    ASSERT_FALSE(session->inspections.empty());
    EXPECT_EQ(session->inspections.back().connections, ConnectionsScope::LobeTracts);
    // The selected neuron's lobe holds the dendrites the tab lists.
    EXPECT_EQ(session->inspections.back().lobes, (std::vector<std::int32_t>{13}));
    // Pointing at the Combination lobe (or pausing) asks for its dendrites too.
    frame->SetUpdatesPaused(true);
    EXPECT_EQ(session->inspections.back().lobes, (std::vector<std::int32_t>{11, 13}));
    frame->SetUpdatesPaused(false);
    // Hidden, the tab asks for nothing.
    book->SetSelection(0);
    Pump(1);
    EXPECT_EQ(session->inspections.back().connections, ConnectionsScope::None);
}

TEST_F(BrainInMainWindowGui, CommandsGoToTheWindowsSession) {
    frame->OpenNeuron(13, 2);
    auto* value = dynamic_cast<wxTextCtrl*>(FindByName(brain, "Brain neuron state value"));
    auto* set = dynamic_cast<wxButton*>(FindByName(brain, "Brain set neuron state"));
    ASSERT_NE(value, nullptr);
    ASSERT_NE(set, nullptr);
    // ChangeValue sets the text without a text event. 0.25 has an exact binary form, which is why
    // the command's value can be compared with EXPECT_EQ below.
    value->ChangeValue("0.25");
    QuorlinUiTest::Click(set);
    ASSERT_EQ(session->commands.size(), 1u);
    EXPECT_EQ(session->commands[0].kind, CommandKind::SetNeuronState);
    EXPECT_EQ(session->commands[0].value, 0.25);
    auto* note = dynamic_cast<InspectorUi::WrappedText*>(FindByName(brain, "Brain stimulus note"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Text(), "Requested state 0 = 0.25");
    // From here the session refuses commands. The note is read through the same pointer as before,
    // so the tab has to change its text in place.
    session->acceptCommands = false;
    QuorlinUiTest::Click(set);
    EXPECT_EQ(note->Text(), "The game is busy. Try again in a moment.");
}

} // namespace
