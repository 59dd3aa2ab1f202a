/*
 * Spawn starts a program with its standard output on a pipe and ReadLine reads that pipe under a
 * deadline; both Start and GrabMutexInDyingProcess build on the two. A StandinProcess holds one
 * child at a time, with pid_ at -1 when there is none. Its methods wait through WaitForExit, which
 * reaps the child and resets pid_, so a number the system may hand out again is not signalled
 * later. Stop can be called repeatedly and also runs from Start and the destructor.
 */
#include "common/StandinProcess.h"
#include "platform/NamedObjects.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace QuorlinTest {
namespace {

using Clock = std::chrono::steady_clock;

// Reads one line from fd within the time-out.
bool ReadLine(int fd, int timeoutMs, std::string& line) {
    // One deadline covers the whole line, so neither interrupted calls nor a child that writes
    // slowly can extend the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    line.clear();
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd entry{fd, POLLIN, 0};
        const int rc = ::poll(&entry, 1, static_cast<int>(left));
        if (rc < 0 && errno == EINTR) {
            continue;
        }
        if (rc <= 0) {
            return false;
        }
        char c;
        // Reading single bytes leaves whatever follows the newline in the pipe.
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero is end of file: the child closed its output before finishing the line. The partial
        // text stays in line for error messages.
        if (n <= 0) {
            return false;
        }
        if (c == '\n') {
            return true;
        }
        line += c;
    }
}

pid_t Spawn(const std::string& executable, const std::vector<std::string>& argv, const std::string& home,
            const std::string& directory, const std::vector<std::pair<std::string, std::string>>& environment,
            int& stdoutFd, std::string& error) {
    int pipeFds[2];
    // Close-on-exec keeps both ends out of executed programs; the copy that dup2 puts on standard
    // output does not inherit the flag and survives execv.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return -1;
    }
    // The pointers borrow from argv, and the array is built before the fork so that the child need
    // not allocate it.
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    // Taken before the fork: should the parent die before the child asks for its death signal, no
    // signal would come, but the child sees a different parent and exits.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return -1;
    }
    if (pid == 0) {
        // Only async-signal-safe calls from here on. The stand-in dies with the test.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) {
            ::_exit(127);
        }
        ::dup2(pipeFds[1], STDOUT_FILENO);
        if (!home.empty()) {
            ::setenv("HOME", home.c_str(), 1);
        }
        for (const auto& [name, value] : environment) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        // Status 126 marks a folder that could not be entered, 127 a lost parent or a failed
        // execv.
        if (!directory.empty() && ::chdir(directory.c_str()) != 0) {
            ::_exit(126);
        }
        ::execv(executable.c_str(), args.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The read end now belongs to the caller. Without the parent's write end, closed above,
    // reading can reach end of file when the child goes.
    stdoutFd = pipeFds[0];
    return pid;
}

} // namespace

StandinOptions StandinWith(std::vector<std::string> arguments) {
    StandinOptions options;
    options.arguments = std::move(arguments);
    return options;
}

