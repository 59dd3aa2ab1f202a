#include "engine/connection/SocketConnection.h"

#include "common/ClosedPort.h"
#include "common/StandinProcess.h"
#include "platform/Socket.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using CreatureConnection::ConnectionSettings;
using CreatureConnection::SocketConnection;
using QuorlinTest::StandinProcess;

namespace {

// Holds what one Execute call left behind. A status still at -1 means that Execute never set it.
struct Exchange {
    bool ok = false;
    std::string reply;
    int status = -1;
    std::string message;
};

// Execute connects on demand and closes afterwards, so callers need no Connect. The message is
// taken at once, before another call can change it.
Exchange RunScript(SocketConnection& connection, const std::string& script) {
    Exchange result;
    result.ok = connection.Execute(script, result.reply, result.status);
    result.message = connection.LastError().message;
    return result;
}

// Starts from the current settings so that other options survive. Setting a port that differs from
// the one in the port file also makes the connection keep it instead of following the file.
void UsePort(SocketConnection& connection, int port, int replyTimeoutMs = 5000) {
    ConnectionSettings settings = connection.GetSettings();
    settings.port = port;
    settings.replyTimeoutMs = replyTimeoutMs;
    connection.SetSettings(settings);
}

// A port on which nothing listens (for the moment).
class HomeGuard {
public:
    // Remembers HOME so that a test may change or unset it freely. The value is copied into a
    // string because the pointer from getenv may become invalid once the environment is modified.
    // Create the guard before the first change.
    HomeGuard() {
        const char* home = std::getenv("HOME");
        had_ = home != nullptr;
        saved_ = had_ ? home : "";
    }
    // Runs as well when an ASSERT leaves the test early, so a failure does not pass a changed HOME
    // on to later tests.
    ~HomeGuard() {
        if (had_) {
            ::setenv("HOME", saved_.c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
    }

private:
    // Tells an unset HOME from an empty one; both give an empty saved_, but the first must be
    // restored by unsetting.
    bool had_ = false;
    std::string saved_;
};

TEST(SocketConnection, PortFileCases) {
    HomeGuard guard;
    const std::string home = QuorlinTest::MakeUniqueDirectory("quorlin-portfile");
    ASSERT_FALSE(home.empty());
    const std::filesystem::path file = std::filesystem::path(home) / ".creaturesengine" / "port";
    ::unsetenv("HOME");
    // Without HOME there is no place to look for the file, and the default port 20001 is returned.
    EXPECT_EQ(CreatureConnection::ReadEnginePortFile(), 20001);
    ::setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(CreatureConnection::ReadEnginePortFile(), 20001) << "missing file";
    std::filesystem::create_directories(file.parent_path());
    // Only 1 to 65535 is accepted, with both ends covered; empty, non-numeric, negative and
    // overflowing contents all fall back to 20001. Leading blanks and anything after the number
    // are ignored, so "20003 junk" gives 20003.
    struct Case {
        const char* contents;
        int port;
    } cases[] = {
        {"", 20001},           {"0", 20001},     {"65536", 20001},
        {"text", 20001},       {"-5", 20001},    {"99999999999999999999", 20001},
        {" 20002\n", 20002},   {"65535", 65535}, {"1", 1},
        {"20003 junk", 20003},
    };
    for (const auto& each : cases) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read on the next line.
        std::ofstream(file, std::ios::trunc) << each.contents;
        EXPECT_EQ(CreatureConnection::ReadEnginePortFile(), each.port) << '"' << each.contents << '"';
    }
    std::filesystem::remove_all(home);
}

TEST(SocketConnection, TakesItsPortFromThePortFile) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-shm"}))) << standin.Error();
    HomeGuard guard;
    ::setenv("HOME", standin.Home().c_str(), 1);
    SocketConnection connection;
    // No settings were given, so this port can only come from the port file. HOME therefore has to
    // be set before the connection is created.
    EXPECT_EQ(connection.GetSettings().port, standin.Port());
    EXPECT_EQ(connection.LastError().transport, CreatureConnection::TransportKind::EngineSocket);
    const Exchange result = RunScript(connection, "outs \"hi\" outv 3");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.reply, "hi3");
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_EQ(connection.LastError().state, CreatureConnection::Idle);
    EXPECT_TRUE(connection.Ping());
    EXPECT_TRUE(connection.ConnectWithRetry(1, 0));
}

