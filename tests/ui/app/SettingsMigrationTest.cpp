/*
 * Tests how the program settles at start on where its settings live: a preferences file, or the
 * old registry key as a fallback. A test prepares the two places, lets ChooseSettings decide, and
 * compares the reported source with the files and the key left on disk. The rule running through
 * them is that the old key goes only once nothing in it can be lost; on any doubt it stays and no
 * half-made file remains. Hooks let a test step in during the move, to make a file appear or to
 * spoil the temporary copy.
 */
#include "ui/app/SettingsMigration.h"
#include "ui/app/RegistryConfig.h"
#include "ui/app/Settings.h"

#include "ui/app/SettingsTestSupport.h"

#include <wx/log.h>

namespace {

using Platform::RegistryStore;
using Platform::RegistryValue;
using Settings::SettingsSource;
using SettingsTest::ReadBytes;
using SettingsTest::WriteBytes;

// Has to be the key that DefaultSettingsLocations() names, or ChooseSettings would not find the
// values filled in here.
constexpr const char* kOldKey = "HKEY_CURRENT_USER\\Software\\Quorlin";

class SettingsMigrationTest : public SettingsTest::TemporaryHome {
protected:
    // Puts values into the registry store's file, as an earlier build left them.
    template <typename Fill> void FillRegistry(Fill fill) {
        // Loading first makes this an edit of the present file, so a second call adds to or
        // removes from what an earlier one left.
        RegistryStore store(RegistryFile().string());
        std::string error;
        ASSERT_TRUE(store.Load(error)) << error;
        fill(store);
        ASSERT_TRUE(store.Save(error)) << error;
    }

    std::unique_ptr<RegistryStore> LoadRegistry() const {
        auto store = std::make_unique<RegistryStore>(RegistryFile().string());
        std::string error;
        EXPECT_TRUE(store->Load(error)) << error;
        return store;
    }

    // Stands for one program start. The locations are worked out anew on each call, and with the
    // default hooks nothing interferes with the move.
    Settings::SettingsChoice Choose(const Settings::MigrationHooks& hooks = {}) {
        return Settings::ChooseSettings(Settings::DefaultSettingsLocations(), hooks);
    }

    // Six values, at the root, one level down and two levels down, as numbers, strings and bytes.
    // The test of the move counts on there being six. Being static, it can be passed to
    // FillRegistry as it is or called from a lambda that captures nothing.
    static void FillTypical(RegistryStore& store) {
        store.SetValue(kOldKey, "FirstRun", RegistryValue::Dword(0));
        store.SetValue(std::string(kOldKey) + "\\Engine", "C3GameName",
                       RegistryValue::String("Docking Station"));
        store.SetValue(std::string(kOldKey) + "\\Engine", "C3Port", RegistryValue::Dword(20001));
        store.SetValue(std::string(kOldKey) + "\\Engine", "ClassicSocket", RegistryValue::Dword(1));
        store.SetValue(std::string(kOldKey) + "\\View", "Appearance", RegistryValue::String("dark"));
        store.SetValue(std::string(kOldKey) + "\\History\\Series", "C3",
                       RegistryValue::Binary({0, 1, 2, 255}));
    }

