// The OLE automation transport through a fake automation backend, and its text conversions.

#include "engine/connection/OleConnection.h"
#include "engine/connection/FakeAutomation.h"
#include "platform/Process.h"
#include "platform/RegistryStore.h"

#include <unistd.h>

#include <gtest/gtest.h>

using namespace CreatureConnection;
using OleTest::CallMode;
using OleTest::FakeBackend;

namespace {

// Runs OLEConnection against a scripted FakeBackend, so that connecting, running a script and
// failing can be checked without a real game. A test shapes the backend's processes, its c1 and c2
// games or its result codes, hands it to the connection through a shared_ptr, and then compares
// the returned values, LastError() and the backend's recorded calls. Settings must be given before
// connecting, because a connected OLEConnection keeps those it has. Tests with a hanging game also
// depend on releasing the backend at the right moment. The last part covers time-out messages, the
// ANSI code page setting, text conversion and the backend of the running system.
std::shared_ptr<FakeBackend> BothGamesRunning() {
    auto backend = std::make_shared<FakeBackend>();
    backend->processes = {OleTest::Process(100, "Creatures.exe", 1),
                          OleTest::Process(200, "Creatures2.exe", 1)};
    return backend;
}

// The game is a plain number cast to GameKind: 1 and 2 name one game, and 0 leaves the choice to
// the connection, which then tries Creatures 2 before Creatures 1. Both time-outs are in
// milliseconds.
ConnectionSettings Settings(int game, int replyMs = 2000, int connectMs = 2000) {
    ConnectionSettings settings;
    settings.classicGame = static_cast<GameKind>(game);
    settings.replyTimeoutMs = replyMs;
    settings.connectTimeoutMs = connectMs;
    return settings;
}

// Without a backend argument the connection uses that of the system, which reports itself as
// unavailable here. Execute stops at its connect step, and a failure there leaves the caller's
// status as it was, hence the 3 that must survive.
TEST(OleConnection, ThisSystemHasNoAutomation) {
    OLEConnection connection;
    EXPECT_EQ(connection.LastError().transport, TransportKind::Ole);
    EXPECT_EQ(connection.LastError().state, Idle);
    EXPECT_FALSE(connection.Connect());
    EXPECT_EQ(connection.LastError().state, Failed);
    EXPECT_EQ(connection.LastError().message, "OLE automation is not available on this system");
    std::string reply;
    int status = 3;
    EXPECT_FALSE(connection.Execute("dde: putv 1", reply, status));
    EXPECT_EQ(status, 3);
}

TEST(OleConnection, EitherGamePrefersCreatures2) {
    auto backend = BothGamesRunning();
    // The accented letter makes UTF-16 units and UTF-8 bytes differ: the reply has 10 units but 11
    // bytes, 9 for QLENGINE2 and 2 for the letter. LastReplySize() is therefore shown to count the
    // converted bytes.
    backend->c2.reply = u"QLENGINE2\u00e9";
    OLEConnection connection(backend);
    connection.SetSettings(Settings(0));
    ASSERT_TRUE(connection.Connect()) << connection.LastError().message;
    EXPECT_EQ(connection.ServedGame(), GameKind::Creatures2);
    EXPECT_EQ(connection.LastError().state, Connected);
    std::string reply;
    int status = -1;
    ASSERT_TRUE(connection.Execute("dde: puts [QLENGINE2]", reply, status)) << connection.LastError().message;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reply, "QLENGINE2\xc3\xa9");
    EXPECT_EQ(connection.LastReplySize(), 11u);
    // The script has 21 characters, which reach the game as UTF-16, so the recorded BSTR is 42
    // bytes long.
    EXPECT_EQ(backend->LastScript(), u"dde: puts [QLENGINE2]");
    // Creatures 2 takes FireCommand at DISPID 10 without a name lookup.
    EXPECT_EQ(backend->LastArguments(), "i2:1 bstr[42] &bstr:null");
    EXPECT_EQ(backend->CountCalls("Invoke 10 "), 1);
    EXPECT_EQ(backend->CountCalls("GetIDsOfNames"), 0);
    // Even a connection opened by an explicit Connect() is closed after one Execute unless
    // keepOpen is set.
    EXPECT_FALSE(connection.IsConnected());
}

