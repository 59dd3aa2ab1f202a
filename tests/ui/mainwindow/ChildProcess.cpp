/*
 * Starts programs with posix_spawn, polls for their end, and drives their windows through xdotool
 * on an X server that this process starts for itself. That server comes up on the first request
 * for its display name and is then shared by the spawned programs and the xdotool runs, so both
 * see the same windows. WaitForWindow and PressKeys are built on XdoTool: a window id found by the
 * first is what the second takes. A process id stays valid for signals only until its status has
 * been collected, so a stored status marks a child as finished.
 */
#include "ui/mainwindow/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace QuorlinUiTest {

namespace {
// The pointers borrow the strings' own storage, so the vector passed in must be complete
// beforehand and stay unchanged until the spawn call returns. The closing null is what ends argv
// and envp.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// An X server of this test process's own for the programs it starts and for xdotool. The keys xdotool
// presses go to whichever window has the focus, and on the display every GUI test shares that can be
// another test's window by the time they arrive (a Ctrl+W then closes that test's main window under
// it); here only this test's windows are shown. The server ends with the process.
class PrivateDisplay {
public:
    // Forks the server and waits up to 30 seconds for the display number it picks and writes to
    // descriptor 3. On failure the name stays empty, which sends ChildDisplay to its fallback.
    PrivateDisplay() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            // Only calls that are safe between fork and exec in a threaded process.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // If the parent died before prctl took effect, no death signal would come; the changed
            // parent id reveals that case.
            if (getppid() != parent)
                _exit(127);
            // dup2 onto the same number does nothing and would leave close-on-exec set, so the
            // flag is cleared by hand here. A real dup2 copy starts without it.
            if (fds[1] == 3)
                fcntl(3, F_SETFD, 0); // kept open across exec
            else
                dup2(fds[1], 3);
            static char xvfb[] = "Xvfb", displayfd[] = "-displayfd", three[] = "3", screen[] = "-screen",
                        zero[] = "0", size[] = "1280x1024x24", nolisten[] = "-nolisten", tcp[] = "tcp",
                        noreset[] = "-noreset";
            // Without -noreset the server resets each time its last client leaves, and drops a client
            // that connects meanwhile: xdotool's short connections made the program's box fail to open.
            char* argv[] = {xvfb, displayfd, three, screen, zero, size, nolisten, tcp, noreset, nullptr};
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execvp("Xvfb", argv);
            _exit(127);
        }
        // With this copy closed, a server that exits early gives end of file below instead of
        // using up the whole wait.
        close(fds[1]);
        std::string number;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (pid_ > 0 && number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd ready{fds[0], POLLIN, 0};
            // Waiting in slices of 100 ms brings the loop back to its deadline; an interrupted
            // poll is simply tried again.
            if (poll(&ready, 1, 100) <= 0)
                continue;
            char buffer[32];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            number.append(buffer, static_cast<std::size_t>(n));
        }
        close(fds[0]);
        // The newline proves that the number is complete: "12\n" becomes ":12", while "1" cut off
        // by the deadline leaves the name empty.
        if (const std::size_t newline = number.find('\n'); newline != std::string::npos && newline > 0)
            name_ = ":" + number.substr(0, newline);
    }
    ~PrivateDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Empty when the server did not start.
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// The display for the children: the private one, or the test's own when it could not be started.
std::string ChildDisplay() {
    // Built once, on the first call, which can therefore take as long as the server's start;
    // destroyed at normal process exit.
    static const PrivateDisplay display;
    if (!display.Name().empty())
        return display.Name();
    const char* own = std::getenv("DISPLAY");
    return own != nullptr ? own : "";
}
} // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment,
                           const std::string& outputPath, const std::string& errorPath) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp;
    for (const auto& [name, value] : environment)
        envp.push_back(name + "=" + value);
    // Taken only after both vectors are filled, since a later push_back could move the strings.
    auto argvPointers = Pointers(argv);
    auto envPointers = Pointers(envp);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputPath.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!errorPath.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The pid is unspecified after a failed spawn; -1 makes Started, Wait and the destructor all
    // treat it as no child.
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argvPointers.data(), envPointers.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    // A child that Wait has already collected must not be signalled, because its pid may belong to
    // another process by now.
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
    // A collected status is kept because waitpid can deliver it only once; later calls return the
    // same code at once.
    if (status_ || pid_ <= 0)
        return status_;
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // An exit with 3 gives 3, and an end by SIGKILL (9) gives 137.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return status_;
        }
        if (done < 0 && errno != EINTR)
            return std::nullopt;
        // Checked after waitpid, so even a zero timeout looks at the child once.
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::map<std::string, std::string> GuiEnvironment(const std::string& home) {
    std::map<std::string, std::string> environment;
    for (const char* name : {"DISPLAY", "PATH", "GDK_BACKEND", "NO_AT_BRIDGE", "ASAN_OPTIONS", "LSAN_OPTIONS",
                             "UBSAN_OPTIONS", "LOCPATH"})
        if (const char* value = std::getenv(name))
            environment[name] = value;
    // Without a display of its own the test passes none on, and the private server is not started
    // from here.
    if (environment.count("DISPLAY") != 0)
        environment["DISPLAY"] = ChildDisplay();
    environment["HOME"] = home;
    return environment;
}

