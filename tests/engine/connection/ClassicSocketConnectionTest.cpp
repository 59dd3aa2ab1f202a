// The Creatures 1/2 socket transport against the stand-in's SFC-CAOS/1 server as a separate process.

#include "engine/connection/ClassicSocketConnection.h"
#include "engine/connection/ClassicSocketSupport.h"

#include "common/ClosedPort.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace CreatureConnection;

namespace {

// The game is an int, so the cases can pass plain numbers: 0 becomes GameKind::None and accepts
// either game, 1 and 2 ask for that one. The 2000 is the reply time-out in milliseconds, which
// returns in the "No reply within 2000 ms" message and in the Ping test, so those change with it.
ConnectionSettings FixedPort(int port, int game) {
    return ClassicTest::FixedPortSettings(port, static_cast<GameKind>(game), 2000, 1000);
}

// The port fields keep their defaults, which makes Connect look for a server across the scanned
// range instead of at one given port. The game is cast unchecked, so a number outside the known
// games can be passed on purpose.
ConnectionSettings Scanned(int game) {
    ConnectionSettings settings;
    settings.classicGame = static_cast<GameKind>(game);
    settings.replyTimeoutMs = 1000;
    settings.connectTimeoutMs = 1000;
    return settings;
}

TEST(ClassicSocket, StartsIdleWithItsTransport) {
    C1C2SocketConnection connection;
    const ConnectionError error = connection.LastError();
    EXPECT_EQ(error.state, Idle);
    EXPECT_EQ(error.transport, TransportKind::ClassicSocket);
    EXPECT_EQ(connection.ServedGame(), GameKind::None);
    EXPECT_EQ(connection.MaxRequestSize(), 0u);
    EXPECT_EQ(connection.GetSettings(), ConnectionSettings());
}

TEST(ClassicSocket, FixedPortServingTheOtherGameFails) {
    QuorlinTest::StandinProcess standin;
    // The port argument is 0 where a test does not care which port is served. The real one is read
    // back with Port() once the start has succeeded, so settings have to be built after this line.
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 2, 0)) << standin.Error();
    C1C2SocketConnection connection;
    connection.SetSettings(FixedPort(standin.Port(), 1));
    // The server is up and answers properly, so only the comparison of the wanted game with the
    // served one can make this fail. The mismatch already shows in Connect, before any script is
    // sent.
    EXPECT_FALSE(connection.Connect());
    EXPECT_EQ(connection.LastError().state, Failed);
    EXPECT_EQ(connection.LastError().message,
              "Port " + std::to_string(standin.Port()) + " serves Creatures 2, not Creatures 1");
}

TEST(ClassicSocket, FixedPortForEitherGameRunsScripts) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 2, 0)) << standin.Error();
    C1C2SocketConnection connection;
    connection.SetSettings(FixedPort(standin.Port(), 0));
    ASSERT_TRUE(connection.Connect()) << connection.LastError().message;
    EXPECT_EQ(connection.LastError().state, Connected);
    EXPECT_EQ(connection.ServedGame(), GameKind::Creatures2);
    // The stand-in answers WRONGGAME to a request naming another game, so an answer shows the game field 2.
    std::string reply;
    // Starting at 5, a value no check expects, proves that Execute really wrote the 0 tested
    // below.
    int status = 5;
    ASSERT_TRUE(connection.Execute("dde: puts [QLENGINE2]", reply, status)) << connection.LastError().message;
    EXPECT_EQ(reply, "QLENGINE2");
    EXPECT_EQ(status, 0);
    // The size counts the bytes of the reply text alone, without a terminator: "QLENGINE2" is 9
    // characters.
    EXPECT_EQ(connection.LastReplySize(), 9u);
    EXPECT_EQ(connection.LastError().lastReply, "QLENGINE2");
    // keepOpen is false: the exchange ends disconnected, the server port stays remembered.
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_EQ(connection.ServerPort(), standin.Port());
}

TEST(ClassicSocket, FailReplyIsAScriptFailureNotATransportOne) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 1, 0)) << standin.Error();
    C1C2SocketConnection connection;
    connection.SetSettings(FixedPort(standin.Port(), 1));
    std::string reply;
    int status = 0;
    // No Connect comes first, because Execute connects by itself when needed. It returns true here
    // since a complete answer arrived; the script's failure shows in status -1 with the engine's
    // error text in reply. A transport failure also gives -1 but returns false, so a caller has to
    // look at the return value first.
    ASSERT_TRUE(connection.Execute("outs \"hello\"", reply, status)) << connection.LastError().message;
    EXPECT_EQ(status, -1);
    EXPECT_EQ(reply, "Unknown command: outs (line 1)");
}

