/*
 * Keeps the texts and numbers of a list's rows in two vectors of equal length, from which the
 * virtual list control fetches its texts when it paints. Callers set the row count first and then
 * write cells, because writes to rows out of range are ignored. The vertical scroll range passes
 * through an override that remembers the last range and leaves it alone while the count moves a
 * little. The free functions work on the list control from outside: they select a row, copy it as
 * text and build its context menu anew at each opening, asking the owner for the row's action at
 * that moment.
 */
#include "ui/tabs/body/BodyLists.h"

#include "ui/tabs/body/BodyRules.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include <algorithm>

namespace Body {

// With 10 rows in sight and nothing held, 20 rows give a range of 23. Going to 22 keeps 23, with 1
// to spare; going to 24 does not fit and gives 27; dropping from 22 to 16 would leave 7 to spare
// and gives 19.
int HeldScrollRows(int needed, int held, int inSight) {
    needed = std::max(needed, 0);
    if (needed <= inSight)
        return std::max(inSight, 0);
    if (held >= needed && held - needed <= kSpareScrollRows)
        return held;
    return needed + kSpareScrollRows / 2;
}

TextList::TextList(wxWindow* parent, const wxString& name)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL, wxDefaultValidator, name) {
    // A reading changes most rows in sight: the painter draws them, each text measured once.
    painter_.Attach(*this, [this](long line, int column) { return OnGetItemText(line, column); });
}

void TextList::SetRowCount(long count) {
    // A negative count is taken as 0 and empties the list.
    count = std::max(0L, count);
    if (static_cast<std::size_t>(count) == cells_.size())
        return;
    // The list keeps the selection of a row beyond a smaller count: it goes while its row exists.
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= count && row >= 0;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        SetItemState(row, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    // Both vectors change size together, since a row's number and its cells share one index. They
    // are resized before the control hears of the count, so a text it asks for has its row. New
    // rows start with no cells and the number 0.
    cells_.resize(static_cast<std::size_t>(count));
    data_.resize(static_cast<std::size_t>(count), 0);
    // A new count marks the rows' window for a full redraw at the next idle time; a refresh of the whole
    // list would draw its header again too, and the count changes at most readings while a chemical
    // crosses zero with zero values hidden.
    SetItemCount(count);
}

bool TextList::SetCell(long row, int column, const wxString& text) {
    if (row < 0 || static_cast<std::size_t>(row) >= cells_.size() || column < 0)
        return false;
    std::vector<wxString>& cells = cells_[static_cast<std::size_t>(row)];
    // A row holds cells just up to the last column written, and a missing one reads as empty.
    // Writing an empty text there is therefore no change, while a text for column 3 of a row with
    // two cells makes it four cells long.
    if (static_cast<std::size_t>(column) >= cells.size()) {
        if (text.empty())
            return false;
        cells.resize(static_cast<std::size_t>(column) + 1);
    }
    wxString& cell = cells[static_cast<std::size_t>(column)];
    if (cell == text)
        return false;
    cell = text;
    ++cellWrites_;
    RefreshItem(row);
    return true;
}

// A row out of range also gives 0, so a caller that uses 0 as a number of its own has to check the
// row first.
wxUIntPtr TextList::RowData(long row) const {
    return row >= 0 && static_cast<std::size_t>(row) < data_.size() ? data_[static_cast<std::size_t>(row)]
                                                                    : 0;
}

void TextList::SetRowData(long row, wxUIntPtr data) {
    if (row >= 0 && static_cast<std::size_t>(row) < data_.size())
        data_[static_cast<std::size_t>(row)] = data;
}

long TextList::FindRowData(wxUIntPtr data) const {
    const auto found = std::find(data_.begin(), data_.end(), data);
    return found != data_.end() ? static_cast<long>(found - data_.begin()) : -1;
}

// The remembered scroll range is not reset here, so the next range is still compared with the one
// held before.
void TextList::ClearRowsAndColumns() {
    ClearAll();
    cells_.clear();
    data_.clear();
    SetItemCount(0);
}

void TextList::SetScrollbars(int pixelsPerUnitX, int pixelsPerUnitY, int noUnitsX, int noUnitsY, int xPos,
                             int yPos, bool noRefresh) {
    // The list scrolls by whole rows: a unit is a row.
    if (pixelsPerUnitY > 0) {
        // The result is stored as the range held and becomes the input of the next call. With 4
        // rows and 10 in sight it is 10.
        scrollRows_ = HeldScrollRows(noUnitsY, scrollRows_, GetCountPerPage());
        noUnitsY = scrollRows_;
    }
    wxListCtrl::SetScrollbars(pixelsPerUnitX, pixelsPerUnitY, noUnitsX, noUnitsY, xPos, yPos, noRefresh);
}

wxString TextList::OnGetItemText(long item, long column) const {
    if (item < 0 || column < 0 || static_cast<std::size_t>(item) >= cells_.size())
        return wxString();
    const std::vector<wxString>& cells = cells_[static_cast<std::size_t>(item)];
    return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)]
                                                           : wxString();
}

