#pragma once
// Choosing the configuration at start-up: the settings file when it exists; otherwise the old settings
// of the registry are moved once into a new file, the copy is checked, and the old key is deleted; only
// when that fails and no file exists does the program work on the registry for that run.

#include "platform/RegistryStore.h"

#include <wx/buffer.h>
#include <wx/confbase.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Settings {

enum MigratedKind : int { MigratedText = 0, MigratedInteger = 1, MigratedBytes = 2 };

// One value of the old key.
struct MigratedSetting {
    // Absolute configuration path: "/" + value name for a value of the key itself, "/" + sub-key + "/"
    // + value name below it, at any depth.
    wxString path;
    int kind = MigratedText;
    wxString text;              // MigratedText
    std::int64_t number = 0;    // MigratedInteger
    wxMemoryBuffer bytes{1024}; // MigratedBytes
};

// Reads the values of a key and of all its sub-keys into `entries`, each path built from `prefix`, in
// the store's enumeration order: a key's values first, then its sub-keys depth-first. Strings and
// expandable strings become texts as stored (environment references stay unexpanded), binary data
// bytes, 32-bit numbers signed values widened to 64 bits (0xFFFFFFFF is -1), 64-bit numbers integers.
// False, with nothing more appended, at a key that cannot be opened, an unnamed value, a value of any
// other type (multi-string among them): such settings cannot be moved. Texts are decoded as the
// registry configuration reads them (UTF-8, else Windows-1252).
bool ReadRegistrySettings(const Platform::RegistryStore& store, const std::string& key,
                          const wxString& prefix, std::vector<MigratedSetting>& entries);

// Every entry of a configuration with its absolute path, read as text: each group's entries first, then
// its sub-groups in order.
std::vector<std::pair<wxString, wxString>> CollectEntries(wxConfigBase& config);

enum class MigrationResult { Moved, FileExists, Failed };

// Seams for tests: run just before the checked copy is checked, and just before it is moved into place.
struct MigrationHooks {
    std::function<void(const std::string& temporaryPath)> beforeCheck;
    std::function<void()> beforeMove;
};

// Writes the entries to a temporary file beside the settings file, reads it back and compares every
// entry, then moves it into place without replacing a file that appeared meanwhile. The temporary file
// never survives a result other than Moved.
MigrationResult WriteMigratedSettings(const std::string& settingsPath,
                                      const std::vector<MigratedSetting>& entries,
                                      const MigrationHooks& hooks = {});

// Where the configuration can come from.
struct SettingsLocations {
    std::string preferencesPath;   // the settings file
    std::string registryStorePath; // the registry store's file
    std::string oldKey;            // the old settings key in that store
};
// The settings file in the user data folder, the registry store at its usual place, the old key.
SettingsLocations DefaultSettingsLocations();

enum class SettingsSource {
    ExistingFile, // the settings file was there
    NewFile,      // no file and nothing to move (the old key was absent, unreadable or empty)
    MovedFile,    // the old settings were moved into a new file and the old key deleted
    Registry,     // the old settings could not be moved: the registry is used for this run
};

struct SettingsChoice {
    std::unique_ptr<wxConfigBase> config; // never empty
    SettingsSource source = SettingsSource::NewFile;
};

// The choice made once at start-up. Always ends with a configuration object.
SettingsChoice ChooseSettings(const SettingsLocations& locations, const MigrationHooks& hooks = {});

// The whole start-up step: with the toolkit's logging off (and put back as it was afterwards), chooses
// the configuration at the default locations and installs it as the toolkit's current configuration,
// deleting the one installed before. Returns where the settings came from.
SettingsSource InstallSettings();

} // namespace Settings
