// Engine detection: the order of the games, the probe scripts byte for byte, what is accepted, and
// the stop predicate; with scripted connections and with the stand-in.

#include "engine/connection/EngineDetection.h"
#include "common/StandinProcess.h"
#include "engine/connection/ClassicSocketSupport.h"
#include "engine/connection/OwnEngines.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace CreatureConnection;
using namespace std::string_literals;

namespace {

// What a scripted connection saw and how it ended.
struct ProbeLog {
    // Execute appends to these three vectors together, so index i in each of them describes the
    // same probe.
    std::vector<std::string> scripts;
    // The value status held on entry to Execute, which is what the caller had put there before the
    // call.
    std::vector<int> presetStatus;
    // Copied at the moment of the probe, because the detection puts the earlier settings back
    // afterwards and the connection would no longer show them.
    std::vector<ConnectionSettings> settingsAtExecute;
    // made minus destroyed is the number of scripted connections still alive, which is how the
    // tests tell whether a rejected candidate was released.
    int made = 0;
    int destroyed = 0;
    int disconnects = 0;
};

// Filled by position in the tests: {false} is a probe that fails, and {true, "QLENGINE2", 0, 2} is
// one that succeeds with that reply, status 0 and served game 2.
struct Answer {
    bool ok = true;
    std::string reply;
    int status = 0;
    int servedGame = 0;
};

// Stands in for a real connection: it opens nothing, logs each probe and gives one fixed answer.
// The log is held by reference and written to in the destructor, so a test must declare its
// ProbeLog before whatever ends up owning the connection.
class ScriptedConnection : public IConnection {
public:
    ScriptedConnection(ProbeLog& log, Answer answer, std::function<void()> duringExecute)
        : log_(log), answer_(std::move(answer)), duringExecute_(std::move(duringExecute)) {
        ++log_.made;
    }
    ~ScriptedConnection() override { ++log_.destroyed; }

