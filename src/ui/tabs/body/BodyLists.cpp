#include "ui/tabs/body/BodyLists.h"

#include "ui/tabs/body/BodyRules.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include <algorithm>

namespace Body {

void SetListRowCount(wxListCtrl* list, int count) {
    if (count < 0)
        count = 0;
    while (list->GetItemCount() > count)
        list->DeleteItem(list->GetItemCount() - 1);
    while (list->GetItemCount() < count)
        list->InsertItem(list->GetItemCount(), wxString());
}

bool SetCellTextIfChanged(wxListCtrl* list, long row, int column, const wxString& text) {
    if (list->GetItemText(row, column) == text)
        return false;
    list->SetItem(row, column, text);
    return true;
}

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
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}

namespace {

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
        const long row = screenPosition == wxDefaultPosition
                             ? list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)
                             : RowAt(list, screenPosition);
        if (row >= 0) {
            InspectorUi::DataActivation chosen = activation();
            if (chosen.action) {
                const int id = wxID_EDIT;
                menu->Append(id, chosen.label);
                menu->Bind(
                    wxEVT_MENU, [action = chosen.action](wxCommandEvent&) { action(); }, id);
                menu->AppendSeparator();
            }
        }
    }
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
        event.Skip();
    });
    list->Bind(wxEVT_CONTEXT_MENU, [list, activation = std::move(activation)](wxContextMenuEvent& event) {
        std::unique_ptr<wxMenu> menu = BuildRowMenu(list, activation, event.GetPosition());
        list->PopupMenu(menu.get());
    });
}

} // namespace Body
