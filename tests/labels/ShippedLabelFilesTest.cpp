// The label files that ship with the program: every line is a comment or an entry the parser keeps,
// so a typo in a shipped file cannot silently lose a name.

#include "labels/GameLabels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ShippedLabelFiles, EveryLineIsACommentOrAnEntry) {
    const fs::path data = fs::path(QUORLIN_SOURCE_DIR) / "data";
    struct Game {
        const char* tag;
        LabelStore& store;
    };
    for (const Game& game : {Game{"c1", C1Labels()}, Game{"c2", C2Labels()}, Game{"c3", C3Labels()}}) {
        ASSERT_TRUE(fs::is_regular_file(data / game.tag / game.store.MarkerFile())) << game.tag;
        for (const auto& entry : fs::directory_iterator(data / game.tag)) {
            const std::string name = entry.path().filename().string();
            EXPECT_NE(std::find(game.store.Files().begin(), game.store.Files().end(), name),
                      game.store.Files().end())
                << game.tag << "/" << name << " is not read by the store";
            const std::string bytes = ReadFile(entry.path());
            size_t pos = 0;
            int lineNumber = 0;
            bool sectionOpen = false;
            while (pos < bytes.size()) {
                size_t end = bytes.find('\n', pos);
                if (end == std::string::npos)
                    end = bytes.size();
                const std::string line = TrimText(bytes.substr(pos, end - pos));
                pos = end + 1;
                ++lineNumber;
                if (line.empty() || line[0] == '#')
                    continue;
                LabelMaps maps;
                bool stored;
                if (name == "neuron_names.txt" && line[0] == '[') {
                    stored = ParseLabelFile(name, line + "\n0=x", maps);
                    sectionOpen = stored;
                } else if (name == "neuron_names.txt") {
                    stored = sectionOpen && ParseLabelFile(name, "[Lobe 0]\n" + line, maps);
                } else {
                    stored = ParseLabelFile(name, line, maps);
                }
                EXPECT_TRUE(stored) << game.tag << "/" << name << ":" << lineNumber << ": " << line;
            }
        }
    }
}

TEST(ShippedLabelFiles, TheBuildCopyIsFoundBesideTheExecutables) {
    const std::string program = std::string(QUORLIN_BIN_DIR) + "/quorlin";
    LabelStore c1({"drives.txt"}, "c1", "chemicals.txt", {});
    LabelStore c2({"drives.txt"}, "c2", "chemicals.txt", {"data", "../data"});
    LabelStore c3({"room_types.txt"}, "c3", "room_types.txt", {});
    EXPECT_TRUE(FindDataFolder(c1, program, ""));
    EXPECT_TRUE(FindDataFolder(c2, program, ""));
    EXPECT_TRUE(FindDataFolder(c3, program, ""));
    EXPECT_EQ(c1.FileLabel("drives.txt", 0), "Pain");
    EXPECT_EQ(c3.FileLabel("room_types.txt", 0), "Atmosphere");
}

} // namespace
