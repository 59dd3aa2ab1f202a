#include "engine/connection/SharedMemoryConnection.h"
#include "engine/connection/EngineDiscovery.h"

#include "common/StandinProcess.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using CreatureConnection::ConnectionSettings;
using CreatureConnection::SharedMemoryConnection;
using QuorlinTest::StandinProcess;

namespace {

// A connection to the shared memory of `game` only.
ConnectionSettings SettingsFor(const std::string& game) {
    ConnectionSettings settings;
    settings.serverName = game;
    settings.autoDetectGame = false;
    return settings;
}

// The outcome of one Execute call. The defaults matter: a test that finds status still at -1 after
// a failure knows that Execute left it alone, because an answered script gives 0 or another status
// from the engine.
struct Exchange {
    bool ok = false;
    std::string reply;
    int status = -1;
    std::string message;
};

// Connects on demand through Execute. LastError is copied straight after the call, before another
// operation on the connection can replace the message, and it is copied on success too so that
// assertions can print it.
Exchange RunScript(SharedMemoryConnection& connection, const std::string& script) {
    Exchange result;
    result.ok = connection.Execute(script, result.reply, result.status);
    result.message = connection.LastError().message;
    return result;
}

TEST(SharedMemoryConnection, NoGameNameConfigured) {
    SharedMemoryConnection connection;
    // An empty name with auto-detection off leaves no candidate at all, which is reported as a
    // configuration error and not as an engine that was not found.
    ConnectionSettings settings = SettingsFor("");
    connection.SetSettings(settings);
    EXPECT_FALSE(connection.Connect());
    EXPECT_EQ(connection.LastError().message,
              "No game name configured (set serverName or enable autoDetectGame)");
    EXPECT_EQ(connection.LastError().state, CreatureConnection::Failed);
    EXPECT_EQ(connection.LastError().transport, CreatureConnection::TransportKind::SharedMemory);
}

TEST(SharedMemoryConnection, NoEngineRunningListsEveryNameTriedOnce) {
    // The known game names are shared by the whole machine: a game (or a stand-in started by hand) under
    // one of them makes this case impossible to set up here.
    for (const char* known : {"Docking Station", "Creatures 3", "Creatures Village", "Sea-Monkeys"}) {
        // A non-zero probe result counts as a running engine. The test is then skipped, since
        // Connect would succeed and there would be no failure to look at.
        if (CreatureConnection::ProbeSharedMemory(known) != 0)
            GTEST_SKIP() << "an engine named '" << known << "' is running on this machine";
    }
    const std::string game = QuorlinTest::UniqueGameName();
    SharedMemoryConnection connection;
    ConnectionSettings settings;
    // autoDetectGame keeps its default here, so the configured name is tried first and the known
    // names follow in their fixed order.
    settings.serverName = game;
    connection.SetSettings(settings);
    EXPECT_FALSE(connection.Connect());
    EXPECT_EQ(connection.LastError().message,
              "No running Creatures engine found (tried: " + game +
                  ", Docking Station, Creatures 3, Creatures Village, Sea-Monkeys)");
    EXPECT_FALSE(connection.Ping());
}

// The same with the test's own names in place of the known ones, so that it runs whatever runs beside it.
TEST(SharedMemoryConnection, NoEngineUnderTheTestsNamesListsEachNameTriedOnce) {
    const std::vector<std::string> known = CreatureConnection::C2eGameNames();
    // Pins both the names and their order, because the order decides which game is tried first and
    // how the error text reads.
    EXPECT_EQ(known, (std::vector<std::string>{"Docking Station", "Creatures 3", "Creatures Village",
                                               "Sea-Monkeys"}));
    const std::string game = QuorlinTest::UniqueGameName(" server");
    const std::string other = QuorlinTest::UniqueGameName(" other");
    // The configured name is put in the list as well, and last. The expected text shows it first
    // and only once, so the configured name takes precedence and its duplicate is dropped.
    CreatureConnection::SetGameNamesForTesting({other, game});
    SharedMemoryConnection connection;
    ConnectionSettings settings;
    settings.serverName = game;
    connection.SetSettings(settings);
    EXPECT_FALSE(connection.Connect());
    EXPECT_EQ(connection.LastError().message,
              "No running Creatures engine found (tried: " + game + ", " + other + ")");
    // An empty list brings the built-in names back. The override belongs to the whole process, so
    // without this reset later tests would search the wrong names; only EXPECT checks stand before
    // it, so a failed check does not jump over it.
    CreatureConnection::SetGameNamesForTesting({});
    EXPECT_EQ(CreatureConnection::C2eGameNames(), known);
}

TEST(SharedMemoryConnection, ExchangesAndClosesAfterEachScript) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-tcp"}))) << standin.Error();
    SharedMemoryConnection connection;
    connection.SetSettings(SettingsFor(standin.GameName()));

