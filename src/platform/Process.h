#pragma once
// Process queries through /proc, standing in for the Windows process and token calls.

#include <cstdint>
#include <optional>
#include <string>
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

// The full path /proc/PID/exe points at (without the " (deleted)" mark of a replaced file); empty when it
// cannot be read, for instance for another user's process.
std::string ProcessExecutablePath(ProcessId pid);

// The base name of ProcessExecutablePath: not /proc/PID/comm, which the kernel cuts at 15 bytes.
std::string ProcessExecutableName(ProcessId pid);

// The process's current directory (/proc/PID/cwd); empty when it cannot be read.
std::string ProcessCurrentDirectory(ProcessId pid);

// "Elevated" means an effective user id of 0. Tests set the answer through the override (CI runs as root);
// std::nullopt restores the real query.
bool ProcessIsElevated();
void SetElevatedOverrideForTesting(std::optional<bool> elevated);

// Sleeps at least the given milliseconds on a steady clock (nothing for 0 or less).
void SleepMilliseconds(std::int64_t milliseconds);

} // namespace Platform
