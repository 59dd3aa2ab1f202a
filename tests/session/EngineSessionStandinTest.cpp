// The session over the real connection and reader, against the stand-in game.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <latch>

#include "common/StandinProcess.h"
#include "engine/connection/OwnEngines.h"
#include "engine/connection/SocketConnection.h"
#include "engine/model/CreatureSnapshot.h"
#include "labels/Catalogue.h"
#include "session/SessionFakes.h"

using namespace SessionTest;

namespace {

CreatureConnection::EngineTarget InstanceOf(const QuorlinTest::StandinProcess& standin) {
    CreatureConnection::EngineTarget target;
    target.game = TargetGame::Creatures3;
    target.c3Instance = CreatureConnection::C3Instance{0, standin.GameName(), ""};
    return target;
}

// Forwards to a real connection and tells the test when the first script goes out.
class SignallingConnection final : public CreatureConnection::IConnection {
public:
    SignallingConnection(std::unique_ptr<CreatureConnection::IConnection> inner, std::latch& executing)
        : inner_(std::move(inner)), executing_(executing) {}

    bool Connect() override { return inner_->Connect(); }
    void Disconnect() override { inner_->Disconnect(); }
    bool IsConnected() override { return inner_->IsConnected(); }
    bool Execute(const std::string& script, std::string& reply, int& status) override {
        if (!signalled_.exchange(true)) {
            executing_.count_down();
        }
        return inner_->Execute(script, reply, status);
    }
    bool Ping() override { return inner_->Ping(); }
    bool ConnectWithRetry(int attempts, int delayMs) override {
        return inner_->ConnectWithRetry(attempts, delayMs);
    }
    CreatureConnection::ConnectionError LastError() override { return inner_->LastError(); }
    CreatureConnection::ConnectionSettings GetSettings() override { return inner_->GetSettings(); }
    void SetSettings(const CreatureConnection::ConnectionSettings& settings) override {
        inner_->SetSettings(settings);
    }
    std::uint32_t MaxRequestSize() override { return inner_->MaxRequestSize(); }
    std::size_t LastReplySize() override { return inner_->LastReplySize(); }
    void SetKeepOpen(bool keepOpen) override { inner_->SetKeepOpen(keepOpen); }
    bool KeepOpen() override { return inner_->KeepOpen(); }
    GameKind ServedGame() override { return inner_->ServedGame(); }

private:
    std::unique_ptr<CreatureConnection::IConnection> inner_;
    std::latch& executing_;
    std::atomic<bool> signalled_{false};
};

// The stand-in's TCP port, as a session's own connection.
std::unique_ptr<EngineSession> SessionOverTcp(const QuorlinTest::StandinProcess& standin,
                                              std::shared_ptr<CycleWatcher> watcher, int replyTimeoutMs = 0,
                                              std::latch* executing = nullptr) {
    auto connection = std::make_unique<CreatureConnection::SocketConnection>();
    CreatureConnection::ConnectionSettings settings = connection->GetSettings();
    settings.port = standin.Port();
    if (replyTimeoutMs > 0) {
        settings.replyTimeoutMs = replyTimeoutMs;
    }
    settings.prefixExecute = false;
    connection->SetSettings(settings);
    std::unique_ptr<CreatureConnection::IConnection> used = std::move(connection);
    if (executing) {
        used = std::make_unique<SignallingConnection>(std::move(used), *executing);
    }
    EngineSession::Seams seams = CountingCycles(watcher);
    return std::make_unique<EngineSession>(std::move(used), CatalogueLoader(), GameKind::Creatures3,
                                           CreatureConnection::CreateConnection, false, DefaultEngineChoices,
                                           std::move(seams));
}

} // namespace

