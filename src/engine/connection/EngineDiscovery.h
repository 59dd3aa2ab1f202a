#pragma once
// Finding the Creatures Evolution Engine processes of this machine, each one's folder and game name, and
// whether the shared memory of that name belongs to that very process.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CreatureConnection {

struct RunningEngine {
    std::string gameName;  // machine.cfg "Game Name", a name inferred from its folders, or
                           // "Creatures Evolution Engine"
    std::string directory; // the folder the process runs in, without trailing separators
    std::uint32_t processId = 0;
    std::int32_t port = 0;  // always 0: discovery learns no CAOS port
    bool reachable = false; // the shared memory named after gameName names this process as its owner
};

// Compared with the lower-cased base name of each process's executable (/proc/PID/exe).
const std::vector<std::string>& EngineExecutableNames();

// The process id in the shared memory of that game name; 0 when there is none, it cannot be mapped, or it
// does not start with the magic "c2e@".
std::uint32_t ProbeSharedMemory(const std::string& gameName);
// Running processes whose executable name is an engine executable name, in ascending id order.
std::vector<std::uint32_t> FindEngineProcesses();
// The processes FindEngineProcesses looks at from now on: only these ids, so that a test sees no engine
// process it did not start; nullopt restores every process of the system.
void SetEngineProcessesForTesting(std::optional<std::vector<std::uint32_t>> ids);
// The process's current directory, else the folder of its executable, without trailing "\" or "/";
// empty when none can be read.
std::string ReadProcessDetails(std::uint32_t processId);
// `length` wide characters as UTF-8 (the narrow encoding of this system), then every trailing "\" and "/"
// removed; empty when a character cannot be converted or nothing is left.
std::string WideToAnsi(const wchar_t* text, int length);
// Every engine found, sorted by game name and then folder (byte order).
std::vector<RunningEngine> EnumerateEngines();

} // namespace CreatureConnection
