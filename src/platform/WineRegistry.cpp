#include "platform/WineRegistry.h"

#include "platform/AsciiText.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

namespace Platform {
namespace {

constexpr std::string_view kHeader = "WINE REGISTRY Version 2";

std::string Lowered(std::string text) {
    for (char& c : text) {
        c = LowerAscii(c);
    }
    return text;
}

// A key path as the lookups compare it: lower case, without backslashes at either end.
std::string KeyOf(const std::string& path) {
    std::size_t start = 0;
    std::size_t end = path.size();
    while (start < end && path[start] == '\\') {
        ++start;
    }
    while (end > start && path[end - 1] == '\\') {
        --end;
    }
    return Lowered(path.substr(start, end - start));
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    return static_cast<unsigned>(LowerAscii(c) - 'a' + 10);
}

// UTF-16 units as UTF-8; a surrogate without its partner becomes U+FFFD.
class Utf16Writer {
public:
    explicit Utf16Writer(std::string& out) : out_(out) {}
    ~Utf16Writer() { Flush(); }
    Utf16Writer(const Utf16Writer&) = delete;
    Utf16Writer& operator=(const Utf16Writer&) = delete;

    void Unit(std::uint32_t unit) {
        if (high_ != 0) {
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                AppendUtf8(out_, 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00));
                high_ = 0;
                return;
            }
            Flush();
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            high_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            AppendUtf8(out_, 0xFFFD);
        } else {
            AppendUtf8(out_, unit);
        }
    }
    // A byte of the file itself, kept as it is: Wine writes only ASCII, and anything else is most likely
    // UTF-8 already.
    void Byte(char c) {
        Flush();
        out_ += c;
    }
    void Flush() {
        if (high_ != 0) {
            AppendUtf8(out_, 0xFFFD);
            high_ = 0;
        }
    }

private:
    std::string& out_;
    std::uint32_t high_ = 0;
};

std::string Utf16LeText(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    {
        Utf16Writer writer(text);
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            writer.Unit(static_cast<std::uint32_t>(bytes[i]) |
                        (static_cast<std::uint32_t>(bytes[i + 1]) << 8));
        }
    }
    return text;
}

std::vector<std::string> SplitStrings(const std::string& text) {
    std::vector<std::string> strings;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\0', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end == start) {
            break; // the empty string that ends the list
        }
        strings.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return strings;
}

std::uint64_t LittleEndian(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i > 0; --i) {
        value = (value << 8) | bytes[i - 1];
    }
    return value;
}

