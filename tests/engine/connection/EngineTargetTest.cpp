// Engine targets, the transports they plan and the connections made for them.

#include "common/StandinProcess.h"
#include "engine/connection/ConnectionFactory.h"
#include "engine/connection/ConnectionPlan.h"
#include "engine/connection/OwnEngines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

using namespace CreatureConnection;

namespace {

// The number is cast without a range check, so a test can build targets outside the enum, such as
// 3 or -1. In the cases below 0 is the engine, 1 is Creatures 2 and 2 is Creatures 1, so the
// numbers of the two classic games run against their titles.
EngineTarget Target(int game, bool socket = false, std::optional<int> port = std::nullopt,
                    std::optional<C3Instance> instance = std::nullopt) {
    EngineTarget target;
    target.game = static_cast<TargetGame>(game);
    target.socket = socket;
    target.classicPort = port;
    target.c3Instance = instance;
    return target;
}

// The expected settings are held as a change to the defaults rather than as a full set. A field
// that a case does not touch is thereby checked to have kept its default.
struct PlanCase {
    std::string name;
    EngineTarget target;
    int platform;
    TransportKind transport;
    std::function<void(ConnectionSettings&)> expected; // applied to the default settings
};

TEST(TargetPlan, ValidTargets) {
    const std::vector<PlanCase> cases = {
        {"Creatures 1 through OLE", Target(2), 0, TransportKind::Ole,
         [](ConnectionSettings& s) { s.classicGame = GameKind::Creatures1; }},
        {"Creatures 2 through OLE", Target(1), 0, TransportKind::Ole,
         [](ConnectionSettings& s) { s.classicGame = GameKind::Creatures2; }},
        {"Creatures 2 socket", Target(1, true), 0, TransportKind::ClassicSocket,
         [](ConnectionSettings& s) { s.classicGame = GameKind::Creatures2; }},
        {"Creatures 2 port", Target(1, false, 20104), 0, TransportKind::ClassicSocket,
         [](ConnectionSettings& s) {
             // A port on its own is enough to choose the classic socket: the socket flag is false
             // here. The given port also sets fixedPort, which the case with only the flag leaves
             // at its default.
             s.classicGame = GameKind::Creatures2;
             s.port = 20104;
             s.fixedPort = true;
         }},
        {"Creatures 1 on the socket platform", Target(2), 1, TransportKind::ClassicSocket,
         [](ConnectionSettings& s) { s.classicGame = GameKind::Creatures1; }},
        {"engine", Target(0), 0, TransportKind::Unset, [](ConnectionSettings& s) { s.prefixExecute = true; }},
        {"engine on the socket platform", Target(0), 1, TransportKind::Unset, [](ConnectionSettings&) {}},
        {"engine instance", Target(0, false, std::nullopt, C3Instance{0, "Docking Station", "/games/ds"}), 0,
         TransportKind::Unset,
         [](ConnectionSettings& s) {
             // On platform 0 an instance is chosen by its name, and naming one turns the automatic
             // search for a game off. The instance's directory shows up in none of the settings.
             s.prefixExecute = true;
             s.serverName = "Docking Station";
             s.autoDetectGame = false;
         }},
        {"engine instance by port", Target(0, false, std::nullopt, C3Instance{20001, "", ""}), 1,
         TransportKind::Unset,
         [](ConnectionSettings& s) {
             // On platform 1 the port identifies the instance, so an empty name is accepted, and
             // prefixExecute keeps its default. The last case has port 99999 and still passes,
             // because the classic port is not checked for game 0.
             s.port = 20001;
             s.fixedPort = true;
         }},
        {"engine ignores the socket options", Target(0, true, 99999), 0, TransportKind::Unset,
         [](ConnectionSettings& s) { s.prefixExecute = true; }},
    };
    for (const PlanCase& c : cases) {
        const ConnectionPlan plan = BuildEngineTarget(c.target, c.platform);
        ConnectionSettings expected;
        c.expected(expected);
        EXPECT_EQ(plan.transport, c.transport) << c.name;
        // The settings are compared as a whole, so a new field that BuildEngineTarget changes must
        // also be added to the expected changes of the cases concerned.
        EXPECT_EQ(plan.settings, expected) << c.name;
    }
}

TEST(TargetPlan, InvalidTargets) {
    // What is required depends on the platform: the instance with port 20001 and no name is valid
    // on platform 1 but lacks its name on platform 0. A port of 0 counts as given and out of
    // range, unlike an absent one. The last case has a bad game, port and platform at once and
    // fixes the order of the checks: the platform is reported first.
    const std::vector<std::tuple<EngineTarget, int, std::string>> cases = {
        {Target(1, false, 0), 0, "The socket port must be between 1 and 65535"},
        {Target(1, false, 70000), 0, "The socket port must be between 1 and 65535"},
        {Target(2, true, -1), 0, "The socket port must be between 1 and 65535"},
        {Target(0, false, std::nullopt, C3Instance{20001, "", ""}), 0, "The C2E game name is required"},
        {Target(0, false, std::nullopt, C3Instance{0, "Docking Station", ""}), 1,
         "The C2E socket port must be between 1 and 65535"},
        {Target(0, false, std::nullopt, C3Instance{65536, "x", ""}), 1,
         "The C2E socket port must be between 1 and 65535"},
        {Target(3), 0, "Unknown target game"},
        {Target(-1), 0, "Unknown target game"},
        {Target(0), 2, "Unknown engine platform"},
        {Target(9, false, 0), 2, "Unknown engine platform"},
    };
    for (const auto& [target, platform, message] : cases) {
        try {
            BuildEngineTarget(target, platform);
            // Reached only when nothing was thrown. An exception of another type passes the
            // handler below and fails the test through GoogleTest.
            ADD_FAILURE() << "no exception for " << message;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

// Choosing Creatures 2 or Creatures 1: OLE automation where the system has it, else the game's CAOS
// socket on a port the scan finds; the engine instance stays for a later return to Creatures 3.
TEST(TargetPlan, ChoosingAClassicGame) {
    // Three of the four cases concern what survives the change of game: the instance does where
    // there was one, while an earlier port is dropped.
    const C3Instance instance{0, "Docking Station", "/games/ds"};
    struct Case {
        const char* name;
        EngineTarget current;
        TargetGame game;
        bool automation;
        EngineTarget expected;
        TransportKind transport;
    };
    const std::vector<Case> cases = {
        {"automation", Target(0, false, std::nullopt, instance), TargetGame::Creatures2, true,
         Target(1, false, std::nullopt, instance), TransportKind::Ole},
        {"automation, from the socket", Target(2, true, 20104), TargetGame::Creatures2, true, Target(1),
         TransportKind::Ole},
        {"no automation", Target(0, false, std::nullopt, instance), TargetGame::Creatures1, false,
         Target(2, true, std::nullopt, instance), TransportKind::ClassicSocket},
        {"no automation, a port given before", Target(1, true, 20104), TargetGame::Creatures2, false,
         Target(1, true), TransportKind::ClassicSocket},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EngineTarget target = ClassicGameTarget(c.current, c.game, c.automation);
        // Comparing the whole target also shows what was cleared. Target(2, true, 20104) with
        // automation becomes Target(1), so both the socket flag and the port are gone; without
        // automation the flag is set and only the port goes.
        EXPECT_EQ(target, c.expected);
        // Platform 0 would plan OLE for a classic game by itself, so a ClassicSocket result here
        // can come only from the target's own socket flag.
        const ConnectionPlan plan = BuildEngineTarget(target, 0);
        EXPECT_EQ(plan.transport, c.transport);
        // A leftover port would set fixedPort and tie the connection to that port instead of
        // leaving it to the scan.
        EXPECT_FALSE(plan.settings.fixedPort);
    }
    // The cases above pass automation in as a plain bool, so both branches are tested whatever the
    // system offers. This line alone asks the system, and it expects one without OLE.
    EXPECT_FALSE(AutomationAvailable()) << "this system has no OLE automation";
}

TEST(TargetConnections, MakeConnectionKinds) {
    // The kinds are given as numbers so that values such as 7 and -1 can be tried too. Those two
    // give an engine socket and not a null pointer, and both 0 and 2 give shared memory.
    const std::vector<std::pair<int, TransportKind>> kinds = {
        {0, TransportKind::SharedMemory}, {1, TransportKind::EngineSocket},  {2, TransportKind::SharedMemory},
        {3, TransportKind::Ole},          {4, TransportKind::ClassicSocket}, {7, TransportKind::EngineSocket},
        {-1, TransportKind::EngineSocket}};
    for (const auto& [kind, transport] : kinds) {
        const std::unique_ptr<IConnection> connection = MakeConnection(static_cast<TransportKind>(kind));
        // An assertion, not an expectation, since the next line would dereference a null pointer.
        ASSERT_TRUE(connection);
        // LastError names the transport even before anything has been tried, with state Idle and
        // an empty message. The tests below rely on this to see which transport was chosen.
        const ConnectionError error = connection->LastError();
        EXPECT_EQ(error.transport, transport) << kind;
        EXPECT_EQ(error.state, Idle) << kind;
        EXPECT_EQ(error.message, "") << kind;
    }
}

TEST(TargetConnections, ClassicTargets) {
    // No platform is passed here, so it is CreateConnection that supplies one, and the result must
    // be OLE for a target without socket options.
    std::unique_ptr<IConnection> ole = CreateConnection(Target(2));
    EXPECT_EQ(ole->LastError().transport, TransportKind::Ole);
    EXPECT_EQ(ole->GetSettings().classicGame, GameKind::Creatures1);
    EXPECT_FALSE(ole->GetSettings().fixedPort);
    std::unique_ptr<IConnection> socket = CreateConnection(Target(1, false, 20104));
    EXPECT_EQ(socket->LastError().transport, TransportKind::ClassicSocket);
    EXPECT_EQ(socket->GetSettings().port, 20104);
    EXPECT_TRUE(socket->GetSettings().fixedPort);
    EXPECT_EQ(socket->GetSettings().classicGame, GameKind::Creatures2);
    // Creating a connection does not open it: no game listens for this test, and the call still
    // returns an object.
    EXPECT_FALSE(socket->IsConnected());
    // A target that cannot be planned throws out of CreateConnection; the caller does not get a
    // null pointer or a connection in an error state.
    EXPECT_THROW(CreateConnection(Target(1, true, 0)), std::invalid_argument);
    EXPECT_THROW(CreateConnection(Target(5)), std::invalid_argument);
}

// HOME pointed elsewhere for one test, so that the port file is the test's own.
class ScopedHome {
public:
    // The environment belongs to the whole process, so the object must exist before the code that
    // reads HOME runs and stay alive until that code is done.
    explicit ScopedHome(const std::string& home) {
        // The old value is copied before setenv, because the pointer from getenv may no longer be
        // valid after the environment changes.
        if (const char* old = std::getenv("HOME")) {
            old_ = old;
        }
        ::setenv("HOME", home.c_str(), 1);
    }
    ~ScopedHome() {
        if (old_) {
            ::setenv("HOME", old_->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
    }

private:
    // Empty when HOME was not set at all, in which case the destructor removes it again. A HOME
    // that was set to an empty string is kept apart from that and restored as empty.
    std::optional<std::string> old_;
};

TEST(TargetConnections, EngineInstanceAnsweringOnSharedMemory) {
    // Declared before the connection, so it is destroyed after it and the engine outlives its
    // client.
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start()) << standin.Error();
    std::unique_ptr<IConnection> connection =
        CreateConnection(Target(0, false, std::nullopt, C3Instance{0, standin.GameName(), ""}));
    // The transport is already settled when CreateConnection returns, before any script has been
    // run.
    EXPECT_EQ(connection->LastError().transport, TransportKind::SharedMemory);
    const ConnectionSettings settings = connection->GetSettings();
    EXPECT_EQ(settings.serverName, standin.GameName());
    EXPECT_FALSE(settings.autoDetectGame);
    EXPECT_TRUE(settings.prefixExecute);
    EXPECT_FALSE(connection->IsConnected());
    std::string reply;
    int status = -1;
    // The connection was not open a moment ago, so Execute has to open it by itself.
    ASSERT_TRUE(connection->Execute("outs \"hi\"", reply, status)) << connection->LastError().message;
    EXPECT_EQ(reply, "hi");
}

TEST(TargetConnections, EngineWithoutSharedMemoryIsReachedOverTcp) {
    QuorlinTest::StandinProcess standin;
    // This engine offers no shared memory, which leaves TCP as the only way to reach it.
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-shm"}))) << standin.Error();
    // The names given here are the ones the search tries, as the error message in the next test
    // shows. They keep an engine that happens to run on the same machine out of the result.
    QuorlinTest::OwnEngines own({standin.GameName()}, standin.Home());
    // With no instance given, the change from shared memory to TCP takes place during creation,
    // and the port in the settings is already the one the engine listens on.
    std::unique_ptr<IConnection> connection = CreateConnection(Target(0, false, std::nullopt, std::nullopt));
    EXPECT_EQ(connection->LastError().transport, TransportKind::EngineSocket);
    const ConnectionSettings settings = connection->GetSettings();
    EXPECT_EQ(settings.port, standin.Port());
    // The prefix belongs to shared memory: the test above expects it to be on for that transport.
    EXPECT_FALSE(settings.prefixExecute);
    std::string reply;
    int status = -1;
    ASSERT_TRUE(connection->Execute("outs \"over tcp\"", reply, status)) << connection->LastError().message;
    EXPECT_EQ(reply, "over tcp");
    EXPECT_EQ(status, 0);
}

// With no engine on either transport the reading says which names were tried, not which port refused.
TEST(TargetConnections, NoEngineOnEitherTransportNamesTheNamesTried) {
    const std::string first = QuorlinTest::UniqueGameName(" first");
    const std::string second = QuorlinTest::UniqueGameName(" second");
    QuorlinTest::OwnEngines own({first, second});
    std::unique_ptr<IConnection> connection = CreateConnection(Target(0, false, std::nullopt, std::nullopt));
    // When neither transport finds an engine, creation still succeeds and settles on shared
    // memory, with the first name set and the search left on. The failure is reported only by
    // Execute.
    EXPECT_EQ(connection->LastError().transport, TransportKind::SharedMemory);
    EXPECT_EQ(connection->GetSettings().serverName, first);
    EXPECT_TRUE(connection->GetSettings().autoDetectGame);
    std::string reply;
    int status = -1;
    EXPECT_FALSE(connection->Execute("outs \"anyone\"", reply, status));
    // The message lists the names in the order they were given, so that order is part of what is
    // tested.
    EXPECT_EQ(connection->LastError().message,
              "No running Creatures engine found (tried: " + first + ", " + second + ")");
}

// A chosen engine instance is that engine's shared memory or nothing: the port file names whatever
// engine wrote it last, here one that answers over TCP, and it never stands in for the chosen one.
TEST(TargetConnections, EngineInstanceNotRunningIsNeverReachedThroughThePortFile) {
    QuorlinTest::StandinProcess other;
    ASSERT_TRUE(other.Start(QuorlinTest::StandinWith({"--no-shm"}))) << other.Error();
    // Points HOME at the directory of the running engine, so its port file is the one that would
    // be found. Without this the test could pass merely because there was no port file.
    ScopedHome home(other.Home());
    const C3Instance absent{0, QuorlinTest::UniqueGameName(" absent"), ""};
    // The previous TCP test reaches such an engine because it names no instance. Here the only
    // difference that matters is the named instance, and it must rule that way out.
    std::unique_ptr<IConnection> connection = CreateConnection(Target(0, false, std::nullopt, absent));
    EXPECT_EQ(connection->LastError().transport, TransportKind::SharedMemory);
    EXPECT_EQ(connection->GetSettings().serverName, absent.gameName);
    EXPECT_FALSE(connection->GetSettings().autoDetectGame);
    std::string reply;
    int status = -1;
    // The other engine could answer this script over TCP, so a failure shows that it was not
    // asked.
    EXPECT_FALSE(connection->Execute("outs \"over tcp\"", reply, status));
}

TEST(TargetConnections, DestroyConnectionDisconnectsAndDeletes) {
    std::unique_ptr<IConnection> connection = MakeConnection(TransportKind::ClassicSocket);
    // The caller's own pointer is cleared by the call, so no dangling pointer is left behind.
    DestroyConnection(connection);
    EXPECT_FALSE(connection);
    DestroyConnection(connection); // nothing held: nothing happens
}

} // namespace
