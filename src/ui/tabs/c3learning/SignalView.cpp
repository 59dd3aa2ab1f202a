/*
 * Keeps the list of row numbers that pass the filter, in display order, and finds where given rows
 * stand in it. Numbers rather than positions are stored, so rows dropped from the front of the log
 * leave the remaining entries valid. Rebuild makes the list from scratch and is needed after the
 * filter or the sort column changes; Update only removes dropped rows and merges in new ones.
 * Match results and sort ranks are cached per shared text, not per row, and are thrown away when
 * the log's text generation changes.
 */
#include "ui/tabs/c3learning/SignalView.h"

#include "ui/tabs/c3learning/SignalLog.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <string_view>
#include <utility>

namespace C3Learning {

namespace {

// Whether the decimal digits of a number hold the text; digits have no case to fold.
bool DigitsContain(std::uint32_t value, const wxString& needle) {
    // A 32-bit value has at most ten digits, so the buffer can't be too small and the result of
    // to_chars needs no error check.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    const std::size_t m = needle.length();
    if (m > length)
        return false;
    const wchar_t* text = needle.wc_str();
    // For 12345 and "234" the starts 0 to 2 are tried, and start 1 matches. The check above keeps
    // a text longer than the number out of this loop.
    for (std::size_t start = 0; start + m <= length; ++start) {
        std::size_t i = 0;
        while (i < m && static_cast<wchar_t>(digits[start + i]) == text[i])
            ++i;
        if (i == m)
            return true;
    }
    return false;
}

// These are columns 1 to 5; a negative column, which means unsorted, is not among them.
bool IsTextColumn(int column) {
    return column > kSignalTickColumn && column < kSignalSequenceColumn;
}

} // namespace

void SignalView::SetFilterText(const wxString& text) {
    filter_ = InspectorUi::ParseFilter(text, {});
    // The cached answers belong to the old filter text. The items are left as they are until the
    // caller rebuilds.
    textMatches_.clear();
}

void SignalView::ClickColumn(int column) {
    if (column >= 0)
        InspectorUi::ClickSortColumn(column, sortColumn_, ascending_);
}

// Both caches are indexed by text id, and an id may stand for another text once the generation has
// changed. This has to run before either cache is read, so Rebuild and Update start with it.
void SignalView::Forget(const SignalLog& log) {
    if (log.TextGeneration() == generation_)
        return;
    generation_ = log.TextGeneration();
    textMatches_.clear();
    ranks_.clear();
}

bool SignalView::TextMatches(const SignalLog& log, std::uint32_t id) {
    const std::vector<wxString>& texts = log.Texts();
    // The cache grows with the log's texts: -1 is not tested yet, 0 no match, 1 a match. The
    // reference below is taken after the resize, which could move the elements.
    if (textMatches_.size() < texts.size())
        textMatches_.resize(texts.size(), -1);
    signed char& match = textMatches_[id];
    if (match < 0)
        match = InspectorUi::ContainsFolded(texts[id], filter_.freeText) ? 1 : 0;
    return match == 1;
}

bool SignalView::Matches(const SignalLog& log, std::uint64_t number) {
    if (filter_.freeText.empty())
        return true;
    const SignalRow& row = log.Numbered(number);
    if (DigitsContain(row.tick, filter_.freeText) || DigitsContain(row.sequence, filter_.freeText))
        return true;
    return std::any_of(row.texts.begin(), row.texts.end(),
                       [&](std::uint32_t id) { return TextMatches(log, id); });
}

// Within one generation texts are only added, so an equal size means the ranks are current. Text
// columns share the same ranks, and changing from one to another costs no new sort.
void SignalView::EnsureRanks(const SignalLog& log) {
    const std::vector<wxString>& texts = log.Texts();
    if (!IsTextColumn(sortColumn_) || ranks_.size() == texts.size())
        return;
    // The texts are ranked as the table's sort compares cells, so equal ranks are ties.
    std::vector<InspectorUi::SortKey> keys;
    keys.reserve(texts.size());
    for (const wxString& text : texts)
        keys.push_back(InspectorUi::MakeSortKey(text));
    std::vector<std::uint32_t> order(texts.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int c = InspectorUi::CompareSortKeys(keys[a], keys[b]);
        return c < 0 || (c == 0 && a < b);
    });
    ranks_.assign(texts.size(), 0);
    std::uint32_t rank = 0;
    for (std::size_t i = 1; i < order.size(); ++i) {
        // The rank rises only where the key differs from the one before: sorted texts a, b, b, c
        // get ranks 0, 1, 1, 2. The first in order keeps the 0 it was assigned.
        if (InspectorUi::CompareSortKeys(keys[order[i - 1]], keys[order[i]]) != 0)
            ++rank;
        ranks_[order[i]] = rank;
    }
}

// Turns a cell into a plain number to compare. For a text column EnsureRanks must have run since
// the last text was added, or the id may lie beyond the ranks.
std::uint64_t SignalView::SortValue(const SignalLog& log, std::uint64_t number) const {
    const SignalRow& row = log.Numbered(number);
    if (sortColumn_ == kSignalTickColumn)
        return row.tick;
    if (sortColumn_ == kSignalSequenceColumn)
        return row.sequence;
    if (IsTextColumn(sortColumn_))
        return ranks_[row.texts[static_cast<std::size_t>(sortColumn_ - 1)]];
    return 0;
}