    bool Connect() override { return true; }
    void Disconnect() override { ++log_.disconnects; }
    bool IsConnected() override { return false; }
    // Logs the call before the outcome is decided, so a failed probe leaves its script and
    // settings in the log as well.
    bool Execute(const std::string& script, std::string& reply, int& status) override {
        log_.scripts.push_back(script);
        log_.presetStatus.push_back(status);
        log_.settingsAtExecute.push_back(settings_);
        // Runs while the probe is still under way, so a test can change something, such as its
        // stop flag, before the answer gets back to the detection.
        if (duringExecute_) {
            duringExecute_();
        }
        // Leaves reply and status as the caller set them, so after a failure status still holds
        // its preset value.
        if (!answer_.ok) {
            return false;
        }
        reply = answer_.reply;
        status = answer_.status;
        return true;
    }
    bool Ping() override { return true; }
    bool ConnectWithRetry(int, int) override { return true; }
    ConnectionError LastError() override { return {}; }
    ConnectionSettings GetSettings() override { return settings_; }
    void SetSettings(const ConnectionSettings& settings) override { settings_ = settings; }
    std::uint32_t MaxRequestSize() override { return 0; }
    std::size_t LastReplySize() override { return 0; }
    void SetKeepOpen(bool keepOpen) override { settings_.keepOpen = keepOpen; }
    bool KeepOpen() override { return settings_.keepOpen; }
    // These numbers are not those of the target games: served game 1 is Creatures 1 and 2 is
    // Creatures 2, while target 1 is Creatures 2 and target 2 is Creatures 1.
    GameKind ServedGame() override { return static_cast<GameKind>(answer_.servedGame); }

private:
    ProbeLog& log_;
    Answer answer_;
    std::function<void()> duringExecute_;
    // Starts with values that differ from those of a probe (1000 ms for both timeouts, not kept
    // open), so that both the change for the probe and the return to the old settings can be seen.
    ConnectionSettings settings_ = [] {
        ConnectionSettings s;
        s.replyTimeoutMs = 7000;
        s.connectTimeoutMs = 3000;
        s.keepOpen = true;
        return s;
    }();
};

// A factory answering per target game (0, 1, 2); a missing answer makes no connection.
ConnectionFactory Factory(ProbeLog& log, std::map<int, Answer> answers,
                          std::function<void()> duringExecute = {}) {
    // The answers and the hook are copied into the factory, but the log is captured by reference
    // and has to outlive it.
    return [&log, answers, duringExecute](const EngineTarget& target) -> std::unique_ptr<IConnection> {
        const auto found = answers.find(static_cast<int>(target.game));
        if (found == answers.end()) {
            // Nothing is constructed here, so a game without an answer does not count in log.made.
            return nullptr;
        }
        return std::make_unique<ScriptedConnection>(log, found->second, duringExecute);
    };
}

const auto never = [] { return false; };

// Each game has a token of its own, so a reply can be matched to the probe that asked for it. The
// engine is asked with outs, the two older games with puts behind a "dde: " prefix.
TEST(Detection, ProbeScriptsAndTokens) {
    EXPECT_EQ(DetectionScript(TargetGame::Creatures3), "outs \"QLENGINE3\"");
    EXPECT_EQ(DetectionScript(TargetGame::Creatures2), "dde: puts [QLENGINE2]");
    EXPECT_EQ(DetectionScript(TargetGame::Creatures1), "dde: puts [QLENGINE1]");
}

TEST(Detection, NothingRunningTriesAllThreeInOrder) {
    ProbeLog log;
    // The target names no saved instance, so the engine is tried once and not a second time: three
    // games, three connections.
    const auto found =
        DetectEngine(EngineTarget{}, never, Factory(log, {{0, {false}}, {1, {false}}, {2, {false}}}));
    EXPECT_FALSE(found);
    EXPECT_EQ(log.made, 3);
    EXPECT_EQ(log.destroyed, 3);
    EXPECT_EQ(log.disconnects, 3);
    const std::vector<std::string> scripts = {"outs \"QLENGINE3\"", "dde: puts [QLENGINE2]",
                                              "dde: puts [QLENGINE1]"};
    EXPECT_EQ(log.scripts, scripts);
    // Each probe must run with status preset to -1, so that a status nobody wrote cannot pass for
    // the 0 of a success, and with short timeouts, so that three silent games do not hold up the
    // search for long.
    for (std::size_t i = 0; i < log.settingsAtExecute.size(); ++i) {
        EXPECT_EQ(log.presetStatus[i], -1);
        EXPECT_EQ(log.settingsAtExecute[i].replyTimeoutMs, 1000);
        EXPECT_EQ(log.settingsAtExecute[i].connectTimeoutMs, 1000);
        EXPECT_FALSE(log.settingsAtExecute[i].keepOpen);
    }
}

// One row of the table below: what each target game answers and which of them should be found,
// with an empty game meaning none.
struct AcceptCase {
    std::string name;
    std::map<int, Answer> answers;
    std::optional<int> game; // the target game found
};

TEST(Detection, WhatIsAccepted) {
    // The s suffix keeps the NULs inside the replies. One trailing NUL is enough to refuse the
    // engine's token, while for Creatures 2 the two NULs after the token are accepted as padding;
    // text after a NUL is refused. In the row served by Creatures 1, target 1 sends the right
    // token with status 0 but reports served game 1, so it is passed over and target 2 is found.
    const std::vector<AcceptCase> cases = {
        {"engine", {{0, {true, "QLENGINE3", 0}}}, 0},
        {"engine reply with a NUL",
         {{0, {true, "QLENGINE3\0"s, 0}}, {1, {false}}, {2, {false}}},
         std::nullopt},
        {"engine script error", {{0, {true, "QLENGINE3", -1}}, {1, {false}}, {2, {false}}}, std::nullopt},
        {"Creatures 2 with NUL padding", {{0, {false}}, {1, {true, "QLENGINE2\0\0"s, 0, 2}}}, 1},
        {"Creatures 2 served by Creatures 1",
         {{0, {false}}, {1, {true, "QLENGINE2", 0, 1}}, {2, {true, "QLENGINE1", 0, 1}}},
         2},
        {"Creatures 1 with a wrong token", {{1, {false}}, {2, {true, "QLENGINE2", 0, 1}}}, std::nullopt},
        {"Creatures 1 with padding inside", {{2, {true, "QLENGINE1\0x"s, 0, 1}}}, std::nullopt},
        {"no connection for the engine", {{1, {true, "QLENGINE2", 0, 2}}}, 1},
    };
    for (const AcceptCase& c : cases) {
        ProbeLog log;
        EngineTarget base;
        // Set to values that can be recognised in the result, to show that the found target keeps
        // the caller's other choices and differs in its game.
        base.socket = true;
        base.classicPort = 20104;
        auto found = DetectEngine(base, never, Factory(log, c.answers));
        // Has to be an ASSERT: once both sides agree, the branch below may read c.game as soon as
        // found holds a value.
        ASSERT_EQ(found.has_value(), c.game.has_value()) << c.name;
        if (found) {
            EXPECT_EQ(found->target.game, static_cast<TargetGame>(*c.game)) << c.name;
            EXPECT_TRUE(found->target.socket) << c.name;
            EXPECT_EQ(found->target.classicPort, 20104) << c.name;
            // The settings from before the probe are back.
            EXPECT_EQ(found->connection->GetSettings().replyTimeoutMs, 7000) << c.name;
            EXPECT_TRUE(found->connection->KeepOpen()) << c.name;
            // The accepted connection alone is still alive. In the row served by Creatures 1,
            // three are made and two destroyed; in the row without an engine connection, one is
            // made and none destroyed.
            EXPECT_EQ(log.destroyed, log.made - 1) << c.name;
        } else {
            EXPECT_EQ(log.destroyed, log.made) << c.name;
        }
    }
}

// A saved engine instance that does not answer is tried once more without it: whatever engine runs now
// is found, the result names no instance, and it says which saved one it replaced. A saved engine that
// answers is kept; the Creatures 1 and 2 candidates never lose it.
TEST(Detection, ASavedEngineThatIsGoneGivesWayToOneThatRuns) {
    const C3Instance saved{0, "Gone Engine", "/games/gone"};
    // withInstance answers the attempt that names the saved engine, withoutInstance the one that
    // names none; an empty withoutInstance makes the factory return no connection for that second
    // attempt.
    struct Case {
        const char* name;
        Answer withInstance;
        std::optional<Answer> withoutInstance;
        bool found;
        bool keepsInstance;
    };
    const std::vector<Case> cases = {
        {"saved engine answers", {true, "QLENGINE3", 0}, Answer{true, "QLENGINE3", 0}, true, true},
        {"saved engine gone, another runs", {false}, Answer{true, "QLENGINE3", 0}, true, false},
        {"saved engine gives a wrong answer",
         {true, "QLENGINE2", 0},
         Answer{true, "QLENGINE3", 0},
         true,
         false},
        {"nothing runs", {false}, Answer{false}, false, false},
        {"no connection without it", {false}, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeLog log;
        std::vector<std::optional<C3Instance>> asked;
        // Gives no connection for Creatures 1 and 2, so a result can come from the engine attempts
        // alone.
        const ConnectionFactory factory = [&](const EngineTarget& target) -> std::unique_ptr<IConnection> {
            if (target.game != TargetGame::Creatures3)
                return nullptr;
            // Noted before the factory decides on an answer, so an attempt that gets no connection
            // is counted too.
            asked.push_back(target.c3Instance);
            if (target.c3Instance)
                return std::make_unique<ScriptedConnection>(log, c.withInstance, nullptr);
            if (!c.withoutInstance)
                return nullptr;
            return std::make_unique<ScriptedConnection>(log, *c.withoutInstance, nullptr);
        };
        EngineTarget base;
        base.c3Instance = saved;
        auto found = DetectEngine(base, never, factory);
        ASSERT_EQ(found.has_value(), c.found);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.front(), saved);
        // An engine that answered under its saved instance must not be asked again, and nothing is
        // reported as replaced.
        if (c.keepsInstance) {
            EXPECT_EQ(asked.size(), 1u);
            EXPECT_EQ(found->target.c3Instance, saved);
            EXPECT_FALSE(found->replacedInstance);
            continue;
        }
        // Holds for the rows that find nothing too: the second attempt is made whether or not it
        // succeeds.
        ASSERT_EQ(asked.size(), 2u) << "tried once more, without the instance";
        EXPECT_FALSE(asked.back());
        if (found) {
            EXPECT_FALSE(found->target.c3Instance);
            EXPECT_EQ(found->target.game, TargetGame::Creatures3);
            EXPECT_EQ(found->replacedInstance, saved);
        }
    }
}

TEST(Detection, TheTextsOfASavedEngineThatIsGone) {
    EXPECT_EQ(SavedEngineReplacedText(C3Instance{0, "Docking Station", "/games/ds"}, "Creatures 3"),
              "The saved engine \"Docking Station\" (/games/ds) is not running; connected to \"Creatures 3\" "
              "instead.");
    // The unique name keeps an engine that happens to run on this machine from being taken for the
    // saved one.
    EngineTarget target;
    target.c3Instance = C3Instance{0, QuorlinTest::UniqueGameName(" gone"), "/games/gone"};
    EXPECT_EQ(SavedEngineGoneText(target),
              "The saved engine \"" + target.c3Instance->gameName +
                  "\" in /games/gone is not running. Choose Game > Creatures 3 / Docking Station to use "
                  "another engine.");
    // Only a saved Creatures 3 / Docking Station engine that runs no more.
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-tcp"}))) << standin.Error();
    // The folder is still /games/gone, so it is the published name that makes this engine count as
    // running.
    target.c3Instance->gameName = standin.GameName();
    EXPECT_FALSE(SavedEngineGoneText(target));
    // Nor one that publishes no shared memory but listens on its port, as an engine under Wine does.
    QuorlinTest::StandinProcess overTcp;
    ASSERT_TRUE(overTcp.Start(QuorlinTest::StandinWith({"--no-shm"}))) << overTcp.Error();
    target.c3Instance = C3Instance{overTcp.Port(), overTcp.GameName(), "/games/wine"};
    EXPECT_FALSE(SavedEngineGoneText(target));
    // The target stays the same across the stop, so the different result can come from nothing but
    // the port no longer being served.
    overTcp.Stop();
    EXPECT_TRUE(SavedEngineGoneText(target)) << "the engine has stopped";
    // Without a saved instance there is nothing that could be gone, so no text is given.
    target.c3Instance.reset();
    EXPECT_FALSE(SavedEngineGoneText(target));
}

// The hook counts probes and raises the stop on the second one, just before Creatures 2 gives a
// fully valid answer. That answer must still be dropped: two connections are made, both are
// destroyed, and Creatures 1 is not tried although it would have answered.
TEST(Detection, StopDuringTheCreatures2ProbeDestroysTheCandidate) {
    ProbeLog log;
    bool stop = false;
    int probes = 0;
    auto found = DetectEngine(
        EngineTarget{}, [&] { return stop; },
        Factory(log, {{0, {false}}, {1, {true, "QLENGINE2", 0, 2}}, {2, {true, "QLENGINE1", 0, 1}}}, [&] {
            if (++probes == 2) {
                stop = true;
            }
        }));
    EXPECT_FALSE(found);
    EXPECT_EQ(log.made, 2);
    EXPECT_EQ(log.destroyed, 2);
}

// The stop is asked before the first call to the factory, so not even one connection is made for
// an engine that would answer.
TEST(Detection, StopBeforeAnythingMakesNothing) {
    ProbeLog log;
    EXPECT_FALSE(DetectEngine(
        EngineTarget{}, [] { return true; }, Factory(log, {{0, {true, "QLENGINE3", 0}}})));
    EXPECT_EQ(log.made, 0);
}

// Two unrelated standard exception types are thrown, a runtime_error and a logic_error, so neither
// family may end the search while a game is left to try.
TEST(Detection, ExceptionsMoveOnToTheNextGame) {
    ProbeLog log;
    ConnectionFactory factory = [&log](const EngineTarget& target) -> std::unique_ptr<IConnection> {
        if (target.game == TargetGame::Creatures3) {
            throw std::runtime_error("no engine");
        }
        if (target.game == TargetGame::Creatures2) {
            throw std::invalid_argument("bad target");
        }
        return std::make_unique<ScriptedConnection>(log, Answer{true, "QLENGINE1", 0, 1}, nullptr);
    };
    auto found = DetectEngine(EngineTarget{}, never, factory);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->target.game, TargetGame::Creatures1);
}

