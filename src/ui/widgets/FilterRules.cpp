/*
 * Splits filter text into free text and prefix tokens, tests rows against the result, and builds
 * and compares sort keys. Filtering and sorting share one character folding, which maps each
 * character to exactly one. ParseFilter folds the typed text once, and RowMatches then folds only
 * the row's side, so a filter built by hand must already be lower case. For sorting, MakeSortKey
 * does the parsing up front and CompareSortKeys works on the finished keys.
 */
#include "ui/widgets/FilterRules.h"

#include <charconv>
#include <cmath>
#include <cwctype>
#include <string_view>

namespace InspectorUi {

namespace {

// ASCII is folded directly, independent of the locale; the rest goes through towlower, which
// follows the current C locale.
inline wchar_t FoldChar(wchar_t c) {
    if (c < 0x80)
        return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

inline bool IsAsciiSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

wxString TrimAscii(const wxString& text) {
    std::size_t begin = 0;
    std::size_t end = text.length();
    while (begin < end && IsAsciiSpace(text[begin]))
        ++begin;
    while (end > begin && IsAsciiSpace(text[end - 1]))
        --end;
    return text.Mid(begin, end - begin);
}

// A code point above 0xFFFF becomes a surrogate pair: 0x1F600 less 0x10000 is 0xF600, giving
// 0xD83D and 0xDE00. Where wchar_t has 16 bits, units pass through unchanged.
void AppendUtf16(std::u16string& out, wchar_t c) {
    const auto cp = static_cast<std::uint32_t>(c);
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
        const std::uint32_t v = cp - 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

} // namespace

wxString FoldCase(const wxString& text) {
    const std::size_t n = text.length();
    const wchar_t* p = text.wc_str();
    std::wstring out(n, L'\0');
    for (std::size_t i = 0; i < n; ++i)
        out[i] = FoldChar(p[i]);
    return wxString(out);
}

// An empty needle matches everything. The length check relies on folding never changing the number
// of characters.
bool ContainsFolded(const wxString& haystack, const wxString& needle) {
    if (needle.empty())
        return true;
    const std::size_t n = haystack.length();
    const std::size_t m = needle.length();
    if (m > n)
        return false;
    // Folding into a reused buffer keeps a filter pass over many rows free of allocations.
    thread_local std::wstring folded;
    // The buffer is per thread, so concurrent calls do not share it; its contents last only until
    // the next call on that thread.
    folded.resize(n);
    const wchar_t* src = haystack.wc_str();
    for (std::size_t i = 0; i < n; ++i)
        folded[i] = FoldChar(src[i]);
    return std::wstring_view(folded).find(std::wstring_view(needle.wc_str(), m)) != std::wstring_view::npos;
}

// With prefixes "name" and "pid", "foo Name:bar pid:12" gives free text "foo" and the tokens (0,
// "bar") and (1, "12"). Prefixes must be given in lower case, as they are compared with the folded
// text. If no prefix matches, the free text is the whole text, untrimmed.
ParsedFilter ParseFilter(const wxString& text, const std::vector<wxString>& prefixes) {
    ParsedFilter result;
    const wxString lower = FoldCase(text);
    result.freeText = lower;
    if (prefixes.empty())
        return result;

    const std::size_t length = lower.length();
    bool matchedAny = false;
    std::size_t currentPrefix = 0;
    std::size_t segmentStart = 0;

    // Closes the segment before a prefix or the end. Until the first match that segment is the
    // free text; afterwards it belongs to currentPrefix, and an empty one adds no token.
    auto emit = [&](std::size_t from, std::size_t to) {
        wxString segment = TrimAscii(lower.Mid(from, to - from));
        if (!matchedAny)
            result.freeText = segment;
        else if (!segment.empty())
            result.tokens.push_back({currentPrefix, segment});
    };

    std::size_t pos = 0;
    while (pos < length) {
        // A prefix counts only at the start or after white space, so "xpid:1" is plain text and
        // "name:pid:3" is a single token with the text "pid:3".
        const bool canStart = pos == 0 || std::iswspace(static_cast<wint_t>(lower[pos - 1]));
        bool matched = false;
        if (canStart) {
            for (std::size_t j = 0; j < prefixes.size(); ++j) {
                const wxString& prefix = prefixes[j];
                const std::size_t colon = pos + prefix.length();
                if (colon < length && lower[colon] == L':' &&
                    lower.compare(pos, prefix.length(), prefix) == 0) {
                    // Must run before currentPrefix changes, because the segment being closed
                    // belongs to the earlier prefix.
                    emit(segmentStart, pos);
                    matchedAny = true;
                    currentPrefix = j;
                    segmentStart = colon + 1;
                    pos = colon + 1;
                    matched = true;
                    break;
                }
            }
        }
        if (!matched)
            ++pos;
    }
    if (matchedAny)
        emit(segmentStart, length);
    return result;
}

// Every token must be found in at least one value of its prefix, and the free text within a single
// cell. A token whose prefix has no value list rejects the row.
bool RowMatches(const std::vector<wxString>& cells, const std::vector<std::vector<wxString>>& filterValues,
                const ParsedFilter& filter) {
    for (const FilterToken& token : filter.tokens) {
        if (token.prefix >= filterValues.size())
            return false;
        bool found = false;
        for (const wxString& value : filterValues[token.prefix]) {
            if (ContainsFolded(value, token.text)) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    if (filter.freeText.empty())
        return true;
    for (const wxString& cell : cells) {
        if (ContainsFolded(cell, filter.freeText))
            return true;
    }
    return false;
}

// Copies the longest leading number into plain chars, then converts it without regard to the
// locale. "12.5 MB" gives 12.5, ".5" gives 0.5 and "5." gives 5; a text with no digit after the
// optional sign and point gives nothing.
std::optional<double> ParseLeadingNumber(const wxString& text) {
    const std::size_t length = text.length();
    std::size_t pos = 0;
    while (pos < length && text[pos] == L' ')
        ++pos;
    if (pos == length)
        return std::nullopt;

    std::string taken;
    auto isDigit = [&](std::size_t i) { return i < length && text[i] >= L'0' && text[i] <= L'9'; };
    if (text[pos] == L'+' || text[pos] == L'-') {
        // from_chars takes no leading "+"; the sign adds nothing to the value.
        if (text[pos] == L'-')
            taken.push_back('-');
        ++pos;
    }
    std::size_t digits = 0;
    while (isDigit(pos)) {
        taken.push_back(static_cast<char>(text[pos]));
        ++pos;
        ++digits;
    }
    if (pos < length && text[pos] == L'.' && pos + 1 < length && isDigit(pos + 1)) {
        taken.push_back('.');
        ++pos;
        while (isDigit(pos)) {
            taken.push_back(static_cast<char>(text[pos]));
            ++pos;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // The exponent is taken only when digits follow: "2e3" is 2000, while "3em" stops at 3.
    if (pos < length && (text[pos] == L'e' || text[pos] == L'E')) {
        std::size_t look = pos + 1;
        std::string exponent = "e";
        if (look < length && (text[look] == L'+' || text[look] == L'-')) {
            exponent.push_back(static_cast<char>(text[look]));
            ++look;
        }
        if (isDigit(look)) {
            while (isDigit(look)) {
                exponent.push_back(static_cast<char>(text[look]));
                ++look;
            }
            taken += exponent;
        }
    }
    double value = 0.0;
    const char* first = taken.data();
    const char* last = taken.data() + taken.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // A number outside the range of double, such as "1e999", yields nothing, so its cell sorts
    // among the texts.
    if (ec != std::errc() || ptr != last)
        return std::nullopt;
    return value;
}

SortKey MakeSortKey(const wxString& cell) {
    SortKey key;
    const std::size_t n = cell.length();
    const wchar_t* p = cell.wc_str();
    key.folded.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        AppendUtf16(key.folded, FoldChar(p[i]));
    key.number = ParseLeadingNumber(cell);
    return key;
}

// Numbers decide first, so "9" precedes "10". Equal numbers fall through to the text: "5 KB" comes
// before "5 MB".
int CompareSortKeys(const SortKey& a, const SortKey& b) {
    if (a.number && b.number) {
        const double x = *a.number;
        const double y = *b.number;
        const bool xNan = std::isnan(x);
        const bool yNan = std::isnan(y);
        if (xNan != yNan)
            return xNan ? 1 : -1;
        if (!xNan) {
            if (x < y)
                return -1;
            if (x > y)
                return 1;
        }
    } else if (a.number) {
        return -1;
    } else if (b.number) {
        return 1;
    }
    const int c = a.folded.compare(b.folded);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Both references are read and updated: from column 2 ascending, a click on 2 gives descending,
// and a click on 5 then gives 5 ascending.
void ClickSortColumn(int clicked, int& column, bool& ascending) {
    if (clicked == column) {
        ascending = !ascending;
    } else {
        column = clicked;
        ascending = true;
    }
}

} // namespace InspectorUi
