/*
 * Picks the configuration object for the run and, when no settings file exists, carries the values
 * of the old registry key into a new one. InstallSettings calls ChooseSettings, which has the key
 * flattened into a list of typed entries and passes the list to WriteMigratedSettings. There a
 * temporary file is written, reopened, compared with the list and moved into place. The order
 * protects the user's values: a key that holds settings is deleted only after the checked copy has
 * been moved, so a failure before that leaves the key usable.
 */
#include "ui/app/SettingsMigration.h"

#include "labels/Utf8.h"
#include "labels/Windows1252.h"
#include "platform/FileMoves.h"
#include "ui/app/RegistryConfig.h"
#include "ui/app/Settings.h"
#include "ui/app/UserFolders.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Settings {

namespace {

// UTF-8 is tried first because its multi-byte sequences would also decode as Windows-1252, into
// wrong letters: the bytes C3 A9 must give é. A lone E9 is not UTF-8 and becomes é through the
// fallback.
wxString Text(const std::string& bytes) {
    if (auto text = DecodeUtf8(bytes))
        return *text;
    return DecodeWindows1252(bytes);
}

std::string Utf8(const wxString& text) {
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

// Names are relative to the current path, and the recursion changes that path. So all entries and
// groups are listed, and the entries read, before the first sub-group is entered. The path is left
// wherever the recursion ended; CollectEntries restores it. The root is passed as an empty group,
// which gives "/name" rather than "//name".
void Collect(wxConfigBase& config, const wxString& group,
             std::vector<std::pair<wxString, wxString>>& entries) {
    config.SetPath(group.empty() ? wxString("/") : group);
    wxString name;
    long index = 0;
    std::vector<wxString> names;
    for (bool more = config.GetFirstEntry(name, index); more; more = config.GetNextEntry(name, index))
        names.push_back(name);
    std::vector<wxString> groups;
    for (bool more = config.GetFirstGroup(name, index); more; more = config.GetNextGroup(name, index))
        groups.push_back(name);
    for (const wxString& entry : names) {
        wxString value;
        config.Read(entry, &value);
        entries.emplace_back(group + "/" + entry, value);
    }
    for (const wxString& child : groups)
        Collect(config, group + "/" + child, entries);
}

bool SameEntry(wxConfigBase& config, const MigratedSetting& entry) {
    switch (entry.kind) {
    case MigratedText: {
        wxString value;
        return config.Read(entry.path, &value) && value == entry.text;
    }
    case MigratedInteger: {
        long value = 0;
        return config.Read(entry.path, &value) && value == entry.number;
    }
    case MigratedBytes: {
        wxMemoryBuffer value;
        // The lengths are compared first, so memcmp cannot run past the shorter buffer; empty data
        // is equal without looking at the pointers.
        return config.Read(entry.path, &value) && value.GetDataLen() == entry.bytes.GetDataLen() &&
               (value.GetDataLen() == 0 ||
                std::memcmp(value.GetData(), entry.bytes.GetData(), value.GetDataLen()) == 0);
    }
    default:
        return false;
    }
}

// The settings file is moved into place only when none exists: another process may have made one.
MigrationResult MoveWithoutReplacing(const std::string& from, const std::string& to) {
    switch (Platform::MoveWithoutReplacing(from, to)) {
    case Platform::MoveResult::Moved:
        return MigrationResult::Moved;
    case Platform::MoveResult::TargetExists:
        return MigrationResult::FileExists;
    default:
        return MigrationResult::Failed;
    }
}

// The link itself is examined, not its target, so a dangling link at the settings path counts as
// an existing file.
bool FileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// Deletes the old key, reading the store's file again first so that other keys changed meanwhile are kept.
void DeleteOldKey(Platform::RegistryStore& store, const std::string& key) {
    // A failure is not reported. After a move it does no harm to the choice: the settings file now
    // exists, and ChooseSettings takes it without looking at the old key.
    std::string error;
    if (store.Load(error) && store.DeleteKey(key))
        store.Save(error);
}

} // namespace

// On false the list still holds what was read before the refusal, so a caller must not migrate it;
// one unsuitable value rejects the whole key rather than being dropped silently.
bool ReadRegistrySettings(const Platform::RegistryStore& store, const std::string& key,
                          const wxString& prefix, std::vector<MigratedSetting>& entries) {
    if (!store.KeyExists(key))
        return false;
    // The store hands out a consistent copy of the key's values and sub-keys, so the counts cannot change
    // between listing and reading them.
    for (const auto& [name, value] : store.Values(key)) {
        if (name.empty())
            return false;
        MigratedSetting entry;
        entry.path = prefix + "/" + Text(name);
        switch (value.type) {
        case Platform::RegistryType::String:
        case Platform::RegistryType::ExpandString:
            entry.kind = MigratedText;
            entry.text = Text(value.text);
            break;
        case Platform::RegistryType::Binary:
            entry.kind = MigratedBytes;
            entry.bytes.AppendData(value.bytes.data(), value.bytes.size());
            break;
        case Platform::RegistryType::Dword:
            entry.kind = MigratedInteger;
            // Narrowing to 32 bits with a sign before widening keeps negative numbers: 0xFFFFFFFE
            // becomes -2, where widening it directly would give 4294967294.
            entry.number = static_cast<std::int32_t>(static_cast<std::uint32_t>(value.number));
            break;
        case Platform::RegistryType::Qword:
            entry.kind = MigratedInteger;
            entry.number = static_cast<std::int64_t>(value.number);
            break;
        default:
            return false;
        }
        entries.push_back(std::move(entry));
    }
    for (const std::string& child : store.SubKeys(key)) {
        // The store is asked with the sub-key's own bytes and a backslash, while the configuration
        // path takes the decoded name and a slash.
        if (!ReadRegistrySettings(store, key + "\\" + child, prefix + "/" + Text(child), entries))
            return false;
    }
    return true;
}

std::vector<std::pair<wxString, wxString>> CollectEntries(wxConfigBase& config) {
    std::vector<std::pair<wxString, wxString>> entries;
    const wxString saved = config.GetPath();
    Collect(config, wxString(), entries);
    config.SetPath(saved.empty() ? wxString("/") : saved);
    return entries;
}

MigrationResult WriteMigratedSettings(const std::string& settingsPath,
                                      const std::vector<MigratedSetting>& entries,
                                      const MigrationHooks& hooks) {
    const std::filesystem::path folder = std::filesystem::path(settingsPath).parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // This test decides, not the error of the creation. A settings path without a folder part
    // fails here too, since an empty name is no directory.
    if (!std::filesystem::is_directory(folder, ec))
        return MigrationResult::Failed;

    // The name starts with the settings path, so the file lies in the same folder and the later
    // move stays within it. The call also creates the file, so each failure from here on goes
    // through the fail helper, which removes it.
    const wxString temporaryName = wxFileName::CreateTempFileName(wxString::FromUTF8(settingsPath + "."));
    if (temporaryName.empty())
        return MigrationResult::Failed;
    const std::string temporary = Utf8(temporaryName);
    const auto fail = [&temporary](MigrationResult result) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return result;
    };

