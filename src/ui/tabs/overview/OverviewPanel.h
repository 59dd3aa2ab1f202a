// The "Overview" page of the main window: the selected creature at a glance. A title, the identity
// facts, two large fact cards, seventeen fact rows (only those the current game and build can fill
// are shown), a warning when brain and motor system attend to different things, the instinct queue
// of Creatures 1 and 2, and the drive bars, highest first, each with its recent history.
//
// It takes every snapshot the main window applies and records the drive history from each, but
// refreshes its controls only while it is on screen: a snapshot that arrives while another page is
// shown is rendered once, when the page is shown again. Narrower than 940 pixels the drives stand
// below the facts instead of beside them.
#pragma once

#include "ui/tabs/TabLifecycle.h"
#include "ui/tabs/overview/DriveHistory.h"
#include "ui/tabs/overview/OverviewCards.h"
#include "ui/tabs/overview/OverviewFacts.h"

#include <wx/panel.h>
#include <wx/scrolwin.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

struct EngineSnapshot;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxSizeEvent;
class wxStaticText;

namespace InspectorUi {
class DataTable;
class FactText;
class WrappedText;
} // namespace InspectorUi

namespace Overview {
class DriveRow;
class ValueText;
} // namespace Overview

class OverviewPanel : public wxScrolled<wxPanel> {
public:
    // Below this client width (device-independent pixels) the two columns are stacked.
    static constexpr int kStackedBelowWidth = 940;

    explicit OverviewPanel(wxWindow* parent);
    ~OverviewPanel() override;

    // The main window's show-in-game action: moves the game's camera to the agent.
    std::function<void(std::int32_t)> onShowInGame;

    // A null snapshot (the user chose another creature) shows the no-creature form and keeps the
    // drive history.
    void SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot);
    void ApplyTheme();
    // Fills every control from the current snapshot. (The toolkit's repaint request is a different
    // operation: wxWindow::Refresh with arguments.)
    void Refresh();

    struct FactRow {
        wxPanel* panel = nullptr;
        Overview::ValueText* value = nullptr;
    };
    // With visible false it does nothing: the row keeps its text and this refresh hides it.
    void SetRowValue(Overview::FactRowId row, const wxString& text, bool visible);

    // Read-back for tests.
    bool RefreshPending() const { return lifecycle_.RenderPending(); }
    std::uint64_t RefreshCount() const { return refreshCount_; }
    std::uint64_t LayoutCount() const { return layoutCount_; }
    const Overview::DriveHistory& History() const { return history_; }
    std::int32_t ShowTargetAgent() const { return showTargetAgent_; }
    int ColumnsOrientation() const;
    int ColumnProportion(int column) const; // 0 facts, 1 drives
    Overview::DriveRow* DriveRowAt(std::size_t index) const { return driveRows_[index]; }

private:
    void BuildControls();
    wxPanel* BuildFactsColumn();
    wxPanel* BuildDrivesColumn();
    // The refresh proper, run by the lifecycle.
    void RefreshControls();
    void UpdateFacts();
    // Returns whether any drive row was shown or hidden.
    bool UpdateDrives();
    void FitToContents();

    void OnSize(wxSizeEvent& event);
    void OnShowZeroDrives(wxCommandEvent& event);
    void OnShowTarget(wxCommandEvent& event);

    // Keeps the current snapshot and renders it while the tab is on screen, or once when it is next
    // shown.
    Tabs::TabLifecycle lifecycle_;
    wxStaticText* title_ = nullptr;
    InspectorUi::FactText* identity_ = nullptr;
    wxPanel* factsColumn_ = nullptr;
    wxPanel* drivesColumn_ = nullptr;
    wxBoxSizer* columnsSizer_ = nullptr;
    std::array<Overview::FactCard, 2> cards_;
    wxButton* showTarget_ = nullptr;
    std::array<FactRow, Overview::kFactRowCount> rows_;
    InspectorUi::WrappedText* attentionWarning_ = nullptr;
    Overview::ValueText* instinctHeading_ = nullptr;
    InspectorUi::DataTable* instinctTable_ = nullptr;
    wxCheckBox* showZeroDrives_ = nullptr;
    std::array<Overview::DriveRow*, 20> driveRows_{};
    Overview::DriveHistory history_;
    std::int32_t showTargetAgent_ = 0;
    std::array<bool, Overview::kFactRowCount> rowsSet_{};
    bool showTargetVisible_ = false;
    bool instinctQueueVisible_ = false;
    std::array<bool, 2> cardVisible_{};
    bool layoutPending_ = true;
    // Set while the tab changes its own controls; its handlers then do nothing.
    bool updating_ = false;
    std::uint64_t refreshCount_ = 0;
    std::uint64_t layoutCount_ = 0;
};
