// The table control most inspector tabs show their records in: an optional filter row, a virtual
// report list and a one-line status label. Owners hand it whole rows on every update; it keeps the
// user's filter, sort, selection and scroll position across updates, can follow the newest entry of a
// growing log, and reports selection and activation back through hooks. The rules live in
// DataTableModel, TableText and FilterRules; this class holds the controls and moves them.
//
// A table of many rows that change together (a tract's dendrites) keeps them with its owner instead
// (DataTableOptions::ownerRows): the owner orders them and the table asks for the texts of the cells
// it paints, so an update costs the same for a hundred rows as for a hundred thousand.
#pragma once

#include "ui/widgets/ColumnFitter.h"
#include "ui/widgets/DataRow.h"
#include "ui/widgets/DataTableModel.h"
#include "ui/widgets/ListLinePainter.h"
#include "ui/widgets/TableText.h"

#include <wx/listctrl.h>
#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class wxBoxSizer;
class wxCheckBox;
class wxSearchCtrl;
class wxStaticText;
class wxKeyEvent;
class wxMouseEvent;

namespace InspectorUi {

class DataTable : public wxPanel {
public:
    // Names the panel name + " table", the list name, the filter box name + " filter" and the follow
    // box name + " follow newest".
    DataTable(wxWindow* parent, const wxString& name, std::vector<DataColumn> columns,
              DataTableOptions options);
    ~DataTable() override;

    // Hooks, set by the owner at any time; an empty hook is skipped.
    std::function<void(const DataRow&)> onRowSelected;
    std::function<void()> onSelectionCleared;
    // The user's filter text has filtered the rows anew (stored rows only; owner rows have their own).
    std::function<void()> onFilterApplied;
    std::function<DataActivation(const DataRow&)> activationForRow;
    std::function<void(std::uint32_t)> showAgentInGame;
    std::function<wxString(std::uint32_t)> agentLabel;

    void ApplyTheme();

    // Replaces the whole content. keepView: the rows continue what is shown (same record stream), so
    // the selection and scroll position stay; otherwise the selection goes and the list returns to
    // the top unless Follow is ticked. Rows equal to the stored ones cost nothing.
    void SetRows(std::vector<DataRow> rows, bool keepView);
    // Log mode: drops the dropCount oldest rows and appends rows at the end.
    void AppendRows(std::size_t dropCount, std::vector<DataRow> rows);

    // Owner rows: the list shows `count` items, in the owner's order, and asks `cell` for the text of
    // each cell it paints. The items are redrawn, the selection is left to the owner (one beyond a
    // smaller count is cleared), and the columns are not fitted: see FitOwnerColumns.
    using CellText = std::function<wxString(std::size_t item, int column)>;
    void SetOwnerRows(std::size_t count, CellText cell);
    // Fits the columns to the owner's sample texts, one list per column; the content key tells the
    // fitter whether the content changed, which lets it narrow columns.
    void FitOwnerColumns(const std::vector<std::vector<wxString>>& samples, std::uint64_t contentKey);

    // Owner rows that the owner filters, sorts and keeps in view: what the list shows after an update,
    // and where. The selection moves to `selection` (none for -1); while Follow is ticked `newest` is
    // scrolled into view, otherwise `anchor` becomes the top item, or the first item with toTop.
    struct OwnerView {
        std::size_t count = 0;
        bool filteredOut = false; // rows exist but none passes the filter
        long selection = -1;
        long anchor = -1;
        long newest = -1;
        bool toTop = false;
    };
    void SetOwnerView(const OwnerView& view, CellText cell);
    // Owner rows: the key and agents of an item's row, which the hooks and the context menu get (without
    // it an item's key is its position), and the item that shows a key (-1 for none), for
    // SelectRowByKey.
    std::function<void(std::size_t item, DataRow& row)> ownerRowIdentity;
    std::function<long(std::uint64_t key)> ownerItemOfKey;
    // Owner rows: the sample texts of every column, for the fit that follows a change of the list's
    // width; without it the columns keep their widths then.
    std::function<std::vector<std::vector<wxString>>()> ownerColumnSamples;
    // Owner rows with ownerFilterAndSort: the filter text changed; a column's header was clicked.
    std::function<void(const wxString& filterText)> onOwnerFilterChanged;
    std::function<void(int column)> onOwnerColumnClicked;
    wxString FilterText() const;
    bool FollowTicked() const;
    // The key of the row a list item shows.
    std::optional<std::uint64_t> KeyOfItem(long item) const;
    bool IsUserSized(int column) const { return fitter_->IsUserSized(column); }
    // Whether the owner's columns were last fitted for this content key.
    bool FittedFor(std::uint64_t contentKey) const {
        return fitter_->HasHash() && fitter_->Hash() == contentKey;
    }
    // The number of items the list shows.
    std::size_t ShownCount() const;
    bool SelectRowByKey(std::uint64_t key, bool scrollIntoView);
    void SetColumnTitle(int column, const wxString& title);
    // Sets the filter box's text without its change notification, then filters.
    void SetFilterText(const wxString& text);
    // Automatic height between minimumRows and maximumRows rows; maximumRows 0 turns it off.
    void SetRowLimits(int minimumRows, int maximumRows);