// The second argument is the name of the fault, and the loop uses arguments[1] both to label
// failures and to pick out one special case. A new case therefore needs at least two arguments,
// with the fault name second.
struct RefusalCase {
    std::vector<std::string> arguments;
    std::string message; // "%d" stands for the port
};

TEST(ClassicSocket, RefusalsOnAFixedPort) {
    const std::vector<RefusalCase> cases = {
        {{"--classic-fault", "busy"}, "The engine refused the request (BUSY)"},
        {{"--classic-fault", "wronggame"}, "Port %d now serves Creatures 1"},
        {{"--classic-fault", "cut-short"}, "The engine's reply was cut short"},
        {{"--classic-fault", "close-mid-reply"}, "The engine's reply was cut short"},
    };
    for (const RefusalCase& c : cases) {
        QuorlinTest::StandinProcess standin;
        ASSERT_TRUE(ClassicTest::StartClassic(standin, 2, 0, c.arguments)) << standin.Error();
        C1C2SocketConnection connection;
        connection.SetSettings(FixedPort(standin.Port(), 2));
        // The preset text shows that a failed exchange leaves the caller's reply alone, even when
        // part of a reply had already arrived, while status does change from 0 to -1.
        std::string reply = "kept";
        int status = 0;
        EXPECT_FALSE(connection.Execute("dde: putv 1", reply, status)) << c.arguments[1];
        std::string expected = c.message;
        if (const std::size_t at = expected.find("%d"); at != std::string::npos) {
            expected.replace(at, 2, std::to_string(standin.Port()));
        }
        const std::string message = connection.LastError().message;
        if (c.arguments[1] == "close-mid-reply") {
            // A reset may beat the half reply to the reader.
            EXPECT_TRUE(message == expected || message == "No reply within 2000 ms") << message;
        } else {
            EXPECT_EQ(message, expected) << c.arguments[1];
        }
        EXPECT_EQ(status, -1);
        EXPECT_EQ(reply, "kept");
        EXPECT_FALSE(connection.IsConnected());
    }
}

TEST(ClassicSocket, MisbehavingServers) {
    // The last field has two meanings: with ok true it is the expected reply, with ok false it is
    // the expected error message.
    struct Case {
        std::vector<std::string> arguments;
        bool ok;
        std::string messageOrReply;
    };
    // The padded reply is built with an explicit length of 5 because a plain literal would end at
    // the first NUL and compare as "12". The case thus pins that the three trailing NULs reach the
    // caller and are not trimmed.
    const std::vector<Case> cases = {
        {{"--classic-fault", "drip", "--classic-drip-ms", "1"}, true, "12"},
        {{"--classic-fault", "huge-reply"}, false, "The reply is too large to be from an engine"},
        {{"--classic-fault", "exit-during-request"},
         false,
         "The engine closed the connection without replying"},
        {{"--classic-fault", "nul-padding"}, true, std::string("12\0\0\0", 5)},
    };
    for (const Case& c : cases) {
        QuorlinTest::StandinProcess standin;
        ASSERT_TRUE(ClassicTest::StartClassic(standin, 2, 0, c.arguments)) << standin.Error();
        C1C2SocketConnection connection;
        connection.SetSettings(FixedPort(standin.Port(), 2));
        std::string reply;
        int status = 0;
        // ASSERT, not EXPECT: the branches below check either a reply or an error, and neither set
        // of checks would mean anything if the outcome were the other one.
        ASSERT_EQ(connection.Execute("dde: putv 12", reply, status), c.ok) << c.arguments[1];
        if (c.ok) {
            EXPECT_EQ(reply, c.messageOrReply) << c.arguments[1];
            EXPECT_EQ(status, 0);
        } else {
            EXPECT_EQ(connection.LastError().message, c.messageOrReply) << c.arguments[1];
            EXPECT_EQ(connection.LastError().state, Failed);
            EXPECT_EQ(status, -1);
        }
    }
}

