/*
 * Checks the configuration class that keeps settings under one key of a registry store file.
 * Changes go in through the wxConfigBase-style calls, and Store() then loads the file afresh, so
 * the checks see what reached the disk and not what the configuration holds in memory. Other tests
 * alter or damage the file behind an open configuration to pin down when it may write and how a
 * failure comes back to the caller.
 */
#include "ui/app/RegistryConfig.h"
#include "ui/app/Settings.h"

#include "ui/app/SettingsTestSupport.h"

namespace {

using Platform::RegistryStore;
using Platform::RegistryValue;

// CreateRegistryConfig() has to use this same key, because the first test looks for its value
// here.
constexpr const char* kKey = "HKEY_CURRENT_USER\\Software\\Quorlin";

class RegistryConfigTest : public SettingsTest::TemporaryHome {
protected:
    std::string StorePath() const { return RegistryFile().string(); }
    std::unique_ptr<RegistryStore> Store() const {
        auto store = std::make_unique<RegistryStore>(StorePath());
        std::string error;
        // EXPECT and not ASSERT, because a fatal GoogleTest assertion can only stand in a function
        // returning void.
        EXPECT_TRUE(store->Load(error)) << error;
        return store;
    }
};

TEST_F(RegistryConfigTest, CreatedOverTheOldKeyInTheUsualStore) {
    auto config = Settings::CreateRegistryConfig();
    ASSERT_TRUE(config->Write("View/Appearance", wxString("dark")));
    EXPECT_EQ(Store()->GetValue(std::string(kKey) + "\\View", "Appearance"), RegistryValue::String("dark"));
}

// The type passed to Write picks the stored type: a bool becomes Dword 1, and a long becomes a
// Dword if it fits in 32 bits and a Qword otherwise. 4294972296 is 2^32 + 5000, so cutting it to
// 32 bits would show up as 5000.
TEST_F(RegistryConfigTest, EveryChangeReachesTheStoreAtOnceInItsType) {
    Settings::RegistryConfig config(StorePath(), kKey);
    EXPECT_TRUE(config.Write("Engine/ClassicSocket", true));
    EXPECT_TRUE(config.Write("Engine/C3Port", -1L));
    EXPECT_TRUE(config.Write("Engine/Wide", 4294972296L));
    EXPECT_TRUE(config.Write("Engine/C3Path", wxString::FromUTF8("/h/\xE2\x98\x83")));
    wxMemoryBuffer bytes;
    bytes.AppendByte('\0');
    bytes.AppendByte('\xff');
    EXPECT_TRUE(config.Write("History/Series/C3", bytes));

    const auto store = Store();
    const std::string engine = std::string(kKey) + "\\Engine";
    EXPECT_EQ(store->GetValue(engine, "ClassicSocket"), RegistryValue::Dword(1));
    // -1 is stored as its 32-bit pattern, and reading it below must extend the sign again to give
    // -1 and not 4294967295.
    EXPECT_EQ(store->GetValue(engine, "C3Port"), RegistryValue::Dword(0xFFFFFFFFu));
    EXPECT_EQ(store->GetValue(engine, "Wide"), RegistryValue::Qword(4294972296ull));
    EXPECT_EQ(store->GetValue(engine, "C3Path"), RegistryValue::String("/h/\xE2\x98\x83"));
    EXPECT_EQ(store->GetValue(std::string(kKey) + "\\History\\Series", "C3"),
              RegistryValue::Binary({0, 255}));

    // A second configuration on the same file proves that the values survive a reload, while the
    // first one is still open.
    Settings::RegistryConfig again(StorePath(), kKey);
    EXPECT_TRUE(again.ReadBool("Engine/ClassicSocket", false));
    EXPECT_EQ(again.ReadLong("Engine/C3Port", 0), -1);
    EXPECT_EQ(again.ReadLong("Engine/Wide", 0), 4294972296L);
    EXPECT_EQ(again.Read("Engine/C3Path", ""), wxString::FromUTF8("/h/\xE2\x98\x83"));
    wxMemoryBuffer read;
    ASSERT_TRUE(again.Read("History/Series/C3", &read));
    EXPECT_EQ(read.GetDataLen(), 2u);
}

// The configuration is opened before the other store saves its key. Write therefore has to start
// from the file's present content; saving the state loaded at construction would drop that key.
TEST_F(RegistryConfigTest, ChangesKeepWhatAnotherProgramStoredMeanwhile) {
    Settings::RegistryConfig config(StorePath(), kKey);
    {
        RegistryStore other(StorePath());
        std::string error;
        ASSERT_TRUE(other.Load(error));
        other.SetValue("HKEY_CURRENT_USER\\Software\\Gameware Development\\Creatures 3", "Main Directory",
                       RegistryValue::String("C:\\C3"));
        ASSERT_TRUE(other.Save(error));
    }
    ASSERT_TRUE(config.Write("View/Appearance", wxString("light")));
    EXPECT_TRUE(Store()->KeyExists("HKEY_CURRENT_USER\\Software\\Gameware Development\\Creatures 3"));
}

TEST_F(RegistryConfigTest, GroupsEntriesAndPathsBehaveAsInTheToolkitsOtherConfigurations) {
    Settings::RegistryConfig config(StorePath(), kKey);
    config.Write("/Top", 1L);
    config.Write("/Engine/C3Port", 2L);
    config.Write("/Engine/C3GameName", wxString("Docking Station"));
    config.Write("/View/Appearance", wxString("dark"));

    // Without recursion only Top counts; with it, the two Engine entries and the one in View make
    // 4.
    EXPECT_EQ(config.GetNumberOfEntries(false), 1u);
    EXPECT_EQ(config.GetNumberOfEntries(true), 4u);
    EXPECT_EQ(config.GetNumberOfGroups(false), 2u);
    EXPECT_TRUE(config.HasGroup("Engine"));
    EXPECT_TRUE(config.HasEntry("Engine/C3Port"));
    EXPECT_EQ(config.GetEntryType("Engine/C3Port"), wxConfigBase::Type_Integer);
    EXPECT_EQ(config.GetEntryType("Engine/C3GameName"), wxConfigBase::Type_String);

    config.SetPath("Engine");
    EXPECT_EQ(config.GetPath(), "/Engine");
    EXPECT_EQ(config.ReadLong("C3Port", 0), 2);
    EXPECT_EQ(config.Read("../View/Appearance", ""), "dark");
    std::vector<wxString> names;
    wxString name;
    long index = 0;
    for (bool more = config.GetFirstEntry(name, index); more; more = config.GetNextEntry(name, index))
        names.push_back(name);
    // Entries come in the order they were written; sorted by name, C3GameName would be first.
    EXPECT_EQ(names, (std::vector<wxString>{"C3Port", "C3GameName"}));
    config.SetPath("/");
    // The root's path reads back as an empty string, not as "/".
    EXPECT_EQ(config.GetPath(), "");

    EXPECT_TRUE(config.RenameEntry("Top", "First"));
    EXPECT_EQ(config.ReadLong("First", 0), 1);
    EXPECT_TRUE(config.RenameGroup("View", "Look"));
    EXPECT_EQ(config.Read("Look/Appearance", ""), "dark");
    EXPECT_FALSE(config.HasGroup("View"));
    EXPECT_TRUE(config.DeleteEntry("Look/Appearance"));
    // Appearance was the only entry in Look, so deleting it takes the emptied group along.
    EXPECT_FALSE(config.HasGroup("Look"));
    EXPECT_TRUE(config.DeleteGroup("Engine"));
    EXPECT_TRUE(config.DeleteAll());
    EXPECT_FALSE(Store()->KeyExists(kKey));
}

// A store that fails to load leaves the configuration usable for reading, with defaults, but Write
// and Flush both fail, so the unreadable bytes stay as they were.
TEST_F(RegistryConfigTest, UnreadableStoreStartsEmptyAndIsNeverOverwritten) {
    SettingsTest::WriteBytes(RegistryFile(), "garbage\n");
    Settings::RegistryConfig config(StorePath(), kKey);
    EXPECT_FALSE(config.LoadError().empty());
    EXPECT_EQ(config.Read("View/Appearance", "system"), "system");
    EXPECT_FALSE(config.Write("View/Appearance", wxString("dark")));
    EXPECT_FALSE(config.Flush());
    EXPECT_EQ(SettingsTest::ReadBytes(RegistryFile()), "garbage\n");
}

TEST_F(RegistryConfigTest, ChangeThatCannotBeStoredIsReportedByTheNextFlush) {
    auto* config = new Settings::RegistryConfig(StorePath(), kKey);
    // Set hands back the previous global configuration, which the caller must delete.
    // FlushSettings then works on the new one.
    delete wxConfigBase::Set(config);
    EXPECT_TRUE(config->Write("View/Appearance", wxString("dark")));
    wxString error;
    EXPECT_TRUE(Settings::FlushSettings(error));
    SettingsTest::WriteBytes(RegistryFile(), "damaged by another program\n");
    EXPECT_FALSE(config->Write("View/Appearance", wxString("light")));
    EXPECT_FALSE(Settings::FlushSettings(error));
    EXPECT_NE(error.Find("could not be saved"), wxNOT_FOUND) << error;
    EXPECT_EQ(SettingsTest::ReadBytes(RegistryFile()), "damaged by another program\n");
    // The failure is reported once: this flush succeeds although the file is still damaged, since
    // the earlier flush already told of the lost change.
    EXPECT_TRUE(Settings::FlushSettings(error));
}

} // namespace
