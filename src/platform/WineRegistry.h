#pragma once
// The registry of a Wine prefix, where a Windows game run under Wine keeps its keys: user.reg holds
// HKEY_CURRENT_USER, system.reg HKEY_LOCAL_MACHINE. They are text files that Wine writes itself:
//
//   WINE REGISTRY Version 2
//   ;; All keys relative to \\User\\S-1-5-21-0-0-0-1000
//
//   [Software\\Gameware Development\\Docking Station] 1700000000
//   #time=1d9c4b7e2a3f000
//   "Catalogue Directory"="C:\\Program Files\\Docking Station\\Catalogue\\"
//   "Flags"=dword:00000001
//   "Bytes"=hex:01,02,03
//   @="the key's default value"
//
// Key paths and strings escape as Wine writes them (\\, \", \n and the other C letters, \x and up to
// four hexadecimal digits of a UTF-16 unit, up to three octal digits); a line ending in a backslash goes
// on on the next. These files are only ever read here, never written: they are Wine's.

#include "platform/RegistryStore.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

class WineRegistryFile {
public:
    // An empty registry: no keys.
    WineRegistryFile() = default;

    // Reads the text of a registry file. A text that is not such a file from its first line to its last
    // gives no keys at all, and the error says which line could not be read ("line 7: ...").
    static WineRegistryFile Parse(std::string_view text);

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    std::size_t KeyCount() const { return keys_.size(); }

    // A value of a key; the key is the path below the file's hive ("Software\\Wine"), the name empty
    // for the key's default value. Key paths and value names match without regard to ASCII case, as in
    // the registry. Strings come as UTF-8.
    std::optional<RegistryValue> GetValue(const std::string& key, const std::string& name) const;

private:
    using Values = std::vector<std::pair<std::string, RegistryValue>>;
    std::map<std::string, Values> keys_; // by the key's path in lower case
    std::string error_;
};

// The file of a Wine prefix that holds the hive a key path starts with ("HKEY_CURRENT_USER\\..." is in
// prefix/user.reg, "HKEY_LOCAL_MACHINE\\..." in prefix/system.reg); empty for another hive or no prefix.
std::string WineRegistryFilePath(const std::string& winePrefix, const std::string& key);

// A value of a key given with its hive, read from the prefix's registry file. Absent when the prefix,
// the file, the key or the value is missing, or the file cannot be read as a registry file. A file is
// read again only when its size or write time changed.
std::optional<RegistryValue> ReadWineRegistryValue(const std::string& winePrefix, const std::string& key,
                                                   const std::string& name);

} // namespace Platform
