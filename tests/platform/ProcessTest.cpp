#include "platform/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

TEST(Process, QueriesOfThisProcess) {
    const auto self = Platform::CurrentProcessId();
    EXPECT_TRUE(Platform::ProcessIsRunning(self));
    EXPECT_TRUE(Platform::ProcessStartTime(self).has_value());
    EXPECT_EQ(Platform::ProcessExecutablePath(self), std::filesystem::canonical("/proc/self/exe").string());
    EXPECT_EQ(Platform::ProcessExecutableName(self), "quorlin_platform_tests");
    EXPECT_EQ(Platform::ProcessCurrentDirectory(self), std::filesystem::current_path().string());
    const auto ids = Platform::ListProcessIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), self), ids.end());
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
}

TEST(Process, UnknownProcessGivesNothing) {
    EXPECT_FALSE(Platform::ProcessIsRunning(0));
    EXPECT_FALSE(Platform::ProcessIsRunning(0x7FFFFFF0));
    EXPECT_FALSE(Platform::ProcessStartTime(0x7FFFFFF0).has_value());
    EXPECT_EQ(Platform::ProcessExecutableName(0x7FFFFFF0), "");
    EXPECT_EQ(Platform::ProcessCurrentDirectory(0x7FFFFFF0), "");
}

TEST(Process, ElevationCanBeSetForTests) {
    Platform::SetElevatedOverrideForTesting(false);
    EXPECT_FALSE(Platform::ProcessIsElevated());
    Platform::SetElevatedOverrideForTesting(true);
    EXPECT_TRUE(Platform::ProcessIsElevated());
    Platform::SetElevatedOverrideForTesting(std::nullopt);
    EXPECT_EQ(Platform::ProcessIsElevated(), ::geteuid() == 0);
}

} // namespace