TEST(ClassicSocket, RefusalBodyIsTheMessage) {
    // Two canned answers, used in order: the first serves the INFO question of the connect step,
    // the second the EXEC that follows. The number in each header is the byte length of the body
    // after the line break, 6 for "game=2" and 5 for "later", and has to be adjusted together with
    // the body.
    ClassicTest::RawServer server(std::string("SFC-CAOS/1 OK 6\ngame=2"),
                                  std::string("SFC-CAOS/1 BUSY 5\nlater"));
    C1C2SocketConnection connection;
    connection.SetSettings(FixedPort(server.Port(), 0));
    std::string reply;
    int status = 0;
    EXPECT_FALSE(connection.Execute("dde: putv 1", reply, status));
    EXPECT_EQ(connection.LastError().message, "later");
    EXPECT_EQ(status, -1);
    EXPECT_EQ(server.LastRequest(), "SFC-CAOS/1 EXEC 11 2\ndde: putv 1");
}

TEST(ClassicSocket, RefusedInfoOnAFixedPort) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 2, 0, {"--classic-fault", "refuse-info"}))
        << standin.Error();
    C1C2SocketConnection connection;
    connection.SetSettings(FixedPort(standin.Port(), 2));
    std::string reply;
    int status = 7;
    // Execute makes the connection itself, and the refusal meets its INFO step. Compare the
    // refused EXEC in RefusalsOnAFixedPort, where status becomes -1.
    EXPECT_FALSE(connection.Execute("dde: putv 1", reply, status));
    EXPECT_EQ(status, 7); // the connect step failed: status untouched
    EXPECT_EQ(connection.LastError().message,
              "Port " + std::to_string(standin.Port()) + " refused INFO: busy");
}

TEST(ClassicSocket, PingSendsPutvWithAShortTimeout) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 2, 0)) << standin.Error();
    C1C2SocketConnection connection;
    connection.SetSettings(FixedPort(standin.Port(), 2));
    EXPECT_FALSE(connection.Ping()); // not connected: nothing is sent
    ASSERT_TRUE(connection.Connect());
    EXPECT_TRUE(connection.Ping());
    EXPECT_EQ(connection.LastError().lastReply, "1");
    // The shorter time-out of a ping must not leak into the settings; later scripts still get the
    // full 2000 ms.
    EXPECT_EQ(connection.GetSettings().replyTimeoutMs, 2000);
}

TEST(ClassicSocket, KeepOpenHoldsOnlyAConnectionThatWasOpen) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 2, 0)) << standin.Error();
    C1C2SocketConnection connection;
    ConnectionSettings settings = FixedPort(standin.Port(), 2);
    settings.keepOpen = true;
    connection.SetSettings(settings);
    std::string reply;
    int status = 0;
    // Execute had to open this connection itself, so it closes it again despite keepOpen. What
    // counts is whether the connection was open before the call, as the second half shows by
    // calling Connect first.
    ASSERT_TRUE(connection.Execute("dde: putv 2", reply, status));
    EXPECT_FALSE(connection.IsConnected());
    ASSERT_TRUE(connection.Connect());
    ASSERT_TRUE(connection.Execute("dde: putv 3", reply, status));
    EXPECT_TRUE(connection.IsConnected());
    EXPECT_EQ(reply, "3");
}

TEST(ClassicSocket, SetSettingsIsIgnoredWhileConnectedAndForgetsTheServerOnChange) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 2, 0)) << standin.Error();
    C1C2SocketConnection connection;
    const ConnectionSettings settings = FixedPort(standin.Port(), 0);
    connection.SetSettings(settings);
    ASSERT_TRUE(connection.Connect());
    ConnectionSettings other = settings;
    other.classicGame = GameKind::Creatures1;
    // This change would forget the server if it were accepted. While connected it is dropped
    // without an error, so a caller has to disconnect before changing settings.
    connection.SetSettings(other);
    EXPECT_EQ(connection.GetSettings().classicGame, GameKind::None);
    connection.Disconnect();
    EXPECT_EQ(connection.LastError().state, Idle);
    EXPECT_EQ(connection.ServerPort(), standin.Port());
    ConnectionSettings sameServer = settings;
    // A time-out does not affect which server is meant, so going from 2000 to 3000 keeps the
    // remembered port. Changing the wanted game does affect it, and the port falls back to 0
    // below.
    sameServer.replyTimeoutMs = 3000;
    connection.SetSettings(sameServer);
    EXPECT_EQ(connection.ServerPort(), standin.Port());
    connection.SetSettings(other);
    EXPECT_EQ(connection.ServerPort(), 0);
    EXPECT_FALSE(connection.Connect()); // now the INFO probe runs again and finds the wrong game
}

