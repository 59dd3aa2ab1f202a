/*
 * Stores the table's rows and works out which of them are shown and in what order. The view holds
 * absolute row numbers (base_ plus the position in rows_), so dropping old rows moves base_
 * without renumbering the entries that stay. The match flags run parallel to rows_, as do the sort
 * keys while keysValid_ is set, so code that adds, drops or replaces rows must keep them in step.
 * Replacing the content, filtering and changing the sort leave the view for a later RebuildView,
 * whereas AppendRows and ReplaceChangedRows update it in place and rely on it already being in the
 * current order.
 */
#include "ui/widgets/DataTableModel.h"

#include "ui/widgets/ColumnSampling.h"

#include <algorithm>
#include <unordered_map>

namespace InspectorUi {

DataTableModel::DataTableModel(std::vector<wxString> filterPrefixes) : prefixes_(std::move(filterPrefixes)) {}

bool DataTableModel::SameRows(const std::vector<DataRow>& rows) const {
    if (rows.size() != rows_.size())
        return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] != rows_[i])
            return false;
    }
    return true;
}

// Looks for the first incoming key among the stored rows, then requires every stored row from
// there on to equal the start of the incoming rows. With stored keys 1, 2, 3, 4 and incoming 3, 4,
// 5, two rows are dropped, two are kept and the result is 2; the row with key 5 is what remains to
// append. Equal contents give 0, which is not the same as no result.
std::optional<std::size_t> DataTableModel::RollingDrop(const std::vector<DataRow>& rows) const {
    if (rows.empty() || rows_.empty())
        return std::nullopt;
    std::size_t dropped = 0;
    while (dropped < rows_.size() && rows_[dropped].key != rows.front().key)
        ++dropped;
    const std::size_t kept = rows_.size() - dropped;
    if (kept == 0 || rows.size() < kept)
        return std::nullopt;
    for (std::size_t i = 0; i < kept; ++i) {
        if (rows[i] != rows_[dropped + i])
            return std::nullopt;
    }
    return dropped;
}

// Filter text and sort settings survive the replacement. The old view goes at once, because its
// numbers were counted from the old base and would point at unrelated rows.
void DataTableModel::ReplaceRows(std::vector<DataRow> rows) {
    contentHash_.reset();
    rows_.clear();
    for (DataRow& row : rows)
        rows_.push_back(std::move(row));
    base_ = 0;
    keysValid_ = false;
    sortKeys_.clear();
    view_.clear();
    Refilter(filterText_);
}

// An empty list means that nothing differs, while no result means that the lists can't be matched
// position by position, for instance after a reordering.
std::optional<std::vector<std::size_t>>
DataTableModel::ChangedPositions(const std::vector<DataRow>& rows) const {
    if (rows.size() != rows_.size())
        return std::nullopt;
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].key != rows_[i].key)
            return std::nullopt;
        if (rows[i] != rows_[i])
            changed.push_back(i);
    }
    return changed;
}

