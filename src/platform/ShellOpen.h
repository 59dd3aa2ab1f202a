#pragma once
// Opening a file, folder or web address with the desktop's default handler, standing in for the
// Windows shell's open verb.

#include <functional>
#include <string>

namespace Platform {

// Starts `xdg-open` with the target as its one argument (an argument list, never a shell string) and
// reaps it on a thread of its own, so the caller never waits for it. False when it could not be started.
bool ShellOpen(const std::string& target);

// Told on the reaping thread when the opener has ended: an empty text when it succeeded, else what
// became of it ("xdg-open ended with status 4").
using ShellOpenEnded = std::function<void(const std::string& failure)>;

// The same, for a caller that wants to know: false with `error` saying why the opener could not be
// started; otherwise `ended` is called once, when it has ended.
bool ShellOpen(const std::string& target, std::string& error, ShellOpenEnded ended);

} // namespace Platform