// Unlike an exception from the factory, one from the stop predicate is not taken as a failed
// candidate but reaches the caller.
TEST(Detection, ExceptionOfTheOpeningStopCheckLeaves) {
    ProbeLog log;
    EXPECT_THROW(DetectEngine(
                     EngineTarget{}, []() -> bool { throw std::runtime_error("stop broke"); },
                     Factory(log, {{0, {true, "QLENGINE3", 0}}})),
                 std::runtime_error);
}

TEST(Detection, FindsTheStandinCreatures1OnItsPort) {
    // No engine of this name, and a port file naming a port nobody listens on: whatever engines other
    // programs on this machine run, none answers this test's engine probe.
    QuorlinTest::OwnEngines own;
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(ClassicTest::StartClassic(standin, 1, 0)) << standin.Error();
    EngineTarget base;
    base.classicPort = standin.Port();
    base.c3Instance = C3Instance{0, QuorlinTest::UniqueGameName(" absent"), ""};
    // Without its absent instance the engine candidate would find whatever engine runs here.
    const ConnectionFactory noOtherEngine = [](const EngineTarget& target) -> std::unique_ptr<IConnection> {
        // Blocks the second engine attempt, the one made after the absent instance has failed; the
        // other targets go to the real factory.
        if (target.game == TargetGame::Creatures3 && !target.c3Instance)
            return nullptr;
        return CreateConnection(target);
    };
    auto found = DetectEngine(base, never, noOtherEngine);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->target.game, TargetGame::Creatures1);
    EXPECT_EQ(found->connection->ServedGame(), GameKind::Creatures1);
    EXPECT_EQ(found->connection->LastError().transport, TransportKind::ClassicSocket);
    // The timeout of the real connection is back, not the 1000 ms of the probe.
    EXPECT_EQ(found->connection->GetSettings().replyTimeoutMs, 5000);
    std::string reply;
    int status = -1;
    // Runs a real script after the detection, to show that the connection handed over can still be
    // used.
    ASSERT_TRUE(found->connection->Execute("dde: putv 9", reply, status));
    EXPECT_EQ(reply, "9");
}

