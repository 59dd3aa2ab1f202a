// The limit on one whole SFC-CAOS/1 exchange: a server that keeps each receive alive with a byte at a
// time, or says nothing for longer than the limit, ends the exchange on the limit.

#include "engine/connection/ClassicSocketConnection.h"
#include "engine/connection/ClassicSocketSupport.h"
#include "engine/connection/SocketConnection.h"

#include <gtest/gtest.h>

using namespace CreatureConnection;

namespace {

class ScopedExchangeLimit {
public:
    explicit ScopedExchangeLimit(std::int64_t milliseconds) {
        SetSfcCaosExchangeLimitForTesting(milliseconds);
    }
    ~ScopedExchangeLimit() { SetSfcCaosExchangeLimitForTesting(0); }
};

TEST(ClassicDeadline, DefaultsToTheEngineExchangeLimit) {
    EXPECT_EQ(SfcCaosExchangeLimitMs(), SocketConnection::defaultExchangeLimitMs);
    {
        ScopedExchangeLimit limit(250);
        EXPECT_EQ(SfcCaosExchangeLimitMs(), 250);
    }
    EXPECT_EQ(SfcCaosExchangeLimitMs(), 30000);
}

TEST(ClassicDeadline, ProbeEndsOnTheLimitWhateverThePerReceiveTimeout) {
    // Dripped at 20 ms a byte, the INFO reply takes seconds while no single receive waits long; a stalled
    // server is silent for longer than the limit but within the reply time-out.
    const std::vector<std::vector<std::string>> faults = {
        {"--classic-fault", "drip"},
        {"--classic-fault", "stall"},
    };
    for (const auto& fault : faults) {
        QuorlinTest::StandinProcess standin;
        ASSERT_TRUE(ClassicTest::StartClassic(standin, 2, 0, fault)) << standin.Error();
        ScopedExchangeLimit limit(300);
        SocketServerInfo info;
        info.title = "untouched";
        std::string error;
        EXPECT_FALSE(ProbeSocketInfo(standin.Port(), info, 5000, error)) << fault[1];
        EXPECT_EQ(error, "Engine exchange took longer than 300 ms") << fault[1];
        EXPECT_EQ(info.title, "untouched");
    }
}

TEST(ClassicDeadline, TransportExecuteFailsOnTheLimit) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(
        ClassicTest::StartClassic(standin, 2, 0, {"--classic-fault", "drip", "--classic-drip-ms", "2"}))
        << standin.Error();
    C1C2SocketConnection connection;
    ConnectionSettings settings;
    settings.port = standin.Port();
    settings.fixedPort = true;
    settings.replyTimeoutMs = 5000;
    settings.connectTimeoutMs = 1000;
    connection.SetSettings(settings);
    // Found under the default limit; the remembered port is then only checked for accepting connections.
    ASSERT_TRUE(connection.Connect()) << connection.LastError().message;
    connection.Disconnect();

    // Four hundred bytes of output at no less than 2 ms a byte cannot arrive within 100 ms.
    ScopedExchangeLimit limit(100);
    std::string reply = "kept";
    int status = 0;
    EXPECT_FALSE(connection.Execute("dde: puts [" + std::string(400, 'x') + "]", reply, status));
    EXPECT_EQ(connection.LastError().message, "Engine exchange took longer than 100 ms");
    EXPECT_EQ(connection.LastError().state, Failed);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(reply, "kept");
    EXPECT_FALSE(connection.IsConnected());
    // The server was reached: it stays remembered for the next attempt.
    EXPECT_EQ(connection.ServerPort(), standin.Port());
}

TEST(ClassicDeadline, DrippingServerDoesNotHideALaterOneFromTheScan) {
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    QuorlinTest::StandinProcess dripping;
    ASSERT_TRUE(ClassicTest::StartClassic(dripping, 2, range.Port(0), {"--classic-fault", "drip"}))
        << dripping.Error();
    QuorlinTest::StandinProcess sound;
    ASSERT_TRUE(ClassicTest::StartClassic(sound, 1, range.Port(4))) << sound.Error();
    ScopedExchangeLimit limit(300);
    const std::vector<SocketServerInfo> servers = ScanSocketServers(5000);
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers[0].port, range.Port(4));
    EXPECT_EQ(servers[0].game, GameKind::Creatures1);
}

} // namespace