std::string MakeUniqueDirectory(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X characters in place, so pattern then holds the real path. An empty
    // result means failure, which Start checks.
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

std::string UniqueGameName(const std::string& suffix) {
    // The process id separates programs and the counter separates calls: process 4711 gets
    // "Quorlin Test 4711 0", then "Quorlin Test 4711 1".
    static std::atomic<int> counter{0};
    return "Quorlin Test " + std::to_string(::getpid()) + " " + std::to_string(counter++) + suffix;
}

std::string StandinExecutable() {
#ifdef QUORLIN_STANDIN
    return QUORLIN_STANDIN;
#else
    return {};
#endif
}

StandinProcess::~StandinProcess() {
    Stop();
    // A stand-in ended by Kill() leaves its named objects behind, as a crashed game would; once the
    // test is over nothing needs them, and a long series of runs would fill the machine's shared memory.
    if (!gameName_.empty()) {
        for (const char* suffix : {"_mem", "_mutex", "_request", "_result"}) {
            Platform::RemoveStaleObject(gameName_ + suffix);
        }
    }
}

bool StandinProcess::Start(const StandinOptions& options) {
    // This must come before the fields are overwritten, since Stop needs the old home_ and
    // ownsHome_ to remove the previous folder.
    Stop();
    error_.clear();
    gameName_ = options.gameName.empty() ? UniqueGameName() : options.gameName;
    ownsHome_ = options.home.empty();
    home_ = ownsHome_ ? MakeUniqueDirectory("quorlin-standin-home") : options.home;
    const std::string executable = options.executable.empty() ? StandinExecutable() : options.executable;
    if (executable.empty() || home_.empty()) {
        error_ = "no stand-in executable or home folder";
        return false;
    }
    std::vector<std::string> argv = {options.argumentZero.empty() ? executable : options.argumentZero,
                                     "--game", gameName_};
    argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
    pid_ = Spawn(executable, argv, home_, options.workingDirectory, options.environment, stdoutFd_, error_);
    if (pid_ < 0) {
        return false;
    }
    // rfind with position 0 tests only the start of the line, so further fields may follow.
    if (!ReadLine(stdoutFd_, options.readyTimeoutMs, readyLine_) ||
        readyLine_.rfind("quorlin-standin ready", 0) != 0) {
        error_ = "the stand-in did not get ready (it said: \"" + readyLine_ + "\")";
        Stop();
        return false;
    }
    const std::size_t at = readyLine_.find(" port=");
    // The 6 is the length of " port=": a line with " port=4321" gives 4321, and a line without it
    // gives 0.
    port_ = at == std::string::npos ? 0 : std::atoi(readyLine_.c_str() + at + 6);
    return true;
}

bool StandinProcess::WaitForExit(int timeoutMs, int* status) {
    if (pid_ < 0) {
        return true;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int result = 0;
        const pid_t rc = ::waitpid(pid_, &result, WNOHANG);
        // Zero from waitpid means still running. An error other than EINTR counts as ended, and
        // the status reported is then 0.
        if (rc == pid_ || (rc < 0 && errno != EINTR)) {
            if (status != nullptr) {
                *status = result;
            }
            pid_ = -1;
            return true;
        }
        // Tested after waitpid, so a time-out of 0 still looks once, which Running relies on.
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool StandinProcess::Running() {
    // Asking also reaps a child that has ended, and its exit status is dropped.
    return pid_ >= 0 && !WaitForExit(0);
}

void StandinProcess::Kill() {
    if (pid_ >= 0) {
        ::kill(pid_, SIGKILL);
        // Afterwards pid_ is -1, but the pipe and the home folder stay until Stop.
        WaitForExit(5000);
    }
}

void StandinProcess::Stop() {
    if (pid_ >= 0) {
        ::kill(pid_, SIGTERM);
        if (!WaitForExit(5000)) {
            ::kill(pid_, SIGKILL);
            WaitForExit(5000);
        }
    }
    pid_ = -1;
    if (stdoutFd_ >= 0) {
        ::close(stdoutFd_);
        stdoutFd_ = -1;
    }
    if (ownsHome_ && !home_.empty()) {
        // With an error code, remove_all reports a failed removal without throwing, which matters
        // as the destructor comes through here.
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }
    // A later Stop must not remove the folder again; home_ keeps the path for callers.
    ownsHome_ = false;
}

bool GrabMutexInDyingProcess(const std::string& gameName, std::string& error) {
    const std::string executable = StandinExecutable();
    int fd = -1;
    // The empty home and directory leave HOME and the working folder as the test has them.
    const pid_t pid = Spawn(executable, {executable, "--grab-mutex", gameName}, "", "", {}, fd, error);
    if (pid < 0) {
        return false;
    }
    std::string line;
    const bool said = ReadLine(fd, 10000, line) && line == "holding";
    ::close(fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!said) {
        error = "the mutex was not taken (it said: \"" + line + "\")";
    }
    return said;
}

} // namespace QuorlinTest
