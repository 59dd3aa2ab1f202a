#pragma once
// Process queries through /proc, standing in for the Windows process and token calls.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

using ProcessId = std::uint32_t;

ProcessId CurrentProcessId();

// Ids of the running processes, in the order /proc lists them (ascending). Empty when /proc cannot be read.
std::vector<ProcessId> ListProcessIds();

// True while the process exists and has not yet exited: a zombie (exited, not yet reaped) counts as gone,
// as an ended process does on Windows.
bool ProcessIsRunning(ProcessId pid);

// The start time from /proc/PID/stat (clock ticks since boot). Together with the id it names one process
// for its whole life, so a recycled id is not mistaken for the process that created an object.
std::optional<std::uint64_t> ProcessStartTime(ProcessId pid);

// The full path of the program the process runs, as Windows would name its image: what /proc/PID/exe
// points at (without the " (deleted)" mark of a replaced file), except for a program under Wine, whose
// /proc/PID/exe is Wine's loader: there it is the Windows program of its command line (WineProgramPath).
// Empty when it cannot be read, for instance for another user's process.
std::string ProcessExecutablePath(ProcessId pid);

// The base name of ProcessExecutablePath: not /proc/PID/comm, which the kernel cuts at 15 bytes.
std::string ProcessExecutableName(ProcessId pid);

// The process's current directory (/proc/PID/cwd); empty when it cannot be read.
std::string ProcessCurrentDirectory(ProcessId pid);

// The process's arguments, /proc/PID/cmdline cut at its NUL bytes; empty when it cannot be read.
std::vector<std::string> ProcessCommandLine(ProcessId pid);

// A variable of the process's own environment (/proc/PID/environ); absent when it is not set there or the
// environment cannot be read.
std::optional<std::string> ProcessEnvironmentValue(ProcessId pid, const std::string& name);

// True for the base names of Wine's loader ("wine", "wine64", "wine-preloader", "wine64-preloader"), which a
// Windows program run under Wine has as its /proc/PID/exe.
bool IsWineLoaderName(const std::string& name);

// The Windows program a Wine process runs, as a path of this system: the first argument of its command line
// that is not Wine's loader (Wine writes the program's Windows path there), with surrounding quotes and
// anything after its ".exe" dropped; a drive path resolves through the Wine prefix, a relative one against
// the process's current folder, each component matched without regard to ASCII case. Empty when the
// command line names no program or its drive is not in the prefix.
std::string WineProgramPath(const std::vector<std::string>& commandLine, const std::string& currentFolder,
                            const std::string& winePrefix);

// The Wine prefix a process runs in: its own WINEPREFIX, else its own HOME's .wine, else WinePrefix().
std::string ProcessWinePrefix(ProcessId pid);

// The process that listens on a local TCP port where a connection to 127.0.0.1 reaches it (a socket bound
// to 127.0.0.1 or to every address, IPv4 or IPv6): the listening socket's inode from /proc/net/tcp and
// /proc/net/tcp6, then the process whose descriptors (/proc/PID/fd) hold it. Absent when nothing listens
// there, or when the holder is a process whose descriptors cannot be read (another user's).
std::optional<ProcessId> TcpPortListener(int port);

// The inodes of the listening sockets of one /proc/net/tcp or /proc/net/tcp6 table that a connection to
// 127.0.0.1 on `port` reaches. Lines that do not read as the kernel writes them are passed over.
std::vector<std::uint64_t> LoopbackListenerInodes(std::string_view table, int port);

// "Elevated" means an effective user id of 0. Tests set the answer through the override (CI runs as root);
// std::nullopt restores the real query.
bool ProcessIsElevated();
void SetElevatedOverrideForTesting(std::optional<bool> elevated);

// Sleeps at least the given milliseconds on a steady clock (nothing for 0 or less).
void SleepMilliseconds(std::int64_t milliseconds);

} // namespace Platform
