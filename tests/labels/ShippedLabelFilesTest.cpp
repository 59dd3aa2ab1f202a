// The label files that ship with the program: every line is a comment or an entry the parser keeps,
// so a typo in a shipped file cannot silently lose a name.

#include "labels/GameLabels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk, with no line-end translation. A file that
// cannot be opened gives an empty string, since the stream iterators then meet their end at once.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Feeds the parser one line at a time, so that its return value speaks for that line alone;
// parsing a whole file at once would not show which line was dropped.
TEST(ShippedLabelFiles, EveryLineIsACommentOrAnEntry) {
    const fs::path data = fs::path(QUORLIN_SOURCE_DIR) / "data";
    struct Game {
        const char* tag;
        // A reference, so the loop asks the program's own stores which files they read.
        LabelStore& store;
    };
    for (const Game& game : {Game{"c1", C1Labels()}, Game{"c2", C2Labels()}, Game{"c3", C3Labels()}}) {
        // The assertion comes before the folder is walked because directory_iterator throws when
        // the folder is missing; a marker file that exists proves that the folder does too.
        ASSERT_TRUE(fs::is_regular_file(data / game.tag / game.store.MarkerFile())) << game.tag;
        for (const auto& entry : fs::directory_iterator(data / game.tag)) {
            const std::string name = entry.path().filename().string();
            // The begin and end iterators come from separate calls, so this relies on Files()
            // handing out the same container each time.
            EXPECT_NE(std::find(game.store.Files().begin(), game.store.Files().end(), name),
                      game.store.Files().end())
                << game.tag << "/" << name << " is not read by the store";
            const std::string bytes = ReadFile(entry.path());
            size_t pos = 0;
            int lineNumber = 0;
            // Starts closed for each file, so a neuron line that comes before the first lobe
            // header counts as lost.
            bool sectionOpen = false;
            while (pos < bytes.size()) {
                size_t end = bytes.find('\n', pos);
                // A last line without a newline runs to the end of the bytes. For "0=a\n1=b", 7
                // bytes long, the first line ends at 3 and pos becomes 4; the second ends at 7 and
                // pos becomes 8, which stops the loop.
                if (end == std::string::npos)
                    end = bytes.size();
                const std::string line = TrimText(bytes.substr(pos, end - pos));
                pos = end + 1;
                // Counted before comments and blank lines are skipped, so a failure message gives
                // the line's real place in the file, starting from 1.
                ++lineNumber;
                if (line.empty() || line[0] == '#')
                    continue;
                // Fresh maps for each line, so nothing kept from an earlier line can affect this
                // one.
                LabelMaps maps;
                bool stored;
                // A header holds no entry of its own, so a made-up entry is put beneath it to give
                // the parser something to store.
                if (name == "neuron_names.txt" && line[0] == '[') {
                    stored = ParseLabelFile(name, line + "\n0=x", maps);
                    // A refused header closes the section, so the entries under it fail as well
                    // until a good header follows.
                    sectionOpen = stored;
                } else if (name == "neuron_names.txt") {
                    // Each call starts anew and does not know the header read before, so the entry
                    // gets a fixed one. The header that really stands above it was judged on its
                    // own, and its result arrives through sectionOpen.
                    stored = sectionOpen && ParseLabelFile(name, "[Lobe 0]\n" + line, maps);
                } else {
                    stored = ParseLabelFile(name, line, maps);
                }
                EXPECT_TRUE(stored) << game.tag << "/" << name << ":" << lineNumber << ": " << line;
            }
        }
    }
}

// Each number is named once in its file: a second line for the same number would silently replace the
// first, so one of two names the file means to ship would never be shown.
TEST(ShippedLabelFiles, NoNumberIsNamedTwice) {
    const fs::path data = fs::path(QUORLIN_SOURCE_DIR) / "data";
    for (const char* tag : {"c1", "c2", "c3"}) {
        for (const auto& entry : fs::directory_iterator(data / tag)) {
            const std::string name = entry.path().filename().string();
            const std::string bytes = ReadFile(entry.path());
            // Compared below with what the maps hold. Entries with the same number share one place
            // there: three lines for the numbers 4, 4 and 5 make entryLines 3 but stored 2.
            std::size_t entryLines = 0;
            std::vector<std::string> headers;
            std::size_t pos = 0;
            while (pos < bytes.size()) {
                std::size_t end = bytes.find('\n', pos);
                if (end == std::string::npos)
                    end = bytes.size();
                const std::string line = TrimText(bytes.substr(pos, end - pos));
                pos = end + 1;
                if (line.empty() || line[0] == '#')
                    continue;
                // Headers store nothing by themselves, so counting them as entries would upset the
                // comparison.
                if (name == "neuron_names.txt" && line[0] == '[')
                    headers.push_back(line);
                else
                    ++entryLines;
            }
            // The whole file goes through one call here, so that repeated numbers meet in the same
            // maps.
            LabelMaps maps;
            ParseLabelFile(name, bytes, maps);
            // Descriptions are left out of the sum: one line can give both a label and a
            // description, and would then count twice.
            std::size_t stored = maps.classifierNames.size();
            for (const auto& [file, labels] : maps.labels)
                stored += labels.size();
            // Summed lobe by lobe, so the same neuron number in two lobes is two entries and no
            // repeat.
            for (const auto& [lobe, neurons] : maps.neuronNames)
                stored += neurons.size();
            EXPECT_EQ(stored, entryLines) << tag << "/" << name << " names a number twice";
            // Sorting brings equal headers together, as adjacent_find compares neighbours only.
            // The count above cannot show a lobe opened twice when its two sections name different
            // neurons.
            std::sort(headers.begin(), headers.end());
            EXPECT_EQ(std::adjacent_find(headers.begin(), headers.end()), headers.end())
                << tag << "/" << name << " opens a lobe twice";
        }
    }
}