void SetListRowCount(TextList* list, int count) {
    list->SetRowCount(count);
}

bool SetCellTextIfChanged(TextList* list, long row, int column, const wxString& text) {
    return list->SetCell(row, column, text);
}

// The mask names the selected state alone, so the focus mark of the row stays as it is.
void SetRowSelected(wxListCtrl* list, long row, bool selected) {
    const bool now = list->GetItemState(row, wxLIST_STATE_SELECTED) != 0;
    if (now != selected)
        list->SetItemState(row, selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
}

wxString RowText(wxListCtrl* list, long row) {
    wxString text;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        if (column > 0)
            text += '\t';
        text += list->GetItemText(row, column);
    }
    return text;
}

void CopySelectedRow(wxListCtrl* list) {
    const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0)
        return;
    const wxString text = RowText(list, row);
    if (wxTheClipboard->Open()) {
        // The clipboard takes ownership of the data object, so it must not be deleted here.
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}

namespace {

// Finds the row under the pointer and selects it. The search starts at the first row in sight and
// gives up at the first one that begins below the pointer, so long lists cost no more than the
// visible part.
long RowAt(wxListCtrl* list, const wxPoint& screenPosition) {
    const wxPoint point = list->ScreenToClient(screenPosition);
    for (long row = std::max(0L, list->GetTopItem()); row < list->GetItemCount(); ++row) {
        wxRect bounds;
        if (!list->GetItemRect(row, bounds) || bounds.GetTop() > point.y)
            return -1;
        if (bounds.Contains(point)) {
            list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            return row;
        }
    }
    return -1;
}

} // namespace

std::unique_ptr<wxMenu> BuildRowMenu(wxListCtrl* list, const RowActivation& activation,
                                     const wxPoint& screenPosition) {
    auto menu = std::make_unique<wxMenu>();
    if (activation) {
        // From the keyboard there is no pointer position to go by, so the row already selected is
        // used.
        const long row = screenPosition == wxDefaultPosition
                             ? list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)
                             : RowAt(list, screenPosition);
        if (row >= 0) {
            // The provider is not told the row, so it is asked after RowAt has selected it.
            InspectorUi::DataActivation chosen = activation();
            if (chosen.action) {
                const int id = wxID_EDIT;
                menu->Append(id, chosen.label);
                // The handler holds its own copy of the action, because chosen is gone by the time
                // an item is picked.
                menu->Bind(
                    wxEVT_MENU, [action = chosen.action](wxCommandEvent&) { action(); }, id);
                menu->AppendSeparator();
            }
        }
    }
    // Asked after RowAt, which may just have selected a row. A click below the last row leaves an
    // earlier selection standing, and copying stays possible.
    const bool anySelected = list->GetSelectedItemCount() > 0;
    menu->Append(wxID_COPY, kCopyRowItem, wxString());
    menu->Enable(wxID_COPY, anySelected);
    menu->Bind(
        wxEVT_MENU, [list](wxCommandEvent&) { CopySelectedRow(list); }, wxID_COPY);
    return menu;
}

void EnableRowMenu(wxListCtrl* list, RowActivation activation) {
    list->SetToolTip(kCopyHint);
    list->Bind(wxEVT_KEY_DOWN, [list](wxKeyEvent& event) {
        if (event.ControlDown() && event.GetKeyCode() == 'C') {
            CopySelectedRow(list);
            return;
        }
        // Other keys go on to the list, which needs them for moving the selection.
        event.Skip();
    });
    list->Bind(wxEVT_CONTEXT_MENU, [list, activation = std::move(activation)](wxContextMenuEvent& event) {
        // PopupMenu returns once the menu has closed, so the menu can be owned by this handler.
        std::unique_ptr<wxMenu> menu = BuildRowMenu(list, activation, event.GetPosition());
        list->PopupMenu(menu.get());
    });
}

wxVisualAttributes TextList::GetDefaultAttributes() const {
    // The qualified name calls the base class; without it the function would call itself.
    return look_.Get([this] { return wxListCtrl::GetDefaultAttributes(); });
}

} // namespace Body
