/*
 * Exercises moving and reading files against real files in a folder of the test's own, which the
 * fixture empties before and deletes after each test. The tests build the starting state with the
 * fixture's own stream helpers, call the platform function, then look at the result code and at
 * what is left on disk, so a wrong code and a wrong side effect both show.
 */
#include "platform/FileMoves.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class FileMovesTest : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("quorlin-filemoves-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    // The stream is a temporary, so it is flushed and closed by the end of the statement and the
    // next line sees the whole text.
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
};

TEST_F(FileMovesTest, MoveNeverReplacesAFile) {
    Write(Path("from"), "new");
    EXPECT_EQ(Platform::MoveWithoutReplacing(Path("from"), Path("to")), Platform::MoveResult::Moved);
    EXPECT_FALSE(fs::exists(Path("from")));
    EXPECT_EQ(Read(Path("to")), "new");

    // A refused move has to leave both files alone, so the contents of source and target are both
    // checked.
    Write(Path("again"), "newer");
    EXPECT_EQ(Platform::MoveWithoutReplacing(Path("again"), Path("to")), Platform::MoveResult::TargetExists);
    EXPECT_EQ(Read(Path("to")), "new");
    EXPECT_EQ(Read(Path("again")), "newer");

    EXPECT_EQ(Platform::MoveWithoutReplacing(Path("missing"), Path("other")), Platform::MoveResult::Failed);
    Platform::SyncFolder(folder.string());
    // Nothing is asserted here: the call only has to return when the folder is missing.
    Platform::SyncFolder(Path("no such folder"));
}

TEST_F(FileMovesTest, OnlyARegularFileIsRead) {
    std::string bytes;
    std::string reason;
    EXPECT_EQ(Platform::ReadRegularFile(Path("missing"), bytes, reason), Platform::ReadResult::Absent);
    // The explicit length 3 keeps the zero byte and the "b"; built from the literal alone, the
    // string would end at "a".
    Write(Path("file"), std::string("a\0b", 3));
    EXPECT_EQ(Platform::ReadRegularFile(Path("file"), bytes, reason), Platform::ReadResult::Read);
    EXPECT_EQ(bytes, std::string("a\0b", 3));

    // Emptied so that the check after the pipe shows that neither refusal put bytes into it.
    bytes.clear();
    EXPECT_EQ(Platform::ReadRegularFile(folder.string(), bytes, reason),
              Platform::ReadResult::NotRegularFile);
    // A pipe nobody writes to is refused at once instead of blocking the reader.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    EXPECT_EQ(Platform::ReadRegularFile(Path("pipe"), bytes, reason), Platform::ReadResult::NotRegularFile);
    EXPECT_TRUE(bytes.empty());

    if (::geteuid() != 0) { // root reads whatever the mode says
        Write(Path("locked"), "x");
        fs::permissions(Path("locked"), fs::perms::none);
        EXPECT_EQ(Platform::ReadRegularFile(Path("locked"), bytes, reason), Platform::ReadResult::OpenFailed);
        EXPECT_FALSE(reason.empty());
    }
}

} // namespace