TEST(OleConnection, OnlyCreatures1RunningIsTriedSecond) {
    auto backend = std::make_shared<FakeBackend>();
    // Creatures 2 has to be missing both as a running object and as a process; then the attempt
    // for it fails and the connection goes on to Creatures 1.
    backend->c2.running = false;
    backend->processes = {OleTest::Process(100, "Creatures.exe", 1)};
    OLEConnection connection(backend);
    connection.SetSettings(Settings(0));
    ASSERT_TRUE(connection.Connect()) << connection.LastError().message;
    EXPECT_EQ(connection.ServedGame(), GameKind::Creatures1);
    std::string reply;
    int status = -1;
    ASSERT_TRUE(connection.Execute("dde: putv 1", reply, status));
    EXPECT_EQ(backend->CountCalls("Invoke 7 "), 1); // the DISPID Creatures 1 named for FireCommand
}

// One row of the failure table: setUp spoils a backend that starts with both games running, game
// is the number passed to Settings(), and message is the exact error text expected.
struct ConnectFailure {
    std::string name;
    std::function<void(FakeBackend&)> setUp;
    int game;
    std::string message;
};

TEST(OleConnection, ConnectFailures) {
    const std::vector<ConnectFailure> cases = {
        {"nothing running",
         [](FakeBackend& b) {
             // With game 0 both attempts fail, and the error that remains is that of the second
             // one, which is why the message names SFC.OLE and not SFC2.OLE.
             b.c1.running = b.c2.running = false;
             b.processes.clear();
         },
         0, "SFC.OLE is not running"},
        {"not registered", [](FakeBackend& b) { b.c2.classIdResult = Platform::Hr::ClassNotRegistered; }, 2,
         "CLSIDFromProgID failed for SFC2.OLE (HRESULT: 0x80040154)"},
        {"game elevated",
         [](FakeBackend& b) {
             b.c2.running = false;
             // Elevation 2 marks a process as elevated and 1 as not elevated. Both entries run at
             // 2 while this program does not, so the mismatch is reported instead of a bare COM
             // error. The second name differs in case.
             b.processes = {OleTest::Process(200, "Creatures2.exe", 2),
                            OleTest::Process(201, "creatures2.EXE", 2)};
         },
         2,
         "Creatures 2 is running as administrator and this program isn't. Both must match. It's recommended "
         "to "
         "*not* run as administrator."},
        {"program elevated",
         [](FakeBackend& b) {
             b.c1.running = false;
             // The reverse mismatch: this program is elevated and the game process is not, so the
             // message swaps the two roles.
             b.ownElevation = 2;
             b.processes = {OleTest::Process(100, "Creatures.exe", 1)};
         },
         1,
         "This program is running as administrator and Creatures 1 isn't. Both must match. It's recommended "
         "to "
         "*not* run as administrator."},
        {"elevation required",
         [](FakeBackend& b) {
             b.c2.running = false;
             b.c2.createResult = Platform::Hr::ElevationRequired;
             // Elevation 0 is not reported as a mismatch, so the connection gets as far as
             // CoCreateInstance. The advice in the message then comes from the ElevationRequired
             // result and not from comparing processes.
             b.processes = {OleTest::Process(200, "Creatures2.exe", 0)};
         },
         2,
         "CoCreateInstance failed for SFC2.OLE (HRESULT: 0x800702E4). Creatures 2 is set to run as "
         "administrator. "
         "Either run it as a normal user (recommended) or run this program as administrator."},
        {"create failed",
         [](FakeBackend& b) {
             b.c2.running = false;
             b.c2.createResult = Platform::Hr::Fail;
             // The process has the same elevation as this program, and a general failure code says
             // nothing about elevation, so the message ends after the HRESULT without advice.
             b.processes = {OleTest::Process(200, "Creatures2.exe", 1)};
         },
         2, "CoCreateInstance failed for SFC2.OLE (HRESULT: 0x80004005)"},
        {"run failed", [](FakeBackend& b) { b.c2.runResult = Platform::Hr::Fail; }, 2,
         "OleRun failed for SFC2.OLE (HRESULT: 0x80004005)"},
        {"no dispatch", [](FakeBackend& b) { b.c1.queryResult = static_cast<Platform::HResult>(0x80004002); },
         1, "QueryInterface(IDispatch) failed for SFC.OLE (HRESULT: 0x80004002)"},
        {"macro name missing",
         [](FakeBackend& b) {
             // FireCommand is unknown, so the connection turns to the four macro names.
             // RequestMacro is left out of the list, and the error has to name that one missing
             // method.
             b.c1.knowsFireCommand = false;
             b.c1.macroNames = {"CreateMacro", "LoadMacro", "DestroyMacro"};
         },
         1, "Looking up RequestMacro failed for SFC.OLE (HRESULT: 0x80020006)"},
        {"COM did not start", [](FakeBackend& b) { b.initResult = Platform::Hr::Fail; }, 0,
         "COM initialization failed (HRESULT: 0x80004005)"},
    };
    for (const ConnectFailure& c : cases) {
        // Each row gets a new backend, so that changes made by one setUp cannot leak into the next
        // row.
        auto backend = BothGamesRunning();
        c.setUp(*backend);
        OLEConnection connection(backend);
        connection.SetSettings(Settings(c.game));
        EXPECT_FALSE(connection.Connect()) << c.name;
        EXPECT_EQ(connection.LastError().state, Failed) << c.name;
        EXPECT_EQ(connection.LastError().message, c.message) << c.name;
        EXPECT_FALSE(connection.IsConnected());
    }
}

