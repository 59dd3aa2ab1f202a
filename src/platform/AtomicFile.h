#pragma once
// Replacing a file so that a failure never leaves it half-written: a temporary file in the same folder,
// written, flushed and fsynced, renamed over the target, then the folder fsynced.

#include <string>

namespace Platform {

// Creates the folder (and parents) when missing. False with a message when anything fails; the old file,
// if any, is then as it was and no temporary file is left behind.
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& error);

} // namespace Platform