TEST(ClassicSocket, ConnectWithRetryPausesExactlyAndGivesUp) {
    C1C2SocketConnection connection;
    const QuorlinTest::ClosedPort closed;
    const int port = closed.Port();
    connection.SetSettings(FixedPort(port, 2));
    // The second argument is the pause and is deliberately huge: if a pause followed the last
    // attempt, the test would visibly hang instead of passing a little late.
    EXPECT_FALSE(connection.ConnectWithRetry(1, 100000)); // one attempt never pauses
    EXPECT_EQ(connection.LastError().message, "Nothing answered on port " + std::to_string(port));
}

// --- Scanned servers -------------------------------------------------------------------------------

TEST(ClassicPortScanConnect, NoServerOnAnyPort) {
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    // The scan covers ten ports, indexes 0 to 9, and the message names the first and the last.
    // They come from the range object, so the text follows whichever ports the test was given.
    const std::string ports = " is not serving its CAOS socket on ports " + std::to_string(range.Port(0)) +
                              " to " + std::to_string(range.Port(9));
    // The value 7 is no known game. It is treated like 0, a search for either game, which the
    // expected name "Creatures 1 or 2" shows.
    for (const auto& [game, name] : std::vector<std::pair<int, std::string>>{
             {0, "Creatures 1 or 2"}, {2, "Creatures 2"}, {1, "Creatures 1"}, {7, "Creatures 1 or 2"}}) {
        C1C2SocketConnection connection;
        connection.SetSettings(Scanned(game));
        EXPECT_FALSE(connection.Connect());
        EXPECT_EQ(connection.LastError().message, name + ports);
        EXPECT_EQ(connection.LastError().state, Failed);
    }
}

TEST(ClassicPortScanConnect, PrefersCreatures2UnlessAGameIsWanted) {
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    QuorlinTest::StandinProcess c1;
    QuorlinTest::StandinProcess c2;
    // Creatures 1 gets the lower port on purpose. A scan that simply took the first server would
    // pick index 0, so ending up at index 3 proves the preference for Creatures 2.
    ASSERT_TRUE(ClassicTest::StartClassic(c1, 1, range.Port(0))) << c1.Error();
    ASSERT_TRUE(ClassicTest::StartClassic(c2, 2, range.Port(3))) << c2.Error();
    {
        C1C2SocketConnection connection;
        connection.SetSettings(Scanned(0));
        ASSERT_TRUE(connection.Connect()) << connection.LastError().message;
        EXPECT_EQ(connection.ServerPort(), range.Port(3));
        EXPECT_EQ(connection.ServedGame(), GameKind::Creatures2);
    }
    {
        C1C2SocketConnection connection;
        // A wanted game overrides the preference: both servers are still running, yet the
        // connection goes to Creatures 1.
        connection.SetSettings(Scanned(1));
        ASSERT_TRUE(connection.Connect()) << connection.LastError().message;
        EXPECT_EQ(connection.ServerPort(), range.Port(0));
        EXPECT_EQ(connection.ServedGame(), GameKind::Creatures1);
        std::string reply;
        int status = -1;
        ASSERT_TRUE(connection.Execute("dde: puts [QLENGINE1]", reply, status));
        EXPECT_EQ(reply, "QLENGINE1");
    }
}

TEST(ClassicPortScanConnect, SwappedGameOnTheRememberedPortIsFoundAgain) {
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    C1C2SocketConnection connection;
    connection.SetSettings(Scanned(0));
    {
        QuorlinTest::StandinProcess c2;
        ASSERT_TRUE(ClassicTest::StartClassic(c2, 2, range.Port(4))) << c2.Error();
        ASSERT_TRUE(connection.Connect());
        EXPECT_EQ(connection.ServedGame(), GameKind::Creatures2);
        connection.Disconnect();
    }
    QuorlinTest::StandinProcess c1;
    ASSERT_TRUE(ClassicTest::StartClassic(c1, 1, range.Port(4))) << c1.Error();
    // The remembered port accepts, so the connect asks no INFO; the first EXEC meets WRONGGAME and the
    // rescan finds Creatures 1 in its place.
    std::string reply;
    int status = -1;
    // The caller sees one successful call. The refusal, the rescan and the second sending all
    // happen inside Execute, and the refused first try leaves no trace in status or reply.
    ASSERT_TRUE(connection.Execute("dde: puts [again]", reply, status)) << connection.LastError().message;
    EXPECT_EQ(reply, "again");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(connection.ServedGame(), GameKind::Creatures1);
    EXPECT_EQ(connection.ServerPort(), range.Port(4));
}