// Reads one file line by line; a failure names the line.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    bool NextLine() {
        if (next_ > text_.size()) {
            return false;
        }
        std::size_t end = text_.find('\n', next_);
        if (end == std::string_view::npos) {
            end = text_.size();
        }
        line_ = text_.substr(next_, end - next_);
        if (!line_.empty() && line_.back() == '\r') {
            line_.remove_suffix(1);
        }
        next_ = end + 1;
        ++lineNumber_;
        at_ = 0;
        return true;
    }

    std::string_view Line() const { return line_; }
    std::size_t LineNumber() const { return lineNumber_; }
    bool AtEnd() const { return at_ >= line_.size(); }
    char Peek() const { return AtEnd() ? '\0' : line_[at_]; }
    void Skip(std::size_t count = 1) { at_ += count; }
    bool Take(std::string_view word) {
        if (line_.substr(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }
    void SkipBlanks() {
        while (!AtEnd() && (line_[at_] == ' ' || line_[at_] == '\t')) {
            ++at_;
        }
    }
    // Nothing but blanks is left on the line.
    bool Finished() {
        SkipBlanks();
        return AtEnd();
    }

    // An escaped text up to (and past) its closing character, as UTF-8.
    bool EscapedText(char close, std::string& out) {
        out.clear();
        Utf16Writer writer(out);
        while (!AtEnd()) {
            const char c = line_[at_++];
            if (c == close) {
                return true;
            }
            if (c != '\\') {
                writer.Byte(c);
                continue;
            }
            if (AtEnd()) {
                return false;
            }
            const char e = line_[at_++];
            switch (e) {
            case 'a':
                writer.Unit('\a');
                break;
            case 'b':
                writer.Unit('\b');
                break;
            case 'e':
                writer.Unit(0x1B);
                break;
            case 'f':
                writer.Unit('\f');
                break;
            case 'n':
                writer.Unit('\n');
                break;
            case 'r':
                writer.Unit('\r');
                break;
            case 't':
                writer.Unit('\t');
                break;
            case 'v':
                writer.Unit('\v');
                break;
            case 'x': {
                std::uint32_t unit = 0;
                std::size_t digits = 0;
                while (digits < 4 && !AtEnd() && IsHexDigit(line_[at_])) {
                    unit = unit * 16 + HexValue(line_[at_++]);
                    ++digits;
                }
                if (digits == 0) {
                    return false;
                }
                writer.Unit(unit);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    std::uint32_t unit = static_cast<std::uint32_t>(e - '0');
                    for (int more = 0; more < 2 && !AtEnd() && line_[at_] >= '0' && line_[at_] <= '7';
                         ++more) {
                        unit = unit * 8 + static_cast<std::uint32_t>(line_[at_++] - '0');
                    }
                    writer.Unit(unit);
                } else {
                    writer.Byte(e); // \\, \", \[, \] and the like stand for the character itself
                }
            }
        }
        return false;
    }

    // Hexadecimal digits up to `limit` of them (at least one).
    bool HexNumber(std::size_t limit, std::uint32_t& value) {
        value = 0;
        std::size_t digits = 0;
        while (digits < limit && !AtEnd() && IsHexDigit(line_[at_])) {
            value = value * 16 + HexValue(line_[at_++]);
            ++digits;
        }
        return digits > 0 && (AtEnd() || !IsHexDigit(line_[at_]));
    }

    // "01,02,ff", which a backslash at a line's end continues on the next line.
    bool HexBytes(std::vector<std::uint8_t>& bytes) {
        bytes.clear();
        SkipBlanks();
        if (AtEnd()) {
            return true;
        }
        for (;;) {
            SkipBlanks();
            if (Peek() == '\\') {
                Skip();
                if (!Finished() || !NextLine()) {
                    return false;
                }
                SkipBlanks();
            }
            if (at_ + 2 > line_.size() || !IsHexDigit(line_[at_]) || !IsHexDigit(line_[at_ + 1])) {
                return false;
            }
            bytes.push_back(static_cast<std::uint8_t>(HexValue(line_[at_]) * 16 + HexValue(line_[at_ + 1])));
            at_ += 2;
            SkipBlanks();
            if (AtEnd()) {
                return true;
            }
            if (Peek() != ',') {
                return false;
            }
            Skip();
            // A comma may end a line that a backslash continues; a comma at the very end ends the data.
            SkipBlanks();
            if (AtEnd()) {
                return true;
            }
        }
    }

private:
    std::string_view text_;
    std::size_t next_ = 0;
    std::string_view line_;
    std::size_t lineNumber_ = 0;
    std::size_t at_ = 0;
};

RegistryValue StringValue(std::uint32_t type, std::string text) {
    switch (type) {
    case 2:
        return RegistryValue::ExpandString(std::move(text));
    case 7:
        return RegistryValue::MultiString(SplitStrings(text));
    default:
        return RegistryValue::String(std::move(text));
    }
}

RegistryValue DataValue(std::uint32_t type, std::vector<std::uint8_t> bytes) {
    switch (type) {
    case 1:
    case 2: {
        std::string text = Utf16LeText(bytes);
        while (!text.empty() && text.back() == '\0') {
            text.pop_back();
        }
        return type == 1 ? RegistryValue::String(std::move(text))
                         : RegistryValue::ExpandString(std::move(text));
    }
    case 7:
        return RegistryValue::MultiString(SplitStrings(Utf16LeText(bytes)));
    case 4:
        if (bytes.size() == 4) {
            return RegistryValue::Dword(static_cast<std::uint32_t>(LittleEndian(bytes)));
        }
        break;
    case 11:
        if (bytes.size() == 8) {
            return RegistryValue::Qword(LittleEndian(bytes));
        }
        break;
    default:
        break;
    }
    return RegistryValue::Binary(std::move(bytes));
}

// The value after "name=": a string, str(N):"...", dword:N, hex:... or hex(N):...
bool ParseValue(Parser& parser, RegistryValue& value) {
    std::string text;
    std::uint32_t type = 1;
    if (parser.Take("str(")) {
        if (!parser.HexNumber(8, type) || !parser.Take("):")) {
            return false;
        }
    }
    if (parser.Peek() == '"') {
        parser.Skip();
        if (!parser.EscapedText('"', text) || !parser.Finished()) {
            return false;
        }
        value = StringValue(type, std::move(text));
        return true;
    }
    if (type != 1) {
        return false; // str(N): without its string
    }
    if (parser.Take("dword:")) {
        std::uint32_t number = 0;
        if (!parser.HexNumber(8, number) || !parser.Finished()) {
            return false;
        }
        value = RegistryValue::Dword(number);
        return true;
    }
    if (parser.Take("hex(")) {
        if (!parser.HexNumber(8, type) || !parser.Take("):")) {
            return false;
        }
    } else if (parser.Take("hex:")) {
        type = 3;
    } else {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!parser.HexBytes(bytes)) {
        return false;
    }
    value = DataValue(type, std::move(bytes));
    return true;
}

struct CachedFile {
    std::int64_t size = -1;
    std::int64_t writeTime = 0;
    std::shared_ptr<const WineRegistryFile> registry;
};

std::mutex cacheLock;
std::map<std::string, CachedFile>& Cache() {
    static std::map<std::string, CachedFile> cache;
    return cache;
}

std::shared_ptr<const WineRegistryFile> LoadFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return nullptr;
    }
    const std::int64_t size = static_cast<std::int64_t>(status.st_size);
    const std::int64_t writeTime =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    {
        std::lock_guard lock(cacheLock);
        const auto found = Cache().find(path);
        if (found != Cache().end() && found->second.size == size && found->second.writeTime == writeTime) {
            return found->second.registry;
        }
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return nullptr;
    }
    auto registry = std::make_shared<const WineRegistryFile>(WineRegistryFile::Parse(text));
    std::lock_guard lock(cacheLock);
    Cache()[path] = CachedFile{size, writeTime, registry};
    return registry;
}

} // namespace

