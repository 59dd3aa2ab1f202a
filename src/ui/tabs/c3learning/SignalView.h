// Which learning-signal rows the list shows, in which order: the rows of a SignalLog that pass the
// filter, oldest first or sorted by a column, as row numbers. A cell matches and sorts as its text
// would, without the text being made for every row: the shared texts are matched and ranked once,
// the numbers of the tick and sequence columns compare as numbers. Ties keep the oldest row first.
#pragma once

#include "ui/widgets/FilterRules.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace C3Learning {

class SignalLog;

class SignalView {
public:
    // The filter box's text, as the table's filter reads it: any cell holding the text, whatever its
    // case. Call Rebuild after it.
    void SetFilterText(const wxString& text);
    // A click on the sort column reverses the direction; another column sorts ascending. Call Rebuild
    // after it.
    void ClickColumn(int column);
    int SortColumn() const { return sortColumn_; }
    bool Ascending() const { return ascending_; }
    bool Filtering() const { return !filter_.Empty(); }

    // Every row of the log afresh.
    void Rebuild(const SignalLog& log);
    // After an in-place update of the log: the rows that left its front leave the view, the `added`
    // newest rows are placed, each after every row that does not sort after it.
    void Update(const SignalLog& log, std::size_t added);

    std::size_t Size() const { return items_.size(); }
    // The number of the log's row a list item shows.
    std::uint64_t NumberAt(std::size_t item) const { return items_[item]; }
    // The item showing the row with that key, or -1.
    long ItemOfKey(const SignalLog& log, std::uint64_t key) const;

    struct Placement {
        long selection = -1; // the item with the kept key
        long anchor = -1;    // the item of the shown row earliest in the anchors
        long newest = -1;    // the item of the newest row
    };
    Placement Place(const SignalLog& log, std::optional<std::uint64_t> keepKey,
                    const std::vector<std::uint64_t>& anchors) const;

private:
    bool Matches(const SignalLog& log, std::uint64_t number);
    bool TextMatches(const SignalLog& log, std::uint32_t id);
    void Forget(const SignalLog& log);
    void EnsureRanks(const SignalLog& log);
    void Sort(const SignalLog& log, std::vector<std::uint64_t>::iterator first,
              std::vector<std::uint64_t>::iterator last) const;
    // Where an item goes when sorted: the rank of its text, or its number in the number columns.
    std::uint64_t SortValue(const SignalLog& log, std::uint64_t number) const;

    InspectorUi::ParsedFilter filter_;
    int sortColumn_ = -1;
    bool ascending_ = true;
    std::vector<std::uint64_t> items_;
    // Of the log's texts, for its current text generation: whether each passes the filter (-1 not
    // known yet), and its place in the sort order (equal texts share one).
    std::uint64_t generation_ = 0;
    std::vector<signed char> textMatches_;
    std::vector<std::uint32_t> ranks_;
};

} // namespace C3Learning