TEST(EngineSessionStandin, ReadsTheRunningGameAndRunsACommand) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-shm"}))) << standin.Error();
    QuorlinTest::OwnEngines own({standin.GameName()}, standin.Home());
    auto watcher = std::make_shared<CycleWatcher>();
    auto owned = SessionOverTcp(standin, watcher);
    EngineSession& session = *owned;
    const auto placeholder = session.Latest();

    session.RequestRefresh(false);
    ASSERT_TRUE(watcher->WaitForCycles(1));
    const auto first = session.Latest();
    EXPECT_EQ(first->sequence, 1u);
    EXPECT_EQ(first->generation, placeholder->generation);
    EXPECT_EQ(first->game, GameKind::Creatures3);
    ASSERT_EQ(first->status, SnapshotStatus::CreatureData) << first->creature.error;
    ASSERT_TRUE(first->captured.has_value());
    EXPECT_FALSE(first->worldName.empty());
    ASSERT_NE(first->catalogue, nullptr);

    // A command for the creature just read, then its result in the next snapshot.
    EngineCommand command;
    command.kind = CommandKind::SetChemical;
    command.creature = *first->captured;
    command.chemical = 35;
    command.value = 0.5;
    command.worldTick = first->creature.worldTick;
    const std::uint64_t id = session.EnqueueCommand(command);
    ASSERT_EQ(id, 1u);
    ASSERT_TRUE(watcher->WaitForCycles(2));
    const auto second = session.Latest();
    EXPECT_EQ(second->sequence, 2u);
    ASSERT_EQ(second->commandResults.size(), 1u);
    EXPECT_EQ(second->commandResults[0].id, id);
    EXPECT_EQ(second->commandResults[0].message, "");
    EXPECT_EQ(second->controlError, "");
}

TEST(EngineSessionStandin, AGameThatGoesAwayFailsTheReadingWithoutEndingTheSession) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-shm"}))) << standin.Error();
    QuorlinTest::OwnEngines own({standin.GameName()}, standin.Home());
    auto watcher = std::make_shared<CycleWatcher>();
    auto owned = SessionOverTcp(standin, watcher);
    EngineSession& session = *owned;
    session.RequestRefresh(false);
    ASSERT_TRUE(watcher->WaitForCycles(1));
    ASSERT_EQ(session.Latest()->status, SnapshotStatus::CreatureData) << session.Latest()->creature.error;

    standin.Kill();
    session.RequestRefresh(false);
    ASSERT_TRUE(watcher->WaitForCycles(2));
    const auto latest = session.Latest();
    EXPECT_EQ(latest->sequence, 2u);
    EXPECT_NE(latest->status, SnapshotStatus::CreatureData);
    EXPECT_FALSE(latest->creature.error.empty());
    session.Stop();
}

// A game that never answers holds the worker only until the transport's time-out: Stop returns, and
// the reading it cut short is not published.
TEST(EngineSessionStandin, StopReturnsWhileTheGameStalls) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-shm", "--fault", "stall"}))) << standin.Error();
    QuorlinTest::OwnEngines own({standin.GameName()}, standin.Home());
    auto watcher = std::make_shared<CycleWatcher>();
    std::latch executing{1};
    auto session = SessionOverTcp(standin, watcher, 1000, &executing);
    session->RequestRefresh(false);
    executing.wait();
    session->Stop();
    EXPECT_EQ(session->Latest()->sequence, 0u);
    session.reset();
}

// The application's form: the session made from a target naming the instance, over shared memory.
TEST(EngineSessionStandin, ATargetNamingTheInstanceReadsItOverSharedMemory) {
#if defined(__SANITIZE_THREAD__)
    // The stand-in's shared-memory server waits on a process-shared condition variable, which the
    // thread sanitizer in the stand-in itself cannot follow; the TCP tests cover the session there.
    GTEST_SKIP() << "the stand-in's shared memory is not followed by the thread sanitizer";
#endif
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-tcp"}))) << standin.Error();
    QuorlinTest::OwnEngines own({standin.GameName()});
    auto watcher = std::make_shared<CycleWatcher>();
    EngineSession::Seams seams = CountingCycles(watcher);
    EngineSession session(InstanceOf(standin), CatalogueLoader(), false, seams);
    EXPECT_EQ(session.CurrentTarget(), InstanceOf(standin));
    session.RequestRefresh(false);
    ASSERT_TRUE(watcher->WaitForCycles(1));
    const auto latest = session.Latest();
    EXPECT_EQ(latest->sequence, 1u);
    EXPECT_EQ(latest->status, SnapshotStatus::CreatureData) << latest->creature.error;
    EXPECT_FALSE(latest->worldName.empty());
}

