// The stand-in serves connection after connection without keeping a thread for each one it has served:
// its thread count and its memory mappings, read from /proc, stay where they were after the first
// connections. A thread that ended but was never joined leaves the task list at once but keeps its stack
// mapped, and the process runs out of mappings after some tens of thousands of them.

#include "common/StandinProcess.h"

#include "engine/connection/SfcCaos.h"
#include "engine/connection/SocketConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <string>

namespace {

using QuorlinTest::StandinProcess;

constexpr int kConnections = 3000;
// The accept loop, the world's ticker and the connections that are just ending.
constexpr int kSlack = 4;
// Each thread's stack and its guard page, and what the allocator may add meanwhile (an arena for a
// thread now and then: a million connections in a row added a dozen mappings). A thread kept for every
// connection would add two per connection, 6000 here.
constexpr int kMappingSlack = 2 * kSlack + 56;

int ThreadCount(pid_t pid) {
    DIR* tasks = ::opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
    if (tasks == nullptr) {
        return -1;
    }
    int count = 0;
    while (const dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] != '.') {
            ++count;
        }
    }
    ::closedir(tasks);
    return count;
}

int MappingCount(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    if (!maps) {
        return -1;
    }
    return static_cast<int>(std::count(std::istreambuf_iterator<char>(maps), {}, '\n'));
}

struct Usage {
    int threads = 0;
    int mappings = 0;
};

Usage Measure(pid_t pid) {
    return {ThreadCount(pid), MappingCount(pid)};
}

void KeepMost(Usage& most, const Usage& now) {
    most.threads = std::max(most.threads, now.threads);
    most.mappings = std::max(most.mappings, now.mappings);
}

void ExpectBounded(const Usage& before, const Usage& most) {
    EXPECT_LE(most.threads, before.threads + kSlack);
    EXPECT_LE(most.mappings, before.mappings + kMappingSlack);
}

TEST(StandinConnectionThreads, TheEngineTcpPortKeepsNoThreadPerServedConnection) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start()) << standin.Error();
    CreatureConnection::SocketConnection connection;
    CreatureConnection::ConnectionSettings settings = connection.GetSettings();
    settings.port = standin.Port();
    connection.SetSettings(settings);
    std::string reply;
    int status = -1;
    ASSERT_TRUE(connection.Execute("outv 7", reply, status)) << connection.LastError().message;
    const Usage before = Measure(standin.Pid());
    ASSERT_GT(before.threads, 0);
    ASSERT_GT(before.mappings, 0);
    Usage most = before;
    for (int i = 0; i < kConnections; ++i) {
        ASSERT_TRUE(connection.Execute("outv 7", reply, status))
            << i << ": " << connection.LastError().message;
        ASSERT_EQ(reply, "7");
        if (i % 100 == 0) {
            KeepMost(most, Measure(standin.Pid()));
        }
    }
    KeepMost(most, Measure(standin.Pid()));
    ExpectBounded(before, most);
}

TEST(StandinConnectionThreads, TheClassicSocketKeepsNoThreadPerServedConnection) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--classic", "2", "--classic-port", "0"})))
        << standin.Error();
    const std::string request = CreatureConnection::BuildSfcCaosRequest("INFO", "", GameKind::None);
    const auto exchange = [&](int i) {
        std::string raw;
        std::string error;
        bool reached = false;
        ASSERT_TRUE(
            CreatureConnection::SendSfcCaosRequest(standin.Port(), request, 5000, 5000, raw, error, reached))
            << i << ": " << error;
        CreatureConnection::SfcCaosReply reply;
        ASSERT_TRUE(CreatureConnection::ParseSfcCaosReply(raw, reply, error)) << i << ": " << error;
        ASSERT_EQ(reply.status, "OK");
    };
    exchange(-1);
    const Usage before = Measure(standin.Pid());
    ASSERT_GT(before.threads, 0);
    ASSERT_GT(before.mappings, 0);
    Usage most = before;
    for (int i = 0; i < kConnections; ++i) {
        exchange(i);
        if (HasFatalFailure()) {
            return;
        }
        if (i % 100 == 0) {
            KeepMost(most, Measure(standin.Pid()));
        }
    }
    KeepMost(most, Measure(standin.Pid()));
    ExpectBounded(before, most);
}

} // namespace
