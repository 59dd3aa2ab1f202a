#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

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

// Each way a write can fail names the system's reason, and leaves the old file as it was with no
// temporary file beside it. The failures are ones that stop root too (the tests run as root): a file
// standing where the folder should be, a folder that is a file's name, and a file size limit that makes
// the disk refuse the bytes as a full one would.
TEST_F(AtomicFile, FailuresNameTheSystemsReasonAndKeepTheOldFile) {
    const std::filesystem::path target = folder_ / "export.csv";
    std::ofstream(target) << "old";
    std::ofstream(folder_ / "plain") << "x";
    std::filesystem::create_directories(folder_ / "a-folder");
    struct Case {
        std::filesystem::path path;
        std::string start;  // the message's start
        std::string reason; // and its end
    };
    const Case cases[] = {
        {folder_ / "plain" / "below.csv", "Cannot create the folder " + (folder_ / "plain").string() + ": ",
         "Not a directory"},
        {folder_ / "plain" / "deeper" / "below.csv", "Cannot create the folder ", "Not a directory"},
        {folder_ / "a-folder", "Cannot replace " + (folder_ / "a-folder").string() + ": ", "Is a directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Platform::WriteFileAtomically(c.path.string(), "new", error)) << c.path;
        EXPECT_EQ(error.rfind(c.start, 0), 0u) << error;
        EXPECT_TRUE(error.ends_with(c.reason)) << error;
    }

    // A disk that takes no more bytes: the write is refused with the system's reason.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = Platform::WriteFileAtomically(target.string(), std::string(4096, 'n'), error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(error.rfind("Cannot write " + target.string() + ".", 0), 0u) << error;
    EXPECT_TRUE(error.ends_with(": File too large")) << error;

    EXPECT_EQ(Read(target), "old");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a-folder", "export.csv", "plain"}));
}

} // namespace
