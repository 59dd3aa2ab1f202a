/*
 * Finds the catalogue folders an installed game reads, from machine.cfg, the registry and the file
 * system, and lists the catalogue files in a folder. FindCatalogueFolders drives the search: it
 * reads machine.cfg through the callbacks of InstallationServices, has ListGameDirectories turn
 * numbered keys into folders, then decides between two possible places for the running world's own
 * catalogue. Folder texts from these sources go through ResolveInstallPath, which settles
 * separators, drive paths and letter case before a path is tested. WithPlatformDefaults must fill
 * the optional callbacks first where their platform versions are wanted. Failures show as an empty
 * path, an absent value or fewer folders.
 */
#include "labels/Installation.h"

#include "labels/GameLabels.h"
#include "labels/LabelStore.h"
#include "platform/AsciiText.h"
#include "platform/RegistryStore.h"
#include "platform/WindowsPath.h"
#include "platform/WineRegistry.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

using Platform::LowerAscii;

// Only the name is lowered before comparing, so the suffix constant must stay in lower case.
// "Norn.CATALOGUE" matches, and so does a file called just ".catalogue".
bool EndsWithCatalogueSuffix(const std::string& name) {
    static const std::string suffix = ".catalogue";
    if (name.size() < suffix.size())
        return false;
    const std::size_t start = name.size() - suffix.size();
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (LowerAscii(name[start + i]) != suffix[i])
            return false;
    }
    return true;
}

// Empty text stays empty instead of becoming "\", because FindCatalogueFolders takes an empty
// result to mean that Main Directory is not set.
std::string WithTrailingSeparator(std::string text) {
    if (!text.empty() && !IsSeparator(text.back()))
        text += '\\';
    return text;
}

// A Windows-style text as a path of this system on its own, without a folder to join it to.
fs::path TextToPath(const std::string& text) {
    return fs::path(Platform::ResolveWindowsPath(text));
}

// "/a/b/" becomes "/a/b", since the two compare as different paths although they name one folder.
// The root "/" has no relative part and is kept as it is.
fs::path WithoutTrailingSeparator(fs::path path) {
    if (!path.has_filename() && path.has_relative_path())
        path = path.parent_path();
    return path;
}

// Looks at the entry itself without following links, so a link whose target is gone still counts
// as existing. The error code overload keeps a failed query from throwing.
bool EntryExists(const fs::path& path) {
    std::error_code error;
    return !path.empty() && fs::exists(fs::symlink_status(path, error));
}

// Unlike EntryExists this follows links, so a link to a folder counts and a dangling one does not.
bool IsDirectory(const fs::path& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

// The leading decimal integer of a machine.cfg value (white space skipped, optional sign), 0 when
// it starts with no number; absent when the number does not fit 64 bits.
std::optional<std::int64_t> LeadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    // An empty value, a lone sign or a text such as "abc" ends here with 0, so a missing setting
    // reads as 0 and not as a failure.
    if (end == i)
        return 0;
    std::uint64_t magnitude = 0;
    const auto [last, error] = std::from_chars(text.data() + i, text.data() + end, magnitude);
    if (error != std::errc() || last != text.data() + end)
        return std::nullopt;
    if (negative) {
        // The negative range reaches one further than the positive one: a magnitude of
        // 9223372036854775808 is accepted here but refused below. Subtracting from 0 in unsigned
        // arithmetic wraps without overflow, and the cast then gives INT64_MIN.
        if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1)
            return std::nullopt;
        return static_cast<std::int64_t>(0 - magnitude);
    }
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX))
        return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

// The last element of a folder text that ends in a separator: "C:\DS\Catalogue\" gives Catalogue.
std::string LastElement(const std::string& text) {
    std::size_t end = text.size();
    // Without this step the scan below would stop at once on the closing separator and return an
    // empty name. A text with no separator at all is returned whole.
    if (end > 0 && IsSeparator(text[end - 1]))
        --end;
    std::size_t start = end;
    while (start > 0 && !IsSeparator(text[start - 1]))
        --start;
    return text.substr(start, end - start);
}

