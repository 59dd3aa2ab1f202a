// The Senses tab's renderers: the summary, the context facts, the switch between the column sets of the
// remembered list, and the two lists rewritten in place (rows reused by position, only changed cells,
// item data and selection states written, columns refitted only after a change).
#include "ui/tabs/senses/SensesPanel.h"

#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/senses/SensesObjectMemory.h"
#include "ui/widgets/ColumnFitter.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/WrappedText.h"

#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>

namespace {

// Identifies the selection by item data instead of position, so that it can follow its record when
// rows move. With nothing selected the result is -1, which matches no row as long as row keys are
// not negative.
long SelectionKey(const wxListCtrl* list) {
    const long selected = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return selected < 0 ? -1 : static_cast<long>(list->GetItemData(selected));
}

// Rewrites the list's rows to these; true when anything the column widths depend on changed.
//
// The list is not frozen meanwhile: each write only marks its line for the next frame, so nothing is
// drawn in between, and on GTK a freeze lays a window over the list whose removal redraws the whole
// list and its header, on every reading.
bool RewriteRows(wxListCtrl* list, const std::vector<Senses::ListRow>& rows, long selectionKey) {
    bool changed = false;
    const long count = static_cast<long>(rows.size());
    // Surplus rows go from the end, so the positions of the rows that stay do not shift. With five
    // rows shown and three wanted, items 4 and 3 are deleted and items 0 to 2 are reused below.
    while (list->GetItemCount() > count) {
        list->DeleteItem(list->GetItemCount() - 1);
        changed = true;
    }
    for (long position = 0; position < count; ++position) {
        const Senses::ListRow& row = rows[static_cast<std::size_t>(position)];
        const wxString first = row.cells.empty() ? wxString() : row.cells[0];
        // Earlier passes have already filled all lower positions, so an insertion here always
        // appends at the end.
        if (position >= list->GetItemCount()) {
            list->InsertItem(position, first);
            changed = true;
        }
        for (std::size_t column = 0; column < row.cells.size(); ++column) {
            const auto c = static_cast<int>(column);
            // Only the cells a row brings are compared. A row with fewer cells than the list has
            // columns leaves the old text in the remaining ones, so rows have to come padded to
            // the full column count.
            if (list->GetItemText(position, c) != row.cells[column]) {
                list->SetItem(position, c, row.cells[column]);
                changed = true;
            }
        }
        // Item data and selection do not influence column widths, so writing them does not set the
        // changed flag.
        if (static_cast<long>(list->GetItemData(position)) != row.key)
            list->SetItemData(position, row.key);
        const bool select = row.key == selectionKey;
        const bool selected = list->GetItemState(position, wxLIST_STATE_SELECTED) != 0;
        // After rows have moved, this clears the state at the old position and sets it on the row
        // that now carries the key. If no row has the key any more, nothing stays selected.
        if (select != selected)
            list->SetItemState(position, select ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
    return changed;
}

} // namespace

void SensesPanel::Refresh() {
    const EngineSnapshot* snapshot = Current();
    bool switched = false;
    // Without a snapshot the current column set stays, and the calls below are handed null and
    // produce the waiting texts and empty lists.
    if (snapshot != nullptr) {
        const Senses::MemoryLayout layout = Senses::ChooseMemoryLayout(*snapshot);
        if (layout != memoryLayout_) {
            SwitchLayout(layout);
            switched = true;
        }
    }
    if (memoryLayout_ == Senses::MemoryLayout::Agents) {
        summaryText_->SetFacts(Senses::AgentsSummary(snapshot));
        // The context facts and signals need the complete reading, tick included. The remembered
        // list further down goes through AgentRows, which also accepts a reading without a tick,
        // so it can hold rows while these two are empty.
        if (const SensesInspection* reading = Senses::CompleteSensesReading(snapshot)) {
            roomContextText_->SetFacts(Senses::RoomContextFacts(*reading, snapshot->gameName));
            UpdateRoomSignals(reading);
        } else {
            roomContextText_->SetFacts({});
            UpdateRoomSignals(nullptr);
        }
        UpdateRememberedList();
    } else {
        summaryText_->SetFacts(Senses::ObjectsSummary(snapshot, memoryLayout_));
        if (Senses::ObjectMemoryReady(snapshot))
            roomContextText_->SetFacts(Senses::FocusFacts(*snapshot, memoryLayout_));
        else
            roomContextText_->SetFacts({});
        // Object layouts show no room signals, so rows left from the Agents layout are dropped
        // here.
        if (signalsList_->GetItemCount() > 0)
            signalsList_->DeleteAllItems();
        UpdateObjectMemoryRows();
    }
    // Showing or hiding a sizer item takes effect only at the next layout pass, which is needed
    // only after a switch.
    if (switched)
        Layout();
}

void SensesPanel::SwitchLayout(Senses::MemoryLayout layout) {
    // Forces a refit at the next rewrite even if that writes no rows and so reports no change; the
    // new columns would otherwise keep their initial widths.
    needsFit_ = true;
    memoryLayout_ = layout;
    // A sort column is an index into the column set being replaced and would mean another column
    // in the new one, so the sort returns to none.
    sortColumn_ = -1;

    rememberedList_->DeleteAllItems();
    rememberedList_->DeleteAllColumns();
    const std::vector<Senses::ColumnSpec> columns = Senses::MemoryColumns(layout);
    for (std::size_t index = 0; index < columns.size(); ++index) {
        rememberedList_->InsertColumn(static_cast<long>(index), columns[index].title,
                                      columns[index].alignRight ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT,
                                      wxLIST_AUTOSIZE);
    }
    rememberedFitter_->Reset();

    // The second item of the sizer is visible only in the Agents layout, the one for which Refresh
    // fills the signals list.
    listsSizer_->Show(static_cast<std::size_t>(1), !Senses::IsObjectLayout(layout));
    rememberedOnlyCheck_->SetLabel(Senses::RememberedOnlyLabel(layout));
    const wxString note = Senses::MemoryNote(layout);
    if (noteText_->Text() != note) {
        noteText_->SetText(note);
        noteText_->Rewrap();
    }
}

void SensesPanel::RewriteRemembered(const std::vector<Senses::ListRow>& rows) {
    // The key has to be read before the rewrite, which overwrites the item data it comes from.
    const long key = SelectionKey(rememberedList_);
    // Keeps, for each list position, the index of the record shown there. With records 0, 2 and 5
    // passing the filter, position 1 holds 2.
    visibleRows_.clear();
    for (const Senses::ListRow& row : rows)
        visibleRows_.push_back(row.index);
    // RewriteRows must stay on the left: with needsFit_ first, a pending fit would short-circuit
    // the expression and the rows would not be written.
    const bool changed = RewriteRows(rememberedList_, rows, key) || needsFit_;
    if (changed)
        rememberedFitter_->Refit();
    needsFit_ = false;
}

// Rebuilds the list from the kept snapshot with the present search text and check box, whichever
// layout is active.
void SensesPanel::UpdateRememberedList() {
    if (Senses::IsObjectLayout(memoryLayout_)) {
        UpdateObjectMemoryRows();
        return;
    }
    RewriteRemembered(Senses::AgentRows(Current(), searchBox_->GetValue(), rememberedOnlyCheck_->GetValue()));
}

void SensesPanel::UpdateObjectMemoryRows() {
    RewriteRemembered(Senses::ObjectRows(Current(), memoryLayout_, searchBox_->GetValue(),
                                         rememberedOnlyCheck_->GetValue(), sortColumn_, sortAscending_));
}

void SensesPanel::UpdateRoomSignals(const SensesInspection* reading) {
    // A reading may lack room signals; that empties the list in the same way as having no reading.
    if (reading == nullptr || !reading->roomProperties) {
        if (signalsList_->GetItemCount() > 0)
            signalsList_->DeleteAllItems();
        return;
    }
    const EngineSnapshot* snapshot = Current();
    // Stands in when there is no snapshot, so that SignalRows gets a valid reference. A snapshot
    // that does exist must have its catalogue set, because it is dereferenced unchecked.
    const Catalogue none;
    const Catalogue& catalogue = snapshot != nullptr ? *snapshot->catalogue : none;
    const long key = SelectionKey(signalsList_);
    if (RewriteRows(signalsList_, Senses::SignalRows(reading, catalogue, includeZeroCheck_->GetValue()), key))
        signalsFitter_->Refit();
}
