#include "platform/WindowsPath.h"

#include "platform/AsciiText.h"

#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace Platform {
namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> SplitComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::string current;
    for (const char c : path) {
        if (c == '/' || c == '\\') {
            if (!current.empty() && current != ".") {
                parts.push_back(current);
            }
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty() && current != ".") {
        parts.push_back(current);
    }
    return parts;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The entry of `folder` named `name` in any case; `name` itself when it exists as written or nothing matches.
std::string MatchEntry(const std::string& folder, const std::string& name, bool& matched) {
    const std::string exact = Join(folder, name);
    if (name == ".." || Exists(exact)) {
        matched = true;
        return name;
    }
    matched = false;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return name;
    }
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (EqualIgnoringAsciiCase(candidate, name)) {
            // Several spellings may exist on a case-sensitive system: take the first in byte order.
            if (!matched || candidate < found) {
                found = candidate;
                matched = true;
            }
        }
    }
    ::closedir(dir);
    return matched ? found : name;
}

std::string MatchFrom(std::string base, const std::vector<std::string>& parts) {
    bool matching = true;
    for (const std::string& part : parts) {
        if (matching) {
            bool matched = false;
            const std::string name = MatchEntry(base, part, matched);
            base = Join(base, name);
            matching = matched;
        } else {
            base = Join(base, part);
        }
    }
    return base;
}

} // namespace

std::string WinePrefix() {
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix != nullptr && *prefix != '\0') {
        return prefix;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return Join(home, ".wine");
    }
    return {};
}

bool IsWindowsDrivePath(const std::string& path) {
    if (path.size() < 2 || path[1] != ':') {
        return false;
    }
    const char drive = LowerAscii(path[0]);
    return drive >= 'a' && drive <= 'z' && (path.size() == 2 || path[2] == '\\' || path[2] == '/');
}

std::string ResolveWindowsPath(const std::string& windowsPath, const std::string& winePrefix) {
    if (IsWindowsDrivePath(windowsPath)) {
        if (winePrefix.empty()) {
            return {};
        }
        const std::string drive =
            Join(Join(winePrefix, "dosdevices"), std::string(1, LowerAscii(windowsPath[0])) + ":");
        if (!Exists(drive)) {
            return {};
        }
        return MatchFrom(drive, SplitComponents(windowsPath.substr(2)));
    }
    const bool absolute = !windowsPath.empty() && (windowsPath[0] == '\\' || windowsPath[0] == '/');
    if (absolute) {
        return MatchFrom("/", SplitComponents(windowsPath));
    }
    // A relative path is relative to a folder only the caller knows: slashes, no matching.
    std::string resolved;
    for (const std::string& part : SplitComponents(windowsPath)) {
        resolved = Join(resolved, part);
    }
    return resolved;
}

std::string ResolveWindowsPath(const std::string& windowsPath) {
    return ResolveWindowsPath(windowsPath, WinePrefix());
}

std::string MatchPathCaseInsensitive(const std::string& path) {
    const bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    std::string current;
    for (const char c : path) {
        if (c == '/') {
            if (!current.empty() && current != ".") {
                parts.push_back(current);
            }
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty() && current != ".") {
        parts.push_back(current);
    }
    return MatchFrom(absolute ? "/" : "", parts);
}

} // namespace Platform
