#pragma once
// Durable file operations beside WriteFileAtomically: a move that never replaces an existing file, the
// folder's own flush, and reading a whole file that must be a regular one.

#include <string>

namespace Platform {

enum class MoveResult { Moved, TargetExists, Failed };

// Moves a file into place unless the target exists, in one step that another process cannot slip a
// file into (renameat2 with RENAME_NOREPLACE). Filesystems without the no-replace rename get a hard
// link, which fails on an existing target just the same, and the old name is removed after it.
MoveResult MoveWithoutReplacing(const std::string& from, const std::string& to);

// Flushes the folder's entries to disk, so that a rename in it survives a crash. Best effort.
void SyncFolder(const std::string& folder);

enum class ReadResult { Read, Absent, OpenFailed, NotRegularFile, ReadFailed };

// Reads the whole file as bytes. Something other than a regular file (a folder, a pipe, a device) is
// refused without blocking on it. `reason` is the system's text for
// OpenFailed and ReadFailed.
ReadResult ReadRegularFile(const std::string& path, std::string& bytes, std::string& reason);

} // namespace Platform
