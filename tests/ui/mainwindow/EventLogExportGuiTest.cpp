// "Export event log as CSV..." in the main window under Xvfb, fed by a scripted session: when the item
// is enabled, what the status line says for a snapshot without a log, the file it writes and the
// failures it reports. The save dialog and the error box are replaced by recording prompts.
#include "ui/MainWindow.h"

#include "describe/EventLogCsv.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/C3MonitorCapture.h"
#include "ui/GuiTest.h"
#include "ui/mainwindow/ScriptedSession.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

namespace {

// Has to match the id of the item in the main window's menu, because the tests reach the item only
// through it.
constexpr int kExportEventLog = 6018;

// Each test gets its own window, session and temporary folder. A test publishes a snapshot, has
// the window poll it, sends the menu command and then reads the status line, the recorded prompts
// and the file.
class EventLogExportTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
        session = std::make_shared<ScriptedSession>();
        frame = new QuorlinFrame("Quorlin - " QUORLIN_VERSION, session, [](QuorlinFrame&, wxWindow*) {});
        // Both prompts answer at once from the fixture's fields, so no modal dialog can hold up a
        // test. They capture the fixture, which therefore has to outlive the window's use of them.
        frame->SetEventLogPrompts({[this](wxWindow*, const wxString& name) {
                                       proposedNames.push_back(name);
                                       return chosenPath;
                                   },
                                   [this](wxWindow*, const wxString& message, const wxString& title) {
                                       errors.push_back(title + ": " + message);
                                   }});
        frame->Show();
        Pump();
        statusBar = dynamic_cast<wxStatusBar*>(FindByName(frame, "status_line"));
        ASSERT_NE(statusBar, nullptr);
        std::string pattern = (std::filesystem::temp_directory_path() / "quorlin-eventlog-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    // Also runs when SetUp stopped at a failed assertion, so the window may not exist and the
    // folder may be empty. Destroy on a top-level window only schedules the deletion; pumping
    // afterwards gives it the chance to happen.
    void TearDown() override {
        if (frame)
            frame->Destroy();
        Pump();
        std::error_code error;
        // The error code form keeps a failed removal from throwing out of the teardown.
        std::filesystem::remove_all(folder, error);
    }

    // Polls directly, so a test need not wait for the window to fetch the snapshot by itself.
    void PublishAndPoll(EngineSnapshot s) {
        session->Publish(std::move(s));
        frame->Poll();
    }
    // Sends the command straight to the window's handlers, which run before this returns. The
    // enabled state of the item is not consulted, so a test can export whatever ItemEnabled says.
    void Export() {
        wxCommandEvent event(wxEVT_MENU, kExportEventLog);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }
    bool ItemEnabled() const { return frame->GetMenuBar()->IsEnabled(kExportEventLog); }
    wxString Status() const { return statusBar->GetStatusText(0); }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A snapshot with the monitor supported and events numbered from 1, all with the same payload.
    // With zero events the capture is still attached, only empty. The space in the name lets a
    // test see how file names treat it.
    static EngineSnapshot C3WithLog(std::size_t events) {
        EngineSnapshot s;
        s.game = GameKind::Creatures3;
        s.monitorSupported = true;
        s.creature.name = "Ann Bee";
        auto capture = std::make_shared<C3Monitor::Capture>(CreatureIdentity{"Albia", "001-aaaa", 81});
        for (std::size_t i = 0; i < events; ++i) {
            auto event = std::make_shared<C3Monitor::Event>();
            event->sequence = static_cast<std::uint32_t>(i + 1);
            event->payload = C3Monitor::Aged{1, 2};
            capture->events.push_back(event);
        }
        s.monitorCapture = capture;
        return s;
    }

    std::shared_ptr<ScriptedSession> session;
    // Becomes null by itself once the window is deleted, so TearDown cannot destroy it twice.
    wxWeakRef<QuorlinFrame> frame;
    wxStatusBar* statusBar = nullptr;
    std::filesystem::path folder;
    // Left empty it stands for a cancelled dialog; a test sets it to choose a file.
    std::optional<wxString> chosenPath;
    std::vector<wxString> proposedNames;
    std::vector<wxString> errors;
};

} // namespace

TEST_F(EventLogExportTest, EnabledForTheMonitorAndTheDetailBuilds) {
    EXPECT_EQ(frame->GetMenuBar()->GetLabel(kExportEventLog), "Export event log as CSV...");
    EXPECT_FALSE(ItemEnabled()); // the placeholder: Creatures 3 / Docking Station without the monitor
    // An empty log is enough: the item follows what the game supports, not the number of events.
    EngineSnapshot c3 = C3WithLog(0);
    PublishAndPoll(c3);
    EXPECT_TRUE(ItemEnabled());
    c3.monitorSupported = false;
    PublishAndPoll(c3);
    EXPECT_FALSE(ItemEnabled());
    EngineSnapshot c2;
    c2.game = GameKind::Creatures2;
    // Builds 44 and 45 lie on either side of the limit for Creatures 2.
    c2.engineBuild = 44;
    PublishAndPoll(c2);
    EXPECT_FALSE(ItemEnabled());
    c2.engineBuild = 45;
    PublishAndPoll(c2);
    EXPECT_TRUE(ItemEnabled());
    EngineSnapshot c1;
    c1.game = GameKind::Creatures1;
    c1.engineBuild = 6;
    PublishAndPoll(c1);
    EXPECT_TRUE(ItemEnabled());
}