TEST(Detection, FindsAnEngineOverTcpWhenItPublishesNoSharedMemory) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-shm"}))) << standin.Error();
    // Narrows discovery to this one engine and its home for the rest of the test; without it the
    // attempt that names no instance could find another engine on the machine.
    QuorlinTest::OwnEngines own({standin.GameName()}, standin.Home());
    EngineTarget base;
    base.c3Instance = C3Instance{0, standin.GameName(), ""};
    auto found = DetectEngine(base, never, CreateConnection);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->target.game, TargetGame::Creatures3);
    EXPECT_EQ(found->connection->LastError().transport, TransportKind::EngineSocket);
    EXPECT_EQ(found->connection->GetSettings().port, standin.Port());
    // The instance names shared memory that is not there: the engine was found without it.
    EXPECT_FALSE(found->target.c3Instance);
    EXPECT_EQ(found->replacedInstance, base.c3Instance);
}

TEST(Detection, FindsAnEngineOnSharedMemoryFirst) {
    QuorlinTest::StandinProcess standin;
    ASSERT_TRUE(standin.Start()) << standin.Error();
    QuorlinTest::OwnEngines own({standin.GameName()}, standin.Home());
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "the instance names it" : "found by its name");
        EngineTarget base;
        if (named)
            base.c3Instance = C3Instance{0, standin.GameName(), ""};
        auto found = DetectEngine(base, never, CreateConnection);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->target.game, TargetGame::Creatures3);
        EXPECT_EQ(found->connection->LastError().transport, TransportKind::SharedMemory);
        EXPECT_EQ(found->connection->GetSettings().serverName, standin.GameName());
        EXPECT_TRUE(found->connection->GetSettings().prefixExecute);
    }
}

} // namespace
