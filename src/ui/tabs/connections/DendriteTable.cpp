#include "ui/tabs/connections/DendriteTable.h"

#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/connections/DendriteRules.h"
#include "ui/widgets/DataTable.h"

namespace Connections {

namespace {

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
    options.sortable = false;
    return options;
}

} // namespace

DendriteTable::DendriteTable(wxWindow* parent)
    : table_(new InspectorUi::DataTable(parent, "Dendrite values", Columns(), Options())) {
    table_->SetMinSize(wxSize(0, table_->FromDIP(210)));
}

void DendriteTable::Show(std::shared_ptr<const EngineSnapshot> shown, const BrainDump::Tract* shownTract,
                         std::vector<std::uint32_t> shownRows, std::int32_t selectedId) {
    snapshot_ = std::move(shown);
    tract_ = snapshot_ != nullptr ? shownTract : nullptr;
    rows_ = tract_ != nullptr ? std::move(shownRows) : std::vector<std::uint32_t>();

    std::vector<InspectorUi::DataRow> data;
    data.reserve(rows_.size());
    long wanted = -1;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        InspectorUi::DataRow row;
        row.cells.reserve(kDendriteColumns);
        for (int c = 0; c < kDendriteColumns; ++c)
            row.cells.push_back(DendriteCell(*snapshot_, *tract_, rows_[i], c));
        row.key = rows_[i];
        if (wanted < 0 && selectedId >= 0 && tract_->dendrites[rows_[i]].id == selectedId)
            wanted = static_cast<long>(i);
        data.push_back(std::move(row));
    }
    table_->SetRows(std::move(data), true);

    wxListCtrl* list = table_->GetList();
    const long selected = table_->SelectedItem();
    if (selected != wanted) {
        if (selected >= 0)
            list->SetItemState(selected, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        if (wanted >= 0)
            list->SetItemState(wanted, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
}

const BrainDump::Dendrite* DendriteTable::DendriteAt(long item) const {
    if (tract_ == nullptr || item < 0 || static_cast<std::size_t>(item) >= rows_.size())
        return nullptr;
    return &tract_->dendrites[rows_[static_cast<std::size_t>(item)]];
}

} // namespace Connections