// The stand-in's installation (tools/standin/installation, which ./run.sh gives it) is found as a real
// game's is, through the engine's folder, its machine.cfg and the catalogue folder named there, so that
// what the reading names comes out in the words a player knows; without it everything is numbered.
TEST(EngineSessionStandin, TheStandinsInstallationNamesTheReading) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the stand-in's shared memory is not followed by the thread sanitizer";
#endif
    namespace fs = std::filesystem;
    const fs::path folder = QuorlinTest::MakeUniqueDirectory("quorlin-installation-");
    ASSERT_FALSE(folder.empty());
    const fs::path installation = folder / "Docking Station";
    fs::copy(fs::path(QUORLIN_SOURCE_DIR) / "tools/standin/installation", installation,
             fs::copy_options::recursive);

    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "installed" : "no installation");
        QuorlinTest::StandinOptions options = QuorlinTest::StandinWith({"--no-tcp"});
        options.workingDirectory = installed ? installation.string() : folder.string();
        QuorlinTest::StandinProcess standin;
        ASSERT_TRUE(standin.Start(options)) << standin.Error();
        QuorlinTest::OwnEngines own({standin.GameName()});
        CreatureConnection::EngineTarget target = InstanceOf(standin);
        target.c3Instance->path = options.workingDirectory;
        auto watcher = std::make_shared<CycleWatcher>();
        EngineSession::Seams seams = CountingCycles(watcher);
        EngineSession session(target, CatalogueLoader(), false, seams);
        session.RequestRefresh(false);
        ASSERT_TRUE(watcher->WaitForCycles(1));
        const auto latest = session.Latest();
        ASSERT_EQ(latest->status, SnapshotStatus::CreatureData) << latest->creature.error;
        const Catalogue& catalogue = *latest->catalogue;
        const CreatureSnapshot& creature = latest->creature;
        const auto numbered = [](const wxString& name) {
            return name.StartsWith("Category ") || name.StartsWith("Action ") || name.StartsWith("Neuron ") ||
                   name.StartsWith("Drive ") || name.StartsWith("Lobe ");
        };
        EXPECT_NE(numbered(creature.attentionName), installed) << creature.attentionName;
        EXPECT_NE(numbered(creature.decisionName), installed) << creature.decisionName;
        EXPECT_NE(numbered(creature.brainDecisionName), installed) << creature.brainDecisionName;
        if (installed) {
            EXPECT_EQ(catalogue.CategoryName(29), "Creature egg");
            EXPECT_EQ(catalogue.ActionName(7), "Drop");
            EXPECT_EQ(catalogue.DriveName(0), "Pain");
            EXPECT_EQ(catalogue.ChemicalName(35), "ATP");
            EXPECT_EQ(catalogue.LobeName(LobeIndexForToken(catalogue, "driv")), "Drive");
            EXPECT_EQ(catalogue.NeuronName(LobeIndexForToken(catalogue, "decn"), 7), "Drop");
            EXPECT_EQ(catalogue.NeuronName(LobeIndexForToken(catalogue, "attn"), 36), "Norn");
        } else {
            EXPECT_EQ(catalogue.CategoryName(29), "Category 29");
            EXPECT_EQ(LobeIndexForToken(catalogue, "driv"), -1);
        }
        const auto drive = std::find_if(creature.lobeWinners.begin(), creature.lobeWinners.end(),
                                        [](const LobeWinner& w) { return w.tag == "driv"; });
        ASSERT_NE(drive, creature.lobeWinners.end());
        EXPECT_EQ(drive->lobeName, installed ? "Drive" : "driv");
    }
    fs::remove_all(folder);
}

namespace {

CreatureConnection::EngineTarget GoneInstance() {
    CreatureConnection::EngineTarget target;
    target.game = TargetGame::Creatures3;
    target.c3Instance =
        CreatureConnection::C3Instance{0, QuorlinTest::UniqueGameName(" gone"), "/games/gone"};
    return target;
}

} // namespace