TEST(ClassicPortScanConnect, ServerGoneIsLookedForOnItsNewPort) {
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    C1C2SocketConnection connection;
    connection.SetSettings(Scanned(2));
    ConnectionSettings keep = Scanned(2);
    keep.keepOpen = true;
    connection.SetSettings(keep);
    {
        QuorlinTest::StandinProcess c2;
        ASSERT_TRUE(ClassicTest::StartClassic(c2, 2, range.Port(1))) << c2.Error();
        // There is no Disconnect here, unlike in the neighbouring tests. With keepOpen set, the
        // connection still counts as open when its server goes away, so the next Execute starts on
        // a dead socket and has to recover from that.
        ASSERT_TRUE(connection.Connect());
    }
    QuorlinTest::StandinProcess moved;
    ASSERT_TRUE(ClassicTest::StartClassic(moved, 2, range.Port(7))) << moved.Error();
    std::string reply;
    int status = -1;
    ASSERT_TRUE(connection.Execute("dde: putv 42", reply, status)) << connection.LastError().message;
    EXPECT_EQ(reply, "42");
    EXPECT_EQ(connection.ServerPort(), range.Port(7));
}

TEST(ClassicPortScanConnect, RememberedPortThatNoLongerSpeaksTheProtocolIsForgotten) {
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    C1C2SocketConnection connection;
    connection.SetSettings(Scanned(0));
    {
        QuorlinTest::StandinProcess c2;
        ASSERT_TRUE(ClassicTest::StartClassic(c2, 2, range.Port(2))) << c2.Error();
        ASSERT_TRUE(connection.Connect());
        connection.Disconnect();
    }
    // Another program takes the old port; the game comes back on another one.
    QuorlinTest::StandinProcess foreign;
    ASSERT_TRUE(ClassicTest::StartClassic(foreign, 2, range.Port(2), {"--classic-fault", "garbage"}))
        << foreign.Error();
    QuorlinTest::StandinProcess c2;
    ASSERT_TRUE(ClassicTest::StartClassic(c2, 2, range.Port(6))) << c2.Error();
    std::string reply;
    int status = -1;
    // The old port still accepts connections, so accepting alone does not prove that the game is
    // there. Only the unusable answer makes Execute drop index 2 and scan, and the scan in turn
    // has to pass over the foreign program to reach index 6.
    ASSERT_TRUE(connection.Execute("dde: putv 5", reply, status)) << connection.LastError().message;
    EXPECT_EQ(reply, "5");
    EXPECT_EQ(connection.ServerPort(), range.Port(6));
}

TEST(ClassicPortScanConnect, ForeignProgramAndNoGameLeavesNothingRemembered) {
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    C1C2SocketConnection connection;
    connection.SetSettings(Scanned(0));
    {
        QuorlinTest::StandinProcess c2;
        ASSERT_TRUE(ClassicTest::StartClassic(c2, 2, range.Port(2))) << c2.Error();
        ASSERT_TRUE(connection.Connect());
        connection.Disconnect();
    }
    QuorlinTest::StandinProcess foreign;
    ASSERT_TRUE(ClassicTest::StartClassic(foreign, 2, range.Port(2), {"--classic-fault", "garbage"}))
        << foreign.Error();
    std::string reply;
    int status = 0;
    EXPECT_FALSE(connection.Execute("dde: putv 5", reply, status));
    // The final message is that of a failed search, but status is -1 rather than untouched: the
    // connect to the remembered port had succeeded, and the failure came after it.
    EXPECT_EQ(status, -1);
    EXPECT_EQ(connection.ServerPort(), 0);
    // Only the fixed middle of the message is compared, since the ports around it depend on the
    // range.
    EXPECT_NE(connection.LastError().message.find("is not serving its CAOS socket"), std::string::npos);
}

TEST(ClassicPortScanConnect, FixedPortNeverRescans) {
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    QuorlinTest::StandinProcess other;
    // This healthy server is the bait. If a fixed port fell back to scanning, Execute would find
    // it and succeed, so the expected failure proves that no scan took place.
    ASSERT_TRUE(ClassicTest::StartClassic(other, 2, range.Port(0))) << other.Error();
    QuorlinTest::StandinProcess fixed;
    ASSERT_TRUE(ClassicTest::StartClassic(fixed, 2, 0, {"--classic-fault", "wronggame"})) << fixed.Error();
    C1C2SocketConnection connection;
    connection.SetSettings(FixedPort(fixed.Port(), 0));
    std::string reply;
    int status = 0;
    EXPECT_FALSE(connection.Execute("dde: putv 1", reply, status));
    EXPECT_EQ(connection.LastError().message,
              "Port " + std::to_string(fixed.Port()) + " now serves Creatures 1");
    // The refusal does not make the connection forget a fixed port.
    EXPECT_EQ(connection.ServerPort(), fixed.Port());
}

} // namespace

