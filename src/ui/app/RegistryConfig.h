#pragma once
// The registry-backed configuration: the toolkit's configuration interface over the registry store, on
// the current user's old settings key. Start-up uses it only for a run in which the old settings could
// not be moved into the settings file.

#include "platform/RegistryStore.h"

#include <wx/confbase.h>

#include <memory>
#include <optional>
#include <string>

namespace Settings {

// The old settings key: the application name below Software, with no vendor level.
inline constexpr const char* kOldSettingsKey = "HKEY_CURRENT_USER\\Software\\Quorlin";

// Groups are sub-keys and entries are values of the key. Texts are stored as strings (UTF-8), integers as
// 32-bit numbers when they fit and as 64-bit numbers otherwise, binary entries as binary data. Every
// change is written to the store at once, as the registry does, after reading the store's file again so
// that keys another program changed meanwhile are kept; Flush has nothing left to do.
class RegistryConfig : public wxConfigBase {
public:
    RegistryConfig(std::string storePath, std::string rootKey);

    // Empty when the store was read; otherwise why not (the configuration then starts empty and refuses
    // changes, so that the store's file is not overwritten).
    const wxString& LoadError() const { return loadError_; }
    // Why the last change that failed could not be stored; empty when every change since the last
    // Flush reached the store.
    const wxString& WriteError() const { return writeError_; }

    void SetPath(const wxString& path) override;
    const wxString& GetPath() const override { return path_; }

    bool GetFirstGroup(wxString& name, long& index) const override;
    bool GetNextGroup(wxString& name, long& index) const override;
    bool GetFirstEntry(wxString& name, long& index) const override;
    bool GetNextEntry(wxString& name, long& index) const override;
    size_t GetNumberOfEntries(bool recursive = false) const override;
    size_t GetNumberOfGroups(bool recursive = false) const override;

    bool HasGroup(const wxString& name) const override;
    bool HasEntry(const wxString& name) const override;
    EntryType GetEntryType(const wxString& name) const override;

    // False when a change since the last flush could not be stored (the reason stays in WriteError()).
    bool Flush(bool currentOnly = false) override;

    bool RenameEntry(const wxString& oldName, const wxString& newName) override;
    bool RenameGroup(const wxString& oldName, const wxString& newName) override;
    bool DeleteEntry(const wxString& key, bool deleteGroupIfEmpty = true) override;
    bool DeleteGroup(const wxString& key) override;
    bool DeleteAll() override;

protected:
    bool DoReadString(const wxString& key, wxString* value) const override;
    bool DoReadLong(const wxString& key, long* value) const override;
    bool DoReadBinary(const wxString& key, wxMemoryBuffer* buffer) const override;
    bool DoWriteString(const wxString& key, const wxString& value) override;
    bool DoWriteLong(const wxString& key, long value) override;
    bool DoWriteBinary(const wxString& key, const wxMemoryBuffer& buffer) override;

private:
    struct Location {
        std::string key;
        std::string name;
    };
    // The store key of a group path (absolute, or relative to the current path; ".." allowed).
    std::string KeyOf(const wxString& groupPath) const;
    // The store key and value name of an entry path.
    Location EntryLocation(const wxString& entryPath) const;
    std::optional<Platform::RegistryValue> Value(const wxString& entryPath) const;
    // Reads the store's file again, applies the change and saves; false when any step fails.
    template <typename Change> bool Modify(Change change);

    std::string rootKey_;
    std::unique_ptr<Platform::RegistryStore> store_;
    wxString path_;
    wxString loadError_;
    wxString writeError_;
    bool writeFailed_ = false;
};

// The registry-backed configuration over the old settings key, in the store at its usual place.
std::unique_ptr<wxConfigBase> CreateRegistryConfig();

} // namespace Settings
