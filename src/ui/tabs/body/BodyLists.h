// The Body tab's three plain report lists: rewriting them in place (a cell is set only when its text
// changes), and the copy support they get instead of a data table's: the tooltip, Ctrl+C and a
// right-click menu with "Copy selected row" and, where the list has one, the row's own action.
#pragma once

#include "ui/widgets/DataRow.h"
#include "ui/widgets/ListLinePainter.h"
#include "ui/widgets/ToolkitLook.h"

#include <wx/gdicmn.h>
#include <wx/listctrl.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

class wxMenu;

namespace Body {

// The rows a list's vertical scroll range covers for `needed` rows, when it covered `held` rows until
// now and its window shows `inSight` rows. A new range makes the toolkit lay the whole window out and
// draw it again, and with zero values hidden the number of chemicals changes at most readings: rows
// that all fit cover a window's worth (there is no scroll bar either way), and a range that holds
// every row with at most kSpareScrollRows to spare stays as it was; else it covers the rows and half
// that spare, so that a count moving a little up and down leaves it alone.
inline constexpr int kSpareScrollRows = 6;
int HeldScrollRows(int needed, int held, int inSight);

// A report list whose texts stay with it and are handed to the list as it paints them. A text set in
// a plain list is measured at once, in a drawing context made for it, for a column width nobody
// asks for; a reading changes a few hundred of them a second. Its scroll range follows HeldScrollRows.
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
    // The rows the vertical scroll range covers now (0 before the list first set it).
    int ScrollRows() const { return scrollRows_; }

    // The list sets its range here whenever its rows or columns changed.
    void SetScrollbars(int pixelsPerUnitX, int pixelsPerUnitY, int noUnitsX, int noUnitsY, int xPos = 0,
                       int yPos = 0, bool noRefresh = false) override;

    // Whether the list draws its rows itself (the default) or leaves them to the toolkit's list, for
    // tests that compare the two; and how many paints of the rows it has made itself.
    void SetOwnPaint(bool own) { painter_.SetOwnPaint(own); }
    int OwnPaints() const { return painter_.OwnPaints(); }
    // The window the rows are drawn in, below the header.
    wxWindow* RowsWindow() const { return painter_.ItemWindow(); }

    // The toolkit's default look, asked once until the look changes rather than at each paint.
    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    InspectorUi::RememberedLook look_;
    InspectorUi::ListLinePainter painter_;
    std::vector<std::vector<wxString>> cells_;
    std::vector<wxUIntPtr> data_;
    int cellWrites_ = 0;
    int scrollRows_ = 0;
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
