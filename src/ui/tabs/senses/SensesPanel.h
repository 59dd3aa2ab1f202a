// The "Senses" page of the main window: what the selected creature perceives and remembers. A summary,
// the room it is in (or, for Creatures 1 and 2, what it attends to), the agents it remembers per
// category (for Creatures 1 from build 6 and Creatures 2 from build 45 its object memory, sortable by
// any column), and the raw cellular-automata levels of its room. A row's pop-up menu asks the game to
// show the remembered object or to move the camera to it.
//
// It renders only while it is on screen; a snapshot taken while hidden is rendered once, when shown.
// The rules are the plain functions of SensesRows.h and SensesObjectMemory.h; this class holds the
// controls and rewrites its lists in place.
#pragma once

#include "ui/tabs/TabLifecycle.h"
#include "ui/tabs/senses/SensesRows.h"

#include <wx/panel.h>
#include <wx/scrolwin.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct EngineSnapshot;
class wxBoxSizer;
class wxCheckBox;
class wxKeyEvent;
class wxListCtrl;
class wxListEvent;
class wxSearchCtrl;
class wxSizeEvent;

namespace InspectorUi {
class ColumnFitter;
class FactText;
class WrappedText;
} // namespace InspectorUi

class SensesPanel : public wxScrolledWindow {
public:
    // Below this client width (device-independent pixels) the two lists are stacked.
    static constexpr int kStackedBelowWidth = 900;

    explicit SensesPanel(wxWindow* parent);
    ~SensesPanel() override;

    // Installed by the main window before the first snapshot; an empty one removes what needs it.
    std::function<void(std::uint32_t)> onShowInGame;
    std::function<void(std::int32_t, std::int32_t)> onMoveCamera;

    // A null snapshot is accepted: the tab shows that it waits and empties its lists.
    void SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot);
    void ApplyTheme();
    // Renders everything from the snapshot kept. (The toolkit's repaint request is a different
    // operation: wxWindow::Refresh with arguments.)
    void Refresh();
    void UpdateRememberedList();
    void UpdateObjectMemoryRows();
    void UpdateRoomSignals(const SensesInspection* reading);
    void CopySelectedRow();
    // The ordering of two object-memory rows (categories) by the current sort.
    bool CompareRows(std::size_t a, std::size_t b) const;

    // A header click on a column of the remembered list.
    void ClickColumn(int column);
    // Double click or Enter on the selected row.
    void ActivateSelectedRow();
    // The pop-up menu of an item as a right click builds it, after selecting the item.
    struct MenuEntry {
        wxString label;
        std::function<void()> action;
    };
    std::vector<MenuEntry> PrepareMenu(long item);
    // The text CopySelectedRow puts on the clipboard; empty with no selection.
    wxString SelectedRowText() const;

    // Read-back for tests.
    Senses::MemoryLayout Layout() const { return memoryLayout_; }
    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return sortAscending_; }
    const std::vector<std::size_t>& VisibleRows() const { return visibleRows_; }
    bool RefreshPending() const { return lifecycle_.RenderPending(); }
    bool ListsStacked() const;
    bool SignalsShown() const;
    int RememberedProportion() const;
    const wxString& NoteText() const;

private:
    void BuildControls();
    void SwitchLayout(Senses::MemoryLayout layout);
    void ApplyListsOrientation(int clientWidth);
    const EngineSnapshot* Current() const { return lifecycle_.Snapshot().get(); }
    long RememberedSelectionKey() const;
    void RewriteRemembered(const std::vector<Senses::ListRow>& rows);
    void ShowMenu(long item);

    void OnSize(wxSizeEvent& event);
    void OnSearch(wxCommandEvent& event);
    void OnRememberedOnly(wxCommandEvent& event);
    void OnIncludeZero(wxCommandEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnItemRightClick(wxListEvent& event);
    void OnListKeyDown(wxKeyEvent& event);
    void OnCopyButton(wxCommandEvent& event);

    InspectorUi::FactText* summaryText_ = nullptr;
    InspectorUi::FactText* roomContextText_ = nullptr;
    InspectorUi::WrappedText* noteText_ = nullptr;
    std::unique_ptr<InspectorUi::ColumnFitter> rememberedFitter_;
    std::unique_ptr<InspectorUi::ColumnFitter> signalsFitter_;
    wxListCtrl* rememberedList_ = nullptr;
    wxListCtrl* signalsList_ = nullptr;
    wxSearchCtrl* searchBox_ = nullptr;
    wxCheckBox* rememberedOnlyCheck_ = nullptr;
    wxCheckBox* includeZeroCheck_ = nullptr;
    wxBoxSizer* listsSizer_ = nullptr;
    std::vector<std::size_t> visibleRows_;
    bool needsFit_ = true;
    Senses::MemoryLayout memoryLayout_ = Senses::MemoryLayout::Agents;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    // Holds the snapshot and renders it while the page is on screen.
    Tabs::TabLifecycle lifecycle_;
};
