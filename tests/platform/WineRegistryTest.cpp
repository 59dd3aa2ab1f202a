// The registry files of a Wine prefix, read as Wine writes them; a file that is not one gives no keys.
#include "platform/WineRegistry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using Platform::RegistryValue;
using Platform::WineRegistryFile;

const fs::path kFixtures = fs::path(QUORLIN_SOURCE_DIR) / "tests/fixtures/wine";

std::string ReadFixture(const char* name) {
    std::ifstream in(kFixtures / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(WineRegistryFile, ReadsEveryKindOfValueAsWineWritesIt) {
    const WineRegistryFile file = WineRegistryFile::Parse(ReadFixture("every_value_type.reg"));
    ASSERT_TRUE(file.Ok()) << file.Error();
    EXPECT_EQ(file.KeyCount(), 2u); // the second spelling of the first key is the same key
    const std::string key = "Software\\Quorlin Test\\Values";
    const auto value = [&](const char* name) { return file.GetValue(key, name); };
    struct Case {
        const char* name;
        RegistryValue expected;
    };
    // Expected text is UTF-8: C3 A9 is U+00E9, F0 9F 98 80 is a character beyond 16 bits, and EF
    // BF BD is the replacement character U+FFFD. The "Octal" literal is in pieces because a C++
    // hex escape takes every hex digit that follows: "\x01b" would be one character, not 01 and
    // then "b".
    const Case cases[] = {
        {"", RegistryValue::String("the default")},
        // A later line for the same value, in another case under another spelling of the key, replaces it.
        {"Plain", RegistryValue::String("replaced")},
        {"Later", RegistryValue::String("kept")},
        {"Expand", RegistryValue::ExpandString("%USERPROFILE%\\Creatures")},
        {"Multi", RegistryValue::MultiString({"first", "second"})},
        {"Number", RegistryValue::Dword(42)},
        {"Bytes", RegistryValue::Binary({0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                         14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27})},
        {"Big", RegistryValue::Qword(0x0123456789ABCDEFull)},
        {"Wide", RegistryValue::ExpandString("C:\\\xC3\xA9")},
        {"Unterminated", RegistryValue::String("AB")},
        {"Odd", RegistryValue::Binary({1, 2})},
        {"Octal", RegistryValue::String("a\x01"
                                        "b\x1b"
                                        "3")},
        {"Astral", RegistryValue::String("\xF0\x9F\x98\x80 and \xEF\xBF\xBD alone")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RegistryValue> found = value(c.name);
        // Stops the test before an empty optional is dereferenced below; the trace names the value
        // concerned.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, c.expected);
    }
    // Key paths and value names match whatever their case, and the next lookup shows that
    // backslashes around the path are ignored.
    EXPECT_EQ(file.GetValue("software\\quorlin test\\VALUES", "number"), RegistryValue::Dword(42));
    EXPECT_EQ(file.GetValue("\\Software\\Quorlin Test\\Values\\", "Number"), RegistryValue::Dword(42));
    EXPECT_EQ(file.GetValue(key, "Absent"), std::nullopt);
    // The empty name asks for a key's default value, which this key does not have.
    EXPECT_EQ(file.GetValue("Software\\Quorlin Test\\Empty", ""), std::nullopt);
    // "Plain" belongs to the Values subkey; a lookup in the parent does not descend to it.
    EXPECT_EQ(file.GetValue("Software\\Quorlin Test", "Plain"), std::nullopt);

    // The escapes of a key path and of a string, as Wine writes them.
    const WineRegistryFile escaped = WineRegistryFile::Parse(
        "WINE REGISTRY Version 2\n[Software\\\\A \\[b\\] \\x00e9] 1\n\"N\\\"ame\"=\"\\\\\\\"\\a\\e\"\n");
    ASSERT_TRUE(escaped.Ok()) << escaped.Error();
    // With the C++ escapes removed, the file's key reads Software\\A \[b\] \x00e9, so the doubled
    // backslash becomes a separator and \x00e9 becomes C3 A9 in UTF-8. The value \\\"\a\e gives
    // four characters: backslash, quote, 07 and 1B.
    EXPECT_EQ(escaped.GetValue("Software\\A [b] \xC3\xA9", "N\"ame"), RegistryValue::String("\\\"\a\x1b"));
}

TEST(WineRegistryFile, AFileThatIsNotOneGivesNoKeys) {
    const std::string header = "WINE REGISTRY Version 2\n";
    const std::string key = "[Software\\\\Test] 1704067200\n";
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    };
    // Several cases sit just past a limit: nine digits where a dword has at most eight, a hex list
    // whose last byte has one digit, a continuation backslash with no line after it. The
    // byte-order mark fails because the header has to be the very first bytes.
    const Case cases[] = {
        {"empty", "", "line 1: not a Wine registry file"},
        {"another format", "REGEDIT4\n" + key, "line 1: not a Wine registry file"},
        {"another version", "WINE REGISTRY Version 1\n" + key, "line 1: not a Wine registry file"},
        {"a byte-order mark", "\xEF\xBB\xBF" + header + key, "line 1: not a Wine registry file"},
        {"an open key", header + "[Software\\\\Test\n", "line 2: a key without its closing bracket"},
        {"text after a key", header + "[Software\\\\Test] 17 x\n", "line 2: text after a key"},
        {"a value before any key", header + "\"A\"=\"b\"\n" + key, "line 2: a value before the first key"},
        {"an open name", header + key + "\"A=b\n", "line 3: a value name without its closing quote"},
        {"no equals sign", header + key + "\"A\" \"b\"\n", "line 3: a value name without \"=\""},
        {"an open string", header + key + "\"A\"=\"b\n", "line 3: a value that cannot be read"},
        {"text after a string", header + key + "\"A\"=\"b\" c\n", "line 3: a value that cannot be read"},
        {"a bad hex byte", header + key + "\"A\"=hex:01,0g\n", "line 3: a value that cannot be read"},
        {"a lone hex digit", header + key + "\"A\"=hex:01,2\n", "line 3: a value that cannot be read"},
        {"a long dword", header + key + "\"A\"=dword:123456789\n", "line 3: a value that cannot be read"},
        {"an empty dword", header + key + "\"A\"=dword:\n", "line 3: a value that cannot be read"},
        {"a typed string without its string", header + key + "\"A\"=str(2):x\n",
         "line 3: a value that cannot be read"},
        {"an unknown form", header + key + "\"A\"=qword:1\n", "line 3: a value that cannot be read"},
        {"a continuation at the end", header + key + "\"A\"=hex:01,\\",
         "line 3: a value that cannot be read"},
        {"an escape at a line's end", header + key + "\"A\"=\"b\\\n", "line 3: a value that cannot be read"},
        {"an empty hex escape", header + key + "\"A\"=\"\\xg\"\n", "line 3: a value that cannot be read"},
        {"a stray line", header + key + "\"A\"=\"b\"\nA=b\n", "line 4: neither a key nor a value"},
    };
    for (const Case& c : cases) {
        const WineRegistryFile file = WineRegistryFile::Parse(c.text);
        EXPECT_FALSE(file.Ok()) << c.what;
        EXPECT_EQ(file.Error(), c.error) << c.what;
        EXPECT_EQ(file.KeyCount(), 0u) << c.what;
        EXPECT_EQ(file.GetValue("Software\\Test", "A"), std::nullopt) << c.what;
    }
    // What Wine leaves in its files besides keys and values reads as nothing.
    const WineRegistryFile notes = WineRegistryFile::Parse(header + ";; comment\n#arch=win32\n\n" + key +
                                                           "#time=1d\n  \n\"A\"=\"b\"\r\n");
    // The "#time" and blank lines after the key do not close it, so "A" still lands in
    // Software\Test. The carriage return before the last newline counts as part of the line
    // ending, although other text after a string is an error.
    ASSERT_TRUE(notes.Ok()) << notes.Error();
    EXPECT_EQ(notes.GetValue("Software\\Test", "A"), RegistryValue::String("b"));
}

// A Wine prefix of its own, for one test.
class WineRegistryPrefix : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quorlin-wine-registry-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        prefix = pattern;
    }
    // The error_code form does not throw, so a directory that cannot be removed does not fail the
    // test.
    void TearDown() override {
        std::error_code error;
        fs::remove_all(prefix, error);
    }
    // Replaces the whole file. The stream is a temporary, closed at the end of the statement, so
    // the text is on disk before the caller reads it back.
    void Write(const char* file, const std::string& text) {
        std::ofstream(prefix / file, std::ios::binary | std::ios::trunc) << text;
    }
    fs::path prefix;
};

