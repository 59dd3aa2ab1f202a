/*
 * Answers the toolkit's configuration calls from a registry store. A path is resolved against the
 * current path, and for an entry it is split into a key and a value name. Reads then use the store
 * as it is in memory, while changes go through Modify, which loads the store again, applies one
 * change and saves. A failed load or save there is remembered until the next Flush reports it, and
 * a load failure in the constructor blocks all later changes.
 */
#include "ui/app/RegistryConfig.h"

#include "labels/Utf8.h"
#include "labels/Windows1252.h"

#include <wx/tokenzr.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace Settings {

namespace {

std::string Utf8(const wxString& text) {
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

// Our own settings are stored as UTF-8; a text some other tool stored in the ANSI code page still
// reads as something rather than as nothing.
wxString Text(const std::string& bytes) {
    // UTF-8 is tried first because its bytes would nearly all pass as Windows-1252 too: an e with
    // an acute accent, stored as C3 A9, would come out as two wrong characters.
    if (auto text = DecodeUtf8(bytes))
        return *text;
    return DecodeWindows1252(bytes);
}

// Components of a path after "." and ".." are resolved; relative paths start from `base`.
std::vector<wxString> Resolve(const wxString& base, const wxString& path) {
    std::vector<wxString> parts;
    const auto add = [&parts](const wxString& text) {
        // The zero escape character turns off wxSplit's escaping, so a backslash stays an ordinary
        // character of its component.
        for (const wxString& part : wxSplit(text, '/', '\0')) {
            if (part.empty() || part == ".")
                continue;
            if (part == "..") {
                // A ".." at the top is ignored, so a path cannot climb above the root key.
                if (!parts.empty())
                    parts.pop_back();
                continue;
            }
            parts.push_back(part);
        }
    };
    if (!path.StartsWith("/"))
        add(base);
    add(path);
    return parts;
}

// Uses only the first `count` components, which lets EntryLocation leave out the entry name:
// Engine and C3Port with a count of 1 give the root key followed by \Engine.
std::string JoinKey(const std::string& root, const std::vector<wxString>& parts, std::size_t count) {
    std::string key = root;
    for (std::size_t i = 0; i < count; ++i)
        key += "\\" + Utf8(parts[i]);
    return key;
}

std::size_t CountValues(const Platform::RegistryStore& store, const std::string& key, bool recursive) {
    std::size_t count = store.Values(key).size();
    if (recursive) {
        for (const std::string& child : store.SubKeys(key))
            count += CountValues(store, key + "\\" + child, true);
    }
    return count;
}

// Each call counts the children of its key, so the key it starts from is not included.
std::size_t CountKeys(const Platform::RegistryStore& store, const std::string& key, bool recursive) {
    const std::vector<std::string> children = store.SubKeys(key);
    std::size_t count = children.size();
    if (recursive) {
        for (const std::string& child : children)
            count += CountKeys(store, key + "\\" + child, true);
    }
    return count;
}

// The target key is created before anything is copied, so a group without values or sub-keys is
// kept as well. The source stays in place; RenameGroup deletes it afterwards.
void CopyKey(Platform::RegistryStore& store, const std::string& from, const std::string& to) {
    store.CreateKey(to);
    for (const auto& [name, value] : store.Values(from))
        store.SetValue(to, name, value);
    for (const std::string& child : store.SubKeys(from))
        CopyKey(store, from + "\\" + child, to + "\\" + child);
}

} // namespace

RegistryConfig::RegistryConfig(std::string storePath, std::string rootKey)
    : wxConfigBase(wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString, wxCONFIG_USE_LOCAL_FILE),
      rootKey_(std::move(rootKey)), store_(std::make_unique<Platform::RegistryStore>(std::move(storePath))) {
    // Without this the toolkit would replace environment variable references in texts it reads,
    // and a stored text would not come back as it was written.
    SetExpandEnvVars(false);
    std::string error;
    if (!store_->Load(error))
        loadError_ = wxString::FromUTF8(error);
}

std::string RegistryConfig::KeyOf(const wxString& groupPath) const {
    const std::vector<wxString> parts = Resolve(path_, groupPath);
    return JoinKey(rootKey_, parts, parts.size());
}

RegistryConfig::Location RegistryConfig::EntryLocation(const wxString& entryPath) const {
    const std::vector<wxString> parts = Resolve(path_, entryPath);
    // The path names the root itself, so there is no entry name. Value and the DoWrite methods
    // take the empty name as a refusal.
    if (parts.empty())
        return {rootKey_, std::string()};
    // "/Engine/C3Port" gives the root's Engine sub-key as the key and C3Port as the name.
    return {JoinKey(rootKey_, parts, parts.size() - 1), Utf8(parts.back())};
}

std::optional<Platform::RegistryValue> RegistryConfig::Value(const wxString& entryPath) const {
    const Location location = EntryLocation(entryPath);
    if (location.name.empty())
        return std::nullopt;
    return store_->GetValue(location.key, location.name);
}

// `change` gets the freshly loaded store and returns whether its result should be saved. It is
// called at most once, which DoWriteBinary relies on when it moves its bytes.
template <typename Change> bool RegistryConfig::Modify(Change change) {
    const auto failed = [this](const wxString& reason) {
        writeError_ = reason;
        writeFailed_ = true;
        return false;
    };
    // The constructor's load error is final: changes stay refused for the life of this object,
    // even if the file could be read by now.
    if (!loadError_.empty())
        return failed(loadError_);
    std::string error;
    if (!store_->Load(error))
        return failed(wxString::FromUTF8(error));
    // A refused change, such as deleting an entry that is not there, is not a storage failure:
    // nothing is saved and Flush does not report it.
    if (!change(*store_))
        return false;
    if (!store_->Save(error))
        return failed(wxString::FromUTF8(error));
    return true;
}

// The path is kept in resolved form, empty for the root and otherwise with a leading slash and no
// trailing one: "/View/../Engine/" becomes "/Engine".
void RegistryConfig::SetPath(const wxString& path) {
    wxString resolved;
    for (const wxString& part : Resolve(path_, path))
        resolved += "/" + part;
    path_ = resolved;
}

bool RegistryConfig::GetFirstGroup(wxString& name, long& index) const {
    index = 0;
    return GetNextGroup(name, index);
}

bool RegistryConfig::GetNextGroup(wxString& name, long& index) const {
    // The list is fetched again on each call and `index` is a position in it, so adding or
    // deleting groups during a walk can skip or repeat names.
    const std::vector<std::string> children = store_->SubKeys(KeyOf(wxString()));
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
        return false;
    name = Text(children[static_cast<std::size_t>(index++)]);
    return true;
}

bool RegistryConfig::GetFirstEntry(wxString& name, long& index) const {
    index = 0;
    return GetNextEntry(name, index);
}

bool RegistryConfig::GetNextEntry(wxString& name, long& index) const {
    const auto values = store_->Values(KeyOf(wxString()));
    // `index` also moves past skipped values, so the next call goes on behind the one returned.
    // With an unnamed value followed by A, the first call returns A and leaves `index` at 2.
    while (index >= 0 && static_cast<std::size_t>(index) < values.size()) {
        const std::string& valueName = values[static_cast<std::size_t>(index++)].first;
        // The key's unnamed default value has no entry name to offer.
        if (!valueName.empty()) {
            name = Text(valueName);
            return true;
        }
    }
    return false;
}

size_t RegistryConfig::GetNumberOfEntries(bool recursive) const {
    return CountValues(*store_, KeyOf(wxString()), recursive);
}

size_t RegistryConfig::GetNumberOfGroups(bool recursive) const {
    return CountKeys(*store_, KeyOf(wxString()), recursive);
}

bool RegistryConfig::HasGroup(const wxString& name) const {
    // An empty name asks about the current group.
    return store_->KeyExists(KeyOf(name));
}

bool RegistryConfig::HasEntry(const wxString& name) const {
    return Value(name).has_value();
}

wxConfigBase::EntryType RegistryConfig::GetEntryType(const wxString& name) const {
    const auto value = Value(name);
    if (!value)
        return Type_Unknown;
    switch (value->type) {
    case Platform::RegistryType::String:
    case Platform::RegistryType::ExpandString:
    case Platform::RegistryType::MultiString:
        return Type_String;
    case Platform::RegistryType::Dword:
    case Platform::RegistryType::Qword:
        return Type_Integer;
    // Binary entries end up here, as the toolkit's entry types have none for them; DoReadBinary
    // can still read them.
    default:
        return Type_Unknown;
    }
}

// Saves nothing, as Modify has already done so. The flag is cleared as it is reported, so a failed
// write makes only the next Flush return false, while a load error makes each one fail.
bool RegistryConfig::Flush(bool) {
    const bool ok = loadError_.empty() && !writeFailed_;
    writeFailed_ = false;
    return ok;
}

// The new name is a plain name, so the entry stays in its key.
bool RegistryConfig::RenameEntry(const wxString& oldName, const wxString& newName) {
    if (newName.Contains("/"))
        return false;
    const Location from = EntryLocation(oldName);
    return Modify([&](Platform::RegistryStore& store) {
        const auto value = store.GetValue(from.key, from.name);
        const std::string to = Utf8(newName);
        // An existing entry is not overwritten; this also refuses a rename to the same name.
        if (!value || store.GetValue(from.key, to))
            return false;
        // Modify saves only when both steps succeed, so the file does not end up with the entry
        // under both names.
        return store.SetValue(from.key, to, *value) && store.DeleteValue(from.key, from.name);
    });
}

// Both names are direct children of the current group. The group is renamed by copying its whole
// tree and deleting the old one, and the file is saved only after both.
bool RegistryConfig::RenameGroup(const wxString& oldName, const wxString& newName) {
    if (newName.Contains("/") || oldName.Contains("/"))
        return false;
    const std::string from = KeyOf(oldName);
    const std::string to = KeyOf(newName);
    return Modify([&](Platform::RegistryStore& store) {
        if (!store.KeyExists(from) || store.KeyExists(to))
            return false;
        CopyKey(store, from, to);
        return store.DeleteKey(from);
    });
}

bool RegistryConfig::DeleteEntry(const wxString& key, bool deleteGroupIfEmpty) {
    const Location location = EntryLocation(key);
    return Modify([&](Platform::RegistryStore& store) {
        if (!store.DeleteValue(location.key, location.name))
            return false;
        // Only the key that held the entry is removed; a parent that becomes empty by this stays.
        // The root key is kept even when empty. The entry is already gone here, so the result of
        // DeleteKey does not change the answer.
        if (deleteGroupIfEmpty && location.key != rootKey_ && store.Values(location.key).empty() &&
            store.SubKeys(location.key).empty())
            store.DeleteKey(location.key);
        return true;
    });
}

bool RegistryConfig::DeleteGroup(const wxString& key) {
    const std::string group = KeyOf(key);
    // A path such as "/" resolves to the root key; clearing everything is left to DeleteAll.
    if (group == rootKey_)
        return false;
    return Modify([&](Platform::RegistryStore& store) { return store.DeleteKey(group); });
}

bool RegistryConfig::DeleteAll() {
    const bool result = Modify([&](Platform::RegistryStore& store) {
        // The result is ignored, so a root key that does not exist counts as deleted.
        store.DeleteKey(rootKey_);
        return true;
    });
    // The current path may name a group that is now gone, so it goes back to the root, but only
    // once the deletion has been saved.
    if (result)
        path_.clear();
    return result;
}

bool RegistryConfig::DoReadString(const wxString& key, wxString* value) const {
    const auto stored = Value(key);
    // Numbers are not turned into text; an entry of another type reads as not found.
    if (!stored || (stored->type != Platform::RegistryType::String &&
                    stored->type != Platform::RegistryType::ExpandString))
        return false;
    *value = Text(stored->text);
    return true;
}

bool RegistryConfig::DoReadLong(const wxString& key, long* value) const {
    const auto stored = Value(key);
    if (!stored)
        return false;
    static_assert(sizeof(long) == sizeof(std::int64_t), "settings integers are 64-bit");
    switch (stored->type) {
    case Platform::RegistryType::Dword:
        // A 32-bit registry number is signed, as the settings wrote it: 0xFFFFFFFF is -1.
        *value = static_cast<std::int32_t>(static_cast<std::uint32_t>(stored->number));
        return true;
    case Platform::RegistryType::Qword:
        *value = static_cast<std::int64_t>(stored->number);
        return true;
    case Platform::RegistryType::String:
    case Platform::RegistryType::ExpandString:
        // Text counts as a number only when the whole of it is one: "42" gives 42, "42 px" is
        // refused.
        return Text(stored->text).ToLong(value);
    default:
        return false;
    }
}

bool RegistryConfig::DoReadBinary(const wxString& key, wxMemoryBuffer* buffer) const {
    const auto stored = Value(key);
    if (!stored || stored->type != Platform::RegistryType::Binary)
        return false;
    // Emptied first, because AppendData would otherwise add to what the caller's buffer already
    // holds.
    buffer->SetDataLen(0);
    buffer->AppendData(stored->bytes.data(), stored->bytes.size());
    return true;
}

bool RegistryConfig::DoWriteString(const wxString& key, const wxString& value) {
    const Location location = EntryLocation(key);
    // Refused before Modify runs, so a path without an entry name leaves no write error behind.
    if (location.name.empty())
        return false;
    return Modify([&](Platform::RegistryStore& store) {
        return store.SetValue(location.key, location.name, Platform::RegistryValue::String(Utf8(value)));
    });
}

bool RegistryConfig::DoWriteLong(const wxString& key, long value) {
    const Location location = EntryLocation(key);
    if (location.name.empty())
        return false;
    // The limits are those of a signed number, since DoReadLong reads 32-bit values as signed. -1
    // is stored as 0xFFFFFFFF and comes back as -1, while 3000000000 takes 64 bits, as in 32 it
    // would come back as -1294967296.
    const bool fits = value >= std::numeric_limits<std::int32_t>::min() &&
                      value <= std::numeric_limits<std::int32_t>::max();
    const Platform::RegistryValue stored =
        fits ? Platform::RegistryValue::Dword(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)))
             : Platform::RegistryValue::Qword(static_cast<std::uint64_t>(value));
    return Modify(
        [&](Platform::RegistryStore& store) { return store.SetValue(location.key, location.name, stored); });
}

bool RegistryConfig::DoWriteBinary(const wxString& key, const wxMemoryBuffer& buffer) {
    const Location location = EntryLocation(key);
    if (location.name.empty())
        return false;
    const auto* data = static_cast<const std::uint8_t*>(buffer.GetData());
    // The bytes are copied out of the caller's buffer, then moved into the stored value.
    std::vector<std::uint8_t> bytes(data, data + buffer.GetDataLen());
    return Modify([&](Platform::RegistryStore& store) {
        return store.SetValue(location.key, location.name, Platform::RegistryValue::Binary(std::move(bytes)));
    });
}

// The object is returned even when the store could not be read; it then refuses changes and its
// Flush returns false.
std::unique_ptr<wxConfigBase> CreateRegistryConfig() {
    return std::make_unique<RegistryConfig>(Platform::RegistryStore::DefaultPath(), kOldSettingsKey);
}

} // namespace Settings
