// The processor check in the real program. The failure path is forced with
// CREATURES_CPUCHECK_FORCE_FAIL, its Yes/No box answered with xdotool under Xvfb, and the browser
// replaced by a script that records the page it was asked to open.
#include "ui/GuiTest.h"
#include "ui/cpucheck/CheckProcessor.h"
#include "ui/mainwindow/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kProgram = std::string(QUORLIN_BIN_DIR) + "/quorlin";

// A home folder with a fake xdg-open first on the search path.
std::map<std::string, std::string> EnvironmentWithFakeBrowser(const std::string& home) {
    fs::create_directories(fs::path(home) / "bin");
    const fs::path opener = fs::path(home) / "bin/xdg-open";
    std::ofstream(opener) << "#!/bin/sh\necho \"$@\" > '" << home << "/opened.tmp' && mv '" << home
                          << "/opened.tmp' '" << home << "/opened'\n";
    fs::permissions(opener, fs::perms::owner_all);
    auto environment = QuorlinUiTest::GuiEnvironment(home);
    environment["PATH"] = home + "/bin:" + environment["PATH"];
    environment["CREATURES_CPUCHECK_FORCE_FAIL"] = "1";
    return environment;
}

std::string WaitForFile(const fs::path& path, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (fs::exists(path)) {
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }
        std::this_thread::sleep_for(50ms);
    }
    return {};
}

// The dialog program the check started: the program's child.
pid_t WaitForChild(pid_t parent, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    const std::string children =
        "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream in(children);
        long pid = 0;
        if (in >> pid && pid > 0)
            return static_cast<pid_t>(pid);
        std::this_thread::sleep_for(20ms);
    }
    return 0;
}

// The box of this run's dialog program, not one of another program on the same display.
std::string WaitForBox(const QuorlinUiTest::ChildProcess& quorlin) {
    const pid_t dialog = WaitForChild(quorlin.Pid(), 60s);
    if (dialog == 0)
        return {};
    return QuorlinUiTest::WaitForWindow("^Quorlin$", 60s, dialog);
}

// Presses the keys on the box until the program ends: other tests' windows on the same display can
// take the focus between the focus change and the key press. The exit code, or nothing.
std::optional<int> AnswerUntilExit(QuorlinUiTest::ChildProcess& quorlin, const std::string& box,
                                   const std::string& keys) {
    for (int attempt = 0; attempt < 30; ++attempt) {
        QuorlinUiTest::PressKeys(box, keys);
        if (auto code = quorlin.Wait(2s))
            return code;
    }
    return std::nullopt;
}

} // namespace

// Both answers in one test, one after the other: the box's name is the same for both.
TEST(ProcessorCheck, ForcedFailureAsksAndExitsWithCodeOne) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady());
    {
        const std::string home = QuorlinUiTest::MakeTempFolder();
        QuorlinUiTest::ChildProcess quorlin(kProgram, {}, EnvironmentWithFakeBrowser(home));
        ASSERT_TRUE(quorlin.Started());
        const std::string box = WaitForBox(quorlin);
        ASSERT_FALSE(box.empty()) << "no message box";
        EXPECT_EQ(AnswerUntilExit(quorlin, box, "Return"), std::optional<int>(1)); // Yes is the default
        const std::string opened = WaitForFile(fs::path(home) / "opened", 30s);
        // The download page of the build for older processors: one web address, nothing else.
        EXPECT_EQ(opened.rfind("https://", 0), 0u) << opened;
        EXPECT_EQ(opened.find(' '), std::string::npos) << opened;
        EXPECT_FALSE(fs::exists(fs::path(home) / ".local/share/Quorlin")) << "the program went on starting";
        fs::remove_all(home);
    }
    {
        const std::string home = QuorlinUiTest::MakeTempFolder();
        QuorlinUiTest::ChildProcess quorlin(kProgram, {}, EnvironmentWithFakeBrowser(home));
        const std::string box = WaitForBox(quorlin);
        ASSERT_FALSE(box.empty()) << "no message box";
        EXPECT_EQ(AnswerUntilExit(quorlin, box, "Escape"), std::optional<int>(1)); // No
        std::this_thread::sleep_for(500ms);
        EXPECT_FALSE(fs::exists(fs::path(home) / "opened")) << "the browser was opened after No";
        fs::remove_all(home);
    }
}