std::optional<std::string> XdoTool(const std::vector<std::string>& arguments,
                                   std::chrono::milliseconds timeout) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto argvPointers = Pointers(argv);
    // xdotool works on the display of the programs the test started.
    std::vector<std::string> envp;
    // The inherited entry is dropped, not just followed by a new one, since a lookup usually takes
    // the first match. The 8 is the length of "DISPLAY=".
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::string_view(*entry).substr(0, 8) != "DISPLAY=")
            envp.emplace_back(*entry);
    envp.push_back("DISPLAY=" + ChildDisplay());
    auto envPointers = Pointers(envp);
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, "xdotool", &actions, nullptr, argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return std::nullopt;
    }
    // A blocking read on a silent xdotool would keep the loop from reaching its time check.
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    std::string output;
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        char buffer[256];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        // Reading while waiting keeps the pipe from filling up, which would block xdotool in its
        // write and stop it from ever ending.
        if (n > 0)
            output.append(buffer, static_cast<std::size_t>(n));
        if (waitpid(pid, &status, WNOHANG) == pid)
            break;
        if (std::chrono::steady_clock::now() >= end) {
            // The killed process is still collected so that no zombie remains; its partial output
            // is discarded.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            close(pipeFds[0]);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Whatever was written between the last read and the exit is still in the pipe.
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

// A failed search counts as not found yet and is repeated. The time is checked only between
// searches, so one begun just before the end can add up to five seconds.
std::string WaitForWindow(const std::string& namePattern, std::chrono::milliseconds timeout, pid_t pid) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    std::vector<std::string> arguments{"search", "--onlyvisible"};
    if (pid > 0)
        arguments.insert(arguments.end(), {"--all", "--pid", std::to_string(pid)}); // both, not either
    arguments.insert(arguments.end(), {"--name", namePattern});
    while (std::chrono::steady_clock::now() < end) {
        if (auto found = XdoTool(arguments, std::chrono::seconds(5))) {
            // xdotool prints one id per line; with several matches the first is taken.
            const std::string first = found->substr(0, found->find('\n'));
            if (!first.empty())
                return first;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

// Both steps go in one xdotool run, and --sync holds the key press back until the focus has
// changed. True means that xdotool succeeded, not that the program acted on the keys.
bool PressKeys(const std::string& window, const std::string& keys) {
    return XdoTool({"windowfocus", "--sync", window, "key", "--clearmodifiers", keys},
                   std::chrono::seconds(10))
        .has_value();
}

std::string MakeTempFolder() {
    std::string pattern = "/tmp/quorlin-ui-test.XXXXXX";
    // mkdtemp fills in the X characters in place, so the pattern itself becomes the path. The
    // caller removes the folder.
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

} // namespace QuorlinUiTest