TEST(OleConnection, ShortNameOfAProcessCountsThroughItsLongPath) {
    FakeBackend backend;
    backend.processes = {OleTest::Process(100, "CREATU~1.EXE", 1, 5, "C:\\Program Files\\Creatures.exe"),
                         OleTest::Process(101, "CREATU~2.EXE", 2, 6, "C:\\Other\\Other.exe"),
                         OleTest::Process(102, "explorer.exe", 1)};
    GameProcessCount count = CountGameProcesses(backend, "Creatures.exe");
    EXPECT_EQ(count.count, 1);
    EXPECT_EQ(count.firstProcessId, 100u);
    EXPECT_EQ(count.firstCreationTime, 5u);
    // With a second match the count is 2 and the process id and creation time fall back to 0: they
    // identify a game just when exactly one process matches. Its elevation 2 differs from the
    // backend's own, which gives the one mismatch; process 101 has the same elevation but is not
    // counted, as its name does not match.
    backend.processes.push_back(OleTest::Process(103, "creatures.exe", 2, 9));
    count = CountGameProcesses(backend, "Creatures.exe");
    EXPECT_EQ(count.count, 2);
    EXPECT_EQ(count.firstProcessId, 0u);
    EXPECT_EQ(count.firstCreationTime, 0u);
    EXPECT_EQ(count.elevationMismatches, 1);
}

