// The program's main window holds the History tab on its notebook in every game, hands it every
// snapshot also while another page is shown, empties it when another creature is chosen, and runs its
// export from the File menu.
#include "ui/MainWindow.h"
#include "ui/tabs/history/HistoryPanel.h"

#include "ui/GuiTest.h"
#include "ui/history/HistorySnapshots.h"
#include "ui/mainwindow/ScriptedSession.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/memconf.h>
#include <wx/notebook.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

// Each test builds a real frame around a scripted session. The tests put snapshots in the session,
// poll the frame by hand and then look at the notebook page, so the whole path from session to
// recorder is exercised.
class HistoryInMainWindowGui : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
        // Set returns the config that was installed before, which the caller then owns and
        // deletes. The settings live in memory, so no test reads or changes stored ones.
        delete wxConfigBase::Set(new wxMemoryConfig());
        session = std::make_shared<ScriptedSession>();
        // The first reading is in place before the frame exists, so the frame has something to
        // record at once. The tests count on this: one sample is there before any Publish.
        session->latest = Reading(1);
        frame = new QuorlinFrame("Quorlin test", session);
        frame->Show();
        Pump();
        book = dynamic_cast<wxNotebook*>(FindByName(frame, "Application views"));
        history = dynamic_cast<HistoryPanel*>(FindByName(frame, "History"));
    }
    // A failed assertion in SetUp still leads here, with frame possibly null. Destroy defers the
    // deletion of a top-level window, so events are pumped while the memory config is still
    // installed.
    void TearDown() override {
        if (frame != nullptr)
            frame->Destroy();
        Pump();
        delete wxConfigBase::Set(nullptr);
    }

    // The tick follows the sequence number, so sequence 2 is a reading at tick 102 and later
    // readings advance both.
    std::shared_ptr<const EngineSnapshot> Reading(std::uint64_t sequence,
                                                  GameKind game = GameKind::Creatures3) {
        EngineSnapshot s = game == GameKind::Creatures3
                               ? HistoryTest::C3Snapshot(sequence, static_cast<std::int32_t>(100 + sequence))
                               : HistoryTest::ClassicSnapshot(
                                     game, sequence, static_cast<std::int32_t>(100 + sequence), false, true);
        // The roster copies the pinned identity, so it has to be filled before the pin is cleared.
        // Its first entry is therefore the creature that the reading describes.
        s.roster = {CreatureEntry{*s.pinned, "Alice", 0},
                    CreatureEntry{CreatureIdentity{"Albia", "002", 7}, "Bo", 0}};
        s.pinned.reset(); // following the game's selection
        return HistoryTest::Shared(std::move(s));
    }
    // Polling directly delivers the snapshot without waiting for a timer.
    void Publish(std::shared_ptr<const EngineSnapshot> snapshot) {
        session->latest = std::move(snapshot);
        frame->Poll();
    }
    int PageOf(const wxString& label) {
        for (std::size_t i = 0; i < book->GetPageCount(); ++i)
            if (book->GetPageText(i) == label)
                return static_cast<int>(i);
        return wxNOT_FOUND;
    }

    std::shared_ptr<ScriptedSession> session;
    QuorlinFrame* frame = nullptr;
    wxNotebook* book = nullptr;
    HistoryPanel* history = nullptr;
};

TEST_F(HistoryInMainWindowGui, IsAPageInEveryGameAndRecordsWhileAnotherPageIsShown) {
    ASSERT_NE(book, nullptr);
    ASSERT_NE(history, nullptr);
    ASSERT_NE(PageOf("History"), wxNOT_FOUND);
    EXPECT_EQ(history->Recorder().Count(), 1u);
    const int diagnostics = PageOf("Diagnostics");
    ASSERT_NE(diagnostics, wxNOT_FOUND);
    book->SetSelection(static_cast<std::size_t>(diagnostics));
    Pump();
    // Without this check the page might still be visible, and the counts below would prove nothing
    // about recording in the background.
    ASSERT_FALSE(history->IsShownOnScreen());
    Publish(Reading(2));
    Publish(Reading(3));
    EXPECT_EQ(history->Recorder().Count(), 3u);
    for (GameKind game : {GameKind::Creatures2, GameKind::Creatures1}) {
        Publish(Reading(10 + static_cast<std::uint64_t>(game), game));
        EXPECT_NE(PageOf("History"), wxNOT_FOUND);
        EXPECT_EQ(history->Game(), game);
        // A change of game starts a new record, so the three earlier samples are gone and just the
        // new reading counts.
        EXPECT_EQ(history->Recorder().Count(), 1u);
    }
}

TEST_F(HistoryInMainWindowGui, ChoosingAnotherCreatureEmptiesTheHistory) {
    ASSERT_NE(history, nullptr);
    Publish(Reading(2));
    ASSERT_EQ(history->Recorder().Count(), 2u);
    auto* choice = dynamic_cast<wxChoice*>(FindByName(frame, "Creature selection"));
    ASSERT_NE(choice, nullptr);
    ASSERT_GE(choice->GetCount(), 3u);
    // The roster has two creatures, so with three or more entries, index 2 exists.
    QuorlinUiTest::Pick(choice, 2);
    EXPECT_TRUE(history->Recorder().Empty());
}

TEST_F(HistoryInMainWindowGui, TheFileMenuExportsTheRecordedHistory) {
    ASSERT_NE(history, nullptr);
    std::string pattern = (std::filesystem::temp_directory_path() / "quorlin-history-XXXXXX").string();
    // mkdtemp replaces the six X characters inside the string itself, so pattern holds the real
    // folder name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path target = std::filesystem::path(pattern) / "quorlin-history.csv";
    int asked = 0;
    history->SetExportPrompts({[&](wxWindow*) {
                                   ++asked;
                                   return std::optional<wxString>(target.string());
                               },
                               [](wxWindow*, const wxString& message, const wxString&) {
                                   ADD_FAILURE() << message.utf8_string();
                               }});
    Publish(Reading(2));
    // The command goes straight to the frame's handler under the menu item's number, which must
    // match the id the frame binds for the export.
    wxCommandEvent command(wxEVT_MENU, 6017);
    command.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_EQ(asked, 1);
    std::ostringstream expected;
    ASSERT_TRUE(history->Recorder().WriteHistoryCsv(expected));
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              expected.str());
    std::filesystem::remove_all(pattern);
}

} // namespace
