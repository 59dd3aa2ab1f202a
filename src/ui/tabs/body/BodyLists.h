// The Body tab's three plain report lists: rewriting them in place (a cell is set only when its text
// changes), and the copy support they get instead of a data table's: the tooltip, Ctrl+C and a
// right-click menu with "Copy selected row" and, where the list has one, the row's own action.
#pragma once

#include "ui/widgets/DataRow.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <memory>

class wxListCtrl;
class wxMenu;

namespace Body {

// Makes the list hold exactly count items, deleting from the end or appending empty ones.
void SetListRowCount(wxListCtrl* list, int count);
// Sets one cell only when its text differs; true when it changed the cell.
bool SetCellTextIfChanged(wxListCtrl* list, long row, int column, const wxString& text);
// Selects or deselects a row only when its state differs.
void SetRowSelected(wxListCtrl* list, long row, bool selected);

// The texts of a row's cells joined by TABs, without a line break.
wxString RowText(wxListCtrl* list, long row);
// Puts the first selected row on the clipboard; nothing when no row is selected or the clipboard
// cannot be opened.
void CopySelectedRow(wxListCtrl* list);

using RowActivation = std::function<InspectorUi::DataActivation()>;

inline constexpr const char* kCopyRowItem = "Copy selected row";

// The menu a right click (at a screen position, or wxDefaultPosition from the keyboard) opens over the
// list: the row under the pointer is selected first, and its action, when the provider gives one, comes
// before "Copy selected row".
std::unique_ptr<wxMenu> BuildRowMenu(wxListCtrl* list, const RowActivation& activation,
                                     const wxPoint& screenPosition);
// Installs the tooltip, Ctrl+C and the context menu on the list.
void EnableRowMenu(wxListCtrl* list, RowActivation activation);

} // namespace Body