    Exchange first = RunScript(connection, "outs \"hello \" outv 7");
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_EQ(first.reply, "hello 7");
    EXPECT_EQ(first.status, 0);
    // Six characters of "hello " plus the digit make 7: the size counts the reply text without a
    // closing NUL.
    EXPECT_EQ(connection.LastReplySize(), 7u);
    EXPECT_EQ(connection.LastError().lastReply, "hello 7");
    EXPECT_FALSE(connection.IsConnected());

    Exchange error = RunScript(connection, "nonsense");
    // A script the engine rejects is still a completed exchange. Execute returns true and the
    // rejection shows only in the non-zero status, so callers have to look at both.
    ASSERT_TRUE(error.ok);
    EXPECT_NE(error.status, 0);

    // These settings are accepted because the previous exchange has already closed the connection.
    // The prefix must not change what the script returns.
    ConnectionSettings prefixed = SettingsFor(standin.GameName());
    prefixed.prefixExecute = true;
    connection.SetSettings(prefixed);
    EXPECT_EQ(RunScript(connection, "outs \"x\"").reply, "x");
}

TEST(SharedMemoryConnection, AutoDetectionRemembersTheNameThatAnswered) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-tcp"}))) << standin.Error();
    SharedMemoryConnection connection;
    ConnectionSettings settings;
    settings.serverName = standin.GameName();
    connection.SetSettings(settings);
    ASSERT_TRUE(connection.Connect());
    EXPECT_EQ(connection.MaxRequestSize(), 1048576u);
    EXPECT_TRUE(connection.Ping());
    // The name that answered was the configured one, so connecting must leave serverName as it
    // was.
    EXPECT_EQ(connection.GetSettings().serverName, standin.GameName());
}

TEST(SharedMemoryConnection, SettingsChangeOnlyWhileDisconnected) {
    StandinProcess standin;
    // A capacity of 64 differs from the 1048576 reported before any connection, so each size check
    // below tells whether the value came from the engine's buffer or from the default.
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-tcp", "--capacity", "64"}))) << standin.Error();
    SharedMemoryConnection connection;
    connection.SetSettings(SettingsFor(standin.GameName()));
    EXPECT_EQ(connection.MaxRequestSize(), 1048576u);
    ASSERT_TRUE(connection.Connect());
    EXPECT_EQ(connection.MaxRequestSize(), 64u);
    // While connected, SetSettings has no effect: the connection keeps the name of the engine it
    // is attached to.
    connection.SetSettings(SettingsFor("Other"));
    EXPECT_EQ(connection.GetSettings().serverName, standin.GameName());
    connection.Disconnect();
    EXPECT_EQ(connection.LastError().state, CreatureConnection::Idle);
    // Between exchanges the engine's buffer as last seen still sizes the next script and reply.
    EXPECT_EQ(connection.MaxRequestSize(), 64u);
    // Now the change is taken. A new name also drops the remembered size, which belonged to the
    // other engine's buffer, so the limit goes from 64 back to 1048576.
    connection.SetSettings(SettingsFor("Other"));
    EXPECT_EQ(connection.GetSettings().serverName, "Other");
    EXPECT_EQ(connection.MaxRequestSize(), 1048576u);
}