// Only the value "1", exactly, forces the failure path. Without a display the program itself then
// fails to start its toolkit with another exit code, which shows that the check let it through.
TEST(ProcessorCheck, OnlyExactlyOneForcesTheFailure) {
    struct Case {
        std::optional<std::string> value;
        bool forced;
    };
    const Case cases[] = {{"1", true},   {"0", false},   {"", false},          {"11", false},
                          {"1 ", false}, {"yes", false}, {std::nullopt, false}};
    for (const Case& c : cases) {
        const std::string home = QuorlinUiTest::MakeTempFolder();
        auto environment = QuorlinUiTest::GuiEnvironment(home);
        environment.erase("DISPLAY");
        if (c.value)
            environment["CREATURES_CPUCHECK_FORCE_FAIL"] = *c.value;
        QuorlinUiTest::ChildProcess quorlin(kProgram, {}, environment);
        const auto code = quorlin.Wait(60s);
        ASSERT_TRUE(code) << "value \"" << c.value.value_or("(unset)") << "\"";
        if (c.forced)
            EXPECT_EQ(*code, 1) << "value \"" << *c.value << "\"";
        else
            EXPECT_NE(*code, 1) << "value \"" << c.value.value_or("(unset)") << "\"";
        fs::remove_all(home);
    }
}

// Without its message box, the failure still says why on the standard error output: the dialog
// program missing beside the executable, one that cannot be executed (root too needs an execute bit), or
// one that finds no display. The exit code stays 1.
TEST(ProcessorCheck, AFailureWithoutItsBoxIsWrittenOut) {
    struct Case {
        const char* name;
        std::optional<fs::perms> dialog; // the dialog program beside the copy, with these permissions
        bool display;
        std::string reason; // how the last line ends
    };
    const Case cases[] = {
        {"missing", std::nullopt, true, "quorlin-cpucheck-dialog: No such file or directory.)\n"},
        {"not executable", fs::perms::owner_read | fs::perms::owner_write, true,
         "quorlin-cpucheck-dialog: Permission denied.)\n"},
        {"no display", fs::perms::owner_all, false,
         "quorlin-cpucheck-dialog could not open a window on the display.)\n"},
    };
    for (const Case& c : cases) {
        const std::string home = QuorlinUiTest::MakeTempFolder();
        ASSERT_FALSE(home.empty());
        // A copy of the program in a folder of its own, so that the check looks for its dialog there.
        const fs::path program = fs::path(home) / "bin" / "quorlin";
        fs::create_directories(program.parent_path());
        std::error_code linked;
        fs::create_hard_link(kProgram, program, linked);
        if (linked)
            fs::copy_file(kProgram, program);
        const fs::path dialog = program.parent_path() / "quorlin-cpucheck-dialog";
        if (c.dialog) {
            fs::copy_file(fs::path(QUORLIN_BIN_DIR) / "quorlin-cpucheck-dialog", dialog);
            fs::permissions(dialog, *c.dialog);
        }
        auto environment = QuorlinUiTest::GuiEnvironment(home);
        environment["CREATURES_CPUCHECK_FORCE_FAIL"] = "1";
        if (!c.display)
            environment.erase("DISPLAY");
        const std::string errors = home + "/errors.txt";
        QuorlinUiTest::ChildProcess quorlin(program.string(), {}, environment, "", errors);
        ASSERT_TRUE(quorlin.Started()) << c.name;
        EXPECT_EQ(quorlin.Wait(60s), std::optional<int>(1)) << c.name;
        const std::string text = WaitForFile(errors, 5s);
        // The toolkit may say first why it could not start.
        EXPECT_NE(text.find("This version of Quorlin needs a processor with AVX2 (most PCs from 2013 "
                            "onward).\nPlease download the compatibility version from https://"),
                  std::string::npos)
            << c.name << ":\n"
            << text;
        EXPECT_NE(text.find("(The message could not be shown in a window: "), std::string::npos)
            << c.name << ":\n"
            << text;
        EXPECT_TRUE(text.ends_with(c.reason)) << c.name << ":\n" << text;
        EXPECT_FALSE(fs::exists(fs::path(home) / ".local/share/Quorlin")) << "the program went on starting";
        fs::remove_all(home);
    }
}

// The feature test agrees with the compiler's own reading of the processor; the build for older
// processors runs on every x86-64 processor.
TEST(ProcessorCheck, FeatureTestMatchesTheBuildLevel) {
#ifdef QUORLIN_BUILT_FOR_BASELINE
    EXPECT_EQ(QuorlinProcessorSupported(), 1);
#elif defined(__clang__)
    GTEST_SKIP() << "this compiler cannot name the x86-64-v3 level";
#else
    EXPECT_EQ(QuorlinProcessorSupported() != 0, __builtin_cpu_supports("x86-64-v3") != 0);
#endif
}
