#pragma once
// Opening a file, folder or web address with the desktop's default handler, standing in for the
// Windows shell's open verb.

#include <string>

namespace Platform {

// Starts `xdg-open` with the target as its one argument (an argument list, never a shell string) and
// reaps it on a thread of its own, so the caller never waits for it. False when it could not be started.
bool ShellOpen(const std::string& target);

} // namespace Platform