// A remembered engine does not trap the next start: with the engine it names gone and another running
// (here over TCP, through the port file), looking for a game finds the running one, drops the saved
// instance, and the readings say which saved engine was replaced.
TEST(EngineSessionStandin, ASavedEngineThatIsGoneGivesWayToTheOneRunning) {
    QuorlinTest::StandinProcess other;
    ASSERT_TRUE(other.Start(QuorlinTest::StandinWith({"--no-shm"}))) << other.Error();
    QuorlinTest::OwnEngines own({other.GameName()}, other.Home());
    const CreatureConnection::EngineTarget saved = GoneInstance();
    auto watcher = std::make_shared<CycleWatcher>();
    EngineSession::Seams seams = CountingCycles(watcher);
    EngineSession session(saved, CatalogueLoader(), true, seams);
    session.RequestRefresh(false);
    ASSERT_TRUE(watcher->WaitForCycles(1));
    const auto latest = session.Latest();
    ASSERT_EQ(latest->status, SnapshotStatus::CreatureData) << latest->creature.error;
    EXPECT_FALSE(session.CurrentTarget().c3Instance) << "the saved instance is dropped";
    EXPECT_EQ(latest->notice, "The saved engine \"" + saved.c3Instance->gameName +
                                  "\" (/games/gone) is not running; connected to \"" + latest->gameName +
                                  "\" instead.");
    session.RequestRefresh(false);
    ASSERT_TRUE(watcher->WaitForCycles(2));
    EXPECT_EQ(session.Latest()->notice, latest->notice) << "every reading of the connection carries it";
    session.Stop();
}

