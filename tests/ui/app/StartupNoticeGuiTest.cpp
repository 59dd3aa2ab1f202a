// The program's own start-up path (settings, label stores, session, main window) with a temporary home:
// a settings file that cannot be read, one that cannot be written back as it was, and a user label file
// with a line of a hundred megabytes are each told in the new window's status line.
#include "ui/app/AppStartup.h"

#include "common/StandinProcess.h"
#include "labels/GameLabels.h"
#include "labels/LabelStore.h"
#include "session/EngineSession.h"
#include "ui/GuiTest.h"
#include "ui/MainWindow.h"
#include "ui/app/Settings.h"
#include "ui/app/SettingsMigration.h"
#include "ui/app/SettingsTestSupport.h"

#include <wx/log.h>
#include <wx/statusbr.h>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;
using SettingsTest::Fixture;
using SettingsTest::ReadBytes;
using SettingsTest::WriteBytes;

class StartupNotice : public SettingsTest::TemporaryHome {
protected:
    // Start-up as the application object runs it, from the settings step on; the status line's message.
    wxString Start() {
        Settings::InstallSettings();
        CreatureConnection::EngineTarget target;
        target.game = TargetGame::Creatures3;
        // An engine nobody runs: the window opens and looks for it.
        target.c3Instance = CreatureConnection::C3Instance{0, QuorlinTest::UniqueGameName(" startup"), ""};
        frame = AppStartup::ShowMainWindow(target, false, session);
        Pump();
        auto* bar = dynamic_cast<wxStatusBar*>(FindByName(frame, "status_line"));
        return bar != nullptr ? bar->GetStatusText(0) : wxString("(no status line)");
    }
    void TearDown() override {
        if (frame != nullptr)
            frame->Destroy();
        Pump();
        if (session)
            session->Stop();
        if (auto* file = dynamic_cast<Settings::PreferencesFile*>(wxConfigBase::Get(false)))
            file->DiscardChanges();
        // The label stores are the process's: the tests after this one find them as they were, empty
        // and without this home's user folders.
        for (LabelStore* store : {&C2Labels(), &C1Labels(), &C3Labels()}) {
            store->SetUserFolder("");
            LoadLabelFiles(*store, "");
        }
        SettingsTest::TemporaryHome::TearDown();
    }

    QuorlinFrame* frame = nullptr;
    std::shared_ptr<EngineSession> session;
};

TEST_F(StartupNotice, AllReadSaysNothing) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    WriteBytes(PreferencesFile(), "[View]\nAppearance=light\n");
    EXPECT_EQ(AppStartup::StartupNotice(), "");
    EXPECT_FALSE(Start().StartsWith("Default settings"));
}

TEST_F(StartupNotice, AnUnreadableSettingsFileIsToldAtOnce) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    wxLogNull quiet;
    const std::string original = Fixture("utf8_bom_with_invalid_bytes.ini");
    WriteBytes(PreferencesFile(), original);
    EXPECT_EQ(Start(), "Default settings in use: The settings file " + PreferencesFile().string() +
                           " is not valid text in its encoding. The file is left as it is.");
    wxConfigBase::Get()->Write("Engine/C3Port", 20001L); // as the exit does
    wxString error;
    EXPECT_FALSE(Settings::FlushSettings(error)) << "the file is never replaced";
    EXPECT_EQ(ReadBytes(PreferencesFile()), original);
}

TEST_F(StartupNotice, ASettingsFileWithBytesTheSettingsCannotKeepIsCopiedAndToldAtOnce) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    const std::string original("[Engine]\nC3GameName=Al\0bia\n[View]\r\nAppearance=dark\rx\n", 49);
    WriteBytes(PreferencesFile(), original);
    EXPECT_EQ(Start(), "The settings file " + PreferencesFile().string() +
                           " held bytes the settings cannot keep, such as a zero byte or a lone carriage "
                           "return; the file as it was is kept as " +
                           PreferencesFile().string() + ".orig");
    EXPECT_EQ(ReadBytes(PreferencesFile().string() + ".orig"), original);
}

TEST_F(StartupNotice, AHugeLabelLineIsRefusedAndToldAtOnce) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    const std::filesystem::path chemicals = DataFolder() / "data" / "c2" / "chemicals.txt";
    WriteBytes(chemicals,
               "1|Glucose here\n2|" + std::string(100u << 20, 'g') + "\n3|" + std::string(1000, 'h') + "\n");
    const wxString status = Start();
    EXPECT_EQ(status, "A label file line was not read: " + chemicals.string() +
                          ", line 2: the line is longer than 4096 bytes and was not read");
    EXPECT_EQ(C2Labels().FileLabel("chemicals.txt", 1), "Glucose here");
    EXPECT_EQ(C2Labels().FileLabel("chemicals.txt", 2), std::nullopt);
    EXPECT_EQ(C2Labels().FileLabel("chemicals.txt", 3).value_or("").size(), kMaxLabelTextBytes);

    // Both at once: the settings first.
    wxLogNull quiet;
    WriteBytes(PreferencesFile(), Fixture("utf8_bom_with_invalid_bytes.ini"));
    frame->Destroy();
    frame = nullptr;
    Pump();
    session->Stop();
    delete wxConfigBase::Set(nullptr);
    const wxString both = Start();
    EXPECT_TRUE(both.StartsWith("Default settings in use: ")) << both;
    EXPECT_NE(both.Find(". The file is left as it is. A label file line was not read: "), wxNOT_FOUND)
        << both;
}

} // namespace
