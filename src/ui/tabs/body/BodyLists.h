// The Body tab's three plain report lists: rewriting them in place (a cell is set only when its text
// changes), and the copy support they get instead of a data table's: the tooltip, Ctrl+C and a
// right-click menu with "Copy selected row" and, where the list has one, the row's own action.
#pragma once

#include "ui/widgets/DataRow.h"
#include "ui/widgets/ToolkitLook.h"

#include <wx/gdicmn.h>
#include <wx/listctrl.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

class wxMenu;

namespace Body {

// A report list whose texts stay with it and are handed to the list as it paints them. A text set in
// a plain list is measured at once, in a drawing context made for it, for a column width nobody
// asks for; a reading changes a few hundred of them a second.
class TextList : public wxListCtrl {
public:
    TextList(wxWindow* parent, const wxString& name);

    // Makes the list hold exactly count rows, dropping them from the end or appending empty ones.
    void SetRowCount(long count);
    // Sets one cell and redraws its row only when its text differs; true when it changed the cell.
    bool SetCell(long row, int column, const wxString& text);
    // The number a row carries (the owner's key of its record), 0 for a row without one.
    wxUIntPtr RowData(long row) const;
    void SetRowData(long row, wxUIntPtr data);
    // The first row carrying a number, or -1.
    long FindRowData(wxUIntPtr data) const;
    // No rows and no columns.
    void ClearRowsAndColumns();

    // How many cells the list has been told of, for tests.
    int CellWrites() const { return cellWrites_; }

    // The toolkit's default look, asked once until the look changes rather than at each paint.
    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    InspectorUi::RememberedLook look_;
    std::vector<std::vector<wxString>> cells_;
    std::vector<wxUIntPtr> data_;
    int cellWrites_ = 0;
};

// Makes the list hold exactly count items, deleting from the end or appending empty ones.
void SetListRowCount(TextList* list, int count);
// Sets one cell only when its text differs; true when it changed the cell.
bool SetCellTextIfChanged(TextList* list, long row, int column, const wxString& text);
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
