// The program's main window holds the Body tab, carries its locus and chemical into the inspection
// request (also right after a new creature made the tab drop its locus) and sends its set-chemical
// command through the frame's command submission.
#include "ui/MainWindow.h"
#include "ui/tabs/body/BodyPanel.h"

#include "BodySnapshots.h"
#include "ui/GuiTest.h"
#include "ui/mainwindow/ScriptedSession.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

// Each test gets its own scripted session and a real frame. The tests work the Body tab's controls
// by window name, then read what reached the session: `inspections` for requests, `commands` for
// sent commands.
class BodyInMainWindowGui : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
        session = std::make_shared<ScriptedSession>();
        // Published before the frame exists, so the tests can use the creature's rows without a
        // Poll of their own.
        session->Publish(*BodyTest::C3WithOrgans());
        frame = new QuorlinFrame("Quorlin test", session);
        frame->Show();
        Pump();
        book = dynamic_cast<wxNotebook*>(FindByName(frame, "Application views"));
        body = dynamic_cast<BodyPanel*>(FindByName(frame, "Body"));
        ASSERT_NE(book, nullptr);
        ASSERT_NE(body, nullptr);
        const int page = book->FindPage(body);
        // FindPage reports a miss as -1, which the casts below would turn into a huge page index.
        ASSERT_NE(page, wxNOT_FOUND);
        EXPECT_EQ(book->GetPageText(static_cast<std::size_t>(page)), "Body");
        // The tab renders only while it is shown, so without this step the chemical list would
        // have no rows to select.
        book->SetSelection(static_cast<std::size_t>(page));
        Pump();
        ASSERT_TRUE(body->IsShownOnScreen());
    }
    void TearDown() override {
        // TearDown runs even when an assertion in SetUp failed, possibly before the frame was
        // made.
        if (frame != nullptr)
            frame->Destroy();
        Pump();
    }
    // Searches below the Body tab only. A miss is recorded as a failure but still returns null,
    // which the helpers here dereference.
    template <typename T> T* Find(const char* name) {
        auto* window = dynamic_cast<T*>(FindByName(body, name));
        EXPECT_NE(window, nullptr) << name;
        return window;
    }
    void PickLocus(int item) { QuorlinUiTest::Pick(Find<wxChoice>("Locus selection"), item); }
    // Matches the index text in column 0, since a chemical's row depends on which others are
    // listed. An index that is not listed selects nothing and reports no failure.
    void SelectChemical(const wxString& index) {
        wxListCtrl* list = Find<wxListCtrl>("Chemical values");
        for (long i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItemText(i, 0) == index)
                list->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Pump(1);
    }
    void ClickSet(const wxString& value) {
        // ChangeValue sends no text event, so only the click makes the tab act on the value.
        Find<wxTextCtrl>("New chemical concentration")->ChangeValue(value);
        QuorlinUiTest::Click(Find<wxButton>("Set chemical concentration"));
    }
    const InspectionRequest& LastRequest() { return session->inspections.back(); }

    std::shared_ptr<ScriptedSession> session;
    // The frame is released through Destroy; book and body are its descendants and go with it.
    QuorlinFrame* frame = nullptr;
    wxNotebook* book = nullptr;
    BodyPanel* body = nullptr;
};

TEST_F(BodyInMainWindowGui, TheLocusAndChemicalReachTheRequest) {
    ASSERT_FALSE(session->inspections.empty());
    EXPECT_EQ(LastRequest().page, InspectionPage::BodyDetail);
    EXPECT_EQ(LastRequest().locus, std::nullopt);
    // Item 0 is None, so item 5 is the fifth locus, expected below as 1 1 2 0.
    PickLocus(5);
    EXPECT_EQ(LastRequest().locus, (std::optional<LocusQuery>(LocusQuery{1, 1, 2, 0})));
    SelectChemical("35");
    EXPECT_EQ(LastRequest().monitor.ledgerChemical, std::optional<std::int32_t>(35));

    // Another creature: the tab drops its locus while the frame hands it the snapshot, and the request
    // sent by the end of that poll no longer carries it.
    auto other = BodyTest::C3WithOrgans();
    other->creature.uniqueId = 43;
    other->captured->uniqueId = 43;
    session->Publish(*other);
    frame->Poll();
    EXPECT_EQ(body->CurrentLocusQuery(), std::nullopt);
    EXPECT_EQ(LastRequest().locus, std::nullopt);
    EXPECT_EQ(LastRequest().monitor.ledgerChemical, std::nullopt);
    EXPECT_EQ(LastRequest().page, InspectionPage::BodyDetail);
}

TEST_F(BodyInMainWindowGui, SetsAChemicalThroughTheFrame) {
    SelectChemical("35");
    ClickSet("0.25");
    ASSERT_EQ(session->commands.size(), 1u);
    EXPECT_EQ(session->commands[0].kind, CommandKind::SetChemical);
    EXPECT_EQ(session->commands[0].chemical, 35);
    EXPECT_EQ(session->commands[0].value, 0.25);
    EXPECT_EQ(Find<wxWindow>("Chemical change note")->GetLabel(), "Sent ATP = 0.25");

    // A refused command must show in two places: the tab's note and the frame's status bar, which
    // lies outside the tab and is therefore searched from the frame.
    session->acceptCommands = false;
    ClickSet("0.5");
    EXPECT_EQ(Find<wxWindow>("Chemical change note")->GetLabel(), "The game is busy. Try again in a moment.");
    auto* status = dynamic_cast<wxStatusBar*>(FindByName(frame, "status_line"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetStatusText(0), "The game is busy. Try again in a moment.");
}

} // namespace
