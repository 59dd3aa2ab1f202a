/*
 * Turns machine.cfg text into a key/value map and works out which file to read when the caller
 * names none. A lookup goes from MachineCfgValue through ReadMachineCfg to ParseMachineCfg, which
 * hands each line to ParseLine. Finding the folder relies on engine discovery or, for a known
 * port, on the process that listens there. Nothing is cached here, so each call reads the file
 * again and sees later edits.
 */
#include "engine/connection/MachineCfg.h"

#include "engine/connection/EngineDiscovery.h"
#include "engine/connection/SharedMemoryConnection.h"

#include "platform/Process.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace CreatureConnection {
namespace {

bool HoldsMachineCfg(const std::string& folder) {
    std::error_code error;
    return !folder.empty() &&
           std::filesystem::is_regular_file(std::filesystem::path(folder) / "machine.cfg", error);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Takes the text between the first two quotes as the key and what follows the blanks after it as
// the value, so "Game Name" "Docking Station" stores Docking Station under Game Name. A line
// without two quotes, or with nothing after the key, adds no entry.
void ParseLine(std::string line, std::map<std::string, std::string>& values) {
    // Windows reads the file in text mode, so a CR before the line feed is not part of the line.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    const std::size_t open = line.find('"');
    if (open == std::string::npos) {
        return;
    }
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string::npos) {
        return;
    }
    std::string key = line.substr(open + 1, close - open - 1);
    std::size_t i = close + 1;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
        ++i;
    }
    if (i >= line.size()) {
        return;
    }
    std::string value;
    if (line[i] == '"') {
        const std::size_t end = line.find('"', i + 1);
        // A value whose closing quote is absent runs to the end of the line.
        value = end == std::string::npos ? line.substr(i + 1) : line.substr(i + 1, end - i - 1);
    } else {
        value = line.substr(i);
    }
    std::size_t keep = value.size();
    while (keep > 0 && IsBlank(value[keep - 1])) {
        --keep;
    }
    if (keep > 0) {
        value.resize(keep);
    }
    // A repeated key keeps the value of its last line.
    values[key] = value;
}

} // namespace

std::map<std::string, std::string> ParseMachineCfg(const std::string& text) {
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    // The bound includes text.size(), so text that ends in a line feed yields one last empty line,
    // which ParseLine drops.
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        ParseLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start), values);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return values;
}

bool ReadMachineCfg(std::map<std::string, std::string>& values, const std::string& path) {
    const std::string file = path.empty() ? MachineCfgPath("") : path;
    if (file.empty()) {
        return false;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return false;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    values = ParseMachineCfg(text.str());
    return true;
}

std::string MachineCfgValue(const std::string& key, const std::string& path) {
    std::map<std::string, std::string> values;
    if (!ReadMachineCfg(values, path)) {
        return {};
    }
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

std::string MachineCfgPath(const std::string& folder) {
    if (!folder.empty()) {
        return folder + "/machine.cfg";
    }
    std::uint32_t engine = 0;
    // Probing stops at the first name with an owner, so the order of C2eGameNames decides when
    // several engines run.
    for (const std::string& name : C2eGameNames()) {
        engine = ProbeSharedMemory(name);
        if (engine != 0) {
            break;
        }
    }
    if (engine == 0) {
        const auto ids = FindEngineProcesses();
        if (!ids.empty()) {
            engine = ids.front();
        }
    }
    const std::string engineFolder = engine != 0 ? ReadProcessDetails(engine) : std::string();
    return engineFolder.empty() ? std::string() : engineFolder + "/machine.cfg";
}

std::string EngineFolderServingPort(int port) {
    const std::optional<Platform::ProcessId> engine = Platform::TcpPortListener(port);
    if (!engine) {
        return {};
    }
    std::string current = Platform::ProcessCurrentDirectory(*engine);
    // A lone "/" is kept, since stripping it would turn the root folder into an empty path.
    while (current.size() > 1 && current.back() == '/') {
        current.pop_back();
    }
    if (HoldsMachineCfg(current)) {
        return current;
    }
    const std::string program = Platform::ProcessExecutablePath(*engine);
    const std::size_t slash = program.rfind('/');
    const std::string programFolder =
        slash == std::string::npos || slash == 0 ? std::string() : program.substr(0, slash);
    if (HoldsMachineCfg(programFolder)) {
        return programFolder;
    }
    return ReadProcessDetails(*engine);
}

} // namespace CreatureConnection
