/*
 * Keeps a compact set of rows and a view over it: row numbers in the order shown, left after
 * filtering and sorting. The list holds no rows itself; it calls back here for cell texts, row
 * keys and column samples, and reports filter edits and column clicks. Each change follows one
 * path: read the selected key and the keys in view, change the rows, filter or sort, rebuild the
 * view, then hand the new view to the list. The keys must be read first, because list items mean
 * nothing once the view is rebuilt.
 */
#include "ui/tabs/c3learning/TractTable.h"

#include "ui/widgets/ColumnSampling.h"
#include "ui/widgets/DataTable.h"

#include <algorithm>
#include <unordered_map>

namespace C3Learning {

namespace {

// A count per page beyond this is no real page (a list not laid out yet).
constexpr long kMaxCountPerPage = 10000;

// Built on the first call and then shared, so parsing a filter on each edit does not build the
// list again.
const std::vector<wxString>& FilterPrefixes() {
    static const std::vector<wxString> prefixes = {"attn", "decn"};
    return prefixes;
}

} // namespace

// The callbacks capture this object, so it has to stay alive for as long as the table may call
// them. The first Apply gives the list an empty view whose cell texts already come from here.
TractTable::TractTable(InspectorUi::DataTable* table) : table_(table) {
    table_->ownerRowIdentity = [this](std::size_t item, InspectorUi::DataRow& row) {
        if (item < view_.size())
            row.key = rows_.Key(view_[item]);
    };
    // A linear search over the view, not over all rows: a key whose row is filtered out gives -1,
    // just like an unknown one.
    table_->ownerItemOfKey = [this](std::uint64_t key) -> long {
        for (std::size_t item = 0; item < view_.size(); ++item)
            if (rows_.Key(view_[item]) == key)
                return static_cast<long>(item);
        return -1;
    };
    table_->onOwnerFilterChanged = [this](const wxString& text) { OnFilterChanged(text); };
    table_->onOwnerColumnClicked = [this](int column) { OnColumnClicked(column); };
    table_->ownerColumnSamples = [this] { return Samples(true); };
    Apply(std::nullopt, {});
    FitColumns();
}

// The item is a place in the view and goes through view_ to reach its row number. With a view of
// {4, 9}, item 1 reads row 9.
wxString TractTable::Cell(std::size_t item, int column) const {
    return item < view_.size() ? rows_.Cell(view_[item], column) : wxString();
}

// The item is checked against the view as well as against -1, so an index past the end gives no
// key instead of reading outside view_.
std::optional<std::uint64_t> TractTable::SelectedKey() const {
    const long item = table_->SelectedItem();
    if (item < 0 || static_cast<std::size_t>(item) >= view_.size())
        return std::nullopt;
    return rows_.Key(view_[static_cast<std::size_t>(item)]);
}

// Returns keys from top to bottom. Apply depends on that order, since it prefers the earliest key
// that is still shown.
std::vector<std::uint64_t> TractTable::VisibleKeys() const {
    std::vector<std::uint64_t> keys;
    const wxListCtrl* list = table_->GetList();
    if (list->GetItemCount() <= 0 || view_.empty())
        return keys;
    const long top = std::max(0L, list->GetTopItem());
    const long page = std::clamp(static_cast<long>(list->GetCountPerPage()), 0L, kMaxCountPerPage);
    // The end is inclusive, which takes in one row more than a full page, such as a row cut off at
    // the bottom. With top 20, page 10 and 100 rows, items 20 to 30 are read; with 25 rows the
    // range stops at 24. A top beyond the end leaves the loop empty.
    const long last = std::min(top + page, static_cast<long>(view_.size()) - 1);
    for (long i = top; i <= last; ++i)
        keys.push_back(rows_.Key(view_[static_cast<std::size_t>(i)]));
    return keys;
}

// Starts again from all rows in stored order, so without a sort column the view holds ascending
// row numbers. It must run after each change of rows_, filter_ or the sort, because old row
// numbers may lie outside the new rows.
void TractTable::RebuildView() {
    view_.clear();
    view_.reserve(rows_.Size());
    for (std::size_t row = 0; row < rows_.Size(); ++row) {
        if (!filter_.Empty()) {
            // Making a whole row of texts is the costly part, so it happens only with a filter to
            // test against.
            const InspectorUi::DataRow made = rows_.Row(row);
            if (!InspectorUi::RowMatches(made.cells, made.filterValues, filter_))
                continue;
        }
        view_.push_back(static_cast<std::uint32_t>(row));
    }
    if (sortColumn_ < 0)
        return;
    // The keys are made once per rebuild, never per comparison.
    std::unordered_map<std::uint32_t, InspectorUi::SortKey> keys;
    keys.reserve(view_.size());
    for (const std::uint32_t row : view_)
        keys.emplace(row, InspectorUi::MakeSortKey(rows_.Cell(row, sortColumn_)));
    const int direction = ascending_ ? 1 : -1;
    // The sort is stable and the direction changes only the sign of the comparison. Equal keys
    // give 0 either way, so they keep their stored order in descending sorts too.
    std::stable_sort(view_.begin(), view_.end(), [&](std::uint32_t a, std::uint32_t b) {
        return direction * InspectorUi::CompareSortKeys(keys.at(a), keys.at(b)) < 0;
    });
}

// Finds the selection, the scroll anchor and the newest row in one pass over the view, then passes
// them to the list. The keys must have been read before the view was rebuilt.
void TractTable::Apply(std::optional<std::uint64_t> keepKey, const std::vector<std::uint64_t>& anchors) {
    std::unordered_map<std::uint64_t, std::size_t> anchorRank;
    anchorRank.reserve(anchors.size());
    for (std::size_t i = 0; i < anchors.size(); ++i)
        anchorRank.emplace(anchors[i], i);
    InspectorUi::DataTable::OwnerView shown;
    shown.count = view_.size();
    // This says only that rows exist. Together with a count of 0 it tells a filter that hides
    // everything from a table with no rows.
    shown.filteredOut = !rows_.Empty();
    // One above the highest rank, so the first anchor found always wins at first. With anchors A,
    // B, C where A is gone, C at item 3 and B at item 7, item 3 is taken at rank 2 and then
    // replaced by item 7 at rank 1.
    std::size_t bestRank = anchors.size();
    std::uint32_t newest = 0;
    for (std::size_t item = 0; item < view_.size(); ++item) {
        const std::uint64_t key = rows_.Key(view_[item]);
        if (keepKey && shown.selection < 0 && key == *keepKey)
            shown.selection = static_cast<long>(item);
        if (const auto found = anchorRank.find(key); found != anchorRank.end() && found->second < bestRank) {
            bestRank = found->second;
            shown.anchor = static_cast<long>(item);
        }
        // The newest row is the one with the highest row number; what is stored is its place in
        // the view, which a sort can put anywhere.
        if (shown.newest < 0 || view_[item] > newest) {
            newest = view_[item];
            shown.newest = static_cast<long>(item);
        }
    }
    // Rows were in view but none of them is left: the list starts again at the top.
    if (shown.anchor < 0 && !anchors.empty() && !view_.empty())
        shown.anchor = 0;
    table_->SetOwnerView(shown, [this](std::size_t item, int column) { return Cell(item, column); });
}

void TractTable::Show(TractRows rows) {
    // The selection and the rows in view are read before the rows change under them.
    const std::optional<std::uint64_t> selected = SelectedKey();
    const std::vector<std::uint64_t> anchors = VisibleKeys();
    const bool wasEmpty = rows_.Empty() && view_.empty();
    rows_ = std::move(rows);
    // The view is empty here and stays valid for the empty rows, so neither a rebuild nor a new
    // fit is needed.
    if (wasEmpty && rows_.Empty() && !selected)
        return; // there were no rows and there are none
    RebuildView();
    Apply(selected, anchors);
    FitColumns();
}

void TractTable::FitColumns() {
    // Every row while the content is new; otherwise the columns only widen, and what can ask for more
    // room is what the list shows: the numbers of a row are made when it comes into view, as it paints.
    const bool newContent = !table_->FittedFor(rows_.ContentKey());
    // The condition picks which of the two counters is incremented.
    ++(newContent ? fullFits_ : viewFits_);
    table_->FitOwnerColumns(Samples(newContent), rows_.ContentKey());
}

// Returns one list per column, in column order. A column the user sized keeps its place with an
// empty list, so the indexes still match.
std::vector<std::vector<wxString>> TractTable::Samples(bool everyRow) const {
    std::vector<std::vector<wxString>> samples(kTractColumns);
    for (int column = 0; column < kTractColumns; ++column) {
        if (table_->IsUserSized(column))
            continue;
        InspectorUi::ColumnSampler sampler;
        if (rows_.OfferSharedTexts(column, sampler)) {
            // The texts a column's cells share, each once.
        } else if (everyRow) {
            // Runs over the stored rows, not the view, so rows hidden by the filter count towards
            // the width as well.
            for (std::size_t row = 0; row < rows_.Size(); ++row)
                if (wxString text = rows_.Cell(row, column); !text.empty())
                    sampler.Offer(text);
        } else {
            const wxListCtrl* list = table_->GetList();
            const long top = std::max(0L, list->GetTopItem());
            const long page = std::clamp(static_cast<long>(list->GetCountPerPage()), 0L, kMaxCountPerPage);
            const long last = std::min(top + page, static_cast<long>(view_.size()) - 1);
            for (long item = top; item <= last; ++item)
                if (wxString text = Cell(static_cast<std::size_t>(item), column); !text.empty())
                    sampler.Offer(text);
        }
        samples[static_cast<std::size_t>(column)] = sampler.Take();
    }
    return samples;
}

// The columns are not fitted here: the content is the same, and a fit for new content samples
// hidden rows too.
void TractTable::OnFilterChanged(const wxString& text) {
    const std::optional<std::uint64_t> selected = SelectedKey();
    const std::vector<std::uint64_t> anchors = VisibleKeys();
    filter_ = InspectorUi::ParseFilter(text, FilterPrefixes());
    RebuildView();
    Apply(selected, anchors);
}

void TractTable::OnColumnClicked(int column) {
    const std::optional<std::uint64_t> selected = SelectedKey();
    const std::vector<std::uint64_t> anchors = VisibleKeys();
    // Updates sortColumn_ and ascending_ in place, so it has to come before the rebuild that reads
    // them.
    InspectorUi::ClickSortColumn(column, sortColumn_, ascending_);
    RebuildView();
    Apply(selected, anchors);
}

} // namespace C3Learning
