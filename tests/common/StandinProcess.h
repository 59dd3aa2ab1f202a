#pragma once
// Starts the stand-in game (quorlin-standin) as a child process for a test, waits for its ready line and
// stops it again. Each start gets a unique game name and its own HOME folder (for the port file) unless
// the test gives them, so tests can run in parallel.
//
//   QuorlinTest::StandinProcess standin;
//   ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--fault", "stall"}))) << standin.Error();
//   settings.serverName = standin.GameName();   settings.port = standin.Port();

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace QuorlinTest {

struct StandinOptions {
    std::vector<std::string> arguments; // passed through after --game
    std::string gameName;               // empty: a unique one
    std::string home;                   // empty: a new folder under the temporary folder, removed by Stop
    std::string workingDirectory;       // empty: the test's own
    std::string executable;             // empty: the built stand-in
    std::string argumentZero;           // the command line's first argument; empty: the executable
    std::vector<std::pair<std::string, std::string>> environment; // set for the stand-in alone
    int readyTimeoutMs = 15000;
};

// Options with only the arguments given.
StandinOptions StandinWith(std::vector<std::string> arguments);

// A new, empty folder under the temporary folder whose name starts with `prefix`.
std::string MakeUniqueDirectory(const std::string& prefix);
// A game name no other test or run uses ("Quorlin Test <pid> <n>" + suffix).
std::string UniqueGameName(const std::string& suffix = "");
// The built stand-in's path.
std::string StandinExecutable();

class StandinProcess {
public:
    StandinProcess() = default;
    ~StandinProcess();
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    // Starts it and waits for the ready line; false with Error() when it did not get ready in time.
    bool Start(const StandinOptions& options = {});
    // SIGTERM, then SIGKILL when it has not ended within a few seconds; reaps it.
    void Stop();
    // SIGKILL at once, as a crash would end it: it removes nothing; reaps it.
    void Kill();
    // Waits for it to end by itself; true and its exit status (as waitpid gives it) when it did.
    bool WaitForExit(int timeoutMs, int* status = nullptr);
    bool Running();

    pid_t Pid() const { return pid_; }
    int Port() const { return port_; }
    const std::string& GameName() const { return gameName_; }
    const std::string& Home() const { return home_; }
    const std::string& ReadyLine() const { return readyLine_; }
    const std::string& Error() const { return error_; }

private:
    pid_t pid_ = -1;
    int stdoutFd_ = -1;
    int port_ = 0;
    bool ownsHome_ = false;
    std::string gameName_;
    std::string home_;
    std::string readyLine_;
    std::string error_;
};

// Runs the stand-in in its --grab-mutex mode: it takes the mutex of `gameName`, says so, and dies holding
// it. True when it said so and ended.
bool GrabMutexInDyingProcess(const std::string& gameName, std::string& error);

} // namespace QuorlinTest