    // Reads the file again on each call, so it shows what a choice left on disk.
    bool OldKeyExists() const { return LoadRegistry()->KeyExists(kOldKey); }
};

TEST_F(SettingsMigrationTest, NeitherFileNorOldKeyGivesANewFileWrittenOnlyWhenASettingIs) {
    auto choice = Choose();
    EXPECT_EQ(choice.source, SettingsSource::NewFile);
    ASSERT_NE(dynamic_cast<Settings::PreferencesFile*>(choice.config.get()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(PreferencesFile()));
    choice.config->Write("View/Appearance", wxString("light"));
    // Destroying the configuration before the file is read keeps the check independent of whether
    // Write saves at once or later.
    choice.config.reset();
    EXPECT_EQ(ReadBytes(PreferencesFile()), "[View]\nAppearance=light\n");
}

TEST_F(SettingsMigrationTest, OldSettingsMoveIntoTheFileUnderTheSamePathsAndTheKeyGoes) {
    FillRegistry([](RegistryStore& store) {
        FillTypical(store);
        // A neighbouring key of another program, which must survive when the old key is deleted.
        store.SetValue("HKEY_CURRENT_USER\\Software\\Gameware Development\\Docking Station", "Main Directory",
                       RegistryValue::String("C:\\DS"));
    });
    auto choice = Choose();
    EXPECT_EQ(choice.source, SettingsSource::MovedFile);
    ASSERT_NE(dynamic_cast<Settings::PreferencesFile*>(choice.config.get()), nullptr);
    ASSERT_TRUE(std::filesystem::exists(PreferencesFile()));
    // Exactly one file: the temporary copy used for the move must be gone.
    EXPECT_EQ(FilesIn(DataFolder()), std::vector<std::string>{"preferences.ini"});

    wxConfigBase& config = *choice.config;
    // The default of -1 differs from the stored 0, so a lost value cannot pass for a moved one.
    EXPECT_EQ(config.ReadLong("/FirstRun", -1), 0);
    EXPECT_EQ(config.Read("Engine/C3GameName", ""), "Docking Station");
    EXPECT_EQ(config.ReadLong("Engine/C3Port", 0), 20001);
    EXPECT_TRUE(config.ReadBool("Engine/ClassicSocket", false));
    EXPECT_EQ(config.Read("View/Appearance", ""), "dark");
    wxMemoryBuffer series;
    ASSERT_TRUE(config.Read("History/Series/C3", &series));
    // Fatal, because the next check reads the fourth byte and needs all four to be there.
    ASSERT_EQ(series.GetDataLen(), 4u);
    EXPECT_EQ(static_cast<const unsigned char*>(series.GetData())[3], 255);
    // As many entries as FillTypical stored, so the move neither dropped nor added one.
    EXPECT_EQ(Settings::CollectEntries(config).size(), 6u);

    const auto store = LoadRegistry();
    EXPECT_FALSE(store->KeyExists(kOldKey));
    EXPECT_TRUE(store->KeyExists("HKEY_CURRENT_USER\\Software\\Gameware Development\\Docking Station"));
}

// Only empty keys exist here, so there is nothing to move. The old key goes at once, the source is
// NewFile and not MovedFile, and no file is made until a setting is written.
TEST_F(SettingsMigrationTest, OldKeyWithoutValuesIsDeletedAndAnEmptyFileConfigurationUsed) {
    FillRegistry([](RegistryStore& store) { store.CreateKey(std::string(kOldKey) + "\\Engine"); });
    auto choice = Choose();
    EXPECT_EQ(choice.source, SettingsSource::NewFile);
    EXPECT_EQ(choice.config->GetNumberOfEntries(true), 0u);
    EXPECT_FALSE(std::filesystem::exists(PreferencesFile()));
    EXPECT_FALSE(OldKeyExists());
}

// Integers move as signed numbers of their stored width: Dword 0xFFFFFFFF and a Qword with all
// bits set both read as -1, while 0x123456789 needs more than 32 bits and must not be cut. Strings
// keep their variable references as text, although wxConfigBase is able to expand such references
// when reading.
TEST_F(SettingsMigrationTest, NumbersAndExpandableStringsMoveAsTheyWereStored) {
    FillRegistry([](RegistryStore& store) {
        store.SetValue(kOldKey, "AllBits", RegistryValue::Dword(0xFFFFFFFFu));
        store.SetValue(kOldKey, "Wide", RegistryValue::Qword(0x123456789ull));
        store.SetValue(kOldKey, "Negative64", RegistryValue::Qword(~0ull));
        store.SetValue(kOldKey, "WindowsPath", RegistryValue::ExpandString("%USERPROFILE%\\Creatures"));
        store.SetValue(kOldKey, "UnixPath", RegistryValue::ExpandString("$HOME/Creatures"));
    });
    auto choice = Choose();
    ASSERT_EQ(choice.source, SettingsSource::MovedFile);
    EXPECT_EQ(choice.config->ReadLong("AllBits", 0), -1);
    EXPECT_EQ(choice.config->ReadLong("Wide", 0), 0x123456789L);
    EXPECT_EQ(choice.config->ReadLong("Negative64", 0), -1);
    EXPECT_EQ(choice.config->Read("WindowsPath", ""), "%USERPROFILE%\\Creatures");
    EXPECT_EQ(choice.config->Read("UnixPath", ""), "$HOME/Creatures");
}

// One value that stops the move. It is added on top of FillTypical's six; "what" only labels a
// failure.
struct UnmovableCase {
    const char* what;
    // Appended directly to kOldKey, so it is either empty for the key itself or begins with a
    // backslash.
    const char* subKey;
    const char* name;
    RegistryValue value;
};

// WithParamInterface adds the parameter to a fixture that already derives from a GoogleTest base,
// so the parameterised test keeps the helpers above.
class UnmovableSettingsTest : public SettingsMigrationTest,
                              public testing::WithParamInterface<UnmovableCase> {};

// The move is all or nothing: one value that cannot be carried over holds back the six that could.
// Moving only those and deleting the key would lose the seventh.
TEST_P(UnmovableSettingsTest, NoFileIsWrittenTheKeyStaysAndTheRegistryServesThisRun) {
    const UnmovableCase& c = GetParam();
    FillRegistry([&c](RegistryStore& store) {
        FillTypical(store);
        store.SetValue(std::string(kOldKey) + c.subKey, c.name, c.value);
    });
    auto choice = Choose();
    EXPECT_EQ(choice.source, SettingsSource::Registry) << c.what;
    ASSERT_NE(dynamic_cast<Settings::RegistryConfig*>(choice.config.get()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / "preferences.ini"));
    // Not even a temporary copy may stay behind.
    EXPECT_EQ(FilesIn(DataFolder()), std::vector<std::string>{});
    EXPECT_TRUE(OldKeyExists());

    // The run reads and writes the old key itself.
    EXPECT_EQ(choice.config->Read("View/Appearance", ""), "dark");
    EXPECT_EQ(choice.config->ReadLong("Engine/C3Port", 0), 20001);
    EXPECT_TRUE(choice.config->Write("Engine/C3Port", 20002L));
    // Read from a freshly loaded store, so the change has reached the file while the configuration
    // is still open.
    EXPECT_EQ(LoadRegistry()->GetValue(std::string(kOldKey) + "\\Engine", "C3Port"),
              RegistryValue::Dword(20002));
}

// Each case lacks a faithful place in the file. A multi-string is a list, which is no wxConfigBase
// entry type, and an unnamed value has no name to end its path with. In the last case the root
// value "View/Appearance" and the value Appearance in the sub-key View both give the path
// /View/Appearance, one holding "light" and the other "dark", so one would overwrite the other.
INSTANTIATE_TEST_SUITE_P(
    Values, UnmovableSettingsTest,
    testing::Values(UnmovableCase{"multi-string", "\\View", "Recent", RegistryValue::MultiString({"a", "b"})},
                    UnmovableCase{"unnamed default value", "", "", RegistryValue::String("default")},
                    UnmovableCase{"unnamed value of a sub-key", "\\Engine", "", RegistryValue::Dword(1)},
                    // A value name holding a slash would land under another path in the file.
                    UnmovableCase{"name that collides with a sub-key's value", "", "View/Appearance",
                                  RegistryValue::String("light")}));

// The file wins without any merging. It says "light" and the key says "dark", so the value read
// tells which one was used.
TEST_F(SettingsMigrationTest, ExistingFileIsUsedAndTheOldKeyLeftAlone) {
    WriteBytes(PreferencesFile(), "[View]\nAppearance=light\n");
    FillRegistry(FillTypical);
    auto choice = Choose();
    EXPECT_EQ(choice.source, SettingsSource::ExistingFile);
    EXPECT_EQ(choice.config->Read("View/Appearance", ""), "light");
    EXPECT_TRUE(OldKeyExists());
}

TEST_F(SettingsMigrationTest, SettingsFolderThatCannotBeMadeLeavesTheRegistryInUse) {
    // With a plain file in the parent's place, making the folder fails whatever rights the user
    // running the test has, which taking away write permission would not ensure.
    WriteBytes(dataHome, "a plain file where the data folder's parent should be");
    FillRegistry(FillTypical);
    auto choice = Choose();
    EXPECT_EQ(choice.source, SettingsSource::Registry);
    EXPECT_TRUE(OldKeyExists());
}

// Covers a second program creating the file after this one found none. The last step must refuse
// to replace it: the newcomer's bytes stay, it becomes the source, the temporary copy is removed,
// and the old key is kept since its values were not moved.
TEST_F(SettingsMigrationTest, FileThatAppearsBeforeTheMoveIsNeverReplaced) {
    FillRegistry(FillTypical);
    Settings::MigrationHooks hooks;
    hooks.beforeMove = [this] { WriteBytes(PreferencesFile(), "[View]\nAppearance=light\n"); };
    auto choice = Choose(hooks);
    EXPECT_EQ(choice.source, SettingsSource::ExistingFile);
    EXPECT_EQ(choice.config->Read("View/Appearance", ""), "light");
    EXPECT_EQ(ReadBytes(PreferencesFile()), "[View]\nAppearance=light\n");
    EXPECT_EQ(FilesIn(DataFolder()), std::vector<std::string>{"preferences.ini"});
    EXPECT_TRUE(OldKeyExists());
}

TEST_F(SettingsMigrationTest, DamagedCopyIsRemovedAndNothingReplaced) {
    // Silences wxWidgets log messages until the end of the test, as the damaged copies are
    // expected to cause some.
    wxLogNull quiet;
    FillRegistry(FillTypical);
    // The last one reads but could not be written back as it stands: no copy of it is left beside it.
    for (const std::string& damage : {std::string(), std::string("[Engine]\nC3Port=20001\n"),
                                      std::string("\xEF\xBB\xBF[View]\nAppearance=d\xFF\n"),
                                      std::string("[Engine]\nC3Port=20001\r\n[View]\nAppearance=d\rark\n")}) {
        Settings::MigrationHooks hooks;
        // Overwrites the temporary copy before it is checked, as if writing it had gone wrong.
        hooks.beforeCheck = [&damage](const std::string& temporary) { WriteBytes(temporary, damage); };
        // The passes share one home, so each relies on the one before having left the key in place
        // and the data folder empty.
        auto choice = Choose(hooks);
        EXPECT_EQ(choice.source, SettingsSource::Registry);
        EXPECT_EQ(FilesIn(DataFolder()), std::vector<std::string>{});
        EXPECT_TRUE(OldKeyExists());
    }
}

// Three starts in a row: the multi-string blocks the first, the second moves the settings once
// that value is gone, and the third finds the file. A failed move must leave no mark that stops a
// later try.
TEST_F(SettingsMigrationTest, MigrationIsTriedAgainAtTheNextStart) {
    FillRegistry([](RegistryStore& store) {
        FillTypical(store);
        store.SetValue(kOldKey, "Recent", RegistryValue::MultiString({"a"}));
    });
    EXPECT_EQ(Choose().source, SettingsSource::Registry);
    // Removes just the blocking value; the six from FillTypical remain to be moved.
    FillRegistry([](RegistryStore& store) { store.DeleteValue(kOldKey, "Recent"); });
    EXPECT_EQ(Choose().source, SettingsSource::MovedFile);
    EXPECT_FALSE(OldKeyExists());
    EXPECT_EQ(Choose().source, SettingsSource::ExistingFile);
}

// A store that cannot be read counts as having no settings to move, so the source is NewFile and
// not Registry. New settings go to the file, and the store's bytes are not touched.
TEST_F(SettingsMigrationTest, UnreadableRegistryStoreIsLeftAloneAndTheFileStartsAfresh) {
    WriteBytes(RegistryFile(), "not a registry store\n");
    auto choice = Choose();
    EXPECT_EQ(choice.source, SettingsSource::NewFile);
    choice.config->Write("View/Appearance", wxString("dark"));
    choice.config.reset();
    EXPECT_EQ(ReadBytes(RegistryFile()), "not a registry store\n");
    EXPECT_TRUE(std::filesystem::exists(PreferencesFile()));
}

TEST_F(SettingsMigrationTest, ReadRegistrySettingsListsValuesBeforeSubKeysDepthFirst) {
    FillRegistry([](RegistryStore& store) {
        // Stored deepest first, so the expected order can only come from the walk: a key's own
        // values, then its sub-keys. That puts /A/Y before /A/Deep/X although it was stored later.
        store.SetValue(std::string(kOldKey) + "\\A\\Deep", "X", RegistryValue::Dword(3));
        store.SetValue(std::string(kOldKey) + "\\A", "Y", RegistryValue::Dword(2));
        store.SetValue(std::string(kOldKey) + "\\B", "Z", RegistryValue::Dword(4));
        store.SetValue(kOldKey, "Top", RegistryValue::String("t"));
    });
    std::vector<Settings::MigratedSetting> entries;
    // The loaded store is destroyed when this statement ends, so the entries used below must not
    // depend on it.
    ASSERT_TRUE(Settings::ReadRegistrySettings(*LoadRegistry(), kOldKey, "", entries));
    std::vector<wxString> paths;
    for (const auto& entry : entries)
        paths.push_back(entry.path);
    EXPECT_EQ(paths, (std::vector<wxString>{"/Top", "/A/Y", "/A/Deep/X", "/B/Z"}));
    // A missing key gives false, which sets it apart from a key that exists but is empty.
    EXPECT_FALSE(
        Settings::ReadRegistrySettings(*LoadRegistry(), std::string(kOldKey) + "\\Missing", "", entries));
}

TEST_F(SettingsMigrationTest, InstallSettingsInstallsTheChoiceAndPutsLoggingBack) {
    FillRegistry(FillTypical);
    // Sets a known state first, so the check after the install shows that logging was switched
    // back on if it was turned off meanwhile.
    wxLog::EnableLogging(true);
    EXPECT_EQ(Settings::InstallSettings(), SettingsSource::MovedFile);
    EXPECT_TRUE(wxLog::IsEnabled());
    ASSERT_NE(dynamic_cast<Settings::PreferencesFile*>(wxConfigBase::Get(false)), nullptr);
    EXPECT_EQ(wxConfigBase::Get(false)->Read("View/Appearance", ""), "dark");
    // A second install replaces (and deletes) the first.
    EXPECT_EQ(Settings::InstallSettings(), SettingsSource::ExistingFile);
}

} // namespace
