#include "labels/CatalogueFile.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <optional>

namespace {

bool IsCatalogueSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

// Printable ASCII other than space: what a word is made of.
bool IsWordCharacter(int c) {
    return c >= 33 && c <= 126;
}

// A statement being read: its entry, and the count an "ARRAY" gave.
struct OpenStatement {
    CatalogueEntry entry;
    std::optional<std::uint64_t> count;
};

class CatalogueParser {
public:
    explicit CatalogueParser(std::istream& in) : m_in(in) {}

    CatalogueReadResult Run() {
        std::string text;
        for (;;) {
            const int kind = NextCatalogueToken(m_in, text);
            if (kind == CatalogueTokenEnd) {
                if (!CloseStatement())
                    return CommitOnError();
                m_result.ok = true;
                return std::move(m_result);
            }
            if (kind == CatalogueTokenString) {
                // Strings before the first statement belong to nothing and are passed over.
                if (m_open)
                    m_open->entry.values.push_back(std::move(text));
                continue;
            }
            if (kind == CatalogueTokenWord && (text == "TAG" || text == "ARRAY")) {
                if (!CloseStatement() || !OpenNext(text == "ARRAY"))
                    return CommitOnError();
                continue;
            }
            return CommitOnError();
        }
    }

private:
    // An "ARRAY" must hold exactly as many values as it announced.
    bool CloseStatement() {
        if (!m_open)
            return true;
        if (m_open->count && *m_open->count != m_open->entry.values.size())
            return false;
        m_result.entries.push_back(std::move(m_open->entry));
        m_open.reset();
        return true;
    }

    bool OpenNext(bool isArray) {
        std::string text;
        bool override = false;
        int kind = NextCatalogueToken(m_in, text);
        if (kind == CatalogueTokenWord) {
            if (text != "OVERRIDE")
                return false;
            override = true;
            kind = NextCatalogueToken(m_in, text);
        }
        if (kind != CatalogueTokenString)
            return false;
        m_open.emplace();
        m_open->entry.name = std::move(text);
        m_open->entry.override = override;
        if (!isArray)
            return true;
        if (NextCatalogueToken(m_in, text) != CatalogueTokenNumber)
            return false;
        // A number token is digits only. One too large for 64 bits can never be met by the values
        // that follow, so it counts as a count that could not be read.
        std::uint64_t count = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (error != std::errc() || end != text.data() + text.size())
            return false;
        m_open->count = count;
        return true;
    }

    // Keeps what was read before the error. A statement without a known length cannot tell whether
    // it was cut short, so it loses its complete mark; an "ARRAY" keeps at most its count of values.
    CatalogueReadResult CommitOnError() {
        if (m_open) {
            if (!m_open->count)
                m_open->entry.complete = false;
            else if (m_open->entry.values.size() > *m_open->count)
                m_open->entry.values.resize(static_cast<std::size_t>(*m_open->count));
            m_result.entries.push_back(std::move(m_open->entry));
            m_open.reset();
        }
        m_result.ok = false;
        return std::move(m_result);
    }

    std::istream& m_in;
    CatalogueReadResult m_result;
    std::optional<OpenStatement> m_open;
};

} // namespace

int NextCatalogueToken(std::istream& in, std::string& text) {
    using Traits = std::istream::traits_type;
    text.clear();
    while (in.good()) {
        const int c = in.peek();
        if (c == Traits::eof())
            break;
        if (IsCatalogueSpace(c)) {
            in.get();
        } else if (c == '#' || c == '*') {
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        } else {
            break;
        }
    }
    if (in.eof())
        return CatalogueTokenEnd;
    if (!in.good())
        return CatalogueTokenError;

    const int first = in.peek();
    if (first == '"') {
        in.get();
        for (;;) {
            int c = in.get();
            if (c == Traits::eof() || c == '\n')
                return CatalogueTokenError;
            if (c == '"')
                return CatalogueTokenString;
            if (c == '\\') {
                c = in.get();
                switch (c) {
                case '"':
                    text += '"';
                    break;
                case '\'':
                    text += '\'';
                    break;
                case '0':
                    text += '\0';
                    break;
                case '\\':
                    text += '\\';
                    break;
                case 'n':
                    text += '\n';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case 't':
                    text += '\t';
                    break;
                default:
                    return CatalogueTokenError;
                }
                continue;
            }
            text += Traits::to_char_type(c);
        }
    }

    const bool number = IsDigit(first);
    for (;;) {
        const int c = in.peek();
        if (c == Traits::eof())
            break;
        if (number ? !IsDigit(c) : !IsWordCharacter(c))
            break;
        text += Traits::to_char_type(in.get());
    }
    // The end of the input ends a number or word normally; the next call reports it.
    if (in.bad() || (in.fail() && !in.eof()))
        return CatalogueTokenError;
    return number ? CatalogueTokenNumber : CatalogueTokenWord;
}

CatalogueReadResult ReadCatalogueStream(std::istream& in) {
    return CatalogueParser(in).Run();
}

CatalogueReadResult ReadCatalogueFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open())
        return {};
    return ReadCatalogueStream(in);
}