// The first line of user-dirs.dirs that sets XDG_DOCUMENTS_DIR, with "$HOME" expanded.
std::optional<std::string> UserDirsDocuments(const std::string& home) {
    std::string configHome;
    // A relative XDG_CONFIG_HOME is ignored and the default folder under home is used.
    if (const char* value = std::getenv("XDG_CONFIG_HOME"); value != nullptr && value[0] == '/')
        configHome = value;
    else
        configHome = home + "/.config";
    std::ifstream in(configHome + "/user-dirs.dirs", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        static const std::string prefix = "XDG_DOCUMENTS_DIR=\"";
        if (line.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::size_t close = line.find('"', prefix.size());
        // The first line with the prefix decides. If its quote is not closed or its path is not
        // absolute, the result is absent and later lines are not tried.
        if (close == std::string::npos)
            return std::nullopt;
        std::string value = line.substr(prefix.size(), close - prefix.size());
        // With home "/home/u", the value "$HOME/Docs" drops its first 5 characters and becomes
        // "/home/u/Docs".
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        if (value.empty() || value[0] != '/')
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

} // namespace

// Tries the environment variable, then user-dirs.dirs, then "Documents" under the home folder. The
// last is returned without checking that it exists; the result is absent only when HOME is needed
// and is unset or empty.
std::optional<std::string> XdgDocumentsFolder() {
    if (const char* value = std::getenv("XDG_DOCUMENTS_DIR"); value != nullptr && value[0] == '/')
        return std::string(value);
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0')
        return std::nullopt;
    if (std::optional<std::string> configured = UserDirsDocuments(home))
        return configured;
    return std::string(home) + "/Documents";
}

namespace {

// A value's bytes whatever its type, as the game reads them: the text ends at the first zero byte.
std::string ValueBytes(const Platform::RegistryValue& value) {
    std::string bytes;
    switch (value.type) {
    case Platform::RegistryType::String:
    case Platform::RegistryType::ExpandString:
        bytes = value.text;
        break;
    case Platform::RegistryType::MultiString:
        bytes = value.strings.empty() ? std::string() : value.strings.front();
        break;
    case Platform::RegistryType::Binary:
        bytes.assign(value.bytes.begin(), value.bytes.end());
        break;
    case Platform::RegistryType::Dword:
    case Platform::RegistryType::Qword: {
        // Numbers are unpacked lowest byte first, as they lie in a little-endian registry value. A
        // Dword of 0x00004241 gives the bytes 41 42 00 00, which the cut at the first zero byte
        // turns into "AB".
        const int width = value.type == Platform::RegistryType::Dword ? 4 : 8;
        for (int i = 0; i < width; ++i)
            bytes += static_cast<char>((value.number >> (8 * i)) & 0xFF);
        break;
    }
    }
    return bytes.substr(0, bytes.find('\0'));
}

} // namespace

// The Wine registry is asked first, and the program's own store is loaded only when that has no
// such value. A value that exists but is empty is returned as an empty text, which callers can
// tell from an absent one.
std::optional<std::string> RegistryDockedCatalogueDirectory(const std::string& gameName) {
    const std::string key = "HKEY_CURRENT_USER\\Software\\Gameware Development\\" + gameName;
    // A game run under Wine keeps its keys in the prefix's registry.
    if (const std::optional<Platform::RegistryValue> value =
            Platform::ReadWineRegistryValue(Platform::WinePrefix(), key, "Catalogue Directory"))
        return ValueBytes(*value);
    const std::string storePath = Platform::RegistryStore::DefaultPath();
    if (storePath.empty())
        return std::nullopt;
    Platform::RegistryStore store(storePath);
    std::string error;
    if (!store.Load(error))
        return std::nullopt;
    const std::optional<Platform::RegistryValue> value = store.GetValue(key, "Catalogue Directory");
    if (!value)
        return std::nullopt;
    return ValueBytes(*value);
}

// Callbacks already set are kept, so a caller can replace single ones. machineCfgPath and
// machineCfgValue get no default here, and FindCatalogueFolders finds nothing without them.
InstallationServices WithPlatformDefaults(InstallationServices services) {
    if (!services.dockedCatalogueDirectory)
        services.dockedCatalogueDirectory = RegistryDockedCatalogueDirectory;
    if (!services.documentsFolder)
        services.documentsFolder = XdgDocumentsFolder;
    // C3Labels is called when the callback runs, not while the defaults are being filled in.
    if (!services.labelGeneration)
        services.labelGeneration = [] { return C3Labels().LoadGeneration(); };
    return services;
}

// Drive paths and texts that start with a separator stand on their own; anything else is taken
// relative to the engine folder. The result is empty when a standalone path cannot be resolved,
// and callers must expect that.
fs::path ResolveInstallPath(const fs::path& engineFolder, const std::string& text) {
    std::string resolved;
    if (Platform::IsWindowsDrivePath(text) || (!text.empty() && IsSeparator(text.front()))) {
        resolved = Platform::ResolveWindowsPath(text);
        if (resolved.empty())
            return {};
    } else {
        // Normalizing first folds parts such as ".." away, so that the case-insensitive match
        // works on the final names.
        const fs::path joined = (engineFolder / Platform::ResolveWindowsPath(text)).lexically_normal();
        resolved = Platform::MatchPathCaseInsensitive(joined.string());
    }
    return WithoutTrailingSeparator(fs::path(resolved).lexically_normal());
}

// Appends to files without clearing it, in whatever order the system lists the entries. False
// means the folder is empty text or the listing broke off; entries added before the failure stay
// in the vector.
bool ListCatalogueFiles(const fs::path& folder, std::vector<CatalogueFile>& files) {
    if (folder.empty())
        return false;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::directory_entry& entry = *it;
        std::string name = entry.path().filename().string();
        if (!EndsWithCatalogueSuffix(name))
            continue;
        // One status query for both size and time, following links; a folder (linked or not) is
        // passed over. This runs for every file on every refresh.
        struct stat status {};
        // A file that vanishes between the listing and this query, or a dangling link, is skipped
        // without failing the whole listing.
        if (::stat(entry.path().c_str(), &status) != 0 || S_ISDIR(status.st_mode))
            continue;
        // Whole nanoseconds since the epoch, so two writes within the same second can still be
        // told apart: 2 s and 5 ns give 2000000005.
        const std::int64_t writeTime =
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
        files.push_back(CatalogueFile{entry.path(), std::move(name),
                                      static_cast<std::uint64_t>(status.st_size), writeTime});
    }
    return !error;
}

std::vector<GameDirectory>
ListGameDirectories(const InstallationServices& services, const std::string& machineCfgPath,
                    const fs::path& engineFolder, const std::string& mainFolderText, const std::string& key,
                    const std::string& defaultName, const std::map<std::int64_t, std::string>& overrides) {
    std::vector<GameDirectory> rows;
    // Row 0 reads the plain key and later rows the numbered one, for example "Catalogue Directory"
    // and then "Auxiliary 1 Catalogue Directory". An override replaces the machine.cfg value for
    // its number.
    for (std::int64_t i = 0;; ++i) {
        std::string text;
        if (const auto found = overrides.find(i); found != overrides.end())
            text = found->second;
        else
            text = services.machineCfgValue(i == 0 ? key : "Auxiliary " + DecimalText(i) + " " + key,
                                            machineCfgPath);
        // Only the main row has a default folder. For the others an empty text, even one from an
        // override, ends the list.
        if (text.empty()) {
            if (i > 0)
                break;
            text = mainFolderText + defaultName;
        }
        text = WithTrailingSeparator(std::move(text));
        fs::path path = ResolveInstallPath(engineFolder, text);
        // Stopping at the first missing folder, rather than skipping it, keeps the row index equal
        // to the auxiliary number, which FindCatalogueFolders relies on when it indexes the rows.
        if (!EntryExists(path))
            break;
        rows.push_back(GameDirectory{std::move(text), std::move(path)});
    }
    return rows;
}

CatalogueFolders FindCatalogueFolders(const InstallationServices& services, const std::string& enginePath,
                                      const std::string& worldName) {
    CatalogueFolders folders;
    if (!services.machineCfgPath || !services.machineCfgValue)
        return folders;
    const std::string cfgText = services.machineCfgPath(enginePath);
    if (cfgText.empty())
        return folders;
    const fs::path cfgFile = TextToPath(cfgText);
    // A drive path outside any Wine prefix names no folder of this system; the current folder must
    // not stand in for it.
    if (cfgFile.empty())
        return folders;
    // The values are read from the file this system found, so that a reader that knows nothing of
    // Windows paths reads the same file.
    const std::string cfgPath = cfgFile.string();
    const fs::path engineFolder = cfgFile.parent_path();

    std::error_code error;
    // With no machine.cfg the single candidate is "Catalogue" beside it, added without testing
    // that it exists, and no world folder is looked for.
    if (!fs::is_regular_file(cfgFile, error)) {
        folders.installation.push_back(ResolveInstallPath(engineFolder, "Catalogue"));
        return folders;
    }

    const std::string mainFolder = WithTrailingSeparator(services.machineCfgValue("Main Directory", cfgPath));
    if (mainFolder.empty())
        return folders;

    // Docked games are numbered from 1 without gaps. One whose folder is not registered gets no
    // entry here, so its row falls back to the "Auxiliary n" value in machine.cfg.
    std::map<std::int64_t, std::string> overrides;
    for (std::int64_t n = 1;; ++n) {
        const std::string docked =
            services.machineCfgValue("Win32 Auxiliary Game Name " + DecimalText(n), cfgPath);
        if (docked.empty())
            break;
        if (services.dockedCatalogueDirectory) {
            if (std::optional<std::string> folder = services.dockedCatalogueDirectory(docked))
                overrides[n] = std::move(*folder);
        }
    }

    const std::vector<GameDirectory> rows = ListGameDirectories(
        services, cfgPath, engineFolder, mainFolder, "Catalogue Directory", "Catalogue", overrides);
    for (const GameDirectory& row : rows)
        folders.installation.push_back(row.path);

    if (worldName.empty())
        return folders;
    const std::optional<std::int64_t> mainAuxiliary =
        LeadingInteger(services.machineCfgValue("Main Auxiliary", cfgPath));
    // The number must name a listed row: with 2 rows, 0 and 1 pass and 2 ends the search without a
    // world folder. An absent setting reads as 0, the main game, and an empty list fails even
    // then.
    if (!mainAuxiliary || *mainAuxiliary < 0 || *mainAuxiliary >= static_cast<std::int64_t>(rows.size()))
        return folders;
    const std::size_t index = static_cast<std::size_t>(*mainAuxiliary);
    // The world's catalogue folder carries the same name as that of the main auxiliary, so a row
    // text ending in "\Catalogue\" makes the search look for "Catalogue" inside the world.
    const std::string catalogueName = LastElement(rows[index].text);
    const std::vector<GameDirectory> worldRows =
        ListGameDirectories(services, cfgPath, engineFolder, mainFolder, "Worlds Directory", "My Worlds", {});
    // The worlds list can be shorter than the catalogue list. The text is then empty and the world
    // is looked for directly under the engine folder.
    const std::string worldsText = index < worldRows.size() ? worldRows[index].text : std::string();

    const auto worldCatalogue = [&](const std::string& prefix) {
        return ResolveInstallPath(engineFolder, prefix + worldName + "\\" + catalogueName + "\\");
    };
    const fs::path a = worldCatalogue(worldsText);
    const bool aExists = IsDirectory(a);
    const std::optional<std::string> documents =
        services.documentsFolder ? services.documentsFolder() : std::nullopt;
    if (!documents) {
        if (aExists)
            folders.world = a;
        return folders;
    }
    // Only the main game, index 0, has a worlds folder under the user's documents. For other
    // indexes the prefix is empty, so the second candidate lies directly under the engine folder.
    const std::string userWorldsText =
        index != 0
            ? std::string()
            : *documents + "\\Creatures\\" + services.machineCfgValue("Game Name", cfgPath) + "\\My Worlds\\";
    const fs::path b = worldCatalogue(userWorldsText);
    // Both candidates can be the same folder, for instance when both prefixes are empty. Without
    // this exit the two world tests below would agree and the folder would be dropped as
    // ambiguous.
    if (a == b) {
        if (aExists)
            folders.world = a;
        return folders;
    }
    const bool bExists = IsDirectory(b);
    if (!aExists && !bExists)
        return folders;
    // A world of the same name in both places (or in neither) leaves it open which one is running.
    const bool inGame = IsDirectory(ResolveInstallPath(engineFolder, worldsText + worldName));
    const bool inUser = IsDirectory(ResolveInstallPath(engineFolder, userWorldsText + worldName));
    // The world folders decide, not their catalogues: if both places hold the world but only one
    // has a catalogue folder, no world folder is reported.
    if (inGame == inUser)
        return folders;
    if (inGame && aExists)
        folders.world = a;
    else if (inUser && bExists)
        folders.world = b;
    return folders;
}
