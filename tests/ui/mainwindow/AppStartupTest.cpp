// The real program started under Xvfb with a temporary home folder: start-up creates the data folders,
// closing the window with Ctrl+W writes the connection target back to the settings file, and a
// rejected command line ends start-up before any data folder is made.
#include "ui/GuiTest.h"
#include "ui/mainwindow/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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

namespace {

void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Presses the keys on the window until the program ends; its exit code, or nothing.
std::optional<int> PressUntilExit(QuorlinUiTest::ChildProcess& quorlin, const std::string& window,
                                  const std::string& keys) {
    std::optional<int> code;
    for (int attempt = 0; attempt < 30 && !code; ++attempt) {
        QuorlinUiTest::PressKeys(window, keys);
        code = quorlin.Wait(2s);
    }
    return code;
}

} // namespace

// A settings file holding bytes the settings cannot keep (a zero byte, a lone carriage return) is kept
// beside itself before the exit writes the settings; a user label file with a line of a hundred
// megabytes neither stops nor slows the window.
TEST(QuorlinStartup, ASettingsFileThatCannotBeKeptIsCopiedBeforeTheExitWritesIt) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady());
    const std::string home = QuorlinUiTest::MakeTempFolder();
    ASSERT_FALSE(home.empty());
    const fs::path userData = fs::path(home) / ".local/share/Quorlin";
    const std::string original("[Engine]\nC3GameName=Al\0bia\n[View]\rAppearance=light\n", 48);
    WriteBytes(userData / "preferences.ini", original);
    WriteBytes(userData / "data/c2/chemicals.txt", "1|Mine\n2|" + std::string(100u << 20, 'x') + "\n");
    QuorlinUiTest::ChildProcess quorlin(kProgram, {"--game", "c2", "--port", "20198"},
                                        QuorlinUiTest::GuiEnvironment(home));
    ASSERT_TRUE(quorlin.Started());
    const std::string window = QuorlinUiTest::WaitForWindow("^Quorlin - ", 60s, quorlin.Pid());
    ASSERT_FALSE(window.empty()) << "the main window did not appear";
    EXPECT_EQ(ReadBytes(userData / "preferences.ini.orig"), original) << "copied at start-up";
    const std::optional<int> code = PressUntilExit(quorlin, window, "ctrl+w");
    ASSERT_TRUE(code) << "the program did not end after Ctrl+W";
    EXPECT_EQ(*code, 0);
    EXPECT_EQ(ReadBytes(userData / "preferences.ini.orig"), original);
    const std::string written = ReadBytes(userData / "preferences.ini");
    EXPECT_NE(written.find("ClassicPort=20198"), std::string::npos) << written;
    EXPECT_EQ(written.find('\0'), std::string::npos);
    fs::remove_all(home);
}

// A settings file that cannot be read is never replaced: the exit says that the settings could not be
// saved, and the file keeps its bytes.
TEST(QuorlinStartup, AnUnreadableSettingsFileIsReportedAtExitAndKept) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady());
    const std::string home = QuorlinUiTest::MakeTempFolder();
    ASSERT_FALSE(home.empty());
    const fs::path settings = fs::path(home) / ".local/share/Quorlin/preferences.ini";
    const std::string original =
        ReadBytes(fs::path(QUORLIN_FIXTURES) / "settings/utf8_bom_with_invalid_bytes.ini");
    ASSERT_FALSE(original.empty());
    WriteBytes(settings, original);
    QuorlinUiTest::ChildProcess quorlin(kProgram, {"--game", "c2", "--port", "20197"},
                                        QuorlinUiTest::GuiEnvironment(home));
    ASSERT_TRUE(quorlin.Started());
    const std::string window = QuorlinUiTest::WaitForWindow("^Quorlin - ", 60s, quorlin.Pid());
    ASSERT_FALSE(window.empty()) << "the main window did not appear";
    std::string box;
    for (int attempt = 0; attempt < 30 && box.empty(); ++attempt) {
        QuorlinUiTest::PressKeys(window, "ctrl+w");
        box = QuorlinUiTest::WaitForWindow("^Quorlin$", 2s, quorlin.Pid());
    }
    ASSERT_FALSE(box.empty()) << "no message at exit";
    const std::optional<int> code = PressUntilExit(quorlin, box, "Return");
    ASSERT_TRUE(code);
    EXPECT_EQ(ReadBytes(settings), original);
    EXPECT_EQ(ReadBytes(settings.string() + ".orig"), "") << "nothing to copy: the file is not replaced";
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