bool DataTableModel::ReplaceChangedRows(std::vector<DataRow> rows, const std::vector<std::size_t>& changed) {
    // Placing a few rows again costs a pass over the view each; past a few, one rebuild is cheaper.
    constexpr std::size_t kMostPlacedOneByOne = 32;
    const bool sorted = sortColumn_ >= 0;
    // Placing single rows searches the view by sort key, so it needs valid keys; without them the
    // rebuild at the end computes them from the new rows.
    const bool placeOneByOne = changed.size() <= kMostPlacedOneByOne && (!sorted || keysValid_);
    const auto column = static_cast<std::size_t>(std::max(sortColumn_, 0));
    bool viewChanged = false;
    for (const std::size_t i : changed) {
        DataRow& row = rows[i];
        const std::uint64_t absolute = base_ + i;
        const bool match = filter_.Empty() || RowMatches(row.cells, row.filterValues, filter_);
        const bool wasShown = matches_[i];
        bool moves = match != wasShown;
        if (sorted && keysValid_) {
            SortKey key = MakeSortKey(row.Cell(column));
            // A hidden row's new key doesn't move anything, but it is still stored, since a later
            // filter may show the row while the keys count as valid.
            moves = moves || (match && CompareSortKeys(key, sortKeys_[i]) != 0);
            sortKeys_[i] = std::move(key);
        } else if (sorted) {
            moves = true;
        }
        matches_[i] = match;
        // Keys are equal by construction, so only the first cell can change the hash.
        const std::vector<wxString>& before = rows_[i].cells;
        if (contentHash_ &&
            (row.cells.empty() != before.empty() || (!before.empty() && row.cells.front() != before.front())))
            contentHash_.reset();
        // The row is moved in only now: the match, the sort key and the hash check above read it,
        // and before refers to the stored row that this overwrites.
        rows_[i] = std::move(row);
        if (!moves)
            continue;
        viewChanged = true;
        if (!placeOneByOne)
            continue;
        if (wasShown) {
            // A linear search, because the row still sits where its old key put it while sortKeys_
            // already holds the new one. Once it is taken out, the view is in order again for the
            // binary search below. Changed rows not yet reached still have both their old key and
            // their old place. Example: rows 0, 1, 2 with keys 5, 7, 9 ascending; row 0 gets 8,
            // the view becomes 1, 2 and then 1, 0, 2.
            const auto at = std::find(view_.begin(), view_.end(), absolute);
            if (at != view_.end())
                view_.erase(at);
        }
        if (match)
            view_.insert(
                std::lower_bound(view_.begin(), view_.end(), absolute,
                                 [&](std::uint64_t a, std::uint64_t b) { return ShownBefore(a, b); }),
                absolute);
    }
    if (viewChanged && !placeOneByOne)
        RebuildView();
    // A changed sort key of a shown row counts as a change even when the row lands in its former
    // place.
    return viewChanged;
}

// Needs sort keys in step with rows_ when a sort column is set. Ties are settled by row number, so
// no two different rows are equal and each has exactly one place in the view.
bool DataTableModel::ShownBefore(std::uint64_t a, std::uint64_t b) const {
    // The order a stable sort of the stored rows gives: by key in the sort direction, equal keys in
    // their stored order.
    if (sortColumn_ >= 0) {
        const int c = CompareSortKeys(sortKeys_[a - base_], sortKeys_[b - base_]);
        if (c != 0)
            return ascending_ ? c < 0 : c > 0;
    }
    return a < b;
}

// Only the match flags change here; the view shows the new filter after RebuildView.
void DataTableModel::Refilter(const wxString& filterText) {
    filterText_ = filterText;
    filter_ = ParseFilter(filterText, prefixes_);
    matches_.assign(rows_.size(), true);
    if (filter_.Empty())
        return;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        matches_[i] = RowMatches(rows_[i].cells, rows_[i].filterValues, filter_);
}

bool DataTableModel::ClickColumn(int column) {
    if (column < 0)
        return false;
    if (column == sortColumn_)
        ascending_ = !ascending_;
    else
        SetSort(column, true);
    return true;
}

// Keys depend on the column but not on the direction, so reversing the order keeps them. The view
// stays in its former order until RebuildView, which must run before rows are appended or placed
// one by one.
void DataTableModel::SetSort(int column, bool ascending) {
    if (column != sortColumn_) {
        keysValid_ = false;
        sortKeys_.clear();
    }
    sortColumn_ = column;
    ascending_ = ascending;
}

void DataTableModel::EnsureSortKeys() {
    if (keysValid_)
        return;
    sortKeys_.clear();
    const auto column = static_cast<std::size_t>(sortColumn_);
    for (const DataRow& row : rows_)
        sortKeys_.push_back(MakeSortKey(row.Cell(column)));
    keysValid_ = true;
}