TEST(SharedMemoryConnection, ScriptMustLeaveRoomForItsNul) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-tcp", "--capacity", "64"}))) << standin.Error();
    SharedMemoryConnection connection;
    connection.SetSettings(SettingsFor(standin.GameName()));
    // Builds a script of exactly `size` bytes: six for the command, blank and opening quote, one
    // for the closing quote, the rest filler. `size` must be at least 7, or the unsigned
    // subtraction wraps round.
    const auto script = [](std::size_t size) { return "outs \"" + std::string(size - 7, 'x') + "\""; };
    ASSERT_EQ(script(63).size(), 63u);
    // The largest script that fits: 56 filler bytes plus 7 make 63, and the NUL fills the 64th
    // byte of the buffer.
    const Exchange fits = RunScript(connection, script(63));
    ASSERT_TRUE(fits.ok) << fits.message;
    EXPECT_EQ(fits.reply, std::string(56, 'x'));

    // One byte more needs 65 bytes with its NUL. It has to be refused before anything is sent, so
    // status keeps its initial -1.
    const Exchange tooLarge = RunScript(connection, script(64));
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_EQ(tooLarge.message, "Script too large for buffer");
    EXPECT_EQ(tooLarge.status, -1);
    // The engine was not signalled: the next exchange gets its own answer.
    EXPECT_EQ(RunScript(connection, "outs \"after\"").reply, "after");
}

TEST(SharedMemoryConnection, NulOnlyReplyIsEmptyAndAReplyWithoutNulKeepsEveryByte) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-tcp"}))) << standin.Error();
    SharedMemoryConnection connection;
    connection.SetSettings(SettingsFor(standin.GameName()));
    const Exchange empty = RunScript(connection, "outs \"\"");
    ASSERT_TRUE(empty.ok) << empty.message;
    EXPECT_EQ(empty.reply, "");
    EXPECT_EQ(empty.status, 0);

    // A second engine with its own game name. The same connection can move to it because it closed
    // after the first exchange.
    StandinProcess noNul;
    ASSERT_TRUE(noNul.Start(QuorlinTest::StandinWith({"--no-tcp", "--fault", "no-nul"}))) << noNul.Error();
    connection.SetSettings(SettingsFor(noNul.GameName()));
    // Without a NUL the last byte is text. Code that always cut one byte off the end would return
    // "ab" here.
    EXPECT_EQ(RunScript(connection, "outs \"abc\"").reply, "abc");
}

TEST(SharedMemoryConnection, BadMagicFailsThatCandidateAndItsMessageStays) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-tcp", "--fault", "bad-magic"})))
        << standin.Error();
    SharedMemoryConnection connection;
    ConnectionSettings settings;
    settings.serverName = standin.GameName();
    // Only this candidate: a game running under a known name must not answer in its place.
    settings.autoDetectGame = false;
    connection.SetSettings(settings);
    // The specific reason must survive to the caller and not be replaced by the general "No
    // running Creatures engine found" text.
    EXPECT_FALSE(connection.Connect());
    EXPECT_EQ(connection.LastError().message,
              "Invalid shared memory magic cookie for '" + standin.GameName() + "'");
}

