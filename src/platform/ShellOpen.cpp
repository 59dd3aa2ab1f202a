/*
 * Starts xdg-open as a child process and waits for it on a detached thread, which reports the
 * result through the ended callback. The short ShellOpen passes an empty callback and drops the
 * error text. ErrorText words a failure to start or to wait, Outcome the status that waitpid
 * gives.
 */
#include "platform/ShellOpen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace Platform {
namespace {

std::string ErrorText(int code) {
    char buffer[256] = {};
    // The GNU form: the text is returned, in the buffer or a static string.
    return strerror_r(code, buffer, sizeof buffer);
}

std::string Outcome(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 0 ? std::string()
                                        : "xdg-open ended with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "xdg-open was ended by signal " + std::to_string(WTERMSIG(status));
    return "xdg-open ended abnormally";
}

} // namespace

bool ShellOpen(const std::string& target) {
    std::string error;
    return ShellOpen(target, error, {});
}

bool ShellOpen(const std::string& target, std::string& error, ShellOpenEnded ended) {
    const char* argv[] = {"xdg-open", target.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error code itself, so errno is not consulted.
    if (const int code =
            posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
        code != 0) {
        error = "xdg-open could not be started (" + ErrorText(code) + ")";
        return false;
    }
    // The wait is needed even without a callback, or the ended child would stay a zombie. The
    // thread may outlive the caller, so whatever ended refers to must still exist then.
    std::thread([pid, ended = std::move(ended)] {
        int status = 0;
        pid_t done = -1;
        while ((done = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (ended)
            ended(done == pid ? Outcome(status)
                              : "xdg-open could not be waited for (" + ErrorText(errno) + ")");
    }).detach();
    return true;
}

} // namespace Platform
