#include "engine/connection/EngineDiscovery.h"

#include "common/StandinProcess.h"
#include "engine/connection/OwnEngines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using CreatureConnection::RunningEngine;
using QuorlinTest::StandinProcess;

namespace {

// Owns a temporary folder with the engine copy and the processes started from it. SetUp has to
// make the copy before StartIn can use it.
class EngineDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = QuorlinTest::MakeUniqueDirectory("quorlin-discovery");
        ASSERT_FALSE(root.empty());
        // /proc/PID/exe names the file that was started: a copy under an engine's name reads as an engine.
        engine = (fs::path(root) / "lc2e").string();
        fs::copy_file(QuorlinTest::StandinExecutable(), engine);
        // Makes sure the copy may be executed, whatever mode came with the file.
        fs::permissions(engine, fs::perms::owner_all);
    }
    void TearDown() override {
        // The processes go first, because their executable and working folders lie inside the tree
        // that is removed next.
        for (auto& process : processes) {
            process->Stop();
        }
        fs::remove_all(root);
    }

    // Starts the engine copy in a folder of its own holding `machineCfg` (none when empty).
    StandinProcess& StartIn(const std::string& folder, const std::string& machineCfg, const std::string& game,
                            std::vector<std::string> arguments) {
        const fs::path directory = fs::path(root) / folder;
        fs::create_directories(directory);
        // With no text the file is not created at all, which is a different case from a
        // machine.cfg without a game name.
        if (!machineCfg.empty()) {
            std::ofstream(directory / "machine.cfg") << machineCfg;
        }
        QuorlinTest::StandinOptions options = QuorlinTest::StandinWith(std::move(arguments));
        options.gameName = game;
        options.executable = engine;
        options.workingDirectory = directory.string();
        // Held by pointer so that the references StartIn has returned stay valid when the vector
        // grows.
        processes.push_back(std::make_unique<StandinProcess>());
        // An ASSERT cannot be used in a function that returns a value, so a failed start is
        // recorded and the test goes on.
        EXPECT_TRUE(processes.back()->Start(options)) << processes.back()->Error();
        return *processes.back();
    }

    // The entries of this test's own processes, in the order found.
    std::vector<RunningEngine> Ours() const {
        // Keeps the order of the enumeration, which the tests rely on when they index the result.
        std::vector<RunningEngine> ours;
        for (const auto& entry : CreatureConnection::EnumerateEngines()) {
            for (const auto& process : processes) {
                if (static_cast<pid_t>(entry.processId) == process->Pid()) {
                    ours.push_back(entry);
                }
            }
        }
        return ours;
    }

    std::string root;
    std::string engine;
    std::vector<std::unique_ptr<StandinProcess>> processes;
};

TEST_F(EngineDiscoveryTest, TwoCopiesOfOneGameAndOnlyTheOwnerIsReachable) {
    const std::string game = QuorlinTest::UniqueGameName();
    const std::string cfg = "\"Game Name\" \"" + game + "\"\n";
    // The folder names run against the order of starting: a-other starts second and must still be
    // listed first.
    StandinProcess& owner = StartIn("b-owner", cfg, game, {"--no-tcp"});
    StandinProcess& other = StartIn("a-other", cfg, game, {"--no-tcp", "--no-shm"});
    // Confirms that the shared memory belongs to the first copy, as the reachable flags expected
    // below depend on it.
    ASSERT_EQ(CreatureConnection::ProbeSharedMemory(game), static_cast<std::uint32_t>(owner.Pid()));

    const auto ours = Ours();
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_EQ(ours[0].processId, static_cast<std::uint32_t>(other.Pid()));
    EXPECT_EQ(ours[0].directory, root + "/a-other");
    EXPECT_FALSE(ours[0].reachable);
    EXPECT_EQ(ours[1].processId, static_cast<std::uint32_t>(owner.Pid()));
    EXPECT_EQ(ours[1].directory, root + "/b-owner");
    EXPECT_TRUE(ours[1].reachable);
    for (const auto& entry : ours) {
        EXPECT_EQ(entry.gameName, game);
        EXPECT_EQ(entry.port, 0);
    }
    // This list covers the whole machine, so the test looks for its own process in it instead of
    // comparing the list.
    const auto ids = CreatureConnection::FindEngineProcesses();
    EXPECT_NE(std::find(ids.begin(), ids.end(), static_cast<std::uint32_t>(owner.Pid())), ids.end());
}

TEST_F(EngineDiscoveryTest, NamesComeFromTheFoldersOrFallBack) {
    // The value ends in a backslash right before the closing quote, which must not be read as an
    // escaped quote. The folder name Creatures Adventures yields the game name Creatures Village.
    StartIn("adventures", "\"Main Directory\" \"C:\\Creatures Adventures\\\"\n",
            QuorlinTest::UniqueGameName(), {"--no-tcp", "--no-shm"});
    StartIn("unknown", "\"Game Directory\" \"D:\\Elsewhere\"\n", QuorlinTest::UniqueGameName(),
            {"--no-tcp", "--no-shm"});
    StartIn("without-cfg", "", QuorlinTest::UniqueGameName(), {"--no-tcp", "--no-shm"});
    const auto ours = Ours();
    // Three processes run but two are listed: the one without a machine.cfg is left out. The one
    // whose file gives no known name gets the general engine name.
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_EQ(ours[0].gameName, "Creatures Evolution Engine");
    EXPECT_EQ(ours[0].directory, root + "/unknown");
    EXPECT_FALSE(ours[0].reachable);
    EXPECT_EQ(ours[1].gameName, "Creatures Village");
    EXPECT_EQ(ours[1].directory, root + "/adventures");
}