// Reconnect and --game c3 keep the saved instance: with its engine gone the reading fails and says how
// to choose another, and the TCP port of whatever engine wrote the port file never stands in for it.
TEST(EngineSessionStandin, AKeptSavedEngineThatIsGoneSaysHowToChooseAnother) {
    QuorlinTest::StandinProcess other;
    ASSERT_TRUE(other.Start(QuorlinTest::StandinWith({"--no-shm"}))) << other.Error();
    QuorlinTest::OwnEngines own({other.GameName()}, other.Home());
    const CreatureConnection::EngineTarget saved = GoneInstance();
    auto watcher = std::make_shared<CycleWatcher>();
    EngineSession::Seams seams = CountingCycles(watcher);
    EngineSession session(saved, CatalogueLoader(), false, seams);
    session.RequestRefresh(false);
    ASSERT_TRUE(watcher->WaitForCycles(1));
    const auto latest = session.Latest();
    EXPECT_EQ(latest->status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(latest->creature.error, "The saved engine \"" + saved.c3Instance->gameName +
                                          "\" in /games/gone is not running. Choose Game > Creatures 3 / "
                                          "Docking Station to use another engine.");
    EXPECT_EQ(session.CurrentTarget(), saved);
    EXPECT_TRUE(latest->notice.empty());
    session.Stop();
}

// The session keeps its connection between readings: an engine reached over TCP through its port file
// and then started again on another port is read again, since the connection reads the file afresh.
TEST(EngineSessionStandin, AnEngineStartedAgainOnAnotherPortIsReadAgain) {
    const std::string folder = QuorlinTest::MakeUniqueDirectory("quorlin-restart-");
    QuorlinTest::StandinOptions options = QuorlinTest::StandinWith({"--no-shm"});
    options.home = folder;
    options.gameName = QuorlinTest::UniqueGameName(" restarted");
    QuorlinTest::OwnEngines own({options.gameName}, folder);
    QuorlinTest::StandinProcess first;
    ASSERT_TRUE(first.Start(options)) << first.Error();
    auto watcher = std::make_shared<CycleWatcher>();
    EngineSession::Seams seams = CountingCycles(watcher);
    CreatureConnection::EngineTarget target;
    target.game = TargetGame::Creatures3;
    EngineSession session(target, CatalogueLoader(), false, seams);
    session.RequestRefresh(false);
    ASSERT_TRUE(watcher->WaitForCycles(1));
    ASSERT_EQ(session.Latest()->status, SnapshotStatus::CreatureData) << session.Latest()->creature.error;
    ASSERT_EQ(session.Latest()->gameName, first.GameName());
    const int firstPort = first.Port();
    first.Stop();

    QuorlinTest::StandinProcess second;
    ASSERT_TRUE(second.Start(options)) << second.Error();
    ASSERT_NE(second.Port(), firstPort);
    session.RequestRefresh(false);
    ASSERT_TRUE(watcher->WaitForCycles(2));
    const auto latest = session.Latest();
    EXPECT_EQ(latest->status, SnapshotStatus::CreatureData) << latest->creature.error;
    EXPECT_EQ(latest->gameName, second.GameName());
    session.Stop();
    std::filesystem::remove_all(folder);
}

namespace {

// A copy of the stand-in's installation at `folder`, whose agent category 29 is called `egg`.
void InstallAt(const std::filesystem::path& folder, const std::string& egg) {
    namespace fs = std::filesystem;
    fs::create_directories(folder.parent_path());
    fs::copy(fs::path(QUORLIN_SOURCE_DIR) / "tools/standin/installation", folder,
             fs::copy_options::recursive);
    const fs::path agents = folder / "Catalogue/Agents.catalogue";
    std::ifstream in(agents, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::size_t at = text.find("\"creature egg\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string("\"creature egg\"").size(), "\"" + egg + "\"");
    std::ofstream(agents, std::ios::binary | std::ios::trunc) << text;
}

// What the first reading of a session over the stand-in's TCP port calls agent category 29.
wxString CategoryOverTcp(const QuorlinTest::StandinProcess& standin) {
    QuorlinTest::OwnEngines own({standin.GameName()}, standin.Home());
    auto watcher = std::make_shared<CycleWatcher>();
    std::unique_ptr<EngineSession> session = SessionOverTcp(standin, watcher);
    session->RequestRefresh(false);
    EXPECT_TRUE(watcher->WaitForCycles(1));
    const auto latest = session->Latest();
    EXPECT_EQ(latest->status, SnapshotStatus::CreatureData) << latest->creature.error;
    return latest->catalogue->CategoryName(29);
}

} // namespace

// Over TCP the installation is that of the process listening on the port: the stand-in keeps its own
// name, which is no engine's, and two engines run at once, each in an installation of its own.
TEST(EngineSessionStandin, OverTcpTheInstallationIsThatOfTheEngineOnThePort) {
    namespace fs = std::filesystem;
    const fs::path folder = QuorlinTest::MakeUniqueDirectory("quorlin-tcp-installation-");
    ASSERT_FALSE(folder.empty());
    InstallAt(folder / "first/Docking Station", "first egg");
    InstallAt(folder / "second/Docking Station", "second egg");
    QuorlinTest::StandinProcess first;
    QuorlinTest::StandinProcess second;
    for (auto [standin, name] : {std::pair{&first, "first"}, std::pair{&second, "second"}}) {
        QuorlinTest::StandinOptions options = QuorlinTest::StandinWith({"--no-shm"});
        options.workingDirectory = (folder / name / "Docking Station").string();
        ASSERT_TRUE(standin->Start(options)) << standin->Error();
    }
    EXPECT_EQ(CategoryOverTcp(second), "Second egg");
    EXPECT_EQ(CategoryOverTcp(first), "First egg");

    // With no installation where it runs, the names stay numbers.
    second.Stop();
    QuorlinTest::StandinOptions bare = QuorlinTest::StandinWith({"--no-shm"});
    bare.workingDirectory = folder.string();
    ASSERT_TRUE(second.Start(bare)) << second.Error();
    EXPECT_EQ(CategoryOverTcp(second), "Category 29");
    fs::remove_all(folder);
}

// A game under Wine runs as Wine's loader, with the Windows program in its command line and its current
// folder wherever Wine was started: the installation is that program's folder inside the prefix. (The
// stand-in plays the game here under the loader's name, with the command line Wine gives a program.)
TEST(EngineSessionStandin, OverTcpAGameUnderWineIsFoundInItsPrefix) {
    namespace fs = std::filesystem;
    const fs::path folder = QuorlinTest::MakeUniqueDirectory("quorlin-wine-installation-");
    ASSERT_FALSE(folder.empty());
    const fs::path prefix = folder / "prefix";
    InstallAt(prefix / "drive_c/Program Files/Docking Station", "wine egg");
    fs::create_directories(prefix / "dosdevices");
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
    fs::create_directories(folder / "loader");
    fs::copy_file(QuorlinTest::StandinExecutable(), folder / "loader/wine64-preloader");

    QuorlinTest::StandinOptions options = QuorlinTest::StandinWith({"--no-shm"});
    options.executable = (folder / "loader/wine64-preloader").string();
    options.argumentZero = "C:\\Program Files\\Docking Station\\engine.exe";
    options.environment = {{"WINEPREFIX", prefix.string()}};
    options.workingDirectory = folder.string();
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start(options)) << standin.Error();
    EXPECT_EQ(CategoryOverTcp(standin), "Wine egg");
    standin.Stop();
    fs::remove_all(folder);
}