    // The shown rows (or the selected one) as tab-separated text under a header line.
    wxString FormatRows(bool selectedOnly) const;
    void CopyToClipboard(bool selectedOnly);

    // The context menu for a list item as the right-click builds it (selecting the item's row first),
    // and what choosing one of its entries does. ShowMenu pops this model up.
    std::vector<ContextMenuEntry> PrepareContextMenu(long item);
    void RunMenuEntry(const ContextMenuEntry& entry);

    // Read-back for owners and tests.
    const DataTableModel& Model() const { return model_; }
    const std::vector<DataColumn>& Columns() const { return columns_; }
    wxListCtrl* GetList() const;
    long SelectedItem() const;
    // A header click on a column.
    void ClickColumn(int column);
    // The list's header window (null when it has none) and item area, and the tooltip the header
    // shows at an x position of the header window.
    wxWindow* HeaderWindow() const;
    wxWindow* ListBody() const;
    wxString HeaderTooltipAt(int x) const;
    // What the list would show as the row tooltip for an item.
    wxString RowTooltipFor(long item) const;

    struct Counters {
        int rebuilds = 0;     // view rebuilds
        int redraws = 0;      // list redraw requests
        int fits = 0;         // column fits
        int widthChanges = 0; // fits that changed a column's width
        int itemRedraws = 0;  // items drawn again one by one, as the only ones in sight that changed
    };
    const Counters& UpdateCounters() const { return counters_; }

    // Whether the table paints the list's items itself (the default) or leaves them to the toolkit's
    // list, for tests that compare the two; and how many paints of the items it has made itself.
    void SetOwnPaint(bool own) { painter_.SetOwnPaint(own); }
    int OwnPaints() const { return painter_.OwnPaints(); }
    // Cells the table has drawn itself so far.
    long CellsDrawn() const { return painter_.CellsDrawn(); }

private:
    class List;

    void Refilter();
    void RebuildKeepingSelection();
    void RebuildView(std::optional<std::uint64_t> keepKey, const std::vector<std::uint64_t>& anchors);
    std::vector<std::uint64_t> VisibleRowKeys() const;
    // Absolute numbers of the rows from the top visible item through one more than a page.
    std::vector<std::uint64_t> VisibleAbsoluteRows() const;
    // Fits after SetRows replaced the rows at these stored positions only.
    void FitChangedColumns(std::vector<std::size_t> positions);
    std::optional<std::uint64_t> SelectedKey() const;
    // changed: the stored positions of the only rows that differ from what the list shows, when the
    // view itself stayed (only those of them in sight are drawn again); null to draw every row in sight.
    void ApplyView(std::optional<std::uint64_t> keepKey, const std::vector<std::uint64_t>& anchors,
                   const std::vector<std::size_t>* changed = nullptr);
    void ApplyAutomaticHeight();
    void RedrawItems();
    void FitColumns();
    // Fits the columns to these samples; on a change of width the list is laid out at once.
    void ApplyFit(const std::vector<std::vector<wxString>>& samples, bool allowShrinking);
    // The generic list lays itself out again in its idle time after a new item count or column width,
    // and a paint that comes first (the toolkit paints before it idles) draws nothing and asks for
    // another: laid out now, the list is painted once for the update.
    void LayOutListNow();
    void UpdateHeaderTooltips();
    void ShowMenu(long item);
    void ShowStatus(const wxString& status);
    // The row a list item shows: a stored row, or one made from the owner's cells (valid until the
    // next call). Null when the item shows no row.
    const DataRow* RowForItem(long item) const;

    void OnFilterText(wxCommandEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnColumnEndDrag(wxListEvent& event);
    void OnItemSelected(wxListEvent& event);
    void OnItemDeselected(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnItemRightClick(wxListEvent& event);
    void OnListMotion(wxMouseEvent& event);
    void OnListKey(wxKeyEvent& event);
    void OnHeaderMotion(wxMouseEvent& event);
    void OnChildMotion(wxMouseEvent& event);
    void OnListSize(wxSizeEvent& event);
    void OnPanelSize(wxSizeEvent& event);

    std::vector<DataColumn> columns_;
    DataTableOptions options_;
    DataTableModel model_;
    List* list_ = nullptr;
    std::unique_ptr<ColumnFitter> fitter_;
    wxSearchCtrl* filterBox_ = nullptr;
    wxCheckBox* followBox_ = nullptr;
    // The row of the filter box; the follow box sits at its end, or below it while the panel is too
    // narrow for both.
    wxBoxSizer* filterRow_ = nullptr;
    bool followBelow_ = false;
    // The list's width at the last fit for its room, and whether a fit for a new width is queued.
    int fittedRoom_ = -1;
    bool roomFitPosted_ = false;
    wxStaticText* statusLabel_ = nullptr;
    bool hasHeaderTooltips_ = false;
    int minimumRows_ = 0;
    int maximumRows_ = 0;
    bool updating_ = false;
    long hoveredRow_ = -1;
    int headerTipColumn_ = -1;
    DataActivation menuActivation_;
    Counters counters_;
    CellText ownerCell_;
    std::size_t ownerCount_ = 0;
    mutable DataRow ownerRow_;
    // A table whose rows all change at each reading spends most of its time drawing them: its lines
    // are drawn by the painter, each text measured once; the header is the list's own.
    ListLinePainter painter_;
};

} // namespace InspectorUi
