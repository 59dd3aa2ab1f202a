#include "engine/connection/EngineChoices.h"

#include "common/StandinProcess.h"
#include "engine/connection/ConnectionFactory.h"
#include "engine/connection/OwnEngines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(EngineChoices, OnlyReachableEnginesAreOffered) {
    std::vector<CreatureConnection::RunningEngine> engines(3);
    engines[0] = {"Docking Station", "/games/a", 10, 0, false};
    engines[1] = {"Docking Station", "/games/b", 11, 0, true};
    engines[2] = {"Caf\xe9", "/games/caf\xc3\xa9", 12, 0, true};
    const auto choices = CreatureConnection::ReachableEngineChoices(engines);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].gameName, "Docking Station");
    EXPECT_EQ(choices[0].path, "/games/b");
    EXPECT_EQ(choices[0].port, 0);
    EXPECT_TRUE(choices[0].world.empty());
    // A name that is not UTF-8 is read as Windows-1252; a UTF-8 folder as UTF-8.
    EXPECT_EQ(choices[1].gameName, wxString::FromUTF8("Caf\xc3\xa9"));
    EXPECT_EQ(choices[1].path, wxString::FromUTF8("/games/caf\xc3\xa9"));
}

} // namespace

namespace {

namespace fs = std::filesystem;

// Engines of this test, each in a folder of its own whose machine.cfg names it, as an installation does.
class EnginesOverEveryTransport : public ::testing::Test {
protected:
    void SetUp() override {
        root = QuorlinTest::MakeUniqueDirectory("quorlin-choices-");
        ASSERT_FALSE(root.empty());
        home = root + "/home";
        fs::create_directories(home);
    }
    void TearDown() override {
        for (auto& engine : engines)
            engine->Stop();
        fs::remove_all(root);
    }
    // Starts an engine named `name` with the transports the arguments leave it; its port file is the
    // test's one.
    QuorlinTest::StandinProcess& Start(const std::string& name, std::vector<std::string> arguments) {
        const std::string folder = root + "/" + std::to_string(engines.size());
        fs::create_directories(folder);
        std::ofstream(folder + "/machine.cfg") << "\"Game Name\" \"" << name << "\"\n";
        arguments.insert(arguments.end(), {"--world", World(engines.size())});
        QuorlinTest::StandinOptions options = QuorlinTest::StandinWith(std::move(arguments));
        options.gameName = name;
        options.home = home;
        options.workingDirectory = folder;
        engines.push_back(std::make_unique<QuorlinTest::StandinProcess>());
        EXPECT_TRUE(engines.back()->Start(options)) << engines.back()->Error();
        return *engines.back();
    }
    std::string Folder(std::size_t index) const { return root + "/" + std::to_string(index); }
    static std::string World(std::size_t index) { return "World " + std::to_string(index); }

    std::string root;
    std::string home;
    std::vector<std::unique_ptr<QuorlinTest::StandinProcess>> engines;
};

// One engine reached over shared memory and another over TCP are both offered; an engine that serves
// both is offered once, by its shared memory.
TEST_F(EnginesOverEveryTransport, EveryEngineIsOfferedOnce) {
    const std::string sharedName = QuorlinTest::UniqueGameName(" shared");
    const std::string tcpName = QuorlinTest::UniqueGameName(" tcp");
    QuorlinTest::OwnEngines own({sharedName, tcpName}, home);
    EXPECT_TRUE(
        CreatureConnection::EngineChoicesOverEveryTransport(CreatureConnection::EnumerateEngines()).empty());

    Start(sharedName, {"--no-tcp"});
    QuorlinTest::StandinProcess& tcp = Start(tcpName, {"--no-shm"});
    auto choices =
        CreatureConnection::EngineChoicesOverEveryTransport(CreatureConnection::EnumerateEngines());
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0], (EngineChoice{0, "", sharedName, Folder(0)}));
    EXPECT_EQ(choices[1], (EngineChoice{tcp.Port(), "", tcpName, Folder(1)}));

    engines.front()->Stop();
    choices = CreatureConnection::EngineChoicesOverEveryTransport(CreatureConnection::EnumerateEngines());
    EXPECT_EQ(choices, (std::vector<EngineChoice>{{tcp.Port(), "", tcpName, Folder(1)}}));

    // Started again on both transports (the port file now names it): one engine, one choice.
    tcp.Stop();
    Start(sharedName, {});
    choices = CreatureConnection::EngineChoicesOverEveryTransport(CreatureConnection::EnumerateEngines());
    EXPECT_EQ(choices, (std::vector<EngineChoice>{{0, "", sharedName, Folder(2)}}));
}

// A chosen instance that names a TCP port is reached there, unless the process on the port publishes the
// shared memory of its name; an instance without a port stays its shared memory.
TEST_F(EnginesOverEveryTransport, AChosenInstanceOnATcpPortIsReachedThere) {
    const std::string name = QuorlinTest::UniqueGameName(" two");
    QuorlinTest::OwnEngines own({name}, home);
    Start(name, {"--no-tcp"});
    QuorlinTest::StandinProcess& tcp = Start(name, {"--no-shm"});
    QuorlinTest::StandinProcess& both = Start(QuorlinTest::UniqueGameName(" both"), {});
    struct Case {
        const char* what;
        CreatureConnection::C3Instance instance;
        CreatureConnection::TransportKind transport;
        std::size_t answers; // the engine whose world answers
    };
    const std::vector<Case> cases = {
        {"the TCP engine of a name another publishes",
         {tcp.Port(), name, Folder(1)},
         CreatureConnection::TransportKind::EngineSocket,
         1},
        {"the shared memory of that name",
         {0, name, Folder(0)},
         CreatureConnection::TransportKind::SharedMemory,
         0},
        {"an engine on both transports",
         {both.Port(), both.GameName(), Folder(2)},
         CreatureConnection::TransportKind::SharedMemory,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreatureConnection::EngineTarget target;
        target.c3Instance = c.instance;
        std::unique_ptr<CreatureConnection::IConnection> connection =
            CreatureConnection::CreateConnection(target);
        EXPECT_EQ(connection->LastError().transport, c.transport);
        // Each engine has a world of its own: the one that answers is the one chosen.
        std::string reply;
        int status = -1;
        ASSERT_TRUE(connection->Execute("outs wnam", reply, status)) << connection->LastError().message;
        EXPECT_EQ(reply, World(c.answers));
        if (c.transport == CreatureConnection::TransportKind::EngineSocket) {
            EXPECT_TRUE(connection->GetSettings().fixedPort);
            EXPECT_EQ(connection->GetSettings().port, c.instance.port);
        }
    }
}

} // namespace