TEST(SharedMemoryConnection, BufferFieldsThatDisagreeWithTheMappingFailClearly) {
    // `connects` says when the fault becomes visible: a wrong capacity is found while connecting,
    // a wrong reply length only once a reply is read. The lengths sit at the edges, 1025 being one
    // above the capacity of 1024 and 4294967295 the largest 32-bit value, where adding to the
    // length could overflow.
    struct Case {
        const char* fault;
        const char* message;
        bool connects;
    } cases[] = {
        {"bad-capacity", "Shared memory buffer capacity (5120 bytes) is larger than the mapped data area",
         false},
        {"bad-length", "Reply length (1025 bytes) is larger than the buffer capacity (1024 bytes)", true},
        {"huge-reply", "Reply length (4294967295 bytes) is larger than the buffer capacity (1024 bytes)",
         true},
    };
    for (const auto& each : cases) {
        StandinProcess standin;
        ASSERT_TRUE(standin.Start(
            QuorlinTest::StandinWith({"--no-tcp", "--capacity", "1024", "--fault", each.fault})))
            << standin.Error();
        SharedMemoryConnection connection;
        connection.SetSettings(SettingsFor(standin.GameName()));
        EXPECT_EQ(connection.Connect(), each.connects) << each.fault;
        // Closing first makes Execute open the connection itself, so the capacity fault has to be
        // reported along that path as well.
        connection.Disconnect();
        // Execute is called directly, not through RunScript, so that these marker values can show
        // that a failed exchange writes neither output.
        std::string reply = "untouched";
        int status = -7;
        EXPECT_FALSE(connection.Execute("outs \"x\"", reply, status)) << each.fault;
        // Finding the text at position 0 makes this a prefix match, so the message may go on after
        // the expected part.
        EXPECT_EQ(connection.LastError().message.rfind(each.message, 0), 0u)
            << each.fault << ": " << connection.LastError().message;
        EXPECT_EQ(reply, "untouched");
        EXPECT_EQ(status, -7);
    }
}

TEST(SharedMemoryConnection, EngineExitDuringTheRequest) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-tcp", "--fault", "exit-during-request"})))
        << standin.Error();
    SharedMemoryConnection connection;
    connection.SetSettings(SettingsFor(standin.GameName()));
    ASSERT_TRUE(connection.Connect());
    // An open connection would now outlast an exchange, so IsConnected being false at the end is
    // due to the engine's exit and not to the usual close.
    connection.SetKeepOpen(true);
    const Exchange result = RunScript(connection, "outs \"x\"");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Engine process has exited");
    EXPECT_FALSE(connection.IsConnected());
}

TEST(SharedMemoryConnection, EngineThatNeverAnswersTimesOut) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-tcp", "--fault", "stall"}))) << standin.Error();
    SharedMemoryConnection connection;
    ConnectionSettings settings = SettingsFor(standin.GameName());
    settings.replyTimeoutMs = 200;
    connection.SetSettings(settings);
    const Exchange result = RunScript(connection, "outs \"x\"");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Timeout waiting for response");
    // The mutex was given back: the next exchange can take it.
    EXPECT_EQ(RunScript(connection, "outs \"x\"").message, "Timeout waiting for response");
}

TEST(SharedMemoryConnection, MutexAbandonedByADeadClientIsTakenOver) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-tcp"}))) << standin.Error();
    std::string error;
    // Leaves the engine's mutex held by a process that has died. The exchange below can succeed
    // only if the connection takes the mutex over instead of treating it as busy.
    ASSERT_TRUE(QuorlinTest::GrabMutexInDyingProcess(standin.GameName(), error)) << error;
    SharedMemoryConnection connection;
    ConnectionSettings settings = SettingsFor(standin.GameName());
    settings.replyTimeoutMs = 2000;
    connection.SetSettings(settings);
    const Exchange result = RunScript(connection, "outs \"still here\"");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.reply, "still here");
}

TEST(SharedMemoryConnection, PrefixedRequestInTheBuffer) {
    StandinProcess standin;
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-tcp", "--echo-request"}))) << standin.Error();
    SharedMemoryConnection connection;
    ConnectionSettings settings = SettingsFor(standin.GameName());
    settings.prefixExecute = true;
    connection.SetSettings(settings);
    const std::string script = "outs \"x\"";
    const Exchange result = RunScript(connection, script);
    ASSERT_TRUE(result.ok) << result.message;
    // The script has 8 bytes. The prefix with its newline adds 8 and the closing NUL 1, hence the
    // 9 and a reported length of 17.
    EXPECT_EQ(result.reply,
              "length=" + std::to_string(script.size() + 9) + "|execute\n" + script + std::string(1, '\0'));
}

