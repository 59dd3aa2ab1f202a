#pragma once
// The registry store: our own typed store standing in for the Windows registry, kept in one text file in
// the user's configuration folder. Keys form a tree addressed by paths of names joined with backslashes,
// starting with the hive ("HKEY_CURRENT_USER\Software\Quorlin"); names of keys and values are compared
// without regard to ASCII case and keep the spelling they were created with, as on Windows. A value with an
// empty name is the key's unnamed default value.
// Enumeration order: a key's values in the order they were first set (setting one again keeps its
// place); sub-keys in ASCII case-insensitive name order, as Windows enumerates them.
// Changes stay in memory until Save, which replaces the file atomically (temporary file, fsync, rename,
// folder fsync); a failed save leaves the old file as it was. One object may be used from several threads.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// The numbers of the Windows REG_* types, so that a value's type reads the same on both systems.
enum class RegistryType : int {
    String = 1,       // REG_SZ
    ExpandString = 2, // REG_EXPAND_SZ: environment references are stored, never expanded here
    Binary = 3,       // REG_BINARY
    Dword = 4,        // REG_DWORD
    MultiString = 7,  // REG_MULTI_SZ
    Qword = 11,       // REG_QWORD
};

struct RegistryValue {
    RegistryType type = RegistryType::String;
    std::string text;                 // String, ExpandString (bytes, any content but NUL is kept as is)
    std::vector<std::string> strings; // MultiString
    std::vector<std::uint8_t> bytes;  // Binary
    std::uint64_t number = 0;         // Dword (0 to 0xFFFFFFFF), Qword

    static RegistryValue String(std::string text);
    static RegistryValue ExpandString(std::string text);
    static RegistryValue Binary(std::vector<std::uint8_t> bytes);
    static RegistryValue Dword(std::uint32_t number);
    static RegistryValue Qword(std::uint64_t number);
    static RegistryValue MultiString(std::vector<std::string> strings);

    bool operator==(const RegistryValue&) const = default;
};

class RegistryStore {
public:
    // The store kept in `filePath`; nothing is read until Load.
    explicit RegistryStore(std::string filePath);
    ~RegistryStore();

    // $XDG_CONFIG_HOME/Quorlin/registry.txt (a relative XDG_CONFIG_HOME is ignored), else
    // $HOME/.config/Quorlin/registry.txt; empty when neither variable helps.
    static std::string DefaultPath();
    const std::string& Path() const { return path_; }

    // Replaces the contents by the file's. A missing file gives an empty store and true. A file that cannot
    // be read or is not a well-formed store gives false with a message naming the file and line; the store
    // is then empty.
    bool Load(std::string& error);
    // Writes the whole store, creating the folder when needed.
    bool Save(std::string& error) const;

    bool KeyExists(const std::string& key) const;
    // Creates the key and any missing parents; false for a path without names.
    bool CreateKey(const std::string& key);
    // Deletes the key with all its values and sub-keys; false when it does not exist.
    bool DeleteKey(const std::string& key);
    // Names of the direct sub-keys; empty when the key does not exist.
    std::vector<std::string> SubKeys(const std::string& key) const;
    // The key's values with their names; empty when the key does not exist.
    std::vector<std::pair<std::string, RegistryValue>> Values(const std::string& key) const;

    std::optional<RegistryValue> GetValue(const std::string& key, const std::string& name) const;
    // Sets a value, creating the key (and its parents) when needed. A Dword above 0xFFFFFFFF is refused.
    bool SetValue(const std::string& key, const std::string& name, const RegistryValue& value);
    // False when the key or the value does not exist.
    bool DeleteValue(const std::string& key, const std::string& name);

    struct Key;

private:
    std::string path_;
    mutable std::mutex mutex_;
    std::unique_ptr<Key> root_;
};

} // namespace Platform