    {
        auto file = OpenPreferencesFile(temporary, LossyFile::Refuse);
        bool written = file->ReadError().empty();
        // A failed write does not end the loop, but it keeps the overall result false.
        for (const MigratedSetting& entry : entries) {
            bool ok = false;
            switch (entry.kind) {
            case MigratedText:
                ok = file->Write(entry.path, entry.text);
                break;
            case MigratedInteger:
                static_assert(sizeof(long) == sizeof(std::int64_t), "settings integers are 64-bit");
                ok = file->Write(entry.path, static_cast<long>(entry.number));
                break;
            case MigratedBytes:
                ok = file->Write(entry.path, entry.bytes);
                break;
            default:
                break;
            }
            written = written && ok;
        }
        if (!written || !file->Flush()) {
            // The object outlives the removal done in the return statement, and its destructor
            // flushes. Pending changes left in it could write the temporary file again.
            file->DiscardChanges();
            return fail(MigrationResult::Failed);
        }
    }

    if (hooks.beforeCheck)
        hooks.beforeCheck(temporary);
    {
        // A copy that could not be read back as it was written is no copy: the migration fails.
        auto check = OpenPreferencesFile(temporary, LossyFile::Refuse);
        // The count catches entries that collapsed into one. A value named "a/B" and a value "B"
        // in sub-key "a" both get the path "/a/B", so the file holds one entry for two in the
        // list.
        if (!check->ReadError().empty() || CollectEntries(*check).size() != entries.size())
            return fail(MigrationResult::Failed);
        for (const MigratedSetting& entry : entries) {
            if (!SameEntry(*check, entry))
                return fail(MigrationResult::Failed);
        }
    }