// Creatures 3 without a capture and Creatures 2 with a record but no details give different
// messages. Both stop before the dialog, so no name is proposed.
TEST_F(EventLogExportTest, SnapshotsWithoutALogSaySoAndAskForNothing) {
    EngineSnapshot c3;
    c3.game = GameKind::Creatures3;
    PublishAndPoll(c3);
    Export();
    EXPECT_EQ(Status(), "No events have been recorded for this creature");
    EngineSnapshot c2;
    c2.game = GameKind::Creatures2;
    c2.engineBuild = 45;
    c2.creatureRecord = std::make_shared<C2Monitor::Snapshot>();
    PublishAndPoll(c2);
    Export();
    EXPECT_EQ(Status(), "No event log to export");
    EXPECT_TRUE(proposedNames.empty());
}

TEST_F(EventLogExportTest, WritesTheLogToTheChosenFile) {
    const EngineSnapshot snapshot = C3WithLog(3);
    PublishAndPoll(snapshot);
    const std::filesystem::path path = folder / "log.csv";
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the export has to replace it.
    std::ofstream(path) << "old contents";
    chosenPath = wxString(path.string());
    Export();
    ASSERT_EQ(proposedNames.size(), 1u);
    EXPECT_TRUE(proposedNames[0].StartsWith("Quorlin_Ann_Bee_")) << proposedNames[0];
    EXPECT_TRUE(proposedNames[0].EndsWith(".csv"));
    // The time of the export varies, so only the length of the stamp is compared, against a sample
    // with the same layout.
    EXPECT_EQ(proposedNames[0].length(), wxString("Quorlin_Ann_Bee_20240305_090703.csv").length());
    std::ostringstream expected;
    // The expected text comes from the exporter itself: this checks that the window writes its
    // output unchanged, not the CSV format.
    ASSERT_TRUE(Describe::ExportC3EventsCsv(expected, snapshot));
    EXPECT_EQ(Read(path), expected.str());
    EXPECT_EQ(Status(), "Exported 3 events to " + path.string());
    EXPECT_TRUE(errors.empty());
    // Nothing but the file is left in the folder.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

// No path is chosen, so the dialog is asked once and the status line keeps its text.
TEST_F(EventLogExportTest, CancelledDialogWritesNothing) {
    PublishAndPoll(C3WithLog(1));
    const wxString before = Status();
    Export();
    EXPECT_EQ(proposedNames.size(), 1u);
    EXPECT_EQ(Status(), before);
    EXPECT_TRUE(errors.empty());
}

// Covers two ways to fail: a file that cannot be saved raises the error box, while a log the
// exporter refuses is reported on the status line alone.
TEST_F(EventLogExportTest, FailuresAreReported) {
    // A folder that cannot be made: below a plain file.
    std::ofstream(folder / "file") << "x";
    PublishAndPoll(C3WithLog(1));
    chosenPath = wxString((folder / "file" / "log.csv").string());
    Export();
    ASSERT_EQ(errors.size(), 1u);
    // With the system's reason for it.
    EXPECT_EQ(errors[0], "Export failed: Could not save the event log.\n\nCannot create the folder " +
                             (folder / "file").string() + ": Not a directory");

    // The exporter refuses a Creatures 3 log without a catalogue to name its events.
    EngineSnapshot noCatalogue = C3WithLog(1);
    noCatalogue.catalogue.reset();
    PublishAndPoll(noCatalogue);
    chosenPath = wxString((folder / "other.csv").string());
    Export();
    EXPECT_EQ(Status(), "Export failed: No catalogue is loaded to name the events with");
    // The refusal must not leave an empty or partial file at the chosen path.
    EXPECT_FALSE(std::filesystem::exists(folder / "other.csv"));
    // Still the one error from the first half, so the refusal opened no box.
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(EventLogExportTest, CreaturesTwoLogIsNamedAfterTheRecordsCreature) {
    EngineSnapshot c2;
    c2.game = GameKind::Creatures2;
    c2.engineBuild = 45;
    auto creature = std::make_shared<C2Monitor::Snapshot>();
    creature->game = GameKind::Creatures2;
    // The byte F6 is ö in the game's single-byte text and has to come out as the UTF-8 bytes C3
    // B6. The slash cannot be part of a file name, so it becomes an underscore there but stays in
    // the CSV.
    creature->name = "Bj\xF6rn/2";
    c2.creatureRecord = creature;
    auto capture = std::make_shared<C2Details::Capture>();
    // A default event is enough, since only the count and the header fields are checked.
    capture->events = {std::make_shared<C2Details::Event>()};
    c2.classicDetails = capture;
    PublishAndPoll(c2);
    chosenPath = wxString((folder / "c2.csv").string());
    Export();
    ASSERT_EQ(proposedNames.size(), 1u);
    EXPECT_TRUE(proposedNames[0].StartsWith(wxString::FromUTF8("Quorlin_Bj\xC3\xB6rn_2_")))
        << proposedNames[0];
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the file. The record sets no moniker or unid, hence the empty field and the 0.
    EXPECT_EQ(Read(folder / "c2.csv").rfind("creature,Bj\xC3\xB6rn/2,moniker,,unid,0,", 0), 0u);
    EXPECT_EQ(Status(), "Exported 1 events to " + (folder / "c2.csv").string());
}
