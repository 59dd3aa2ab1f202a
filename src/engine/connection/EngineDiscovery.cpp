/*
 * Finds running engines by two routes and merges them: processes with a known executable name, and
 * the process ids stated in the shared memory of known game names. Each id must then lead to a
 * folder holding machine.cfg, which supplies the game name. That name is probed in turn to decide
 * whether its shared memory belongs to this very process. An id of 0 means no owner throughout.
 * The test override of the process list is shared state and is read and written under its mutex.
 */
#include "engine/connection/EngineDiscovery.h"

#include "engine/connection/MachineCfg.h"
#include "engine/connection/SharedMemoryConnection.h"
#include "platform/AsciiText.h"
#include "platform/NamedObjects.h"
#include "platform/Process.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace CreatureConnection {
namespace {

std::string WithoutTrailingSeparators(std::string text) {
    while (!text.empty() && (text.back() == '/' || text.back() == '\\')) {
        text.pop_back();
    }
    return text;
}

std::string LowerCased(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF, which bytes above 127 can be where char is signed.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The order of the tests decides: "/games/Creatures 3/Docking Station" contains both names and
// gives "Docking Station". The second key is looked at only when the first is missing or matches
// nothing. Matching is case-sensitive, and no match gives an empty string.
std::string NameFromFolders(const std::map<std::string, std::string>& values) {
    for (const char* key : {"Main Directory", "Game Directory"}) {
        const auto found = values.find(key);
        if (found == values.end()) {
            continue;
        }
        const std::string& value = found->second;
        const auto has = [&](const char* text) { return value.find(text) != std::string::npos; };
        if (has("Docking Station")) {
            return "Docking Station";
        }
        if (has("Creatures 3")) {
            return "Creatures 3";
        }
        if (has("Creatures Village") || has("Creatures Adventures")) {
            return "Creatures Village";
        }
        if (has("Sea-Monkeys") || has("Sea Monkeys")) {
            return "Sea-Monkeys";
        }
    }
    return {};
}

std::mutex processesLock;
std::optional<std::vector<std::uint32_t>> processesOverride; // guarded by processesLock

} // namespace

const std::vector<std::string>& EngineExecutableNames() {
    // Entries must be lower case, since FindEngineProcesses lowers only the process's name before
    // comparing.
    static const std::vector<std::string> names = {
        "engine.exe", "dockingstation.exe", "creatures3.exe", "lc2e.exe", "c2e.exe",
        "engine",     "dockingstation",     "creatures3",     "lc2e",     "c2e"};
    return names;
}

std::uint32_t ProbeSharedMemory(const std::string& gameName) {
    Platform::SharedMemory memory;
    // The size is checked before any byte is read, so a short block gives 0 just as a missing one
    // or a wrong magic does.
    if (!memory.Open(gameName + "_mem", Platform::SharedMemory::Access::ReadOnly) || memory.Size() < 8) {
        return 0;
    }
    if (std::memcmp(memory.Data(), SharedBuffer::magic, 4) != 0) {
        return 0;
    }
    std::uint32_t pid;
    std::memcpy(&pid, memory.Data() + SharedBuffer::processIdOffset, sizeof pid);
    return pid;
}

std::vector<std::uint32_t> FindEngineProcesses() {
    std::vector<Platform::ProcessId> candidates;
    {
        // The lock covers only obtaining the candidates; the name lookups below run after it is
        // released. Overridden ids still pass through the same name filter.
        std::lock_guard lock(processesLock);
        if (processesOverride) {
            candidates.assign(processesOverride->begin(), processesOverride->end());
            std::sort(candidates.begin(), candidates.end());
        } else {
            candidates = Platform::ListProcessIds();
        }
    }
    std::vector<std::uint32_t> ids;
    const auto& names = EngineExecutableNames();
    for (const Platform::ProcessId pid : candidates) {
        const std::string name = Platform::ProcessExecutableName(pid);
        if (!name.empty() && std::find(names.begin(), names.end(), LowerCased(name)) != names.end()) {
            ids.push_back(pid);
        }
    }
    return ids;
}

void SetEngineProcessesForTesting(std::optional<std::vector<std::uint32_t>> ids) {
    std::lock_guard lock(processesLock);
    processesOverride = std::move(ids);
}

std::string ReadProcessDetails(std::uint32_t processId) {
    // A current directory of "/" is stripped to nothing and so falls through to the executable's
    // folder, as an unreadable one does. An empty result makes EnumerateEngines drop the process.
    std::string folder = WithoutTrailingSeparators(Platform::ProcessCurrentDirectory(processId));
    if (!folder.empty()) {
        return folder;
    }
    const std::string executable = Platform::ProcessExecutablePath(processId);
    const std::size_t slash = executable.find_last_of("\\/");
    return slash == std::string::npos ? std::string()
                                      : WithoutTrailingSeparators(executable.substr(0, slash));
}

// The result is UTF-8, and it is all or nothing: one zero, surrogate or out-of-range unit empties
// the whole text. Each wchar_t is taken as a full code point, so surrogate pairs are not joined,
// and length must not count a terminator.
std::string WideToAnsi(const wchar_t* text, int length) {
    if (text == nullptr || length <= 0) {
        return {};
    }
    std::string out;
    for (int i = 0; i < length; ++i) {
        const auto code = static_cast<std::uint32_t>(text[i]);
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return {};
        }
        Platform::AppendUtf8(out, code);
    }
    return WithoutTrailingSeparators(out);
}

std::vector<RunningEngine> EnumerateEngines() {
    std::vector<std::uint32_t> ids = FindEngineProcesses();
    for (const std::string& name : C2eGameNames()) {
        const std::uint32_t id = ProbeSharedMemory(name);
        // This adds an engine whose executable has an unlisted name, while one found by both
        // routes stays a single entry.
        if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
    }
    std::vector<RunningEngine> engines;
    for (const std::uint32_t id : ids) {
        const std::string folder = ReadProcessDetails(id);
        if (folder.empty()) {
            continue;
        }
        const std::filesystem::path cfg = std::filesystem::path(folder) / "machine.cfg";
        std::error_code ec;
        // The error_code overload reports an unreadable path as false instead of throwing, so one
        // bad folder does not end the whole enumeration.
        if (!std::filesystem::is_regular_file(cfg, ec)) {
            continue;
        }
        RunningEngine engine;
        engine.processId = id;
        engine.directory = folder;
        engine.port = 0;
        std::map<std::string, std::string> values;
        if (ReadMachineCfg(values, cfg.string())) {
            const auto found = values.find("Game Name");
            engine.gameName =
                found != values.end() && !found->second.empty() ? found->second : NameFromFolders(values);
        }
        // Covers both a machine.cfg that could not be read and one whose values name no known
        // game.
        if (engine.gameName.empty()) {
            engine.gameName = "Creatures Evolution Engine";
        }
        const std::uint32_t owner = ProbeSharedMemory(engine.gameName);
        // Two processes may share a game name, but the memory states one owner: if 410 and 520 are
        // both "Docking Station" and the block says 520, only 520 is reachable.
        engine.reachable = owner != 0 && owner == id;
        engines.push_back(std::move(engine));
    }
    // The order matters beyond display: CreateConnection takes the first reachable entry when no
    // instance is chosen.
    std::sort(engines.begin(), engines.end(), [](const RunningEngine& a, const RunningEngine& b) {
        if (a.gameName != b.gameName) {
            return a.gameName < b.gameName;
        }
        return a.directory < b.directory;
    });
    return engines;
}

} // namespace CreatureConnection
