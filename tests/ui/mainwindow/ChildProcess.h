// Starting the real program (and xdotool, to answer its windows under Xvfb) as a child process with
// an environment of the test's choosing.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace QuorlinUiTest {

class ChildProcess {
public:
    // Starts the program with the arguments (without the program name) and the environment, which
    // replaces the test's own entirely; with an output path, its standard output goes to that file, and
    // with an error path its standard error output.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& environment, const std::string& outputPath = "",
                 const std::string& errorPath = "");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // The exit code (128 + signal for a signal), or nothing when the time ran out.
    std::optional<int> Wait(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The environment a GUI child needs: the display, the search path and a home folder.
std::map<std::string, std::string> GuiEnvironment(const std::string& home);

// Runs xdotool with the arguments and returns its standard output, or nothing on failure or time-out.
std::optional<std::string> XdoTool(const std::vector<std::string>& arguments,
                                   std::chrono::milliseconds timeout);

// Waits for a shown window whose name matches the regular expression (of the process, when one is
// given); its id, or empty.
std::string WaitForWindow(const std::string& namePattern, std::chrono::milliseconds timeout, pid_t pid = 0);
// Gives the window the keyboard focus and presses the keys (xdotool key names, such as "ctrl+w").
bool PressKeys(const std::string& window, const std::string& keys);

// A new, empty folder below the temporary folder.
std::string MakeTempFolder();

} // namespace QuorlinUiTest
