// The Creatures 1 capture of engines of build 6 and later against the stand-in game as a separate
// process: the sectioned capture with brain, cells, context, memory, goals and instincts, the
// dendrites, the event poll and the commands.

#include "engine/reader/c1/C1Reader.h"

#include "engine/connection/ClassicSocketConnection.h"
#include "engine/connection/classic_Support.h"
#include "engine/model/Vocabulary.h"
#include "engine/reader/RecordingConnection.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using CreatureConnection::C1C2SocketConnection;
using CreatureConnection::ConnectionSettings;

class C1CaptureStandin : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(range.Valid()); }

    void Start(std::vector<std::string> options = {}) {
        options.insert(options.begin(), {"--classic-tick-ms", "0"});
        ASSERT_TRUE(ClassicTest::StartClassic(standin, 1, 0, std::move(options))) << standin.Error();
        ConnectionSettings settings;
        settings.port = standin.Port();
        settings.fixedPort = true;
        settings.classicGame = GameKind::Creatures1;
        settings.replyTimeoutMs = 5000;
        settings.connectTimeoutMs = 1000;
        connection.SetSettings(settings);
    }

    EngineSnapshot Read(C1Reader& reader, const InspectionRequest& request = {},
                        const std::optional<CreatureIdentity>& pinned = std::nullopt) {
        return reader.Read(stop, pinned, request);
    }

    QuorlinTest::StandinProcess standin;
    C1C2SocketConnection connection;
    std::atomic<bool> stop{false};
    ClassicTest::ScopedScanRange range;
};

TEST_F(C1CaptureStandin, Build6CreatureWithItsBrain) {
    Start();
    C1Reader reader(connection);
    const EngineSnapshot snapshot = Read(reader);
    ASSERT_EQ(snapshot.status, SnapshotStatus::CreatureData) << snapshot.creature.error;
    EXPECT_EQ(snapshot.brain.lobes.size(), 9u);
}

} // namespace