// With no engine on either transport the reading names the game names it tried; an engine that then
// starts, or one that stopped and started again on the other transport (shared memory or TCP, on
// another port), is read at the next refresh, as the first connection would have found it.
TEST(EngineSessionStandin, ALostEngineIsLookedForAgainOverEveryTransport) {
    struct Case {
        const char* name;
        std::vector<std::string> first;  // empty: nothing runs at first
        std::vector<std::string> second; // the engine that runs afterwards
    };
    const std::vector<Case> cases = {
        {"nothing, then TCP", {}, {"--no-shm"}},
        {"shared memory, then TCP on another port", {"--no-tcp"}, {"--no-shm"}},
        {"TCP, then shared memory", {"--no-shm"}, {"--no-tcp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#if defined(__SANITIZE_THREAD__)
        if (!c.first.empty() && c.first.front() == "--no-tcp")
            continue; // the stand-in's shared memory is not followed by the thread sanitizer
        if (c.second.front() == "--no-tcp")
            continue;
#endif
        const std::string folder = QuorlinTest::MakeUniqueDirectory("quorlin-lost-");
        const std::string game = QuorlinTest::UniqueGameName(" lost");
        QuorlinTest::OwnEngines own({game}, folder);
        const auto options = [&](std::vector<std::string> arguments) {
            QuorlinTest::StandinOptions o = QuorlinTest::StandinWith(std::move(arguments));
            o.home = folder;
            o.gameName = game;
            return o;
        };
        QuorlinTest::StandinProcess first;
        if (!c.first.empty())
            ASSERT_TRUE(first.Start(options(c.first))) << first.Error();
        auto watcher = std::make_shared<CycleWatcher>();
        EngineSession::Seams seams = CountingCycles(watcher);
        CreatureConnection::EngineTarget target;
        target.game = TargetGame::Creatures3;
        EngineSession session(target, CatalogueLoader(), false, seams);
        int cycles = 0;
        if (!c.first.empty()) {
            session.RequestRefresh(false);
            ASSERT_TRUE(watcher->WaitForCycles(++cycles));
            ASSERT_EQ(session.Latest()->status, SnapshotStatus::CreatureData)
                << session.Latest()->creature.error;
            first.Stop();
        }
        session.RequestRefresh(false);
        ASSERT_TRUE(watcher->WaitForCycles(++cycles));
        EXPECT_EQ(session.Latest()->status, SnapshotStatus::RefreshFailed);
        if (c.first.empty() || c.first.front() == "--no-tcp")
            EXPECT_EQ(session.Latest()->creature.error,
                      "No running Creatures engine found (tried: " + game + ")");

        QuorlinTest::StandinProcess second;
        ASSERT_TRUE(second.Start(options(c.second))) << second.Error();
        session.RequestRefresh(false);
        ASSERT_TRUE(watcher->WaitForCycles(++cycles));
        const auto latest = session.Latest();
        EXPECT_EQ(latest->status, SnapshotStatus::CreatureData) << latest->creature.error;
        EXPECT_EQ(latest->gameName, game);
        EXPECT_EQ(session.CurrentTarget(), target);
        session.Stop();
        std::filesystem::remove_all(folder);
    }
}
