/*
 * Shows rows chosen and ordered elsewhere, and makes each cell text when the list asks for it.
 * Show replaces the snapshot, tract and positions together, gives the list its new row count,
 * moves the selection to the wanted dendrite and then fits the columns. The fit measures the rows
 * in view, and adds a scan of all rows only when its content key changes. The snapshot is held for
 * as long as the tract pointer into it is in use.
 */
#include "ui/tabs/connections/DendriteTable.h"

#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/connections/DendriteRules.h"
#include "ui/widgets/ColumnSampling.h"
#include "ui/widgets/DataTable.h"

#include <algorithm>

namespace Connections {

namespace {

// The flag is true for the ID and the weights and false for the two endpoint columns, whose cells
// hold neuron texts instead of plain numbers.
std::vector<InspectorUi::DataColumn> Columns() {
    std::vector<InspectorUi::DataColumn> columns;
    for (int c = 0; c < kDendriteColumns; ++c)
        columns.push_back(InspectorUi::DataColumn{ColumnTitle(c), c == 0 || c >= 3, wxString()});
    return columns;
}

InspectorUi::DataTableOptions Options() {
    InspectorUi::DataTableOptions options;
    // The tab has a filter and a status line of its own, and orders the rows itself.
    options.showStatus = false;
    options.ownerRows = true;
    return options;
}

// A count per page beyond this is no real page (a list not laid out yet).
constexpr int kMaxCountPerPage = 10000;

} // namespace

// The parent window owns the table as its child, so it is not deleted here. The zero minimum width
// keeps a wide table from forcing the panel wider.
DendriteTable::DendriteTable(wxWindow* parent)
    : table_(new InspectorUi::DataTable(parent, "Dendrite values", Columns(), Options())) {
    table_->SetMinSize(wxSize(0, table_->FromDIP(210)));
}

void DendriteTable::Show(std::shared_ptr<const EngineSnapshot> shown, const BrainDump::Tract* shownTract,
                         std::vector<std::uint32_t> shownRows, std::int32_t selectedId) {
    snapshot_ = std::move(shown);
    // A tract pointer is only good together with its snapshot, so without a snapshot it is
    // dropped, and the rows go with it.
    tract_ = snapshot_ != nullptr ? shownTract : nullptr;
    rows_ = tract_ != nullptr ? std::move(shownRows) : std::vector<std::uint32_t>();

    // Stays -1 when no dendrite is wanted or its row is filtered out, and the code below then only
    // clears the old selection.
    long wanted = -1;
    if (selectedId >= 0) {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (tract_->dendrites[rows_[i]].id == selectedId) {
                wanted = static_cast<long>(i);
                break;
            }
        }
    }
    // The list must know the new row count before an item is selected, since wanted is an index
    // into the new rows.
    table_->SetOwnerRows(rows_.size(), [this](std::size_t item, int column) { return Cell(item, column); });

    wxListCtrl* list = table_->GetList();
    const long selected = table_->SelectedItem();
    // The list keeps its selection by item number, while the dendrite may have moved. If ID 40
    // went from item 3 to item 9 after a sort, item 3 is cleared and item 9 selected; if the item
    // is the same, nothing is touched.
    if (selected != wanted) {
        if (selected >= 0)
            list->SetItemState(selected, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        if (wanted >= 0)
            list->SetItemState(wanted, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    FitColumns();
}

wxString DendriteTable::Cell(std::size_t item, int column) const {
    if (tract_ == nullptr || item >= rows_.size())
        return wxString();
    return DendriteCell(*snapshot_, *tract_, rows_[item], column);
}

void DendriteTable::FitColumns() {
    // Text is measured for the painted rows and a few widest candidates only; the candidates are
    // gathered again only when the tract or the number of rows changed.
    const std::uint64_t key =
        tract_ != nullptr ? (static_cast<std::uint64_t>(static_cast<std::uint32_t>(tract_->tractId)) << 32) ^
                                static_cast<std::uint64_t>(rows_.size())
                          : 0;
    // contentKey_ is empty before the first fit, so that one counts as a change even when the key
    // is 0.
    const bool keyChanged = !contentKey_ || *contentKey_ != key;
    contentKey_ = key;

    std::size_t top = 0;
    std::size_t sampleCount = 0;
    if (!rows_.empty()) {
        wxListCtrl* list = table_->GetList();
        top =
            static_cast<std::size_t>(std::clamp(list->GetTopItem(), 0L, static_cast<long>(rows_.size()) - 1));
        const int perPage = list->GetCountPerPage();
        // One row is added for a row cut off at the bottom. An unusable page size falls back to a
        // single row.
        const std::size_t page =
            perPage < 1 || perPage > kMaxCountPerPage ? 1 : static_cast<std::size_t>(perPage) + 1;
        // top is at most the last index, so the subtraction cannot wrap. With 300 rows, top 295
        // and a page of 21, five rows are sampled.
        sampleCount = std::min(rows_.size() - top, page);
    }

    std::vector<wxString> sources;
    std::vector<wxString> destinations;
    wxString largestId;
    if (tract_ != nullptr && !rows_.empty() && keyChanged) {
        sources = CollectEndpointNeurons(*snapshot_, *tract_, rows_, false);
        destinations = CollectEndpointNeurons(*snapshot_, *tract_, rows_, true);
        std::int32_t largest = 0;
        for (const std::uint32_t position : rows_)
            largest = std::max(largest, tract_->dendrites[position].id);
        largestId = InspectorUi::FormatInteger(largest);
    }

    std::vector<std::vector<wxString>> samples(kDendriteColumns);
    for (int c = 0; c < kDendriteColumns; ++c) {
        if (table_->IsUserSized(c))
            continue;
        InspectorUi::ColumnSampler sampler;
        for (std::size_t i = top; i < top + sampleCount; ++i)
            sampler.Offer(Cell(i, c));
        // Only the endpoint columns have extra candidates, and these lists are empty when the key
        // did not change.
        if (const std::vector<wxString>* extra = c == 1 ? &sources : (c == 2 ? &destinations : nullptr)) {
            for (const wxString& text : *extra)
                sampler.Offer(text);
        }
        if (c == 0)
            sampler.Offer(largestId);
        samples[static_cast<std::size_t>(c)] = sampler.Take();
    }
    table_->FitOwnerColumns(samples, key);
}

// The pointer leads into the held snapshot. It must not be kept past the next Show unless the
// caller holds that snapshot too.
const BrainDump::Dendrite* DendriteTable::DendriteAt(long item) const {
    if (tract_ == nullptr || item < 0 || static_cast<std::size_t>(item) >= rows_.size())
        return nullptr;
    return &tract_->dendrites[rows_[static_cast<std::size_t>(item)]];
}

} // namespace Connections