void DataTableModel::RebuildView() {
    view_.clear();
    view_.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (matches_[i])
            view_.push_back(base_ + i);
    }
    if (sortColumn_ < 0)
        return;
    // The keys are computed once per content and sort column, never per comparison.
    EnsureSortKeys();
    const std::uint64_t base = base_;
    const std::deque<SortKey>& keys = sortKeys_;
    if (ascending_) {
        std::stable_sort(view_.begin(), view_.end(), [&](std::uint64_t a, std::uint64_t b) {
            return CompareSortKeys(keys[a - base], keys[b - base]) < 0;
        });
    } else {
        // Compares with > instead of reversing an ascending result, so equal keys keep their
        // stored order: rows A, B, C with keys 2, 2, 1 give A, B, C, where a reversal would give
        // B, A, C.
        std::stable_sort(view_.begin(), view_.end(), [&](std::uint64_t a, std::uint64_t b) {
            return CompareSortKeys(keys[a - base], keys[b - base]) > 0;
        });
    }
}

void DataTableModel::AppendRows(std::size_t dropCount, std::vector<DataRow> rows) {
    contentHash_.reset();
    const std::size_t n = std::min(dropCount, rows_.size());
    if (n > 0) {
        rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(n));
        matches_.erase(matches_.begin(), matches_.begin() + static_cast<std::ptrdiff_t>(n));
        if (keysValid_)
            sortKeys_.erase(sortKeys_.begin(), sortKeys_.begin() + static_cast<std::ptrdiff_t>(n));
        base_ += n;
        const std::uint64_t base = base_;
        // In a sorted view the dropped rows can be anywhere, so the whole view is searched, not
        // just its front.
        view_.erase(std::remove_if(view_.begin(), view_.end(), [base](std::uint64_t a) { return a < base; }),
                    view_.end());
    }
    // Must come before the loop: it covers the rows already stored, and the loop then adds one key
    // for each new row.
    if (sortColumn_ >= 0)
        EnsureSortKeys();
    const auto column = static_cast<std::size_t>(std::max(sortColumn_, 0));
    for (DataRow& row : rows) {
        const bool match = RowMatches(row.cells, row.filterValues, filter_);
        const std::uint64_t absolute = base_ + rows_.size();
        if (sortColumn_ >= 0)
            sortKeys_.push_back(MakeSortKey(row.Cell(column)));
        rows_.push_back(std::move(row));
        matches_.push_back(match);
        if (!match)
            continue;
        if (sortColumn_ < 0) {
            view_.push_back(absolute);
            continue;
        }
        // Upper bound: the new row goes after every row that does not sort after it.
        const SortKey& key = sortKeys_.back();
        const std::uint64_t base = base_;
        const bool ascending = ascending_;
        const auto at =
            std::upper_bound(view_.begin(), view_.end(), absolute, [&](std::uint64_t, std::uint64_t b) {
                const int c = CompareSortKeys(key, sortKeys_[b - base]);
                return ascending ? c < 0 : c > 0;
            });
        view_.insert(at, absolute);
    }
}

// The pointer leads into rows_, so use it only until that row is dropped or replaced.
const DataRow* DataTableModel::RowAtItem(long item) const {
    if (item < 0 || static_cast<std::size_t>(item) >= view_.size())
        return nullptr;
    const std::uint64_t absolute = view_[static_cast<std::size_t>(item)];
    if (absolute < base_ || absolute - base_ >= rows_.size())
        return nullptr;
    return &RowOf(absolute);
}

// Walks the view, so a stored row that the filter hides gives -1, and of several rows with the
// same key the first one shown wins.
long DataTableModel::FindItemByKey(std::uint64_t key) const {
    for (std::size_t i = 0; i < view_.size(); ++i) {
        if (RowOf(view_[i]).key == key)
            return static_cast<long>(i);
    }
    return -1;
}

