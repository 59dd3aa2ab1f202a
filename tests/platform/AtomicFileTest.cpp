#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

class AtomicFile : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quorlin-atomic-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    static mode_t ModeOf(const std::filesystem::path& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0);
        return info.st_mode & 07777;
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder_;
};

TEST_F(AtomicFile, ANewFileGetsTheModeTheUmaskAllowsNotTheTemporaryFilesMode) {
    const mode_t old = ::umask(022);
    const std::filesystem::path target = folder_ / "export.csv";
    std::string error;
    ASSERT_TRUE(Platform::WriteFileAtomically(target.string(), "a,b\r\n", error)) << error;
    ::umask(old);
    EXPECT_EQ(ModeOf(target), 0644u);
    EXPECT_EQ(Read(target), "a,b\r\n");
}

TEST_F(AtomicFile, AReplacedFileKeepsItsModeAndLeavesNoTemporaryFile) {
    const std::filesystem::path target = folder_ / "preferences.ini";
    std::ofstream(target) << "old";
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    std::string error;
    ASSERT_TRUE(Platform::WriteFileAtomically(target.string(), "new", error)) << error;
    EXPECT_EQ(ModeOf(target), 0600u);
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()),
        1);
}

} // namespace
