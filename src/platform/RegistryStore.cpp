/*
 * Holds a tree of keys with typed values in memory and converts it to and from a line-based text
 * file. Load parses the file into a fresh tree and installs that only once the whole file has been
 * accepted; Save turns the tree back into text and hands it to WriteFileAtomically. The methods
 * that touch the tree lock mutex_ and then work through free helpers, which take no lock
 * themselves. The mutex is not recursive, so a locking method must not call another one.
 */
#include "platform/RegistryStore.h"

#include "platform/AsciiText.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Platform {

// One node of the tree, owning its sub-keys. Because children are held by pointer, a Key keeps its
// address when the vector around it grows, which Load relies on while it holds the current key
// between lines.
struct RegistryStore::Key {
    std::string name;
    std::vector<std::pair<std::string, RegistryValue>> values;
    std::vector<std::unique_ptr<Key>> children;
};

namespace {

using Key = RegistryStore::Key;

// Orders names by their ASCII-lowered bytes, compared as unsigned, so bytes from 0x80 up sort
// after ASCII text even where char is signed. A prefix comes first: "App" before "apple".
bool NameLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
    });
}

// Empty names are dropped, so leading, trailing and doubled backslashes do not matter: "\A\\B\"
// gives A and B. A path that is empty or only backslashes gives no names, which the callers treat
// as no key at all.
std::vector<std::string> SplitKey(const std::string& path) {
    std::vector<std::string> names;
    std::string current;
    for (const char c : path) {
        if (c == '\\') {
            if (!current.empty()) {
                names.push_back(current);
            }
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        names.push_back(current);
    }
    return names;
}

Key* Child(Key& key, const std::string& name) {
    for (auto& child : key.children) {
        if (EqualIgnoringAsciiCase(child->name, name)) {
            return child.get();
        }
    }
    return nullptr;
}

// Walks down one name at a time and stops at the first one missing, creating nothing. A path
// without names gives null, not the root.
Key* Find(Key& root, const std::string& path) {
    const auto names = SplitKey(path);
    if (names.empty()) {
        return nullptr;
    }
    Key* key = &root;
    for (const auto& name : names) {
        key = Child(*key, name);
        if (key == nullptr) {
            return nullptr;
        }
    }
    return key;
}

// Like Find, but adds what is missing on the way down. An existing key keeps its spelling:
// "software\New" where "Software" exists adds only New beneath it.
Key* FindOrCreate(Key& root, const std::string& path) {
    const auto names = SplitKey(path);
    if (names.empty()) {
        return nullptr;
    }
    Key* key = &root;
    for (const auto& name : names) {
        Key* next = Child(*key, name);
        if (next == nullptr) {
            auto created = std::make_unique<Key>();
            created->name = name;
            next = created.get();
            // Inserting at the upper bound keeps the children sorted. SubKeys returns them as they
            // stand, so a plain append would break its order.
            const auto at =
                std::upper_bound(key->children.begin(), key->children.end(), name,
                                 [](const std::string& n, const auto& k) { return NameLess(n, k->name); });
            key->children.insert(at, std::move(created));
        }
        key = next;
    }
    return key;
}

// --- File format ---------------------------------------------------------------------------------------
// First line "QuorlinRegistry 1"; then for each key a line "key :PATH" followed by one line per value:
// "value :NAME TYPE PAYLOAD". Texts are written after a colon with every byte outside "!" to "~", and "%"
// itself, as "%" and two hex digits, so any byte survives and fields never hold a space. Payloads: String
// and ExpandString a text; Binary ":" and hex digits; Dword and Qword decimal; MultiString a count and
// that many texts.

constexpr const char* magicLine = "QuorlinRegistry 1";

// Turns any text into one token without spaces: "a b%" becomes ":a%20b%25". An empty text becomes
// ":" alone; without the colon it would vanish when Tokens splits the line, and the fields after
// it would shift.
std::string Escape(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = ":";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F && byte != '%') {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Reverses Escape. On false, text may hold the part decoded so far, so use it only after true.
bool Unescape(const std::string& token, std::string& text) {
    if (token.empty() || token[0] != ':') {
        return false;
    }
    text.clear();
    for (std::size_t i = 1; i < token.size(); ++i) {
        if (token[i] != '%') {
            text += token[i];
            continue;
        }
        // Both digits must lie inside the token. In ":%4" the "%" is at 1 and 1 + 2 reaches the
        // size 3, so it is refused; ":%41" has size 4 and gives "A".
        if (i + 2 >= token.size()) {
            return false;
        }
        const int high = HexDigit(token[i + 1]);
        const int low = HexDigit(token[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        text += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// Accepts a token only when all of it is a number that fits the type. from_chars stops at the
// first character it cannot use, so "12x" leaves ptr short of the end and fails; an overflow sets
// ec.
template <typename Number> bool ParseNumber(const std::string& token, Number& value) {
    const auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    return ec == std::errc() && ptr == token.data() + token.size();
}

// Value lines carry no path and belong to the latest key line, so a key's values must be written
// before its first child. A key without values still gets its line and so survives a reload. A
// Dword 5 named Size becomes "value :Size 4 5".
void WriteKey(const Key& key, const std::string& path, std::string& out) {
    out += "key " + Escape(path) + "\n";
    for (const auto& [name, value] : key.values) {
        out += "value " + Escape(name) + " " + std::to_string(static_cast<int>(value.type));
        switch (value.type) {
        case RegistryType::String:
        case RegistryType::ExpandString:
            out += " " + Escape(value.text);
            break;
        case RegistryType::Binary: {
            static const char hex[] = "0123456789ABCDEF";
            out += " :";
            for (const std::uint8_t byte : value.bytes) {
                out += hex[byte >> 4];
                out += hex[byte & 15];
            }
            break;
        }
        case RegistryType::Dword:
        case RegistryType::Qword:
            out += " " + std::to_string(value.number);
            break;
        case RegistryType::MultiString:
            // The count lets ParseValue notice lost or added texts: "a" and "b c" become "2 :a
            // :b%20c", and an empty list is just "0".
            out += " " + std::to_string(value.strings.size());
            for (const auto& s : value.strings) {
                out += " " + Escape(s);
            }
            break;
        }
        out += "\n";
    }
    for (const auto& child : key.children) {
        WriteKey(*child, path + "\\" + child->name, out);
    }
}

std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::istringstream stream(line);
    std::string token;
    while (stream >> token) {
        tokens.push_back(token);
    }
    return tokens;
}

bool ParseValue(const std::vector<std::string>& tokens, std::string& name, RegistryValue& value) {
    int type = 0;
    if (tokens.size() < 4 || !Unescape(tokens[1], name) || !ParseNumber(tokens[2], type)) {
        return false;
    }
    // Starting from defaults leaves the fields this type does not use empty, which matters because
    // RegistryValue's == compares all of them.
    value = RegistryValue{};
    // An unknown number is still held by the enum, whose underlying type is int; it matches no
    // case and reaches the final return false.
    value.type = static_cast<RegistryType>(type);
    switch (value.type) {
    case RegistryType::String:
    case RegistryType::ExpandString:
        return tokens.size() == 4 && Unescape(tokens[3], value.text);
    case RegistryType::Binary: {
        const std::string& hex = tokens[3];
        // A colon plus digit pairs has an odd length. ":0AFF" is 5 long and gives the bytes 0A and
        // FF; ":" alone is an empty value.
        if (tokens.size() != 4 || hex.empty() || hex[0] != ':' || hex.size() % 2 != 1) {
            return false;
        }
        for (std::size_t i = 1; i + 1 < hex.size(); i += 2) {
            const int high = HexDigit(hex[i]);
            const int low = HexDigit(hex[i + 1]);
            if (high < 0 || low < 0) {
                return false;
            }
            value.bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        }
        return true;
    }
    case RegistryType::Dword:
        return tokens.size() == 4 && ParseNumber(tokens[3], value.number) && value.number <= 0xFFFFFFFFu;
    case RegistryType::Qword:
        return tokens.size() == 4 && ParseNumber(tokens[3], value.number);
    case RegistryType::MultiString: {
        std::size_t count = 0;
        if (!ParseNumber(tokens[3], count) || count != tokens.size() - 4) {
            return false;
        }
        for (std::size_t i = 4; i < tokens.size(); ++i) {
            std::string s;
            if (!Unescape(tokens[i], s)) {
                return false;
            }
            value.strings.push_back(std::move(s));
        }
        return true;
    }
    }
    return false;
}

// Replaces a value in place, keeping its position and first spelling, or appends a new one. When a
// file repeats a name under one key, the last line therefore wins.
void SetIn(Key& key, const std::string& name, const RegistryValue& value) {
    for (auto& [existing, stored] : key.values) {
        if (EqualIgnoringAsciiCase(existing, name)) {
            stored = value;
            return;
        }
    }
    key.values.emplace_back(name, value);
}

} // namespace

// This and the factories below set the type and the one field it uses, leaving the others at their
// defaults.
RegistryValue RegistryValue::String(std::string text) {
    RegistryValue value;
    value.type = RegistryType::String;
    value.text = std::move(text);
    return value;
}
RegistryValue RegistryValue::ExpandString(std::string text) {
    RegistryValue value;
    value.type = RegistryType::ExpandString;
    value.text = std::move(text);
    return value;
}
RegistryValue RegistryValue::Binary(std::vector<std::uint8_t> bytes) {
    RegistryValue value;
    value.type = RegistryType::Binary;
    value.bytes = std::move(bytes);
    return value;
}
RegistryValue RegistryValue::Dword(std::uint32_t number) {
    RegistryValue value;
    value.type = RegistryType::Dword;
    value.number = number;
    return value;
}
RegistryValue RegistryValue::Qword(std::uint64_t number) {
    RegistryValue value;
    value.type = RegistryType::Qword;
    value.number = number;
    return value;
}
RegistryValue RegistryValue::MultiString(std::vector<std::string> strings) {
    RegistryValue value;
    value.type = RegistryType::MultiString;
    value.strings = std::move(strings);
    return value;
}

RegistryStore::RegistryStore(std::string filePath)
    : path_(std::move(filePath)), root_(std::make_unique<Key>()) {}
// Defined here because the header only declares Key, and destroying the unique_ptr needs the
// complete type.
RegistryStore::~RegistryStore() = default;

std::string RegistryStore::DefaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return std::string(config) + "/Quorlin/registry.txt";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::string(home) + "/.config/Quorlin/registry.txt";
    }
    return {};
}

bool RegistryStore::Load(std::string& error) {
    std::lock_guard lock(mutex_);
    auto root = std::make_unique<Key>();
    // The old contents go first, so that a failure below leaves an empty store. Parsing fills the
    // local root, so keys read before a bad line never become visible.
    root_ = std::make_unique<Key>();
    std::ifstream file(path_, std::ios::binary);
    if (!file) {
        std::error_code ec;
        if (!std::filesystem::exists(path_, ec)) {
            return true;
        }
        error = "Cannot read the registry store " + path_;
        return false;
    }
    std::string line;
    std::size_t number = 0;
    Key* current = nullptr;
    const auto fail = [&](const std::string& why) {
        error = "The registry store " + path_ + " is damaged at line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(file, line)) {
        ++number;
        if (number == 1) {
            if (line != magicLine) {
                return fail("not a registry store");
            }
            continue;
        }
        const auto tokens = Tokens(line);
        if (tokens.empty()) {
            continue;
        }
        if (tokens[0] == "key") {
            std::string path;
            if (tokens.size() != 2 || !Unescape(tokens[1], path) ||
                (current = FindOrCreate(*root, path)) == nullptr) {
                return fail("bad key line");
            }
        } else if (tokens[0] == "value") {
            std::string name;
            RegistryValue value;
            if (current == nullptr) {
                return fail("value outside a key");
            }
            if (!ParseValue(tokens, name, value)) {
                return fail("bad value line");
            }
            SetIn(*current, name, value);
        } else {
            return fail("unknown line");
        }
    }
    if (number == 0) {
        return true;
    }
    // getline ends the loop in the same way at the end of the file and on a read error; bad()
    // tells them apart, so a tree read only in part is dropped instead of installed.
    if (file.bad()) {
        error = "Cannot read the registry store " + path_;
        return false;
    }
    root_ = std::move(root);
    return true;
}

bool RegistryStore::Save(std::string& error) const {
    std::string out = std::string(magicLine) + "\n";
    {
        // The text is built under the lock, but the file is written after it is released, so other
        // threads do not wait for the disk.
        std::lock_guard lock(mutex_);
        for (const auto& child : root_->children) {
            WriteKey(*child, child->name, out);
        }
    }
    return WriteFileAtomically(path_, out, error);
}

bool RegistryStore::KeyExists(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return Find(*root_, key) != nullptr;
}

bool RegistryStore::CreateKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    return FindOrCreate(*root_, key) != nullptr;
}

// Looks for the parent, since its vector owns the key. For "A\B\C" the loop walks to B and C is
// looked up there; for a single name the loop does not run and the parent is the root.
bool RegistryStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto names = SplitKey(key);
    if (names.empty()) {
        return false;
    }
    const std::string last = names.back();
    names.pop_back();
    Key* parent = root_.get();
    for (const auto& name : names) {
        parent = Child(*parent, name);
        if (parent == nullptr) {
            return false;
        }
    }
    const auto it = std::find_if(parent->children.begin(), parent->children.end(), [&](const auto& child) {
        return EqualIgnoringAsciiCase(child->name, last);
    });
    if (it == parent->children.end()) {
        return false;
    }
    parent->children.erase(it);
    return true;
}