TEST(OleConnection, HangingGameTimesOutRunningThenQueued) {
    auto backend = BothGamesRunning();
    // The call stays inside the fake game until backend->Release(), so the connection has to give
    // up waiting while its worker thread is still busy.
    backend->c2.mode = CallMode::Hang;
    {
        OLEConnection connection(backend);
        connection.SetSettings(Settings(2, 300, 300));
        std::string reply = "kept";
        int status = 0;
        EXPECT_FALSE(connection.Execute("dde: putv 1", reply, status));
        // The script had already been handed over when the time-out struck, so status becomes -1,
        // whereas the reply text is left alone.
        EXPECT_EQ(status, -1);
        EXPECT_EQ(reply, "kept");
        EXPECT_EQ(connection.LastError().message, "Creatures 2 did not respond within 300 ms");
        EXPECT_FALSE(connection.IsConnected());
        // Reset to 0 to tell the two failures apart: this time Execute stops before sending
        // anything, because the worker is still held by the first call, and status is not written.
        status = 0;
        EXPECT_FALSE(connection.Execute("dde: putv 1", reply, status));
        EXPECT_EQ(status, 0); // the connect step failed
        EXPECT_EQ(connection.LastError().message,
                  "Creatures 2 has not answered an earlier request that timed out");
        EXPECT_EQ(connection.LastError().state, Failed);
        // Destroying the connection gives up on the hanging thread after the reply time-out.
    }
    // The worker thread outlives the connection here. COM is not uninitialized until the hanging
    // call returns, which happens after Release().
    EXPECT_FALSE(backend->Uninitialized());
    backend->Release();
    // The abandoned thread finishes in its own time, so its end is polled for up to 200 times 10
    // ms, about two seconds, instead of being expected at once.
    for (int i = 0; i < 200 && !backend->Uninitialized(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(backend->Uninitialized());
    // The job queued behind the hanging call was dropped at the destruction: only one script ever ran.
    EXPECT_EQ(backend->CountCalls("Invoke"), 1);
}

// A connect time-out above 0 decides how long Connect() waits, even when the reply time-out is
// longer: 5000 and 200 give 200 ms. A connect time-out of 0 falls back to the reply time-out, so
// 250 and 0 give 250 ms. No game has been settled on at that point, hence "Creatures 1 or 2".
TEST(OleConnection, ConnectUsesTheConnectTimeoutFirst) {
    struct Case {
        int reply;
        int connect;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{{5000, 200, "Creatures 1 or 2 did not respond within 200 ms"},
                                           {250, 0, "Creatures 1 or 2 did not respond within 250 ms"}}) {
        auto backend = BothGamesRunning();
        // The hang sits in the search for a running game, so the connect step itself runs out of
        // time and no script is involved.
        backend->hangInGetActiveObject = true;
        {
            OLEConnection connection(backend);
            ConnectionSettings settings = Settings(0, c.reply, c.connect);
            connection.SetSettings(settings);
            EXPECT_FALSE(connection.Connect());
            EXPECT_EQ(connection.LastError().message, c.message);
            EXPECT_EQ(connection.LastError().state, Failed);
            // Released while the connection still exists, so that its destructor need not wait out
            // the reply time-out for a stuck worker, which would be 5000 ms in the first case.
            backend->Release();
        }
    }
}

// The counterpart of the hanging game: an answer after 100 ms is well inside the 3000 ms limit and
// must arrive as an ordinary reply.
TEST(OleConnection, SlowGameWithinTheTimeoutAnswers) {
    auto backend = BothGamesRunning();
    backend->c2.mode = CallMode::Slow;
    backend->c2.slowMs = 100;
    OLEConnection connection(backend);
    connection.SetSettings(Settings(2, 3000, 3000));
    std::string reply;
    int status = -1;
    ASSERT_TRUE(connection.Execute("dde: putv 1", reply, status)) << connection.LastError().message;
    EXPECT_EQ(reply, "done");
}

TEST(OleConnection, ScriptFailureIsNotATransportFailure) {
    auto backend = BothGamesRunning();
    // The call itself succeeds but the game reports that the script failed. Execute therefore
    // returns true, and the caller learns of the failure from status -1. The old reply text is
    // replaced by the game's empty one.
    backend->c2.fireResult = false;
    backend->c2.reply = u"";
    OLEConnection connection(backend);
    connection.SetSettings(Settings(2));
    std::string reply = "old";
    int status = 0;
    ASSERT_TRUE(connection.Execute("nonsense", reply, status));
    EXPECT_EQ(status, -1);
    EXPECT_EQ(reply, "");
}

TEST(OleConnection, FailedInvokeNamesItsStep) {
    auto backend = BothGamesRunning();
    // Here the Invoke call fails, not the script, so Execute returns false and the error names the
    // step together with its HRESULT.
    backend->c2.invokeResult = Platform::Hr::Exception;
    OLEConnection connection(backend);
    connection.SetSettings(Settings(2));
    std::string reply;
    int status = 0;
    EXPECT_FALSE(connection.Execute("dde: putv 1", reply, status));
    EXPECT_EQ(status, -1);
    EXPECT_EQ(connection.LastError().message, "Invoke failed (HRESULT: 0x80020009)");
}

// keepOpen preserves the state found by Execute. When Execute had to connect by itself it
// disconnects afterwards; when Connect() was called first, the connection stays open.
TEST(OleConnection, KeepOpenHoldsOnlyAConnectionThatWasOpen) {
    auto backend = BothGamesRunning();
    OLEConnection connection(backend);
    ConnectionSettings settings = Settings(2);
    settings.keepOpen = true;
    connection.SetSettings(settings);
    std::string reply;
    int status = -1;
    ASSERT_TRUE(connection.Execute("dde: putv 1", reply, status));
    EXPECT_FALSE(connection.IsConnected());
    ASSERT_TRUE(connection.Connect());
    ASSERT_TRUE(connection.Execute("dde: putv 1", reply, status));
    EXPECT_TRUE(connection.IsConnected());
    // Settings are not replaced while connected.
    connection.SetSettings(Settings(1));
    EXPECT_EQ(connection.GetSettings().classicGame, GameKind::Creatures2);
    // Unlike SetSettings, this switch takes effect while the connection is open.
    connection.SetKeepOpen(false);
    EXPECT_FALSE(connection.KeepOpen());
}

TEST(OleConnection, PingSendsPutvWithAShortTimeout) {
    auto backend = BothGamesRunning();
    OLEConnection connection(backend);
    connection.SetSettings(Settings(2, 4000));
    // Ping does not open a connection: when there is none it returns false and nothing reaches the
    // game, as the count of 0 shows.
    EXPECT_FALSE(connection.Ping());
    EXPECT_EQ(backend->CountCalls("Invoke"), 0);
    ASSERT_TRUE(connection.Connect());
    EXPECT_TRUE(connection.Ping());
    EXPECT_EQ(backend->LastScript(), u"dde: putv 1");
    // Ping works with a shorter time-out of its own, and the caller's 4000 ms must be in force
    // again afterwards.
    EXPECT_EQ(connection.GetSettings().replyTimeoutMs, 4000);
    EXPECT_TRUE(connection.ConnectWithRetry(1, 100000));
}

// --- Creatures 1 macros ----------------------------------------------------------------------------

std::shared_ptr<FakeBackend> MacroGame() {
    auto backend = BothGamesRunning();
    // A Creatures 1 that does not know the name FireCommand makes the connection use the macro
    // methods instead, which the following tests rely on.
    backend->c1.knowsFireCommand = false;
    return backend;
}

TEST(OleMacros, ScriptGoesThroughTheFourMacroCalls) {
    auto backend = MacroGame();
    // The explicit length of 9 keeps the NUL and the text after it in the string. The reply must
    // end at that NUL, and its single byte e9 must come back as the UTF-8 pair c3 a9.
    backend->c1.requestReply = std::string("caf\xe9\0tail", 9);
    OLEConnection connection(backend);
    connection.SetSettings(Settings(1));
    std::string reply;
    int status = -1;
    ASSERT_TRUE(connection.Execute("dde: puts [caf\xe9]", reply, status)) << connection.LastError().message;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reply, "caf\xc3\xa9");
    // The script's 16 bytes go out unchanged with a closing NUL, 17 in all. Its e9 is not valid
    // UTF-8 and must still reach the game as that same byte.
    EXPECT_EQ(backend->LastMacroBytes(), std::string("dde: puts [caf\xe9]\0", 17));
    const std::vector<std::string> invokes = [&] {
        std::vector<std::string> out;
        for (const std::string& call : backend->Calls()) {
            // rfind with position 0 is a prefix test, which leaves out the backend's other
            // recorded calls, such as the name lookups.
            if (call.rfind("Invoke", 0) == 0) {
                out.push_back(call);
            }
        }
        return out;
    }();
    // The order matters: create a macro, load the script, request the reply, destroy the macro.
    // The create call passes an id of 0 to be filled in, and the 5 it yields is passed to the
    // three later calls. The script has 17 bytes and the reply buffer 16384.
    const std::vector<std::string> expected = {"Invoke 21 &i2:1 &i4:0", "Invoke 22 &i4:5 &bstr[17]",
                                               "Invoke 23 &i4:5 &bstr[16384]", "Invoke 24 &i4:5 &empty"};
    EXPECT_EQ(invokes, expected);
}

TEST(OleMacros, ReplyIsBoundByTheRequestBuffer) {
    auto backend = MacroGame();
    // Longer than the reply buffer and without a NUL, so the reply can end nowhere but at the
    // buffer's limit of 16384 bytes.
    backend->c1.requestReply = std::string(20000, 'r');
    OLEConnection connection(backend);
    connection.SetSettings(Settings(1));
    std::string reply;
    int status = -1;
    ASSERT_TRUE(connection.Execute("dde: putv 1", reply, status));
    EXPECT_EQ(reply, std::string(16384, 'r'));
}

TEST(OleMacros, Failures) {
    // In a row, result is what Execute returns and destroys is the number of DestroyMacro calls.
    // The message is compared just for rows whose result is false.
    struct Case {
        std::string name;
        std::function<void(OleTest::FakeGame&)> setUp;
        bool result;
        int status;
        std::string message;
        int destroys;
    };
    // A macro that was created must be destroyed even if loading it fails, otherwise it would be
    // left behind in the game; without a created macro there is nothing to destroy. A false from
    // the request or destroy call counts as a script failure: Execute returns true with status -1.
    const std::vector<Case> cases = {
        {"no macro id", [](OleTest::FakeGame& g) { g.macroId = 0; }, false, -1,
         "Creatures 1 could not create a macro to run the script", 0},
        {"create refused", [](OleTest::FakeGame& g) { g.createMacroResult = false; }, false, -1,
         "Creatures 1 could not create a macro to run the script", 0},
        {"load refused", [](OleTest::FakeGame& g) { g.loadAccepts = false; }, false, -1,
         "Creatures 1 did not accept the script", 1},
        {"request false", [](OleTest::FakeGame& g) { g.requestResult = false; }, true, -1, "", 1},
        {"destroy false", [](OleTest::FakeGame& g) { g.destroyResult = false; }, true, -1, "", 1},
        {"invoke failed", [](OleTest::FakeGame& g) { g.invokeResult = Platform::Hr::Fail; }, false, -1,
         "CreateMacro failed (HRESULT: 0x80004005)", 0},
    };
    for (const Case& c : cases) {
        auto backend = MacroGame();
        c.setUp(backend->c1);
        OLEConnection connection(backend);
        connection.SetSettings(Settings(1));
        std::string reply;
        // Starts at 0 because every row expects -1, so a path that forgets to write status is
        // noticed.
        int status = 0;
        EXPECT_EQ(connection.Execute("dde: putv 1", reply, status), c.result) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        if (!c.result) {
            EXPECT_EQ(connection.LastError().message, c.message) << c.name;
        }
        EXPECT_EQ(backend->CountCalls("Invoke 24 "), c.destroys) << c.name;
    }
}

TEST(OleMacros, LookupIsCachedForTheOneCreatedProcess) {
    auto backend = MacroGame();
    backend->c1.running = false; // created through CoCreateInstance
    backend->processes = {OleTest::Process(100, "Creatures.exe", 1, 777)};
    OLEConnection connection(backend);
    connection.SetSettings(Settings(1));
    ASSERT_TRUE(connection.Connect());
    connection.Disconnect();
    ASSERT_TRUE(connection.Connect());
    // The first Connect looks up five names, FireCommand and the four macro methods. The second
    // one adds none, since the same single process is still running.
    EXPECT_EQ(backend->CountCalls("GetIDsOfNames"), 5);
    connection.Disconnect();
    // A restarted game is another process: the names are looked up again.
    backend->processes = {OleTest::Process(100, "Creatures.exe", 1, 778)};
    // The process id is still 100 and just the creation time moved from 777 to 778, so the cached
    // lookup has to be tied to more than the id; ids can be reused.
    std::string reply;
    int status = -1;
    ASSERT_TRUE(connection.Execute("dde: putv 1", reply, status));
    // Execute connected by itself to the restarted game and repeated the five lookups, which
    // doubles the total to 10.
    EXPECT_EQ(backend->CountCalls("GetIDsOfNames"), 10);
    EXPECT_EQ(backend->CountCalls("Invoke 21 "), 1);
}

TEST(OleMacros, UnexpectedLookupFailureFallsBackToDispatchTen) {
    auto backend = BothGamesRunning();
    backend->c1.knowsFireCommand = false;
    // Fail is a different answer from "unknown name". The connection then does not turn to the
    // macro methods but calls FireCommand at DISPID 10, the number it also uses for Creatures 2.
    backend->c1.fireCommandLookup = Platform::Hr::Fail;
    OLEConnection connection(backend);
    connection.SetSettings(Settings(1));
    std::string reply;
    int status = -1;
    ASSERT_TRUE(connection.Execute("dde: putv 1", reply, status));
    EXPECT_EQ(backend->CountCalls("Invoke 10 "), 1);
}

// --- Text ------------------------------------------------------------------------------------------

TEST(OleText, WorkerTimeoutMessages) {
    // The first argument tells whether the request was still queued behind an earlier one. If so,
    // the message speaks of that earlier request and leaves out the time-out; otherwise it gives
    // the milliseconds. GameKind::None is worded as "Creatures 1 or 2".
    EXPECT_EQ(WorkerTimeoutMessage(false, GameKind::Creatures1, 5000),
              "Creatures 1 did not respond within 5000 ms");
    EXPECT_EQ(WorkerTimeoutMessage(true, GameKind::Creatures2, 5000),
              "Creatures 2 has not answered an earlier request that timed out");
    EXPECT_EQ(WorkerTimeoutMessage(false, GameKind::None, 10),
              "Creatures 1 or 2 did not respond within 10 ms");
}

// A string holding a usable number sets the code page; whatever else is found gives 1252. That
// covers a missing value, zero, letters, a digit string of 32 characters and a number stored as a
// DWORD. 932 is passed on even though the conversions below do not handle it.
TEST(OleText, AnsiCodePageFromTheRegistryStore) {
    const std::string key = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage";
    struct Case {
        std::optional<Platform::RegistryValue> value;
        std::uint32_t codePage;
    };
    const std::vector<Case> cases = {
        {std::nullopt, 1252},
        {Platform::RegistryValue::String("1251"), 1251},
        {Platform::RegistryValue::String("0"), 1252},
        {Platform::RegistryValue::String("abc"), 1252},
        {Platform::RegistryValue::String("932"), 932},
        {Platform::RegistryValue::String("1" + std::string(31, '0')), 1252},
        {Platform::RegistryValue::Dword(1251), 1252},
    };
    for (const Case& c : cases) {
        // The path does not exist, so the store starts empty and a row holds no value but its own.
        Platform::RegistryStore store("/nonexistent/registry.txt");
        if (c.value) {
            store.SetValue(key, "acp", *c.value);
        }
        EXPECT_EQ(ReadAnsiCodePage(store), c.codePage);
    }
}

TEST(OleText, CodePageConversions) {
    std::u16string wide;
    // Byte 81 has no character in code page 1252. It is mapped to U+0081 so that converting there
    // and back returns the same bytes.
    ASSERT_TRUE(CodePageToWide("\x80\x81 \xe9", 1252, wide));
    EXPECT_EQ(wide, u"\u20ac\u0081 \u00e9");
    EXPECT_EQ(WideToCodePage(wide, 1252), "\x80\x81 \xe9");
    EXPECT_EQ(WideToCodePage(u"\u4e2d\U0001F600x", 1252), "??x");
    EXPECT_EQ(WideToCodePage(u"\u20ac", 28591), "?");
    EXPECT_EQ(WideToCodePage(u"\u00e9\U0001F600", 65001), "\xc3\xa9\xf0\x9f\x98\x80");
    // The stray byte ff becomes U+FFFD, and decoding picks up again at the next byte, so the
    // four-byte emoji behind it survives.
    ASSERT_TRUE(CodePageToWide("\xc3\xa9\xff\xf0\x9f\x98\x80", 65001, wide));
    EXPECT_EQ(wide, u"\u00e9\ufffd\U0001F600");
    // Three refusals: a byte above 7f in ASCII (20127), a code page that is not supported (932),
    // and empty input. In the other direction an unsupported code page gives an empty string, so
    // callers cannot tell that from empty text.
    EXPECT_FALSE(CodePageToWide("\xe9", 20127, wide));
    EXPECT_FALSE(CodePageToWide("abc", 932, wide));
    EXPECT_FALSE(CodePageToWide("", 1252, wide));
    EXPECT_EQ(WideToCodePage(u"abc", 932), "");
}

} // namespace

