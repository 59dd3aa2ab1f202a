/*
 * Derives the per-user paths as plain strings from the environment, with UserDataFolder as the
 * root the other paths extend; only CreateUserLabelFolders creates anything on disk.
 */
#include "ui/app/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace Settings {

namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return {};
}

std::string WithoutTrailingSlashes(std::string path) {
    // A path of slashes alone becomes empty: HOME "/" then gives "/.local/share/Quorlin", not a
    // path that starts with two slashes.
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::string UserDataFolder() {
    // The base directory specification asks to ignore a relative XDG_DATA_HOME.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/')
        return WithoutTrailingSlashes(data) + "/" + kApplicationName;
    return WithoutTrailingSlashes(HomeFolder()) + "/.local/share/" + kApplicationName;
}

std::string PreferencesPath() {
    return UserDataFolder() + "/" + kPreferencesFileName;
}

std::string UserLabelFolder() {
    return UserDataFolder() + "/data";
}

void CreateUserLabelFolders(const std::string& labelFolder) {
    for (const char* game : {"c1", "c2", "c3"}) {
        std::error_code ignored;
        // The overload with an error code reports a file system failure there instead of throwing,
        // so the loop still goes on to the next folder.
        std::filesystem::create_directories(std::filesystem::path(labelFolder) / game, ignored);
    }
}

} // namespace Settings
