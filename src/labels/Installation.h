#pragma once
// Finding the catalogue folders of a Creatures Evolution Engine installation: the engine's
// machine.cfg names the main game's folders and those of the games docked into it, the registry
// may move a docked game's catalogue folder, and the current world may bring a catalogue folder of
// its own, either in the game's worlds folder or in the user's documents folder.
//
// Texts from the installation (machine.cfg and registry values, the documents folder, world and
// game names) are Windows-style byte strings; they become paths of this system through the
// platform layer, so "C:\..." resolves inside the Wine prefix and every component matches without
// regard to case, as on Windows. Nothing here reports an error: whatever cannot be found or read
// only gives fewer folders.

#include "labels/CatalogueFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One listed folder.
struct CatalogueDirectory {
    std::filesystem::path path;
    bool world = false;               // the current world's catalogue folder, always listed last
    std::vector<CatalogueFile> files; // in the order the file system enumerated them
    bool operator==(const CatalogueDirectory&) const = default;
};

// A folder as configured (text ending in a separator) and where it lies.
struct GameDirectory {
    std::string text;
    std::filesystem::path path;
};

// What discovery needs from outside this library. machine.cfg is read by the engine's connection
// code, which this library must not call: whoever creates the cache fills those two members (the
// engine session, with MachineCfgPath and MachineCfgValue). Members left empty mean "nothing
// known" for machine.cfg and the platform's own answers for the rest.
struct InstallationServices {
    // The machine.cfg path of an engine folder (folder, backslash, "machine.cfg"); for an empty
    // folder that of the engine running now; empty when no engine folder is known.
    std::function<std::string(const std::string& engineFolder)> machineCfgPath;
    // A key's value in the machine.cfg at a path, read afresh; empty when unset or unreadable.
    std::function<std::string(const std::string& key, const std::string& machineCfgPath)> machineCfgValue;
    // "Catalogue Directory" of HKEY_CURRENT_USER\Software\Gameware Development\<game name>;
    // absent when the key or the value is missing.
    std::function<std::optional<std::string>(const std::string& gameName)> dockedCatalogueDirectory;
    // The user's documents folder; absent when it cannot be obtained.
    std::function<std::optional<std::string>()> documentsFolder;
    // The load generation of the Creatures 3 label store, whose chemical labels each catalogue
    // carries.
    std::function<std::uint64_t()> labelGeneration;
};

// Fills every empty member but the two machine.cfg ones with the platform's answer: the registry
// store, the XDG documents folder, and C3Labels().
InstallationServices WithPlatformDefaults(InstallationServices services);

// The "Catalogue Directory" of a docked game, whatever the value's type: its bytes up to the first
// zero byte. Read from the Wine prefix's user.reg, where a game under Wine keeps its keys, else from
// the registry store.
std::optional<std::string> RegistryDockedCatalogueDirectory(const std::string& gameName);
// The XDG documents folder: XDG_DOCUMENTS_DIR from the environment or from user-dirs.dirs in the
// configuration folder, else $HOME/Documents; absent without a home folder.
std::optional<std::string> XdgDocumentsFolder();

// A configured text as a path of this system, joined to the engine folder: a drive path resolves
// through the Wine prefix and replaces the folder, as does a text with a leading separator; a
// relative one is appended. The result is lexically normal, without a trailing separator, and its
// components match existing entries without regard to case.
std::filesystem::path ResolveInstallPath(const std::filesystem::path& engineFolder, const std::string& text);

// Appends the folder's ".catalogue" files (name of at least 10 bytes, suffix in any case) with
// their sizes and write times; directories, and entries whose size or time cannot be read, are
// skipped. True when the folder was listed to its end.
bool ListCatalogueFiles(const std::filesystem::path& folder, std::vector<CatalogueFile>& files);

// The folders a machine.cfg key names for the main game (index 0: the key itself, else the main
// folder followed by defaultName) and for each docked game ("Auxiliary <i> <key>", unless an
// override for i is given), up to the first that is not set or does not exist.
std::vector<GameDirectory> ListGameDirectories(const InstallationServices& services,
                                               const std::string& machineCfgPath,
                                               const std::filesystem::path& engineFolder,
                                               const std::string& mainFolderText, const std::string& key,
                                               const std::string& defaultName,
                                               const std::map<std::int64_t, std::string>& overrides);

// The catalogue folders of one installation and the world's catalogue folder, if any.
struct CatalogueFolders {
    std::vector<std::filesystem::path> installation; // main game first, then each docked game
    std::optional<std::filesystem::path> world;
};

// Discovery for the engine at enginePath (empty: the engine running now) and the world of that
// name (empty: no world catalogue).
CatalogueFolders FindCatalogueFolders(const InstallationServices& services, const std::string& enginePath,
                                      const std::string& worldName);
