// The "Migrating tracts" table: a data table whose rows stay with this class, compact, in TractRows;
// the list asks for the texts of the cells it paints. It filters (free text and the attn: and decn:
// prefixes) and sorts as a data table does, reading the texts of a cell only while a filter or a sort
// needs them, and keeps the selected row by its key and the rows in view across updates.
#pragma once

#include "ui/tabs/c3learning/TractPage.h"
#include "ui/widgets/FilterRules.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace InspectorUi {
class DataTable;
}

namespace C3Learning {

class TractTable {
public:
    // The table must be made with owner rows that the owner filters and sorts.
    explicit TractTable(InspectorUi::DataTable* table);
    TractTable(const TractTable&) = delete;
    TractTable& operator=(const TractTable&) = delete;

    InspectorUi::DataTable* Control() const { return table_; }
    const TractRows& Rows() const { return rows_; }
    // The rows that pass the filter, in the order shown.
    std::size_t ShownCount() const { return view_.size(); }
    // The text of a cell of a list item; empty outside the rows and columns.
    wxString Cell(std::size_t item, int column) const;

    // The rows of a new capture of the same tracts: the selection and the rows in view stay.
    void Show(TractRows rows);

    // How many fits looked at every row (the content changed) and how many at the rows in view only.
    int FullFits() const { return fullFits_; }
    int ViewFits() const { return viewFits_; }

private:
    std::optional<std::uint64_t> SelectedKey() const;
    std::vector<std::uint64_t> VisibleKeys() const;
    void RebuildView();
    void Apply(std::optional<std::uint64_t> keepKey, const std::vector<std::uint64_t>& anchors);
    void FitColumns();
    // Of every row, or of the shared texts and the rows in view; none for a column the user sized.
    std::vector<std::vector<wxString>> Samples(bool everyRow) const;
    void OnFilterChanged(const wxString& text);
    void OnColumnClicked(int column);

    InspectorUi::DataTable* table_ = nullptr;
    TractRows rows_;
    InspectorUi::ParsedFilter filter_;
    int sortColumn_ = -1;
    bool ascending_ = true;
    std::vector<std::uint32_t> view_; // row numbers, in the order shown
    int fullFits_ = 0;
    int viewFits_ = 0;
};

} // namespace C3Learning
