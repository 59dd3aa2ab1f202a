/*
 * Answers questions about processes by reading /proc: small helpers read a link or a file whole
 * and cut it into fields, and the public functions parse those and report failure as an empty,
 * absent or false result. An executable path starts from the exe link and, when that is a Wine
 * loader, goes on through the command line, current folder and Wine prefix to the Windows program.
 * A port lookup goes from the kernel's socket tables to inodes and from there to the process whose
 * descriptors hold one. Only the per-port lookup memory, guarded by a mutex, and the atomic
 * elevation override last between calls.
 */
#include "platform/Process.h"

#include "platform/AsciiText.h"
#include "platform/WindowsPath.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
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
    // readlink cuts a long target silently and adds no terminator, so a result that fills the
    // buffer may be incomplete and is dropped. The longest target returned is therefore 4095
    // bytes.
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
    // For "42 (my (x) app) S 1 42" the search from the end finds the parenthesis after "app", so
    // fields[0] is "S" and fields[1] is "1". The fields are views into text: the caller must keep
    // that string alive and unchanged while using them.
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

// -1 means no override, 0 forces "not elevated" and 1 forces "elevated". It is atomic so that a
// test can change it while other threads ask.
std::atomic<int> elevatedOverride{-1};

// A file of /proc whole: such files report no size, so it is read to its end.
bool ReadProcFile(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    text.clear();
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ::close(fd);
            // Only a read of 0 bytes, the end of the file, is success. After an error partway,
            // text still holds what was read so far, so callers must check the result before using
            // it.
            return n == 0;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// Each NUL ends a part, so "a\0\0b\0" gives "a", "" and "b": empty arguments in the middle are
// kept, and the final NUL adds no extra part. Text without a final NUL still yields its last
// piece.
std::vector<std::string> SplitAtNul(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\0', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Cuts at either kind of slash, because it is used on Wine command lines as well as on paths of
// this system.
std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LinkTarget(const std::string& path) {
    std::string target = ReadLink(path);
    constexpr std::string_view deleted = " (deleted)";
    if (target.size() > deleted.size() &&
        target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0) {
        target.resize(target.size() - deleted.size());
    }
    return target;
}

// The program of a Windows command-line argument: without surrounding quotes, and cut after the first
// ".exe" that ends a word, for a whole command line written into one argument.
std::string ProgramArgument(std::string argument) {
    // With a closing quote at index close, the text between the quotes has close - 1 characters.
    // An unclosed quote takes everything after it, and "" gives an empty program, which
    // WineProgramPath turns into an empty result.
    if (argument.size() >= 2 && argument.front() == '"') {
        const std::size_t close = argument.find('"', 1);
        argument = argument.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    // The ".exe" must be followed by the end, a space or a quote. In C:\a.exe.d\b.exe -x the first
    // one is followed by a dot and passed over, so the result is C:\a.exe.d\b.exe.
    for (std::size_t i = 0; i + 4 <= argument.size(); ++i) {
        if (argument[i] == '.' && LowerAscii(argument[i + 1]) == 'e' && LowerAscii(argument[i + 2]) == 'x' &&
            LowerAscii(argument[i + 3]) == 'e' &&
            (i + 4 == argument.size() || argument[i + 4] == ' ' || argument[i + 4] == '"')) {
            argument.resize(i + 4);
            break;
        }
    }
    return argument;
}

bool ParseHex(std::string_view text, std::uint32_t& value) {
    // Eight hexadecimal digits are the most that fit in 32 bits. The whole text must be digits, so
    // a partly numeric field is refused and not read up to its first bad character.
    if (text.empty() || text.size() > 8) {
        return false;
    }
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// An address as /proc/net/tcp writes it (each 32-bit word in hexadecimal as the machine holds it) is one
// that a connection to 127.0.0.1 reaches: 127.0.0.1, 0.0.0.0, ::ffff:127.0.0.1 or ::.
bool ReachedFromLoopback(std::string_view address) {
    if (address.size() != 8 && address.size() != 32) {
        return false;
    }
    unsigned char bytes[16] = {};
    for (std::size_t word = 0; word * 8 < address.size(); ++word) {
        std::uint32_t value = 0;
        if (!ParseHex(address.substr(word * 8, 8), value)) {
            return false;
        }
        std::memcpy(bytes + word * 4, &value, 4);
    }
    static const unsigned char loopback[4] = {127, 0, 0, 1};
    static const unsigned char none[16] = {};
    if (address.size() == 8) {
        return std::memcmp(bytes, loopback, 4) == 0 || std::memcmp(bytes, none, 4) == 0;
    }
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    return std::memcmp(bytes, none, 16) == 0 ||
           (std::memcmp(bytes, mapped, 12) == 0 && std::memcmp(bytes + 12, loopback, 4) == 0);
}

// True when one of the process's descriptors is a socket with one of these inodes. False also
// covers a process that has ended or whose descriptor folder may not be opened, so it does not
// prove that the process lacks the socket.
bool HoldsSocket(ProcessId pid, const std::vector<std::uint64_t>& inodes) {
    const std::string folder = ProcPath(pid, "fd");
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        const std::string target = ReadLink(folder + "/" + entry->d_name);
        constexpr std::string_view prefix = "socket:[";
        // The size check demands at least one character between the brackets. "socket:[48213]"
        // passes and gives inode 48213; files, pipes and other link targets are skipped.
        if (target.size() <= prefix.size() + 1 || target.compare(0, prefix.size(), prefix) != 0 ||
            target.back() != ']') {
            continue;
        }
        std::uint64_t inode = 0;
        const char* first = target.data() + prefix.size();
        const char* last = target.data() + target.size() - 1;
        const auto [ptr, ec] = std::from_chars(first, last, inode);
        if (ec == std::errc() && ptr == last &&
            std::find(inodes.begin(), inodes.end(), inode) != inodes.end()) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// The last lookup: the same engine answers on every refresh, and while it still holds the socket it was
// found by (an inode names one socket for that socket's life) nothing else need be read, not even the
// kernel's tables, which grow with every connection closed in the last minute. A socket whose holder
// could not be seen is not looked for again: a new listener has a new inode.
struct FoundListener {
    // Kept in table order, IPv4 before IPv6, since TcpPortListener compares the whole list to tell
    // whether the sockets have changed.
    std::vector<std::uint64_t> inodes;
    ProcessId holder = 0; // 0: none could be seen
};
// Guards listeners, including the references TcpPortListener takes into it.
std::mutex listenerLock;
std::map<int, FoundListener> listeners; // by port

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
        // The whole name must be a number that fits a ProcessId, which leaves out entries such as
        // "self" and "net". A listed process may end before the caller looks at it, so later
        // queries on the id can still fail.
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
    // Field n of stat is at index n - 3, so field 22 is at 19; this is why at least 20 fields are
    // required above.
    const std::string_view field = fields[19];
    std::uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || ptr != field.data() + field.size()) {
        return std::nullopt;
    }
    return value;
}

std::string ProcessExecutablePath(ProcessId pid) {
    const std::string path = LinkTarget(ProcPath(pid, "exe"));
    if (IsWineLoaderName(BaseName(path))) {
        // When no program can be worked out from the command line, the loader's own path is
        // returned below, so the result is not empty merely because the Wine lookup failed.
        std::string program =
            WineProgramPath(ProcessCommandLine(pid), ProcessCurrentDirectory(pid), ProcessWinePrefix(pid));
        if (!program.empty()) {
            return program;
        }
    }
    return path;
}

std::string ProcessExecutableName(ProcessId pid) {
    const std::string path = ProcessExecutablePath(pid);
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The result is also empty for a process that has no command line, such as a kernel thread, so
// empty does not by itself mean that the process is gone.
std::vector<std::string> ProcessCommandLine(ProcessId pid) {
    std::string text;
    if (pid == 0 || !ReadProcFile(ProcPath(pid, "cmdline"), text)) {
        return {};
    }
    return SplitAtNul(text);
}

std::optional<std::string> ProcessEnvironmentValue(ProcessId pid, const std::string& name) {
    std::string text;
    if (pid == 0 || name.empty() || !ReadProcFile(ProcPath(pid, "environ"), text)) {
        return std::nullopt;
    }
    for (const std::string& entry : SplitAtNul(text)) {
        // The size test comes first so that the index is valid. Looking for "HOME", the entry
        // "HOMEDIR=x" fails because its character 4 is "D". An entry "HOME=" matches and returns
        // an empty string, which is different from absent; the first match wins.
        if (entry.size() > name.size() && entry[name.size()] == '=' &&
            entry.compare(0, name.size(), name) == 0) {
            return entry.substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

bool IsWineLoaderName(const std::string& name) {
    return name == "wine" || name == "wine64" || name == "wine-preloader" || name == "wine64-preloader";
}

std::string WineProgramPath(const std::vector<std::string>& commandLine, const std::string& currentFolder,
                            const std::string& winePrefix) {
    // Until Wine rewrites it, the command line starts with the loader (and the preloader before it).
    auto argument = commandLine.begin();
    // For /usr/bin/wine64-preloader, /usr/bin/wine64, C:\A\b.exe both leading loaders are skipped
    // and the third argument is used. Only leading ones are: the scan stops at the first other
    // name.
    while (argument != commandLine.end() && IsWineLoaderName(BaseName(*argument))) {
        ++argument;
    }
    if (argument == commandLine.end()) {
        return {};
    }
    const std::string program = ProgramArgument(*argument);
    if (program.empty()) {
        return {};
    }
    if (IsWindowsDrivePath(program)) {
        return ResolveWindowsPath(program, winePrefix);
    }
    if (program.front() == '/') {
        return MatchPathCaseInsensitive(program);
    }
    // A path that starts with a backslash names no drive, and a relative one needs a folder to
    // start from. The drive and "/" cases must be tested before this, as they do not need
    // currentFolder.
    if (program.front() == '\\' || currentFolder.empty()) {
        return {};
    }
    return MatchPathCaseInsensitive(currentFolder + "/" + ResolveWindowsPath(program, winePrefix));
}

// An empty variable counts as unset: with WINEPREFIX empty and HOME=/home/u the result is
// /home/u/.wine. An environment that cannot be read falls through to WinePrefix() in the same way.
std::string ProcessWinePrefix(ProcessId pid) {
    if (const std::optional<std::string> prefix = ProcessEnvironmentValue(pid, "WINEPREFIX");
        prefix && !prefix->empty()) {
        return *prefix;
    }
    if (const std::optional<std::string> home = ProcessEnvironmentValue(pid, "HOME");
        home && !home->empty()) {
        return *home + "/.wine";
    }
    return WinePrefix();
}

std::vector<std::uint64_t> LoopbackListenerInodes(std::string_view table, int port) {
    std::vector<std::uint64_t> inodes;
    std::size_t start = 0;
    while (start < table.size()) {
        std::size_t end = table.find('\n', start);
        if (end == std::string_view::npos) {
            end = table.size();
        }
        const std::string_view line = table.substr(start, end - start);
        start = end + 1;
        // sl, local address, remote address, state, tx:rx queues, timer, retransmits, uid, timeout, inode.
        std::string_view fields[10];
        std::size_t count = 0;
        std::size_t i = 0;
        // Stops after the tenth field, so the further columns the kernel writes are ignored; a
        // line with fewer than ten is rejected below.
        while (i < line.size() && count < 10) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
                ++i;
            }
            const std::size_t fieldStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                ++i;
            }
            if (i > fieldStart) {
                fields[count++] = line.substr(fieldStart, i - fieldStart);
            }
        }
        // The table's heading is dropped here, since its first field "sl" has no colon at the end.
        // State 0A is a listening socket, so established connections on the same local port do not
        // count.
        if (count < 10 || fields[0].empty() || fields[0].back() != ':' || fields[3] != "0A") {
            continue;
        }
        const std::size_t colon = fields[1].find(':');
        std::uint32_t localPort = 0;
        if (colon == std::string_view::npos || !ParseHex(fields[1].substr(colon + 1), localPort) ||
            static_cast<std::int64_t>(localPort) != port ||
            !ReachedFromLoopback(fields[1].substr(0, colon))) {
            continue;
        }
        std::uint64_t inode = 0;
        const std::string_view text = fields[9];
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), inode);
        // Inode 0 is written for sockets that no descriptor refers to, so it could never lead to a
        // holder.
        if (ec == std::errc() && ptr == text.data() + text.size() && inode != 0) {
            inodes.push_back(inode);
        }
    }
    return inodes;
}

std::optional<ProcessId> TcpPortListener(int port) {
    if (port < 1 || port > 65535) {
        return std::nullopt;
    }
    // Held for the whole lookup, including the walk through /proc, so a second caller waits and
    // can then use the answer the first one stored.
    std::lock_guard lock(listenerLock);
    // Creates an entry with holder 0 and no inodes on the first lookup of a port. The range check
    // above keeps other numbers out of the map.
    FoundListener& last = listeners[port];
    if (last.holder != 0 && HoldsSocket(last.holder, last.inodes)) {
        return last.holder;
    }
    std::vector<std::uint64_t> inodes;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::string text;
        // A table that cannot be read is skipped, so a system without IPv6 is still answered from
        // the IPv4 table alone.
        if (ReadProcFile(table, text)) {
            const std::vector<std::uint64_t> found = LoopbackListenerInodes(text, port);
            inodes.insert(inodes.end(), found.begin(), found.end());
        }
    }
    if (inodes.empty()) {
        // Ends the life of the entry that last refers to, so last must not be used after this.
        listeners.erase(port);
        return std::nullopt;
    }
    // The same sockets were already searched for without success, so the costly walk over all
    // processes is skipped. A first lookup cannot stop here: its stored list is empty while inodes
    // is not. If a known holder has let go of the socket, holder is not 0 and the search runs
    // again.
    if (inodes == last.inodes && last.holder == 0) {
        return std::nullopt;
    }
    // Stored before the search with holder 0, so that a search finding nobody leaves the "none
    // could be seen" answer behind for the next call.
    last = FoundListener{inodes, 0};
    for (const ProcessId pid : ListProcessIds()) {
        // Several processes can share one listening socket, for instance after a fork; the first
        // in /proc order is taken.
        if (HoldsSocket(pid, inodes)) {
            last.holder = pid;
            return pid;
        }
    }
    return std::nullopt;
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
    // The deadline is fixed once, so the loop after an early wake sleeps only the time that
    // remains.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_until(deadline);
    }
}

} // namespace Platform
