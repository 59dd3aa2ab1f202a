// The real program started under Xvfb with a temporary home folder: start-up creates the data folders,
// closing the window with Ctrl+W writes the connection target back to the settings file, and a
// rejected command line ends start-up before any data folder is made.
#include "ui/GuiTest.h"
#include "ui/mainwindow/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kProgram = std::string(QUORLIN_BIN_DIR) + "/quorlin";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(QuorlinStartup, CreatesTheDataFoldersAndWritesTheSettingsOnExit) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady());
    const std::string home = QuorlinUiTest::MakeTempFolder();
    ASSERT_FALSE(home.empty());
    QuorlinUiTest::ChildProcess quorlin(kProgram, {"--game", "c2", "--port", "20199"},
                                        QuorlinUiTest::GuiEnvironment(home));
    ASSERT_TRUE(quorlin.Started());
    const std::string window = QuorlinUiTest::WaitForWindow("^Quorlin - ", 60s, quorlin.Pid());
    ASSERT_FALSE(window.empty()) << "the main window did not appear";
    EXPECT_EQ(QuorlinUiTest::XdoTool({"getwindowname", window}, 5s).value_or(""), "Quorlin - Creatures 2\n");

    const fs::path userData = fs::path(home) / ".local/share/Quorlin";
    for (const char* game : {"c1", "c2", "c3"})
        EXPECT_TRUE(fs::is_directory(userData / "data" / game)) << game;

    // Again until it ends: another test's window can take the focus before the keys arrive.
    std::optional<int> code;
    for (int attempt = 0; attempt < 30 && !code; ++attempt) {
        QuorlinUiTest::PressKeys(window, "ctrl+w");
        code = quorlin.Wait(2s);
    }
    ASSERT_TRUE(code) << "the program did not end after Ctrl+W";
    EXPECT_EQ(*code, 0);

    const std::string settings = ReadFile(userData / "preferences.ini");
    EXPECT_NE(settings.find("[Engine]"), std::string::npos) << settings;
    EXPECT_NE(settings.find("ClassicSocket=1"), std::string::npos) << settings;
    EXPECT_NE(settings.find("ClassicPort=20199"), std::string::npos) << settings;
    EXPECT_NE(settings.find("C3Port=0"), std::string::npos) << settings;
    EXPECT_NE(settings.find("C3GameName="), std::string::npos) << settings;
    fs::remove_all(home);
}

TEST(QuorlinStartup, RejectedCommandLineEndsBeforeTheDataFolders) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady());
    const std::string home = QuorlinUiTest::MakeTempFolder();
    QuorlinUiTest::ChildProcess quorlin(kProgram, {"--game", "c3", "--port", "5000"},
                                        QuorlinUiTest::GuiEnvironment(home));
    ASSERT_TRUE(quorlin.Started());
    // The toolkit's error log shows the reason.
    const std::string window = QuorlinUiTest::WaitForWindow("^Quorlin Error$", 60s, quorlin.Pid());
    ASSERT_FALSE(window.empty());
    std::optional<int> code;
    for (int attempt = 0; attempt < 30 && !code; ++attempt) {
        QuorlinUiTest::PressKeys(window, "Return");
        code = quorlin.Wait(2s);
    }
    ASSERT_TRUE(code);
    EXPECT_NE(*code, 0);
    EXPECT_FALSE(fs::exists(fs::path(home) / ".local/share/Quorlin/data"));
    fs::remove_all(home);
}

// Asking for the usage is no failure: it is printed on the standard output and the program ends with
// success, without a window and without writing the settings.
TEST(QuorlinStartup, HelpPrintsTheUsageAndSucceeds) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady());
    const std::string home = QuorlinUiTest::MakeTempFolder();
    ASSERT_FALSE(home.empty());
    for (const char* option : {"--help", "-h"}) {
        const std::string output = home + "/usage.txt";
        QuorlinUiTest::ChildProcess quorlin(kProgram, {option}, QuorlinUiTest::GuiEnvironment(home), output);
        ASSERT_TRUE(quorlin.Started());
        const std::optional<int> code = quorlin.Wait(60s);
        ASSERT_TRUE(code) << option << ": the program did not end";
        EXPECT_EQ(*code, 0) << option;
        const std::string usage = ReadFile(output);
        for (const char* listed : {"--game", "--socket", "--c2-socket", "--port"})
            EXPECT_NE(usage.find(listed), std::string::npos) << option << ": " << listed << "\n" << usage;
    }
    EXPECT_FALSE(fs::exists(fs::path(home) / ".local/share/Quorlin/preferences.ini"));
    EXPECT_FALSE(fs::exists(fs::path(home) / ".local/share/Quorlin/data"));
    fs::remove_all(home);
}