// An engine that is started again writes another port to its port file: a connection whose port came
// from that file reads it afresh on every connect and finds the engine again; one whose port its caller
// fixed, or set to another, keeps that port.
TEST(SocketConnection, FollowsThePortFileToAnEngineStartedAgain) {
    const std::string home = QuorlinTest::MakeUniqueDirectory("quorlin-portfile-");
    HomeGuard guard;
    ::setenv("HOME", home.c_str(), 1);
    QuorlinTest::StandinOptions options = QuorlinTest::StandinWith({"--no-shm"});
    options.home = home;
    StandinProcess first;
    ASSERT_TRUE(first.Start(options)) << first.Error();
    const int firstPort = first.Port();
    SocketConnection following;
    SocketConnection fixed;
    // These settings already carry the first engine's port; fixedPort then freezes it, so the
    // later rewrite of the file has no influence.
    ConnectionSettings settings = fixed.GetSettings();
    settings.fixedPort = true;
    fixed.SetSettings(settings);
    SocketConnection chosen;
    const QuorlinTest::ClosedPort closed;
    const int chosenPort = closed.Port();
    UsePort(chosen, chosenPort);
    ASSERT_TRUE(RunScript(following, "outs \"first\"").ok);
    ASSERT_TRUE(RunScript(fixed, "outs \"first\"").ok);
    first.Stop();

    StandinProcess second;
    ASSERT_TRUE(second.Start(options)) << second.Error();
    // If both engines had the same port, `fixed` would reach the second one and the checks below
    // could not tell following from keeping.
    ASSERT_NE(second.Port(), firstPort);
    const Exchange again = RunScript(following, "outs \"again\"");
    ASSERT_TRUE(again.ok) << again.message;
    EXPECT_EQ(again.reply, "again");
    // The port found on reconnecting is also stored in the settings, so callers see where the
    // connection really went.
    EXPECT_EQ(following.GetSettings().port, second.Port());
    EXPECT_FALSE(RunScript(fixed, "outs \"again\"").ok);
    EXPECT_EQ(fixed.GetSettings().port, firstPort);
    EXPECT_FALSE(RunScript(chosen, "outs \"again\"").ok);
    EXPECT_EQ(chosen.GetSettings().port, chosenPort);
    second.Stop();
    std::filesystem::remove_all(home);
}

TEST(SocketConnection, LongRepliesArriveWholeAndPrefixedScriptsRun) {
    StandinProcess standin;
    // The fixed reply is far longer than one receive is likely to return, so the pieces have to be
    // joined until the engine closes the connection.
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-shm", "--fixed-reply", "200000"})))
        << standin.Error();
    SocketConnection connection;
    UsePort(connection, standin.Port());
    ConnectionSettings settings = connection.GetSettings();
    settings.prefixExecute = true;
    connection.SetSettings(settings);
    const Exchange result = RunScript(connection, "outs \"x\"");
    ASSERT_TRUE(result.ok) << result.message;
    ASSERT_EQ(result.reply.size(), 200000u);
    EXPECT_EQ(result.reply.substr(0, 3), "abc");
    // The filler repeats the alphabet. 199999 % 26 is 7, so the last byte must be 'h'; a lost or
    // doubled piece would usually shift it.
    EXPECT_EQ(result.reply.back(), static_cast<char>('a' + 199999 % 26));
    EXPECT_EQ(connection.LastReplySize(), 200000u);
}

TEST(SocketConnection, RequestBytesOnTheWire) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-shm", "--echo-request"}))) << standin.Error();
    SocketConnection connection;
    UsePort(connection, standin.Port());
    // The echo shows what follows each script on the wire: a newline and "rscr". With
    // prefixExecute, "execute" and a newline go in front and the ending stays the same.
    EXPECT_EQ(RunScript(connection, "outs \"x\"").reply, "outs \"x\"\nrscr");
    ConnectionSettings settings = connection.GetSettings();
    settings.prefixExecute = true;
    connection.SetSettings(settings);
    EXPECT_EQ(RunScript(connection, "outs \"x\"").reply, "execute\nouts \"x\"\nrscr");
}

TEST(SocketConnection, EngineThatReadsToTheEndOfStreamStillAnswers) {
    StandinProcess standin;
    // This engine answers only after it has seen the end of the request stream, so the client must
    // close its sending side while still able to receive. Otherwise both sides would wait until
    // the 2000 ms time-out.
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-shm", "--fault", "read-until-eof"})))
        << standin.Error();
    SocketConnection connection;
    UsePort(connection, standin.Port(), 2000);
    const Exchange result = RunScript(connection, "outs \"eof\"");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.reply, "eof");
}

