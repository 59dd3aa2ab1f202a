#pragma once
// Where the program keeps the user's own files: the user data folder (the settings file and the user's
// label folders) and the registry store's location. Linux desktop programs keep their data below
// $XDG_DATA_HOME; the toolkit's own per-user data folder would be the hidden ~/.Quorlin instead.

#include <string>

namespace Settings {

inline constexpr const char* kApplicationName = "Quorlin";
inline constexpr const char* kVendorName = "Harrowfield";
inline constexpr const char* kPreferencesFileName = "preferences.ini";

// $XDG_DATA_HOME/Quorlin when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/Quorlin (the
// password database's home folder when HOME is unset or empty). UTF-8, without a trailing slash.
std::string UserDataFolder();

// The user data folder followed by "/preferences.ini".
std::string PreferencesPath();

// The user's label folder: the user data folder followed by "/data".
std::string UserLabelFolder();

// Creates the label folder and its "c1", "c2" and "c3" sub-folders (with every missing parent,
// permissions 0777 before the umask), in that order. A folder that cannot be made is no error: the
// label stores then find their files elsewhere or fall back to numbered labels.
void CreateUserLabelFolders(const std::string& labelFolder);

} // namespace Settings