WineRegistryFile WineRegistryFile::Parse(std::string_view text) {
    WineRegistryFile file;
    Parser parser(text);
    const auto fail = [&](const std::string& what) {
        WineRegistryFile failed;
        failed.error_ = "line " + std::to_string(parser.LineNumber()) + ": " + what;
        return failed;
    };
    // A file written with a byte-order mark is not Wine's; the header must open the file.
    if (!parser.NextLine() || parser.Line() != kHeader) {
        return fail("not a Wine registry file");
    }
    Values* current = nullptr;
    while (parser.NextLine()) {
        parser.SkipBlanks();
        const char first = parser.Peek();
        if (parser.AtEnd() || first == ';' || first == '#') {
            continue; // blank lines, comments, and Wine's own notes (#time=, #class=, #arch=, #link)
        }
        if (first == '[') {
            parser.Skip();
            std::string path;
            if (!parser.EscapedText(']', path)) {
                return fail("a key without its closing bracket");
            }
            // Then the time of the key's last change, in seconds.
            parser.SkipBlanks();
            while (!parser.AtEnd() && parser.Peek() >= '0' && parser.Peek() <= '9') {
                parser.Skip();
            }
            if (!parser.Finished()) {
                return fail("text after a key");
            }
            current = &file.keys_[KeyOf(path)];
            continue;
        }
        std::string name;
        if (first == '@') {
            parser.Skip();
        } else if (first == '"') {
            parser.Skip();
            if (!parser.EscapedText('"', name)) {
                return fail("a value name without its closing quote");
            }
        } else {
            return fail("neither a key nor a value");
        }
        if (current == nullptr) {
            return fail("a value before the first key");
        }
        parser.SkipBlanks();
        if (!parser.Take("=")) {
            return fail("a value name without \"=\"");
        }
        parser.SkipBlanks();
        RegistryValue value;
        if (!ParseValue(parser, value)) {
            return fail("a value that cannot be read");
        }
        bool replaced = false;
        for (auto& [existing, stored] : *current) {
            if (EqualIgnoringAsciiCase(existing, name)) {
                stored = std::move(value);
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            current->emplace_back(std::move(name), std::move(value));
        }
    }
    return file;
}

std::optional<RegistryValue> WineRegistryFile::GetValue(const std::string& key,
                                                        const std::string& name) const {
    const auto found = keys_.find(KeyOf(key));
    if (found == keys_.end()) {
        return std::nullopt;
    }
    for (const auto& [stored, value] : found->second) {
        if (EqualIgnoringAsciiCase(stored, name)) {
            return value;
        }
    }
    return std::nullopt;
}

std::string WineRegistryFilePath(const std::string& winePrefix, const std::string& key) {
    if (winePrefix.empty()) {
        return {};
    }
    const std::string lowered = Lowered(key);
    const std::string folder = winePrefix.back() == '/' ? winePrefix : winePrefix + "/";
    if (lowered.rfind("hkey_current_user\\", 0) == 0) {
        return folder + "user.reg";
    }
    if (lowered.rfind("hkey_local_machine\\", 0) == 0) {
        return folder + "system.reg";
    }
    return {};
}

std::optional<RegistryValue> ReadWineRegistryValue(const std::string& winePrefix, const std::string& key,
                                                   const std::string& name) {
    const std::string path = WineRegistryFilePath(winePrefix, key);
    if (path.empty()) {
        return std::nullopt;
    }
    const std::shared_ptr<const WineRegistryFile> registry = LoadFile(path);
    if (!registry) {
        return std::nullopt;
    }
    return registry->GetValue(key.substr(key.find('\\') + 1), name);
}

} // namespace Platform