namespace {

TEST(OleConnection, PingGivesUpAfterOneSecondWhereExecuteWaits) {
    auto backend = BothGamesRunning();
    backend->c2.mode = CallMode::Slow;
    // 1500 ms lies between Ping's limit of 1000 ms and the configured 4000 ms, so a Ping that used
    // the caller's time-out would succeed here and fail this test.
    backend->c2.slowMs = 1500;
    OLEConnection connection(backend);
    ConnectionSettings settings = Settings(2, 4000);
    settings.keepOpen = true;
    connection.SetSettings(settings);
    ASSERT_TRUE(connection.Connect());
    EXPECT_FALSE(connection.Ping());
    EXPECT_EQ(connection.LastError().message, "Creatures 2 did not respond within 1000 ms");
    EXPECT_EQ(connection.GetSettings().replyTimeoutMs, 4000);
}

TEST(OleSystemBackend, ProcessesAndElevationOfThisSystem) {
    const auto backend = Platform::SystemAutomationBackend();
    EXPECT_EQ(backend->UnavailableReason(), "OLE automation is not available on this system");
    // The override replaces the real check of this process, which makes both answers testable
    // under whichever user runs the tests: 1 for not elevated, 2 for elevated. It is process-wide,
    // so it must be cleared before the real elevation is compared below.
    Platform::SetElevatedOverrideForTesting(false);
    EXPECT_EQ(backend->OwnElevation(), 1);
    Platform::SetElevatedOverrideForTesting(true);
    EXPECT_EQ(backend->OwnElevation(), 2);
    Platform::SetElevatedOverrideForTesting(std::nullopt);
    bool foundSelf = false;
    for (const Platform::AutomationProcess& process : backend->ListProcesses()) {
        if (process.processId == Platform::CurrentProcessId()) {
            foundSelf = true;
            EXPECT_EQ(process.elevation, ::geteuid() == 0 ? 2 : 1);
            EXPECT_NE(process.creationTime, 0u);
            const GameProcessCount count = CountGameProcesses(*backend, process.exeName);
            // At least 1 and not exactly 1, because another process with the same executable name
            // may be running at the same time.
            EXPECT_GE(count.count, 1);
        }
    }
    // Without this check the test would pass even if the list were empty, since the checks in the
    // loop would not run.
    EXPECT_TRUE(foundSelf);
}

} // namespace