// What the game facts confirm is what ships, spelt as the sources spell it, and a number the sources
// leave unnamed stays unnamed.
TEST(ShippedLabelFiles, TheNamesAreTheSourcesNames) {
    const fs::path data = fs::path(QUORLIN_SOURCE_DIR) / "data";
    struct Expected {
        const char* tag;
        const char* file;
        std::int32_t number;
        // No value means that the number must have no label at all, which differs from an empty
        // label.
        std::optional<std::string> label;
        std::optional<std::string> description;
    };
    const Expected cases[] = {
        // The navigation-drive chemicals, and the cellular-automaton smells that follow the drives.
        {"c3", "chemicals.txt", 163, std::nullopt, std::nullopt},
        {"c3", "chemicals.txt", 164, std::nullopt, std::nullopt},
        {"c3", "chemicals.txt", 165, "Ca smell 0 (sound)", std::nullopt},
        {"c3", "chemicals.txt", 167, "CA smell 2 (heat)", std::nullopt},
        {"c3", "chemicals.txt", 199, "Up", std::nullopt},
        {"c3", "chemicals.txt", 201, "Exit", std::nullopt},
        {"c3", "chemicals.txt", 203, "Wait", std::nullopt},
        {"c3", "chemicals.txt", 157, "Crowded", std::nullopt},
        {"c3", "chemicals.txt", 90, "Wounded", std::nullopt},
        {"c3", "chemicals.txt", 14, std::nullopt, std::nullopt},
        {"c3", "chemicals.txt", 0, std::nullopt, std::nullopt},
        {"c1", "chemicals.txt", 9, "Crowded", "drive level"},
        {"c1", "chemicals.txt", 35, "Hunger Decrease (Saccharin)",
         "lowers Hunger; a sweetener with no food value"},
        {"c1", "chemicals.txt", 56, "Ageing",
         "falls from birth, moving the creature through its life stages"},
        {"c1", "chemicals.txt", 57, "Starch", std::nullopt},
        {"c1", "chemicals.txt", 14, std::nullopt, std::nullopt},
        {"c1", "drives.txt", 8, "Crowded", std::nullopt},
        {"c1", "stimuli.txt", 1, "Pointer pats me",
         "large need-for-pleasure drop, smaller pain and loneliness drop, reward"},
        {"c2", "chemicals.txt", 15, "Suffocation", std::nullopt},
        {"c2", "chemicals.txt", 73, "Starch", std::nullopt},
        {"c2", "messages.txt", 0, "Activate 1", "push"},
    };
    for (const Expected& expected : cases) {
        // Names the case in every failure of this round, as the comparisons below do not print the
        // file or number themselves.
        SCOPED_TRACE(std::string(expected.tag) + "/" + expected.file + " " + std::to_string(expected.number));
        LabelMaps maps;
        ParseLabelFile(expected.file, ReadFile(data / expected.tag / expected.file), maps);
        // Serves labels and descriptions alike, as both are keyed by file name and then by number.
        // It uses find at both levels, so an absent file or number gives no value instead of
        // adding an empty text that would look like a name.
        const auto find = [&](const std::map<std::string, LabelMaps::IndexMap>& table) {
            std::optional<std::string> text;
            if (const auto file = table.find(expected.file); file != table.end()) {
                if (const auto found = file->second.find(expected.number); found != file->second.end())
                    text = found->second;
            }
            return text;
        };
        EXPECT_EQ(find(maps.labels), expected.label);
        // A labelled number with no expected description must really have none: chemical 57 of c1
        // fails if one appears beside "Starch".
        if (expected.label) {
            EXPECT_EQ(find(maps.descriptions), expected.description);
        }
    }

    LabelMaps neurons;
    ParseLabelFile("neuron_names.txt", ReadFile(data / "c1/neuron_names.txt"), neurons);
    // The first subscript is the lobe, the second the neuron within it.
    EXPECT_EQ(neurons.neuronNames[1][8], "Crowded");
    EXPECT_EQ(neurons.neuronNames[3][1], "Activate 1 (push)");
    EXPECT_EQ(neurons.neuronNames[5][0], "I've been patted");
}

// Uses stores of its own, so what the search sets in them ends with this test.
TEST(ShippedLabelFiles, TheBuildCopyIsFoundBesideTheExecutables) {
    const std::string program = std::string(QUORLIN_BIN_DIR) + "/quorlin";
    LabelStore c1({"drives.txt"}, "c1", "chemicals.txt", {});
    // This store gets a list of folders while the other two get an empty one; the search must
    // succeed either way.
    LabelStore c2({"drives.txt"}, "c2", "chemicals.txt", {"data", "../data"});
    LabelStore c3({"room_types.txt"}, "c3", "room_types.txt", {});
    EXPECT_TRUE(FindDataFolder(c1, program, ""));
    EXPECT_TRUE(FindDataFolder(c2, program, ""));
    EXPECT_TRUE(FindDataFolder(c3, program, ""));
    // The lookups must follow the searches; they show that the labels themselves can be read,
    // beyond a folder having been found.
    EXPECT_EQ(c1.FileLabel("drives.txt", 0), "Pain");
    EXPECT_EQ(c3.FileLabel("room_types.txt", 0), "Atmosphere");
}

} // namespace