// A test narrows discovery to its own engines: the game names tried and the processes looked at are the
// ones it gives, so the list holds nothing that runs beside it, and still each engine the real way.
TEST_F(EngineDiscoveryTest, ATestSeesOnlyTheEnginesItGives) {
    const std::string shared = QuorlinTest::UniqueGameName(" shared");
    const std::string named = QuorlinTest::UniqueGameName(" named");
    StandinProcess& published =
        StartIn("published", "\"Game Name\" \"" + shared + "\"\n", shared, {"--no-tcp"});
    StandinProcess& quiet =
        StartIn("quiet", "\"Game Name\" \"" + named + "\"\n", named, {"--no-tcp", "--no-shm"});
    QuorlinTest::OwnEngines own({shared});
    // Both copies are running, yet no process is looked at, so what is found next can come from
    // nothing but the shared memory of the given name.
    EXPECT_TRUE(CreatureConnection::FindEngineProcesses().empty());
    auto engines = CreatureConnection::EnumerateEngines();
    ASSERT_EQ(engines.size(), 1u) << "found through its shared memory alone";
    EXPECT_EQ(engines[0].processId, static_cast<std::uint32_t>(published.Pid()));
    EXPECT_EQ(engines[0].gameName, shared);
    EXPECT_TRUE(engines[0].reachable);

    // Adds the quiet engine and the test program itself; the latter is no engine executable and
    // has to be filtered out.
    CreatureConnection::SetEngineProcessesForTesting(std::vector<std::uint32_t>{
        static_cast<std::uint32_t>(quiet.Pid()), static_cast<std::uint32_t>(::getpid())});
    EXPECT_EQ(CreatureConnection::FindEngineProcesses(),
              std::vector<std::uint32_t>{static_cast<std::uint32_t>(quiet.Pid())})
        << "only engine executables among the processes given";
    // The quiet engine now appears although its name is not among those tried: its process leads
    // to its folder and the machine.cfg there. It publishes no shared memory, so it is not
    // reachable.
    engines = CreatureConnection::EnumerateEngines();
    ASSERT_EQ(engines.size(), 2u);
    EXPECT_EQ(engines[0].gameName, shared);
    EXPECT_EQ(engines[1].gameName, named);
    EXPECT_FALSE(engines[1].reachable);
}

TEST(EngineDiscovery, ProbeReadsTheOwnerOnlyBehindTheMagic) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-tcp"}))) << standin.Error();
    EXPECT_EQ(CreatureConnection::ProbeSharedMemory(standin.GameName()),
              static_cast<std::uint32_t>(standin.Pid()));
    StandinProcess badMagic;
    ASSERT_TRUE(badMagic.Start(QuorlinTest::StandinWith({"--no-tcp", "--fault", "bad-magic"})))
        << badMagic.Error();
    // The shared memory exists but starts with a wrong magic, so the process id in it is not
    // believed; the result is the same 0 as for a name nobody publishes.
    EXPECT_EQ(CreatureConnection::ProbeSharedMemory(badMagic.GameName()), 0u);
    EXPECT_EQ(CreatureConnection::ProbeSharedMemory(QuorlinTest::UniqueGameName()), 0u);
}

TEST(EngineDiscovery, ProcessFolderAndWideTexts) {
    EXPECT_EQ(CreatureConnection::ReadProcessDetails(static_cast<std::uint32_t>(::getpid())),
              fs::current_path().string());
    // Far above the highest process id Linux hands out, so no such process exists and the folder
    // comes back empty.
    EXPECT_EQ(CreatureConnection::ReadProcessDetails(0x7FFFFFF0), "");
    // Ends in two backslashes and a slash; the whole run of mixed separators is cut, not just the
    // last one.
    const wchar_t folder[] = L"C:\\Games\\Docking Station\\\\/";
    EXPECT_EQ(CreatureConnection::WideToAnsi(folder, static_cast<int>(std::wcslen(folder))),
              "C:\\Games\\Docking Station");
    const wchar_t accented[] = L"Caf\u00e9";
    // Four wide characters become five bytes, because the accented letter takes two in UTF-8.
    EXPECT_EQ(CreatureConnection::WideToAnsi(accented, 4), "Caf\xc3\xa9");
    // A text made up of separators alone shrinks to nothing.
    EXPECT_EQ(CreatureConnection::WideToAnsi(L"\\\\", 2), "");
    // A null pointer gives an empty text even though the length claims three characters.
    EXPECT_EQ(CreatureConnection::WideToAnsi(nullptr, 3), "");
}

} // namespace
