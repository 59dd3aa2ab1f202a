// The plain records a data table is built from and hands back: columns, options, rows and a row's
// activation. They hold no window, so owners and tests build them freely.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace InspectorUi {

struct DataColumn {
    wxString title;
    bool alignRight = false; // numeric columns
    wxString tooltip;        // header tooltip; empty = none
};

struct DataTableOptions {
    bool filter = false;                  // a filter box above the list
    bool follow = false;                  // the "Follow new entries" check box above the list
    wxString emptyText;                   // status text while the table holds no rows at all
    bool showStatus = true;               // the status label may be shown at all
    bool sortable = true;                 // a header click sorts by that column
    std::vector<wxString> filterPrefixes; // lower case; position i indexes DataRow::filterValues
    wxString filterHint;                  // placeholder of the empty filter box
    // The owner keeps the rows and hands out the texts of the painted cells (DataTable::SetOwnerRows);
    // the table then has no filter box, no Follow box and no sorting of its own.
    bool ownerRows = false;
    // With ownerRows: the filter box, the Follow box and header clicks are kept as asked, and the owner
    // applies the filter and the sort (DataTable::onOwnerFilterChanged, onOwnerColumnClicked).
    bool ownerFilterAndSort = false;
};

struct DataRow {
    std::vector<wxString> cells;                     // may be fewer or more than the columns
    std::vector<std::uint32_t> unids;                // agents the row refers to; 0 entries are ignored
    std::uint64_t key = 0;                           // the row's identity, stable across updates
    std::optional<wxColour> colour;                  // text colour of the whole row
    std::vector<std::vector<wxString>> filterValues; // per filter prefix, the texts its tokens search

    const wxString& Cell(std::size_t column) const;
};

bool operator==(const DataRow& a, const DataRow& b);
inline bool operator!=(const DataRow& a, const DataRow& b) {
    return !(a == b);
}

struct DataActivation {
    wxString label;               // menu label of the row's action
    std::function<void()> action; // empty = the row has no action
};

} // namespace InspectorUi
