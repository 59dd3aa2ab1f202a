/*
 * Checks how machine.cfg text becomes a map of keys and values, first line by line, then over
 * several lines and from files. ParseMachineCfg takes the text itself, ReadMachineCfg fills a map
 * from a file and MachineCfgValue fetches one value. The file tests need the fixtures directory
 * that the build passes in as QUORLIN_FIXTURES.
 */
#include "engine/connection/MachineCfg.h"

#include <gtest/gtest.h>

using CreatureConnection::ParseMachineCfg;

namespace {

// The key stands between the first two quotes, and text before it is skipped. A value in closed
// quotes is kept exactly, blanks included; an unquoted or unclosed one loses its trailing blanks.
// An empty quoted value is still an entry, while a key with nothing after it gives none.
TEST(MachineCfg, LinesYieldKeysAndValues) {
    struct Case {
        const char* line;
        const char* key; // nullptr: the line yields nothing
        const char* value;
    } cases[] = {
        {"\"Game Name\"\t\"Docking Station\"", "Game Name", "Docking Station"},
        {"\"Main Directory\" C:\\Program Files\\Creatures 3  \t", "Main Directory",
         "C:\\Program Files\\Creatures 3"},
        {"\"Open\" \"rest of the line ", "Open", "rest of the line"},
        {"\"Empty\" \"\"", "Empty", ""},
        {"\"Blanks\" \"  \t \"", "Blanks", "  \t "},
        {"\"Quoted\" \"value\" trailing", "Quoted", "value"},
        {"\"Unquoted\" it's \"partly\" quoted", "Unquoted", "it's \"partly\" quoted"},
        {"\"\" value of the empty key", "", "value of the empty key"},
        {"  leading \"Key\"  \"v\"", "Key", "v"},
        {"\"Nothing after\"", nullptr, nullptr},
        {"\"Only blanks after\" \t ", nullptr, nullptr},
        {"\"Only one quote", nullptr, nullptr},
        {"no quotes at all", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"\"Key with CR\"\r", nullptr, nullptr},
    };
    for (const auto& each : cases) {
        const auto values = ParseMachineCfg(each.line);
        if (each.key == nullptr) {
            EXPECT_TRUE(values.empty()) << each.line;
            continue;
        }
        // Stops the test before begin() is dereferenced on an empty map.
        ASSERT_EQ(values.size(), 1u) << each.line;
        EXPECT_EQ(values.begin()->first, each.key) << each.line;
        EXPECT_EQ(values.begin()->second, each.value) << each.line;
    }
}

TEST(MachineCfg, LaterLinesReplaceEarlierOnes) {
    const auto values =
        ParseMachineCfg("\"Game Name\" \"First\"\n\"game name\" \"Other case\"\n\"Game Name\" \"Second\"");
    // Three lines leave two entries, because keys that differ only in case are separate.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values.at("Game Name"), "Second");
    EXPECT_EQ(values.at("game name"), "Other case");
}

TEST(MachineCfg, ReadsAFileWithWindowsLineEnds) {
    const std::string path = QUORLIN_FIXTURES "/connection/machine_crlf_docking_station.cfg";
    std::map<std::string, std::string> values;
    ASSERT_TRUE(CreatureConnection::ReadMachineCfg(values, path));
    // Counted before the lookups below, since operator[] would add a missing key.
    EXPECT_EQ(values.size(), 4u);
    EXPECT_EQ(values["Game Name"], "Docking Station");
    EXPECT_EQ(values["Main Directory"], "C:\\Program Files\\Docking Station\\");
    EXPECT_EQ(values["Catalogue Directory"], "Catalogue\\");
    EXPECT_EQ(values["Worlds Directory"], "My Worlds\\");
    EXPECT_EQ(CreatureConnection::MachineCfgValue("Game Name", path), "Docking Station");
    // An absent key gives an empty string, the same as an unreadable file does in the next test.
    EXPECT_EQ(CreatureConnection::MachineCfgValue("Absent", path), "");
}

TEST(MachineCfg, UnreadableFileLeavesTheMapAlone) {
    // Filled beforehand, so that clearing the map on failure would show.
    std::map<std::string, std::string> values = {{"kept", "yes"}};
    EXPECT_FALSE(
        CreatureConnection::ReadMachineCfg(values, QUORLIN_FIXTURES "/connection/no_such_machine.cfg"));
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(CreatureConnection::MachineCfgValue("Game Name", QUORLIN_FIXTURES "/connection/no_such.cfg"),
              "");
}

TEST(MachineCfg, PathJoinsWithASlash) {
    EXPECT_EQ(CreatureConnection::MachineCfgPath("/games/ds"), "/games/ds/machine.cfg");
    // The slash is added without looking at the end of the directory; POSIX systems read the
    // doubled one as a single slash.
    EXPECT_EQ(CreatureConnection::MachineCfgPath("/games/ds/"), "/games/ds//machine.cfg");
}

} // namespace
