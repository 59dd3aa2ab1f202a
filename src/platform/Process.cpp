#include "platform/Process.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace Platform {
namespace {

std::string ProcPath(ProcessId pid, const char* leaf) {
    return "/proc/" + std::to_string(pid) + "/" + leaf;
}

std::string ReadLink(const std::string& path) {
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) {
        return {};
    }
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}

// Reads /proc/PID/stat whole; the file is small and the kernel hands it over in one read.
bool ReadStat(ProcessId pid, std::string& text) {
    const int fd = ::open(ProcPath(pid, "stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char buffer[1024];
    ssize_t n;
    do {
        n = ::read(fd, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n <= 0) {
        return false;
    }
    text.assign(buffer, static_cast<std::size_t>(n));
    return true;
}

// The fields after the command name, which may itself hold spaces and parentheses: the last ')' ends it.
bool StatFields(const std::string& text, std::vector<std::string_view>& fields) {
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return false;
    }
    std::string_view rest(text);
    rest.remove_prefix(close + 1);
    fields.clear();
    std::size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\n')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < rest.size() && rest[i] != ' ' && rest[i] != '\n') {
            ++i;
        }
        if (i > start) {
            fields.push_back(rest.substr(start, i - start));
        }
    }
    return !fields.empty();
}

std::atomic<int> elevatedOverride{-1};

} // namespace

ProcessId CurrentProcessId() {
    return static_cast<ProcessId>(::getpid());
}

std::vector<ProcessId> ListProcessIds() {
    std::vector<ProcessId> ids;
    DIR* dir = ::opendir("/proc");
    if (dir == nullptr) {
        return ids;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        const char* end = name;
        while (*end != '\0') {
            ++end;
        }
        ProcessId pid = 0;
        const auto [ptr, ec] = std::from_chars(name, end, pid);
        if (ec == std::errc() && ptr == end && pid != 0) {
            ids.push_back(pid);
        }
    }
    ::closedir(dir);
    return ids;
}

bool ProcessIsRunning(ProcessId pid) {
    if (pid == 0) {
        return false;
    }
    std::string text;
    std::vector<std::string_view> fields;
    if (!ReadStat(pid, text) || !StatFields(text, fields)) {
        return false;
    }
    // Field 3 of stat, the first after the name: Z zombie, X dead.
    return fields[0] != "Z" && fields[0] != "X";
}

std::optional<std::uint64_t> ProcessStartTime(ProcessId pid) {
    std::string text;
    std::vector<std::string_view> fields;
    // starttime is field 22 of stat; fields[0] here is field 3.
    if (pid == 0 || !ReadStat(pid, text) || !StatFields(text, fields) || fields.size() < 20) {
        return std::nullopt;
    }
    const std::string_view field = fields[19];
    std::uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || ptr != field.data() + field.size()) {
        return std::nullopt;
    }
    return value;
}

std::string ProcessExecutablePath(ProcessId pid) {
    std::string path = ReadLink(ProcPath(pid, "exe"));
    constexpr std::string_view deleted = " (deleted)";
    if (path.size() > deleted.size() &&
        path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0) {
        path.resize(path.size() - deleted.size());
    }
    return path;
}

std::string ProcessExecutableName(ProcessId pid) {
    const std::string path = ProcessExecutablePath(pid);
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ProcessCurrentDirectory(ProcessId pid) {
    return ReadLink(ProcPath(pid, "cwd"));
}

bool ProcessIsElevated() {
    const int forced = elevatedOverride.load();
    if (forced >= 0) {
        return forced == 1;
    }
    return ::geteuid() == 0;
}

void SetElevatedOverrideForTesting(std::optional<bool> elevated) {
    elevatedOverride.store(elevated ? (*elevated ? 1 : 0) : -1);
}

void SleepMilliseconds(std::int64_t milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_until(deadline);
    }
}

} // namespace Platform