TEST_F(WineRegistryPrefix, TheHiveNamesTheFile) {
    // These four calls compare names only; no file needs to exist at /p. The hive matches in any
    // case, a trailing slash on the prefix is not doubled, and another hive or an empty prefix
    // gives an empty path.
    EXPECT_EQ(Platform::WineRegistryFilePath("/p", "HKEY_CURRENT_USER\\Software\\X"), "/p/user.reg");
    EXPECT_EQ(Platform::WineRegistryFilePath("/p/", "hkey_local_machine\\Software\\X"), "/p/system.reg");
    EXPECT_EQ(Platform::WineRegistryFilePath("/p", "HKEY_USERS\\.Default"), "");
    EXPECT_EQ(Platform::WineRegistryFilePath("", "HKEY_CURRENT_USER\\Software"), "");

    Write("user.reg", ReadFixture("docked_games_user.reg"));
    Write("system.reg", "WINE REGISTRY Version 2\n[Software\\\\Wine] 1\n\"Version\"=\"win7\"\n");
    const std::string docked = "HKEY_CURRENT_USER\\Software\\Gameware Development\\Creatures 3";
    EXPECT_EQ(Platform::ReadWineRegistryValue(prefix.string(), docked, "Catalogue Directory"),
              RegistryValue::String("C:\\Program Files\\Creatures 3\\Catalogue\\"));
    EXPECT_EQ(
        Platform::ReadWineRegistryValue(prefix.string(), "HKEY_LOCAL_MACHINE\\Software\\Wine", "Version"),
        RegistryValue::String("win7"));
    // Version was written to system.reg. Asking under the other hive finds nothing, which shows
    // that the hive alone picks the file and the second one is not tried.
    EXPECT_EQ(
        Platform::ReadWineRegistryValue(prefix.string(), "HKEY_CURRENT_USER\\Software\\Wine", "Version"),
        std::nullopt);
    // A prefix without registry files reads as an absent value, not as an error.
    EXPECT_EQ(Platform::ReadWineRegistryValue((prefix / "none").string(), docked, "Catalogue Directory"),
              std::nullopt);
}

