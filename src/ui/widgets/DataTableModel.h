// Everything a data table knows apart from its controls: the stored rows, which pass the filter, the
// view (the rows shown, in display order), sorting, row identity across updates and the content hash.
// The table's window asks it what to show and only moves the list to match.
#pragma once

#include "ui/widgets/DataRow.h"
#include "ui/widgets/FilterRules.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace InspectorUi {

class DataTableModel {
public:
    explicit DataTableModel(std::vector<wxString> filterPrefixes = {});

    std::size_t StoredCount() const { return rows_.size(); }
    // Absolute number of the oldest stored row; the row at position p has number base + p.
    std::uint64_t Base() const { return base_; }

    // Whether rows equal the stored rows one by one (equal content causes no work at all).
    bool SameRows(const std::vector<DataRow>& rows) const;

    // Replaces the content (base back to 0) and refilters with the last filter text. The view is not
    // rebuilt: call RebuildView.
    void ReplaceRows(std::vector<DataRow> rows);

    // The stored positions whose rows differ from rows, when rows hold the same keys in the same order
    // as the stored rows (a refresh of the same list); nothing when the list itself changed.
    std::optional<std::vector<std::size_t>> ChangedPositions(const std::vector<DataRow>& rows) const;

    // Takes over the rows at the changed positions (from ChangedPositions of these rows) and leaves the
    // others stored as they are, which equal them. Their match flags and sort keys are renewed and the
    // view follows (as RebuildView would give it); returns whether the view changed.
    bool ReplaceChangedRows(std::vector<DataRow> rows, const std::vector<std::size_t>& changed);

    // When rows are the stored rows with some of the oldest gone and others added after the newest, as
    // a log that keeps its latest entries reads again: how many of the oldest are gone. Nothing when no
    // stored row is left, or the rows differ otherwise.
    std::optional<std::size_t> RollingDrop(const std::vector<DataRow>& rows) const;

    // Log mode: drops the oldest dropCount rows (at most all) and appends rows, filtering and placing
    // only the new rows in the view (after every row that does not sort after them).
    void AppendRows(std::size_t dropCount, std::vector<DataRow> rows);

    // Parses the filter text and recomputes every row's match flag.
    void Refilter(const wxString& filterText);
    const ParsedFilter& Filter() const { return filter_; }
    const wxString& FilterText() const { return filterText_; }

    // Sorting. A click on the sort column reverses the direction; another column sorts ascending.
    // Returns false (and changes nothing) for a negative column.
    bool ClickColumn(int column);
    void SetSort(int column, bool ascending);
    int SortColumn() const { return sortColumn_; }
    bool Ascending() const { return ascending_; }

    // The view from the match flags, oldest first, then stably sorted when a sort column is set.
    void RebuildView();

    const std::vector<std::uint64_t>& View() const { return view_; }
    std::size_t ViewSize() const { return view_.size(); }
    // The row a list item shows, or null when the item maps to no row.
    const DataRow* RowAtItem(long item) const;
    // The stored row with that absolute number, or null.
    const DataRow* RowAtAbsolute(std::uint64_t absolute) const {
        return absolute >= base_ && absolute - base_ < rows_.size() ? &RowOf(absolute) : nullptr;
    }
    // The first view position showing a row with that key, or -1.
    long FindItemByKey(std::uint64_t key) const;

    struct Placement {
        long selection = -1; // first view position with the kept key
        long anchor = -1;    // view position of the shown row earliest in the anchors
        long newest = -1;    // view position of the row with the largest absolute number
    };
    Placement Place(std::optional<std::uint64_t> keepKey, const std::vector<std::uint64_t>& anchors) const;

    // FNV-1a over the stored count, each row's key and first cell; kept until the content changes.
    std::uint64_t ContentHash() const;

    // Samples (at most six longest texts per column) over the stored rows from position `from` on;
    // columns for which skip answers true get an empty list.
    std::vector<std::vector<wxString>>
    SampleColumns(std::size_t columns, const std::function<bool(int)>& skip, std::size_t from = 0) const;
    // The same over the stored rows at the given positions only.
    std::vector<std::vector<wxString>> SampleColumnsAt(std::size_t columns,
                                                       const std::function<bool(int)>& skip,
                                                       const std::vector<std::size_t>& positions) const;

    // emptyText without rows, "No matching rows" when none passes the filter, else the empty text.
    wxString StatusText(const wxString& emptyText) const;

private:
    const DataRow& RowOf(std::uint64_t absolute) const { return rows_[absolute - base_]; }
    void EnsureSortKeys();
    // Whether the row with absolute number a comes before b in the view.
    bool ShownBefore(std::uint64_t a, std::uint64_t b) const;

    std::vector<wxString> prefixes_;
    std::deque<DataRow> rows_;
    std::deque<bool> matches_;
    ParsedFilter filter_;
    wxString filterText_;
    std::vector<std::uint64_t> view_;
    std::uint64_t base_ = 0;
    int sortColumn_ = -1;
    bool ascending_ = true;
    // Sort keys of the stored rows for the sort column, in step with rows_ while keysValid_.
    std::deque<SortKey> sortKeys_;
    bool keysValid_ = false;
    mutable std::optional<std::uint64_t> contentHash_;
};

// The column under a header x position (already unscrolled), given the column widths; -1 for none.
int ColumnAtX(const std::vector<int>& widths, int x);

} // namespace InspectorUi