// One pass over the view finds all three positions. With anchors 7, 8, 9 and a view showing 9 and
// then 8, the anchor is first item 0 (rank 2), then item 1 (rank 1), as the lower rank wins.
DataTableModel::Placement DataTableModel::Place(std::optional<std::uint64_t> keepKey,
                                                const std::vector<std::uint64_t>& anchors) const {
    std::unordered_map<std::uint64_t, std::size_t> anchorRank;
    anchorRank.reserve(anchors.size());
    for (std::size_t i = 0; i < anchors.size(); ++i)
        anchorRank.emplace(anchors[i], i);

    Placement placement;
    std::size_t bestRank = anchors.size();
    std::uint64_t newestAbsolute = 0;
    for (std::size_t i = 0; i < view_.size(); ++i) {
        const std::uint64_t absolute = view_[i];
        const std::uint64_t key = RowOf(absolute).key;
        if (keepKey && placement.selection < 0 && key == *keepKey)
            placement.selection = static_cast<long>(i);
        if (!anchorRank.empty()) {
            const auto found = anchorRank.find(key);
            if (found != anchorRank.end() && found->second < bestRank) {
                bestRank = found->second;
                placement.anchor = static_cast<long>(i);
            }
        }
        // The test for a negative position lets row number 0 count, which isn't larger than the
        // starting value.
        if (placement.newest < 0 || absolute > newestAbsolute) {
            newestAbsolute = absolute;
            placement.newest = static_cast<long>(i);
        }
    }
    return placement;
}

std::uint64_t DataTableModel::ContentHash() const {
    if (contentHash_)
        return *contentHash_;
    std::uint64_t h = FnvOfCount(rows_.size());
    for (const DataRow& row : rows_) {
        h = ((h * kFnvPrime) ^ row.key) * kFnvPrime;
        if (!row.cells.empty())
            h ^= FnvOfText(row.cells.front());
    }
    contentHash_ = h;
    return h;
}

// Reads the stored rows, hidden ones included, so the samples don't depend on the filter. A
// skipped column keeps its empty list, so list indexes still equal column indexes.
std::vector<std::vector<wxString>> DataTableModel::SampleColumns(std::size_t columns,
                                                                 const std::function<bool(int)>& skip,
                                                                 std::size_t from) const {
    std::vector<std::vector<wxString>> samples(columns);
    for (std::size_t c = 0; c < columns; ++c) {
        if (skip && skip(static_cast<int>(c)))
            continue;
        ColumnSampler sampler;
        for (std::size_t i = from; i < rows_.size(); ++i) {
            if (c < rows_[i].cells.size())
                sampler.Offer(rows_[i].cells[c]);
        }
        samples[c] = sampler.Take();
    }
    return samples;
}

std::vector<std::vector<wxString>>
DataTableModel::SampleColumnsAt(std::size_t columns, const std::function<bool(int)>& skip,
                                const std::vector<std::size_t>& positions) const {
    std::vector<std::vector<wxString>> samples(columns);
    for (std::size_t c = 0; c < columns; ++c) {
        if (skip && skip(static_cast<int>(c)))
            continue;
        ColumnSampler sampler;
        for (const std::size_t i : positions) {
            // Positions past the end and rows with too few cells are passed over.
            if (i < rows_.size() && c < rows_[i].cells.size())
                sampler.Offer(rows_[i].cells[c]);
        }
        samples[c] = sampler.Take();
    }
    return samples;
}

// Depends on an up-to-date view: between ReplaceRows and RebuildView it reports no matching rows
// for any content that isn't empty.
wxString DataTableModel::StatusText(const wxString& emptyText) const {
    if (rows_.empty())
        return emptyText;
    if (view_.empty())
        return "No matching rows";
    return wxString();
}

// Each column covers its left edge but not its right one, and a width of zero or less takes no
// room. For widths 50, 0, 30, x = 49 gives 0, x = 50 gives 2 and x = 80 gives -1.
int ColumnAtX(const std::vector<int>& widths, int x) {
    if (x < 0)
        return -1;
    int left = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int right = left + std::max(0, widths[i]);
        if (x >= left && x < right)
            return static_cast<int>(i);
        left = right;
    }
    return -1;
}

} // namespace InspectorUi
