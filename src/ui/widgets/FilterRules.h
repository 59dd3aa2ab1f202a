// The text rules behind a data table's filter box and column sorting: how a filter text splits into
// free text and prefix tokens, when a row passes, how the number at the start of a cell is read, and
// how two sort keys compare. They touch no window, so the table and its tests share them.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace InspectorUi {

struct FilterToken {
    std::size_t prefix = 0; // index into the table's filter prefixes
    wxString text;          // lower case
    friend bool operator==(const FilterToken&, const FilterToken&) = default;
};

struct ParsedFilter {
    wxString freeText; // lower case
    std::vector<FilterToken> tokens;

    bool Empty() const { return freeText.empty() && tokens.empty(); }
};

// Sort key of one row: the lower-cased sort cell as UTF-16 code units (so texts compare code unit by
// code unit) and the number its text starts with, if any.
struct SortKey {
    std::u16string folded;
    std::optional<double> number;
};

ParsedFilter ParseFilter(const wxString& text, const std::vector<wxString>& prefixes);

bool RowMatches(const std::vector<wxString>& cells, const std::vector<std::vector<wxString>>& filterValues,
                const ParsedFilter& filter);

std::optional<double> ParseLeadingNumber(const wxString& text);

SortKey MakeSortKey(const wxString& cell);

// Negative when a sorts first, positive when b does, zero for equal keys. Numbers come before texts
// without one; a NaN number (which ParseLeadingNumber never gives, but a caller might) sorts after
// every other number and equal to another NaN, so the order stays strict weak whatever the keys.
int CompareSortKeys(const SortKey& a, const SortKey& b);
// The sort a click on a column header leaves: the sorted column again reverses the direction, another
// column sorts by it, ascending.
void ClickSortColumn(int clicked, int& column, bool& ascending);

// Lower-casing used by the filter and the sort: each character through the standard wide lower-casing.
wxString FoldCase(const wxString& text);

// Whether haystack, lower-cased character by character, contains needle (already lower case).
bool ContainsFolded(const wxString& haystack, const wxString& needle);

} // namespace InspectorUi