TEST(SocketConnection, NothingListening) {
    SocketConnection connection;
    const QuorlinTest::ClosedPort closed;
    const int port = closed.Port();
    UsePort(connection, port);
    const Exchange result = RunScript(connection, "outs \"x\"");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Failed to connect to Creatures engine on port " + std::to_string(port));
    EXPECT_EQ(result.status, -1);
    // A refused connect leaves the state Failed, and status keeps its initial -1 because no
    // exchange took place.
    EXPECT_EQ(connection.LastError().state, CreatureConnection::Failed);
    EXPECT_FALSE(connection.ConnectWithRetry(2, 1));
}

TEST(SocketConnection, EngineThatAcceptsAndNeverAnswers) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-shm", "--fault", "stall"}))) << standin.Error();
    SocketConnection connection;
    UsePort(connection, standin.Port(), 200);
    const Exchange result = RunScript(connection, "outs \"x\"");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Failed to receive response from engine");
    // The connection had been made and was closed again, so the state is Idle although the
    // exchange failed.
    EXPECT_EQ(connection.LastError().state, CreatureConnection::Idle);
}

TEST(SocketConnection, EngineThatExitsDuringTheRequestClosesWithoutAReply) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-shm", "--fault", "exit-during-request"})))
        << standin.Error();
    SocketConnection connection;
    UsePort(connection, standin.Port());
    const Exchange result = RunScript(connection, "outs \"x\"");
    // The end of the stream marks the end of a reply here, so a close without any bytes counts as
    // a successful empty reply with status 0. Callers cannot tell this exit from a script that
    // printed nothing.
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.reply, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(standin.WaitForExit(5000));
}

TEST(SocketConnection, BrokenConnectionsFailWithoutSignals) {
    std::signal(SIGPIPE, SIG_DFL); // a send that raised SIGPIPE would end this test program
    // Several messages may be right for one fault: when the engine refuses, it depends on timing
    // whether the client notices while sending or only while receiving.
    struct Case {
        const char* fault;
        std::vector<std::string> messages;
    } cases[] = {
        {"refuse", {"Failed to send script to engine", "Failed to receive response from engine"}},
        {"close-mid-reply", {"Failed to receive response from engine"}},
        {"huge-reply", {"Engine reply is larger than 64 MiB"}},
    };
    for (const auto& each : cases) {
        StandinProcess standin;
        ASSERT_TRUE(standin.Start(
            QuorlinTest::StandinWith({"--no-shm", "--fixed-reply", "300000", "--fault", each.fault})))
            << standin.Error();
        SocketConnection connection;
        UsePort(connection, standin.Port());
        // 200000 blanks and the 8-byte command make a request of 200008 bytes, large enough that
        // sending may still be under way when the other side drops the connection.
        const Exchange result = RunScript(connection, std::string(200000, ' ') + "outs \"x\"");
        EXPECT_FALSE(result.ok) << each.fault;
        EXPECT_NE(std::find(each.messages.begin(), each.messages.end(), result.message), each.messages.end())
            << each.fault << ": " << result.message;
        EXPECT_FALSE(connection.IsConnected());
    }
}

TEST(SocketConnection, WholeExchangeHasALimitBeyondTheReceiveTimeOut) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(
        QuorlinTest::StandinWith({"--no-shm", "--fixed-reply", "200", "--fault", "drip", "--drip-ms", "10"})))
        << standin.Error();
    SocketConnection connection;
    // The receive time-out of 1000 ms is longer than the exchange limit of 300 ms, and the
    // dripping bytes keep arriving anyway, so only the overall limit can end this exchange.
    UsePort(connection, standin.Port(), 1000);
    connection.SetExchangeLimitForTesting(300);
    const Exchange result = RunScript(connection, "outs \"x\"");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Engine exchange took longer than 300 ms");
    // The override above applies to that connection; the default constant stays at 30 seconds.
    EXPECT_EQ(SocketConnection::defaultExchangeLimitMs, 30000);
}

TEST(SocketConnection, DrippedReplyWithinTheLimitArrivesWhole) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(
        QuorlinTest::StandinWith({"--no-shm", "--fixed-reply", "20", "--fault", "drip", "--drip-ms", "5"})))
        << standin.Error();
    SocketConnection connection;
    UsePort(connection, standin.Port(), 2000);
    // The counterpart to the test before: a slow reply is no error in itself. The 20 bytes must
    // arrive joined and in order, which gives the letters a to t.
    const Exchange result = RunScript(connection, "outs \"x\"");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.reply, "abcdefghijklmnopqrst");
}

} // namespace