namespace {

// The games' own ports; these tests hold the resource lock of the fixed ports.
TEST(ClassicPortScanFixedRange, ScansPorts20101To20110) {
    // No ScopedScanRange is set here, so this checks that the default range is in force before the
    // literal port numbers below are relied on.
    ASSERT_EQ(FirstScannedPort(), 20101);
    {
        std::string error;
        if (!Platform::Socket::ListenLoopback(20107, error).IsOpen()) {
            GTEST_SKIP() << "port 20107 is taken: " << error;
        }
    }
    QuorlinTest::StandinProcess c2;
    ASSERT_TRUE(ClassicTest::StartClassic(c2, 2, 20107)) << c2.Error();
    // A game or a stand-in started by hand may serve on the same range: the scan lists every server, and
    // the connection takes the first Creatures 2 one, which is this test's unless another comes first.
    const std::vector<SocketServerInfo> servers = ScanSocketServers(1000);
    // Returns the first listed server of a game, or end() when there is none. The ASSERT_NE below
    // guarantees a Creatures 2 entry, so served(2) may be dereferenced without a check; served(1)
    // has no such guarantee and is compared with end() first.
    const auto served = [&](int game) {
        return std::find_if(servers.begin(), servers.end(), [game](const SocketServerInfo& info) {
            return static_cast<int>(info.game) == game;
        });
    };
    ASSERT_NE(std::find_if(servers.begin(), servers.end(),
                           [](const SocketServerInfo& info) {
                               return info.port == 20107 && info.game == GameKind::Creatures2;
                           }),
              servers.end());
    C1C2SocketConnection connection;
    connection.SetSettings(Scanned(0));
    ASSERT_TRUE(connection.Connect()) << connection.LastError().message;
    EXPECT_EQ(connection.ServerPort(), served(2)->port);
    C1C2SocketConnection creatures1;
    creatures1.SetSettings(Scanned(1));
    // Whether a Creatures 1 server runs on this machine is outside the test's control, so both
    // outcomes are checked, with the scan's list deciding which one to expect.
    if (served(1) != servers.end()) {
        EXPECT_TRUE(creatures1.Connect());
        EXPECT_EQ(creatures1.ServerPort(), served(1)->port);
    } else {
        EXPECT_FALSE(creatures1.Connect());
        EXPECT_EQ(creatures1.LastError().message,
                  "Creatures 1 is not serving its CAOS socket on ports 20101 to 20110");
    }
}

} // namespace

// Told no port, the stand-in's CAOS socket server serves on the first free port of the games' range, as
// the games do, so that a scan of that range (Quorlin's --game c2 --socket) finds it.
TEST(ClassicPortScanDefaultRange, TheStandinTakesTheFirstFreePortAndTheScanFindsIt) {
    // The test holds the first free port itself, so that the stand-in has to pass it by.
    Platform::Socket held;
    int expected = 0;
    for (int port = 20101; port <= 20110 && expected == 0; ++port) {
        std::string error;
        Platform::Socket socket = Platform::Socket::ListenLoopback(port, error);
        if (!socket.IsOpen())
            continue;
        if (!held.IsOpen())
            held = std::move(socket);
        else
            expected = port;
    }
    if (expected == 0)
        GTEST_SKIP() << "fewer than two free ports from 20101 to 20110";

    QuorlinTest::StandinProcess c2;
    ASSERT_TRUE(c2.Start(QuorlinTest::StandinWith({"--classic", "2"}))) << c2.Error();
    EXPECT_EQ(c2.Port(), expected);
    // A listener that accepts but never replies would only make the scan wait for it.
    held.Close();
    // The scan of the games' range, as --game c2 --socket makes it, lists it (beside any game that runs).
    const std::vector<SocketServerInfo> servers = ScanSocketServers(1000);
    const auto found = std::find_if(servers.begin(), servers.end(),
                                    [&](const SocketServerInfo& s) { return s.port == expected; });
    ASSERT_NE(found, servers.end());
    EXPECT_EQ(found->game, GameKind::Creatures2);
    EXPECT_EQ(found->pid, static_cast<std::uint32_t>(c2.Pid()));
}
