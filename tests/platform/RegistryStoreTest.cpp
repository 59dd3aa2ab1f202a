/*
 * Checks a registry kept in a text file: keys and typed values in memory, written by Save and read
 * back by Load. The tests fill a store, save it and compare it with a second store that loads the
 * same path, or write the file by hand to see how Load treats a missing or damaged one. Key and
 * value names are matched without regard to case throughout, while the spelling first given is
 * kept.
 */
#include "platform/RegistryStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using Platform::RegistryStore;
using Platform::RegistryValue;

namespace {

class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name into this string, so it is the folder's real path only
        // after the call.
        std::string pattern = (fs::temp_directory_path() / "quorlin-registry-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // The folders "config" and "Quorlin" don't exist yet, so Save has to create them.
        file = (root / "config" / "Quorlin" / "registry.txt").string();
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    std::string file;
};

TEST_F(RegistryStoreTest, EveryTypeSurvivesSaveAndLoad) {
    const std::string key = "HKEY_CURRENT_USER\\Software\\Quorlin";
    const std::vector<std::pair<std::string, RegistryValue>> values = {
        {"Text", RegistryValue::String("C:\\Program Files\\Docking Station")},
        {"Odd bytes", RegistryValue::String(std::string("a b%\n\t\xff\x01", 7))},
        {"Path", RegistryValue::ExpandString("%USERPROFILE%\\Docs")},
        {"Blob", RegistryValue::Binary({0, 1, 0xfe, 0xff})},
        {"Empty blob", RegistryValue::Binary({})},
        {"Small", RegistryValue::Dword(0xFFFFFFFFu)},
        {"Large", RegistryValue::Qword(0xFFFFFFFFFFFFFFFFull)},
        {"List", RegistryValue::MultiString({"one", "", "two words"})},
        {"", RegistryValue::String("the default value")},
    };
    {
        // This store ends with the block, and the one below starts empty, so what is compared
        // later can only have come from the file.
        RegistryStore store(file);
        for (const auto& [name, value] : values) {
            ASSERT_TRUE(store.SetValue(key, name, value)) << name;
        }
        // A key with neither values nor subkeys must survive the file as well.
        store.CreateKey(key + "\\Engine\\Empty");
        std::string error;
        ASSERT_TRUE(store.Save(error)) << error;
    }
    RegistryStore loaded(file);
    std::string error;
    ASSERT_TRUE(loaded.Load(error)) << error;
    // Compares names, types, contents and order at once; the value with the empty name is the
    // key's default value.
    EXPECT_EQ(loaded.Values(key), values);
    EXPECT_TRUE(loaded.KeyExists("hkey_current_user\\SOFTWARE\\quorlin\\engine\\empty"));
    EXPECT_EQ(loaded.GetValue(key, "small")->number, 0xFFFFFFFFu);
}

TEST_F(RegistryStoreTest, KeysEnumerateDeleteAndKeepTheirSpelling) {
    RegistryStore store(file);
    const std::string key = "HKEY_CURRENT_USER\\Software\\Gameware Development";
    store.CreateKey(key + "\\Docking Station");
    store.CreateKey(key + "\\creatures 3");
    store.CreateKey(key + "\\Capillata\\Sub");
    store.SetValue(key, "B", RegistryValue::Dword(1));
    store.SetValue(key, "A", RegistryValue::Dword(2));
    store.SetValue(key, "b", RegistryValue::Dword(3)); // same name: replaced in place
    // Sorted without regard to case: by plain byte order "creatures 3" would come last.
    // "Capillata" is listed although only its subkey was created, since creating a key creates its
    // parents.
    EXPECT_EQ(store.SubKeys(key), (std::vector<std::string>{"Capillata", "creatures 3", "Docking Station"}));
    const auto values = store.Values(key);
    ASSERT_EQ(values.size(), 2u);
    // Values stay in the order they were first set, not sorted. Setting "b" changed the number to
    // 3 but kept the place and spelling of "B".
    EXPECT_EQ(values[0].first, "B");
    EXPECT_EQ(values[0].second.number, 3u);

    // Deleting a key takes its subkeys along, and deleting it again reports that there was nothing
    // to delete.
    EXPECT_TRUE(store.DeleteKey(key + "\\CAPILLATA"));
    EXPECT_FALSE(store.KeyExists(key + "\\Capillata\\Sub"));
    EXPECT_FALSE(store.DeleteKey(key + "\\Capillata"));
    EXPECT_TRUE(store.DeleteValue(key, "a"));
    EXPECT_FALSE(store.GetValue(key, "A").has_value());
    EXPECT_FALSE(store.DeleteValue(key, "A"));
    EXPECT_FALSE(store.SetValue("", "x", RegistryValue::Dword(1)));
    RegistryValue tooLarge = RegistryValue::Dword(0);
    // One more than 32 bits can hold (4294967295), put straight into the field so that SetValue
    // itself has to refuse it.
    tooLarge.number = 0x100000000ull;
    EXPECT_FALSE(store.SetValue(key, "x", tooLarge));
}

TEST_F(RegistryStoreTest, MissingFileIsAnEmptyStore) {
    RegistryStore store(file);
    std::string error;
    // A file that doesn't exist counts as success, not as an error.
    EXPECT_TRUE(store.Load(error));
    EXPECT_TRUE(store.SubKeys("HKEY_CURRENT_USER").empty());
}

TEST_F(RegistryStoreTest, DamagedFilesAreReportedAndLeaveAnEmptyStore) {
    // One fault each: a wrong first line, a value before any key, a number too large for its type,
    // a list with fewer items than its count, an odd number of hex digits, an escape cut short, an
    // unknown type, and a key without a name.
    const char* damaged[] = {
        "not a store\n",
        "QuorlinRegistry 1\nvalue :x 1 :y\n",
        "QuorlinRegistry 1\nkey :A\nvalue :x 4 4294967296\n",
        "QuorlinRegistry 1\nkey :A\nvalue :x 7 3 :a\n",
        "QuorlinRegistry 1\nkey :A\nvalue :x 3 :ABC\n",
        "QuorlinRegistry 1\nkey :A\nvalue :x 1 :%4\n",
        "QuorlinRegistry 1\nkey :A\nvalue :x 99 :a\n",
        "QuorlinRegistry 1\nkey :\n",
    };
    fs::create_directories(fs::path(file).parent_path());
    for (const char* text : damaged) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        RegistryStore store(file);
        // Put in before loading, to show that a failed Load also drops what the store already
        // held.
        store.CreateKey("HKEY_CURRENT_USER\\Old");
        std::string error;
        EXPECT_FALSE(store.Load(error)) << text;
        // The message must name the file, so that a user can find it.
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_FALSE(store.KeyExists("HKEY_CURRENT_USER\\Old"));
    }
}

TEST_F(RegistryStoreTest, DefaultPathFollowsTheConfigurationFolder) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer getenv gave. Afterwards `saved` only tells
    // whether the variable was set.
    const std::string keep = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/conf", 1);
    EXPECT_EQ(RegistryStore::DefaultPath(), "/tmp/conf/Quorlin/registry.txt");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    // A relative folder is ignored in favour of .config under HOME, so this test needs HOME to be
    // set.
    EXPECT_EQ(RegistryStore::DefaultPath(),
              std::string(std::getenv("HOME")) + "/.config/Quorlin/registry.txt");
    // The environment belongs to the whole process, so it is put back for later tests; a variable
    // that was unset is removed again, not left empty.
    if (saved) {
        ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

} // namespace
