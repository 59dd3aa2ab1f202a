/*
 * Derives the user's data, preferences and label folders from XDG_DATA_HOME, HOME and the account
 * entry, and creates the label folders. Each test gets a new home from the fixture, so a path
 * remembered from an earlier home would not match.
 */
#include "ui/app/UserFolders.h"

#include "ui/app/SettingsTestSupport.h"

#include <pwd.h>

namespace {

class UserFoldersTest : public SettingsTest::TemporaryHome {};

TEST_F(UserFoldersTest, DataFolderFollowsAnAbsoluteXdgDataHome) {
    EXPECT_EQ(Settings::UserDataFolder(), (dataHome / "Quorlin").string());
    EXPECT_EQ(Settings::PreferencesPath(), (dataHome / "Quorlin" / "preferences.ini").string());
    EXPECT_EQ(Settings::UserLabelFolder(), (dataHome / "Quorlin" / "data").string());
    ::setenv("XDG_DATA_HOME", (dataHome.string() + "//").c_str(), 1);
    // Paths are compared as text, so the two trailing slashes must be gone: "data//" still gives
    // "data/Quorlin".
    EXPECT_EQ(Settings::UserDataFolder(), (dataHome / "Quorlin").string());
}

TEST_F(UserFoldersTest, RelativeOrEmptyXdgDataHomeFallsBackToTheHomeFolder) {
    const std::string fallback = (home / ".local" / "share" / "Quorlin").string();
    for (const char* value : {"relative/data", "", "./data"}) {
        ::setenv("XDG_DATA_HOME", value, 1);
        EXPECT_EQ(Settings::UserDataFolder(), fallback) << value;
    }
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Settings::UserDataFolder(), fallback);
}

TEST_F(UserFoldersTest, WithoutHomeTheAccountsHomeFolderServes) {
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    std::string expected = entry->pw_dir;
    // An account whose home is "/" leaves an empty string here, so the expected path becomes
    // "/.local/share/Quorlin" without a doubled slash.
    while (!expected.empty() && expected.back() == '/')
        expected.pop_back();
    EXPECT_EQ(Settings::UserDataFolder(), expected + "/.local/share/Quorlin");
}

TEST_F(UserFoldersTest, LabelFoldersAreMadeWithTheirParents) {
    Settings::CreateUserLabelFolders(Settings::UserLabelFolder());
    for (const char* game : {"c1", "c2", "c3"})
        EXPECT_TRUE(std::filesystem::is_directory(DataFolder() / "data" / game)) << game;
}

TEST_F(UserFoldersTest, LabelFoldersThatCannotBeMadeAreNoError) {
    // A regular file stands where the folder belongs, so nothing can be created below it; the call
    // must return without throwing and leave the file alone.
    SettingsTest::WriteBytes(DataFolder(), "a file in the folder's place");
    Settings::CreateUserLabelFolders(Settings::UserLabelFolder());
    EXPECT_TRUE(std::filesystem::is_regular_file(DataFolder()));
}

} // namespace