std::vector<std::string> RegistryStore::SubKeys(const std::string& key) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    if (const Key* found = Find(*root_, key)) {
        for (const auto& child : found->children) {
            names.push_back(child->name);
        }
    }
    return names;
}

std::vector<std::pair<std::string, RegistryValue>> RegistryStore::Values(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (const Key* found = Find(*root_, key)) {
        return found->values;
    }
    return {};
}

std::optional<RegistryValue> RegistryStore::GetValue(const std::string& key, const std::string& name) const {
    std::lock_guard lock(mutex_);
    if (const Key* found = Find(*root_, key)) {
        for (const auto& [existing, value] : found->values) {
            if (EqualIgnoringAsciiCase(existing, name)) {
                return value;
            }
        }
    }
    return std::nullopt;
}

bool RegistryStore::SetValue(const std::string& key, const std::string& name, const RegistryValue& value) {
    // The range check comes before FindOrCreate, so a refused value creates no key. If it were
    // stored, Save would write it and the next Load would reject the whole file.
    if (value.type == RegistryType::Dword && value.number > 0xFFFFFFFFu) {
        return false;
    }
    std::lock_guard lock(mutex_);
    Key* found = FindOrCreate(*root_, key);
    if (found == nullptr) {
        return false;
    }
    SetIn(*found, name, value);
    return true;
}

bool RegistryStore::DeleteValue(const std::string& key, const std::string& name) {
    std::lock_guard lock(mutex_);
    Key* found = Find(*root_, key);
    if (found == nullptr) {
        return false;
    }
    const auto it = std::find_if(found->values.begin(), found->values.end(), [&](const auto& entry) {
        return EqualIgnoringAsciiCase(entry.first, name);
    });
    if (it == found->values.end()) {
        return false;
    }
    // The remaining values keep their order, and the key stays even when this was its last value.
    found->values.erase(it);
    return true;
}

} // namespace Platform