void SignalView::Sort(const SignalLog& log, std::vector<std::uint64_t>::iterator first,
                      std::vector<std::uint64_t>::iterator last) const {
    // Each row's place is looked up once, not at every comparison.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> placed;
    placed.reserve(static_cast<std::size_t>(last - first));
    for (auto item = first; item != last; ++item)
        placed.emplace_back(SortValue(log, *item), *item);
    if (ascending_)
        std::sort(placed.begin(), placed.end());
    else
        std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
            // Only the value is reversed; ties stay oldest first in both directions. Rows 1, 2 and
            // 3 with values 5, 9 and 5 come out as 2, 1, 3.
            return a.first > b.first || (a.first == b.first && a.second < b.second);
        });
    for (std::size_t i = 0; i < placed.size(); ++i)
        first[static_cast<std::ptrdiff_t>(i)] = placed[i].second;
}

// Numbers are visited in rising order, so an unsorted view is ascending by number, which ItemOfKey
// needs for its binary search.
void SignalView::Rebuild(const SignalLog& log) {
    Forget(log);
    items_.clear();
    items_.reserve(log.RowCount());
    const std::uint64_t base = log.Base();
    for (std::uint64_t number = base; number < base + log.RowCount(); ++number)
        if (Matches(log, number))
            items_.push_back(number);
    if (sortColumn_ < 0)
        return;
    EnsureRanks(log);
    Sort(log, items_.begin(), items_.end());
}

void SignalView::Update(const SignalLog& log, std::size_t added) {
    Forget(log);
    const std::uint64_t base = log.Base();
    // In a sorted view the dropped rows can be anywhere, so the whole list is scanned. The rows
    // that stay keep their order.
    items_.erase(std::remove_if(items_.begin(), items_.end(), [base](std::uint64_t n) { return n < base; }),
                 items_.end());
    const std::size_t kept = items_.size();
    const std::uint64_t end = base + log.RowCount();
    // The new rows have the highest numbers: with base 100, 50 rows and 10 added, they are 140 to
    // 149. The minimum keeps the start from falling below the base.
    for (std::uint64_t number = end - std::min<std::uint64_t>(added, log.RowCount()); number < end; ++number)
        if (Matches(log, number))
            items_.push_back(number);
    if (sortColumn_ < 0 || items_.size() == kept)
        return;
    // New texts may have come; the ranks of the old ones keep their order, so the rows shown stay
    // sorted and the new ones merge in.
    EnsureRanks(log);
    const auto middle = items_.begin() + static_cast<std::ptrdiff_t>(kept);
    Sort(log, middle, items_.end());
    const bool ascending = ascending_;
    // The comparison must give the same order as Sort, ties included, because the merge requires
    // both halves to be sorted by it already.
    std::inplace_merge(items_.begin(), middle, items_.end(), [&](std::uint64_t a, std::uint64_t b) {
        const std::uint64_t x = SortValue(log, a);
        const std::uint64_t y = SortValue(log, b);
        if (x != y)
            return ascending ? x < y : x > y;
        return a < b;
    });
}

long SignalView::ItemOfKey(const SignalLog& log, std::uint64_t key) const {
    const std::int64_t number = log.NumberOfKey(key);
    if (number < 0)
        return -1;
    const auto wanted = static_cast<std::uint64_t>(number);
    // Unsorted items ascend by number, so a binary search will do; a sorted view has to be
    // searched from end to end.
    if (sortColumn_ < 0) {
        const auto found = std::lower_bound(items_.begin(), items_.end(), wanted);
        return found != items_.end() && *found == wanted ? static_cast<long>(found - items_.begin()) : -1;
    }
    const auto found = std::find(items_.begin(), items_.end(), wanted);
    return found != items_.end() ? static_cast<long>(found - items_.begin()) : -1;
}

SignalView::Placement SignalView::Place(const SignalLog& log, std::optional<std::uint64_t> keepKey,
                                        const std::vector<std::uint64_t>& anchors) const {
    Placement placement;
    if (items_.empty())
        return placement;
    if (keepKey)
        placement.selection = ItemOfKey(log, *keepKey);
    if (sortColumn_ < 0) {
        // The anchors come topmost first, so the first one that still has an item wins.
        for (const std::uint64_t key : anchors) {
            placement.anchor = ItemOfKey(log, key);
            if (placement.anchor >= 0)
                break;
        }
        placement.newest = static_cast<long>(items_.size() - 1);
        return placement;
    }
    // One pass over a sorted view finds both: the anchors' numbers, with their rank, are few.
    std::vector<std::pair<std::uint64_t, std::size_t>> ranked;
    for (std::size_t i = 0; i < anchors.size(); ++i)
        if (const std::int64_t number = log.NumberOfKey(anchors[i]); number >= 0)
            ranked.emplace_back(static_cast<std::uint64_t>(number), i);
    std::sort(ranked.begin(), ranked.end());
    // One past the last possible rank, so the first anchor found is taken and later ones only if
    // they stood higher on the screen.
    std::size_t bestRank = anchors.size();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::uint64_t number = items_[i];
        if (placement.newest < 0 || number > items_[static_cast<std::size_t>(placement.newest)])
            placement.newest = static_cast<long>(i);
        if (ranked.empty())
            continue;
        // Rank 0 is the lowest second value, so this lands on the first pair with that number. If
        // the anchors were rows 40, 12 and 30 and row 40 is gone, row 12 with rank 1 beats row 30
        // with rank 2, whichever comes first in the view.
        const auto found =
            std::lower_bound(ranked.begin(), ranked.end(), std::make_pair(number, std::size_t{0}));
        if (found != ranked.end() && found->first == number && found->second < bestRank) {
            bestRank = found->second;
            placement.anchor = static_cast<long>(i);
        }
    }
    return placement;
}

} // namespace C3Learning