    if (hooks.beforeMove)
        hooks.beforeMove();
    const MigrationResult result = MoveWithoutReplacing(temporary, settingsPath);
    if (result != MigrationResult::Moved)
        return fail(result);
    // The caller deletes the old key next, so the folder's new entry is synced before that.
    Platform::SyncFolder(folder.string());
    return MigrationResult::Moved;
}

SettingsLocations DefaultSettingsLocations() {
    return {PreferencesPath(), Platform::RegistryStore::DefaultPath(), kOldSettingsKey};
}

SettingsChoice ChooseSettings(const SettingsLocations& locations, const MigrationHooks& hooks) {
    // The file is opened only when a choice is returned, so after a move the object reads the
    // migrated settings.
    const auto fileChoice = [&locations](SettingsSource source) {
        return SettingsChoice{OpenPreferencesFile(locations.preferencesPath), source};
    };
    if (FileExists(locations.preferencesPath))
        return fileChoice(SettingsSource::ExistingFile);

    // A store that cannot be read counts as one without the old key: its file is left alone, and the
    // settings start afresh in the settings file.
    Platform::RegistryStore store(locations.registryStorePath);
    std::string error;
    // The order of the tests matters: the store is loaded only when it has a path, and the key is
    // looked up only after loading.
    if (locations.registryStorePath.empty() || !store.Load(error) || !store.KeyExists(locations.oldKey))
        return fileChoice(SettingsSource::NewFile);

    std::vector<MigratedSetting> entries;
    if (ReadRegistrySettings(store, locations.oldKey, wxString(), entries)) {
        if (entries.empty()) {
            DeleteOldKey(store, locations.oldKey);
            return fileChoice(SettingsSource::NewFile);
        }
        switch (WriteMigratedSettings(locations.preferencesPath, entries, hooks)) {
        case MigrationResult::Moved:
            DeleteOldKey(store, locations.oldKey);
            return fileChoice(SettingsSource::MovedFile);
        case MigrationResult::FileExists:
            return fileChoice(SettingsSource::ExistingFile);
        case MigrationResult::Failed:
            break;
        }
    }

    // Another process may have made the file while the migration failed. It takes precedence,
    // because later starts would use it and pass over changes made in the registry.
    if (FileExists(locations.preferencesPath))
        return fileChoice(SettingsSource::ExistingFile);
    // The old key stays in place, so the next start tries the migration again if there is still no
    // settings file.
    return {std::make_unique<RegistryConfig>(locations.registryStorePath, locations.oldKey),
            SettingsSource::Registry};
}

SettingsSource InstallSettings() {
    const bool logging = wxLog::EnableLogging(false);
    SettingsChoice choice = ChooseSettings(DefaultSettingsLocations());
    // The toolkit takes ownership of the new object and returns the previous one, which is deleted
    // here; deleting a null pointer does nothing.
    delete wxConfigBase::Set(choice.config.release());
    wxLog::EnableLogging(logging);
    return choice.source;
}

} // namespace Settings