TEST(SharedMemoryConnection, ObjectsOfAKilledEngineAreAbsentAndANewEngineReplacesThem) {
    StandinProcess killed;
    ASSERT_TRUE(killed.Start(QuorlinTest::StandinWith({"--no-tcp"}))) << killed.Error();
    const std::string game = killed.GameName();
    killed.Kill();
    SharedMemoryConnection connection;
    connection.SetSettings(SettingsFor(game));
    EXPECT_FALSE(connection.Connect());
    EXPECT_EQ(connection.LastError().message, "No running Creatures engine found (tried: " + game + ")");

    StandinProcess restarted;
    QuorlinTest::StandinOptions options = QuorlinTest::StandinWith({"--no-tcp"});
    options.gameName = game;
    ASSERT_TRUE(restarted.Start(options)) << restarted.Error();
    // The connection gets no new settings: its earlier failure must not stop it from finding the
    // new engine under the old name.
    EXPECT_EQ(RunScript(connection, "outs \"back\"").reply, "back");
}

TEST(SharedMemoryConnection, RetryWithoutEngineGivesUp) {
    SharedMemoryConnection connection;
    connection.SetSettings(SettingsFor(QuorlinTest::UniqueGameName()));
    // Nothing answers to a unique name, so both calls must end with false and not go on trying.
    // Time is not measured; a needless wait would show only as a slow test.
    EXPECT_FALSE(connection.ConnectWithRetry(1, 10000));
    EXPECT_FALSE(connection.ConnectWithRetry(2, 1));
}

TEST(SharedMemoryConnection, RetryDelayDoublesUpToTenSeconds) {
    EXPECT_EQ(CreatureConnection::NextRetryDelay(500), 1000);
    // 4999 doubles to 9998, still under the limit; 5000 reaches it exactly; 10000 would become
    // 20000 and is held at 10000.
    EXPECT_EQ(CreatureConnection::NextRetryDelay(4999), 9998);
    EXPECT_EQ(CreatureConnection::NextRetryDelay(5000), 10000);
    EXPECT_EQ(CreatureConnection::NextRetryDelay(10000), 10000);
}

// Opening the engine's file mapping and mapping it are two steps, each with its failure: here the
// mapping opens, but this process may not map that much (its address space is limited in a child).
TEST(SharedMemoryConnection, AMappingThatCannotBeMappedSaysSo) {
    StandinProcess standin;
    // 134217728 bytes are 128 MiB, four times the headroom the child leaves itself below.
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--no-tcp", "--capacity", "134217728"})))
        << standin.Error();
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // The limit is set in a child so that the test program itself stays unrestricted. The child
    // must leave through _exit: returning from the test body would run the destructor of its copy
    // of `standin` and then go on with the remaining tests.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        // What is mapped now, and room for a few small allocations, but not for 128 MiB more.
        std::ifstream statm("/proc/self/statm");
        // The first field of statm is the total size of the process's address space in pages, the
        // quantity that RLIMIT_AS limits.
        unsigned long long pages = 0;
        statm >> pages;
        // Current size plus 32 MiB: enough for the connection's own allocations, too little for
        // the engine's buffer.
        const rlim_t limit =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (32u << 20);
        const rlimit room{limit, limit};
        ::setrlimit(RLIMIT_AS, &room);
        SharedMemoryConnection connection;
        connection.SetSettings(SettingsFor(standin.GameName()));
        const bool connected = connection.Connect();
        // The outcome travels to the parent as text, since a failed gtest check in the child would
        // not be recorded in the parent's results.
        const std::string message = connected ? std::string("connected") : connection.LastError().message;
        (void)!::write(pipe[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string message;
    char buffer[512];
    // Reads until the end of the stream. That end comes only because the parent has closed its own
    // copy of the writing end; otherwise read would block for ever after the child is gone.
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(message, "Failed to map shared memory for '" + standin.GameName() + "'");

    // Without the limit the same engine is reached.
    SharedMemoryConnection connection;
    connection.SetSettings(SettingsFor(standin.GameName()));
    EXPECT_TRUE(connection.Connect()) << connection.LastError().message;
}

} // namespace
