/*
 * Checks how Windows paths become paths of the host system, against a small Wine prefix built on
 * disk for each fixture test. Drive letters go through the links in dosdevices, existing
 * components take their spelling from the disk, and whatever cannot be resolved comes back as an
 * empty string. The last test needs no files and works on the process environment, which it puts
 * back afterwards.
 */
#include "platform/WindowsPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class WindowsPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in place, so it needs a mutable string, and
        // root can be set only after the call.
        std::string pattern = (fs::temp_directory_path() / "quorlin-winpath-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        prefix = root / "prefix";
        fs::create_directories(prefix / "drive_c" / "Program Files" / "Creatures Docking Station");
        fs::create_directories(prefix / "dosdevices");
        // The link's target is relative to dosdevices itself, so it leads to the prefix's drive_c.
        fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
        std::ofstream(prefix / "drive_c" / "Program Files" / "Creatures Docking Station" / "Machine.CFG")
            << "x";
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    fs::path prefix;
};

TEST_F(WindowsPathTest, DrivePathsResolveThroughThePrefixIgnoringCase) {
    // Expected paths keep the c: link instead of following it to drive_c. For "C:\.\Program
    // Files\\x" the "." and the empty component drop out, leaving c: + "/Program Files/x".
    const std::string c = (prefix / "dosdevices" / "c:").string();
    struct Case {
        const char* windows;
        std::string expected;
    } cases[] = {
        {"C:\\Program Files\\Creatures Docking Station\\machine.cfg",
         c + "/Program Files/Creatures Docking Station/Machine.CFG"},
        {"c:/PROGRAM FILES/creatures docking station/", c + "/Program Files/Creatures Docking Station"},
        // What does not exist yet keeps its spelling from the first unmatched component on.
        {"C:\\Program Files\\Missing\\Sub", c + "/Program Files/Missing/Sub"},
        {"C:\\.\\Program Files\\\\x", c + "/Program Files/x"},
        {"C:", c},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(Platform::ResolveWindowsPath(each.windows, prefix.string()), each.expected) << each.windows;
    }
}

TEST_F(WindowsPathTest, DrivePathWithoutPrefixOrDriveDoesNotResolve) {
    EXPECT_EQ(Platform::ResolveWindowsPath("C:\\Games", ""), "");
    // The prefix links only c:, so D: has nowhere to lead.
    EXPECT_EQ(Platform::ResolveWindowsPath("D:\\Games", prefix.string()), "");
    EXPECT_EQ(Platform::ResolveWindowsPath("C:\\Games", (root / "nothing").string()), "");
}

TEST_F(WindowsPathTest, RelativePathsGetSlashes) {
    // Separators are turned round and the trailing one goes; a leading ".." stays, as the next
    // line shows.
    EXPECT_EQ(Platform::ResolveWindowsPath("Catalogue\\Sub\\", prefix.string()), "Catalogue/Sub");
    EXPECT_EQ(Platform::ResolveWindowsPath("..\\My Worlds", prefix.string()), "../My Worlds");
}

TEST_F(WindowsPathTest, SystemPathsMatchIgnoringCase) {
    const std::string expected = (prefix / "drive_c" / "Program Files").string();
    EXPECT_EQ(Platform::MatchPathCaseInsensitive((prefix / "DRIVE_C" / "program files").string()), expected);
}

TEST(WinePrefix, FromTheEnvironment) {
    const char* saved = std::getenv("WINEPREFIX");
    // Copied before the environment changes, since setenv and unsetenv may invalidate what getenv
    // returned.
    const std::string keep = saved ? saved : "";
    ::setenv("WINEPREFIX", "/opt/prefix", 1);
    EXPECT_EQ(Platform::WinePrefix(), "/opt/prefix");
    ::unsetenv("WINEPREFIX");
    const char* home = std::getenv("HOME");
    // Without a usable HOME there is no default location to compare with, so the check is left
    // out.
    if (home != nullptr && *home != '\0') {
        EXPECT_EQ(Platform::WinePrefix(), std::string(home) + "/.wine");
    }
    if (saved) {
        ::setenv("WINEPREFIX", keep.c_str(), 1);
    }
}

} // namespace
