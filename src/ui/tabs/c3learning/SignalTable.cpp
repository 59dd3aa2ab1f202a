/*
 * Keeps the list control, the log's compact rows and the filtered, sorted view of them in step. An
 * item's cell or key is found in two steps: the view turns the item into a row number, and the log
 * turns that number into a row. Every change therefore runs in one order: read the selection and
 * the visible keys, change the log or the view's settings, bring the view up to date, then hand
 * the new placement to the control. Keys carry a row across such a change, since its item may
 * move.
 */
#include "ui/tabs/c3learning/SignalTable.h"

#include "labels/NumberFormat.h"
#include "ui/widgets/ColumnSampling.h"
#include "ui/widgets/DataTable.h"

#include <algorithm>

namespace C3Learning {

namespace {

// A count per page beyond this is no real page (a list not laid out yet).
constexpr long kMaxCountPerPage = 10000;

// The order is fixed by the row layout: column 0 is the tick, columns 1 to 5 are the row's texts
// in turn, and column 6 is the sequence. A column moved here must move in the log, the view and
// FitColumns too.
std::vector<InspectorUi::DataColumn> Columns() {
    const auto left = [](const wxString& title) { return InspectorUi::DataColumn{title, false, wxString()}; };
    const auto right = [](const wxString& title, const wxString& tooltip = wxString()) {
        return InspectorUi::DataColumn{title, true, tooltip};
    };
    return {right("Engine tick"),
            left("Kind"),
            left("Drive"),
            right("Amount",
                  "For stimuli and DRIV, this is the requested drive change. For instincts, it's the "
                  "amount specified by the instinct gene."),
            left("Outcome"),
            left("Source"),
            right("Seq")};
}

// With the two owner options set, the rows, the filter and the sort are supplied by the callbacks
// that the constructor installs.
InspectorUi::DataTableOptions Options() {
    InspectorUi::DataTableOptions options;
    options.filter = true;
    options.follow = true;
    options.emptyText = "No learning signals recorded";
    options.showStatus = true;
    options.sortable = true;
    options.filterHint = "Filter";
    options.ownerRows = true;
    options.ownerFilterAndSort = true;
    return options;
}

} // namespace

// The callbacks capture this, so the object must stay where it is for as long as the control can
// call them. They are installed in the body, after log_ and view_ have been constructed; table_ is
// declared before both.
SignalTable::SignalTable(wxWindow* parent)
    : table_(new InspectorUi::DataTable(parent, "Learning signals", Columns(), Options())) {
    table_->ownerRowIdentity = [this](std::size_t item, InspectorUi::DataRow& row) {
        if (item >= view_.Size())
            return;
        const SignalRow& signal = log_.Numbered(view_.NumberAt(item));
        row.key = signal.key;
        row.unids = SignalAgents(signal);
    };
    // A key whose row has left the log or is filtered out gives -1.
    table_->ownerItemOfKey = [this](std::uint64_t key) { return view_.ItemOfKey(log_, key); };
    table_->onOwnerFilterChanged = [this](const wxString& text) { OnFilterChanged(text); };
    table_->onOwnerColumnClicked = [this](int column) { OnColumnClicked(column); };
    FitColumns(0, true);
}

wxString SignalTable::Cell(std::size_t item, int column) const {
    if (item >= view_.Size())
        return wxString();
    return log_.Cell(log_.Numbered(view_.NumberAt(item)), column);
}

std::optional<std::uint64_t> SignalTable::SelectedKey() const {
    const long item = table_->SelectedItem();
    if (item < 0 || static_cast<std::size_t>(item) >= view_.Size())
        return std::nullopt;
    return log_.Numbered(view_.NumberAt(static_cast<std::size_t>(item))).key;
}

// The keys run from the top of the list downwards, and Place relies on that: the earliest key that
// still has an item becomes the anchor.
std::vector<std::uint64_t> SignalTable::VisibleKeys() const {
    std::vector<std::uint64_t> keys;
    const wxListCtrl* list = table_->GetList();
    if (list->GetItemCount() <= 0 || view_.Size() == 0)
        return keys;
    const long top = std::max(0L, list->GetTopItem());
    const long page = std::clamp(static_cast<long>(list->GetCountPerPage()), 0L, kMaxCountPerPage);
    // The end is inclusive, so one row more than a full page is taken, which covers a row cut off
    // at the bottom. With top 10, a page of 20 and 100 items it is items 10 to 30; with 25 items
    // it stops at 24.
    const long last = std::min(top + page, static_cast<long>(view_.Size()) - 1);
    for (long i = top; i <= last; ++i)
        keys.push_back(log_.Numbered(view_.NumberAt(static_cast<std::size_t>(i))).key);
    return keys;
}

void SignalTable::Apply(std::optional<std::uint64_t> keepKey, const std::vector<std::uint64_t>& anchors,
                        bool toTop) {
    const SignalView::Placement placement = view_.Place(log_, keepKey, anchors);
    InspectorUi::DataTable::OwnerView shown;
    shown.count = view_.Size();
    // With a count of zero, this tells a filter that hid all rows from a log that has none.
    shown.filteredOut = log_.RowCount() > 0;
    shown.selection = placement.selection;
    // Rows were in view but none of them is left: the list starts again at the top.
    shown.anchor = placement.anchor < 0 && !anchors.empty() ? 0 : placement.anchor;
    shown.newest = placement.newest;
    shown.toTop = toTop;
    table_->SetOwnerView(shown, [this](std::size_t item, int column) { return Cell(item, column); });
}

void SignalTable::Show(const C3Monitor::Capture& capture, const std::shared_ptr<const Catalogue>& catalogue) {
    // The selection and the rows in view are read before the log changes under them.
    const std::optional<std::uint64_t> selected = SelectedKey();
    const std::vector<std::uint64_t> anchors = VisibleKeys();
    const std::size_t rowsBefore = log_.RowCount();
    const SignalLog::Update update = log_.Next(capture, catalogue);
    if (update.rebuild) {
        if (rowsBefore == 0 && log_.RowCount() == 0 && !selected)
            return; // there were no rows and there are none
        view_.Rebuild(log_);
        // A key is built from a capture index, so a key of one log may also exist in another and
        // mean an unrelated signal. The old keys are used only when the log is the same.
        if (update.keepSelection)
            Apply(selected, anchors, false);
        else
            Apply(std::nullopt, {}, true);
        FitColumns(0, true);
        return;
    }
    if (update.drop == 0 && update.added == 0)
        return;
    // The view must follow the log before anything asks for a cell: it may still hold numbers
    // below the log's new base, and Numbered would index outside the rows with them.
    view_.Update(log_, update.added);
    Apply(selected, anchors, false);
    // Only the appended rows are measured. With 1000 rows of which 20 are new, the pass starts at
    // position 980.
    FitColumns(log_.RowCount() - update.added, false);
}

void SignalTable::Clear() {
    // Read before the reset, which empties the log. The log is reset even if no rows were shown,
    // because it also remembers which log it has described.
    const bool shown = view_.Size() > 0 || log_.RowCount() > 0;
    log_.Reset();
    if (!shown)
        return;
    view_.Rebuild(log_);
    Apply(std::nullopt, {}, true);
    FitColumns(0, true);
}

void SignalTable::FitColumns(std::size_t from, bool newContent) {
    if (newContent)
        ++content_;
    // The cells of a column share a few texts, each offered once; of the numbers, the largest is the
    // widest.
    const std::vector<wxString>& texts = log_.Texts();
    // One flag per text column and text id, so a text shared by thousands of rows is measured once
    // per column. Text slot c belongs to table column c + 1, as the tick comes first.
    std::vector<std::vector<bool>> offered(5, std::vector<bool>(texts.size(), false));
    std::vector<InspectorUi::ColumnSampler> samplers(kSignalColumns);
    std::uint32_t largestTick = 0;
    std::uint32_t largestSequence = 0;
    bool any = false;
    for (std::size_t position = from; position < log_.RowCount(); ++position) {
        const SignalRow& row = log_.Row(position);
        any = true;
        largestTick = std::max(largestTick, row.tick);
        largestSequence = std::max(largestSequence, row.sequence);
        for (std::size_t c = 0; c < row.texts.size(); ++c) {
            const std::uint32_t id = row.texts[c];
            if (offered[c][id])
                continue;
            offered[c][id] = true;
            samplers[c + 1].Offer(texts[id]);
        }
    }
    // Without rows the two maxima are still 0, and no cell shows that number.
    if (any) {
        samplers[kSignalTickColumn].Offer(InspectorUi::FormatInteger(largestTick));
        samplers[kSignalSequenceColumn].Offer(InspectorUi::FormatInteger(largestSequence));
    }
    std::vector<std::vector<wxString>> samples(kSignalColumns);
    // A column the user has sized gets an empty sample list.
    for (int c = 0; c < kSignalColumns; ++c)
        if (!table_->IsUserSized(c))
            samples[static_cast<std::size_t>(c)] = samplers[static_cast<std::size_t>(c)].Take();
    table_->FitOwnerColumns(samples, content_);
}

void SignalTable::OnFilterChanged(const wxString& text) {
    // Both reads go through the view's present items, so they must come before the rebuild. A
    // selected row that the new filter hides ends up with selection -1.
    const std::optional<std::uint64_t> selected = SelectedKey();
    const std::vector<std::uint64_t> anchors = VisibleKeys();
    view_.SetFilterText(text);
    view_.Rebuild(log_);
    Apply(selected, anchors, false);
}

void SignalTable::OnColumnClicked(int column) {
    const std::optional<std::uint64_t> selected = SelectedKey();
    const std::vector<std::uint64_t> anchors = VisibleKeys();
    view_.ClickColumn(column);
    view_.Rebuild(log_);
    Apply(selected, anchors, false);
}

} // namespace C3Learning