// Rewrites one file step by step and reads the same value after each step, so an answer kept from
// an earlier reading would show. The steps change the size ("one" to "three"), then only the time
// ("three" to "other"), then break the syntax, and at last put a directory in the file's place.
TEST_F(WineRegistryPrefix, AChangedFileIsReadAgainAndABrokenOneGivesNothing) {
    const std::string key = "HKEY_CURRENT_USER\\Software\\Test";
    Write("user.reg", "WINE REGISTRY Version 2\n[Software\\\\Test] 1\n\"A\"=\"one\"\n");
    EXPECT_EQ(Platform::ReadWineRegistryValue(prefix.string(), key, "A"), RegistryValue::String("one"));
    Write("user.reg", "WINE REGISTRY Version 2\n[Software\\\\Test] 1\n\"A\"=\"three\"\n");
    EXPECT_EQ(Platform::ReadWineRegistryValue(prefix.string(), key, "A"), RegistryValue::String("three"));
    // The same size: the write time tells. Set it apart, as a second's resolution would not.
    Write("user.reg", "WINE REGISTRY Version 2\n[Software\\\\Test] 1\n\"A\"=\"other\"\n");
    // utimes takes the access time first and the modification time second. Both get a fixed moment
    // long past, which cannot coincide with the write just before.
    const timeval times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimes((prefix / "user.reg").c_str(), times), 0);
    EXPECT_EQ(Platform::ReadWineRegistryValue(prefix.string(), key, "A"), RegistryValue::String("other"));
    Write("user.reg", "WINE REGISTRY Version 2\n[Software\\\\Test] 1\n\"A\"=\"broken\n");
    // The missing closing quote makes the whole file unreadable, and the "other" read a moment ago
    // must not be given in its place.
    EXPECT_EQ(Platform::ReadWineRegistryValue(prefix.string(), key, "A"), std::nullopt);
    fs::remove(prefix / "user.reg");
    // A directory of that name exists as a path but has no text to read, so it too must give no
    // value.
    fs::create_directory(prefix / "user.reg");
    EXPECT_EQ(Platform::ReadWineRegistryValue(prefix.string(), key, "A"), std::nullopt);
}

} // namespace
