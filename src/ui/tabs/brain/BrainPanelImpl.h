// The Brain panel's controls and state, shared by the files that implement it: the facade and the
// path of a snapshot (BrainPanel.cpp), the construction of the controls (BrainPanelLayout.cpp), the
// game configuration and the neuron, lobe and all-lobes pages with the neuron commands
// (BrainPanelPages.cpp), and the map's lines, the connections and pathways pages and the connection
// menu (BrainPanelConnections.cpp). The owner windows read what the panel needs captured and set
// `onViewChanged` and `updatesPaused` here.
#pragma once

#include "engine/model/EngineSnapshot.h"
#include "session/CommandSender.h"
#include "ui/tabs/CaptureNeeds.h"
#include "ui/tabs/TabLifecycle.h"
#include "ui/tabs/brain/BrainMap.h"
#include "ui/tabs/brain/BrainPanel.h"
#include "ui/tabs/brain/BrainPanelRules.h"
#include "ui/tabs/brain/ConnectionMenu.h"
#include "ui/tabs/brain/ConnectionQueries.h"
#include "ui/tabs/brain/Legend.h"
#include "ui/tabs/brain/LineSelection.h"
#include "ui/tabs/brain/NeuronCommands.h"
#include "ui/tabs/brain/PathwayTree.h"

#include <wx/gdicmn.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class wxBookCtrlEvent;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxNotebook;
class wxPanel;
class wxSizer;
class wxSpinCtrl;
class wxSplitterWindow;
class wxStaticText;
class wxTextCtrl;

namespace InspectorUi {
class DataTable;
class FactText;
class WrappedText;
struct DataColumn;
struct DataTableOptions;
} // namespace InspectorUi

struct BrainPanel::Impl {
    explicit Impl(BrainPanel* owner);
    ~Impl();

    // The owner's side.
    std::int32_t RequiredCaptureLevel() const;
    std::optional<std::int32_t> RequestedLobe() const;
    void ResolvePendingMenu();
    // What the owner adds to its inspection request for this panel.
    BrainNeeds Needs() const;

    // The path of a snapshot and of a selection (BrainPanel.cpp).
    void ApplySnapshot(std::shared_ptr<const EngineSnapshot> next);
    void SelectNeuronAt(const std::optional<BrainView::Selection>& next, bool scroll);
    void Render(); // UpdateStatus, RenderDetails, RebuildLines
    void UpdateStatus();
    void RenderDetails();
    BrainView::DetailsPage CurrentPage() const;
    bool SelectionValid() const;
    void NotifyOwner();
    void ShowPage(wxWindow* page);

    // Construction (BrainPanelLayout.cpp).
    void BuildControls();
    void BuildOptionRow(wxSizer* main);
    wxWindow* BuildMapPanel(wxWindow* parent);
    void BuildNeuronPage();
    void BuildConnectionsPage();
    void BuildPathwaysPage();
    void BuildLobePage();
    void BindControls();

    // Game configuration, pages and commands (BrainPanelPages.cpp).
    void ConfigureForGame(GameKind game, bool endpoints);
    InspectorUi::DataTable* ReplaceTable(InspectorUi::DataTable* table, const wxString& name,
                                         std::vector<InspectorUi::DataColumn> columns,
                                         InspectorUi::DataTableOptions options);
    void RenderNeuronPage();
    void RenderLobePage();
    void RenderAllLobesPage();
    void UpdateCommandControls();
    void FireNeuron();
    void SetNeuronState();
    void ShowStateValue();
    void RecordCommand(std::uint64_t id, const wxString& message);
    void SetNote(const wxString& text);
    BrainView::CommandInputs CommandState() const;

    // The map's lines, the connections and pathways pages and the connection menu
    // (BrainPanelConnections.cpp).
    void RebuildLines();
    void QueueLines();
    void RenderConnectionsPage();
    void RenderPathwaysPage();
    void ShowConnectionMenu(wxPoint point);
    wxString TooltipTitle(const BrainView::Selection& cell) const;
    void BindConnectionSide();
    BrainView::LineOptions LineOptionsNow() const;
    void TogglePathwayRow(std::uint64_t rowId, std::optional<bool> wanted);
    void RunMenuItem(const BrainView::ConnectionMenuItem& item);
    void PopUpMenu(const BrainView::ConnectionMenuModel& menu, wxPoint point);
    void OnPathwayKey(wxKeyEvent& event);
    void OnPathwayLeftDown(wxMouseEvent& event);

    // Handlers.
    void OnMetricChoice(wxCommandEvent& event);
    void OnConnectionsChoice(wxCommandEvent& event);
    void OnFilterOption(wxCommandEvent& event);
    void OnLineOption(wxCommandEvent& event);
    void OnZoomOut(wxCommandEvent& event);
    void OnZoomIn(wxCommandEvent& event);
    void OnZoomFit(wxCommandEvent& event);
    void OnDetailsPageChanged(wxBookCtrlEvent& event);
    void OnFireButton(wxCommandEvent& event);
    void OnSetButton(wxCommandEvent& event);
    void OnStateChoice(wxCommandEvent& event);
    void OnIncludeOutgoing(wxCommandEvent& event);
    void OnActiveOnly(wxCommandEvent& event);
    void ZoomAboutCentre(double zoom);
    // In a short window the tab scrolls; the splitter keeps the least height of the map and of the
    // Neuron page with its table.
    void KeepSplitterHeight();
    void RelayOutOwner();
    // The status line takes room only while it has something to say.
    void ShowStatusLine(bool shown);
    // A check box of the owner window's own (a Brain Scan window's "Always on top"), under the map
    // options' check boxes.
    wxCheckBox* AddOptionCheck(const wxString& label, const wxString& name);
    // Below the line of option check boxes while they share a line of the option row with a choice,
    // so that they take no line of their own; beside it while they stand alone on one.
    void ArrangeOptionChecks();

    BrainPanel* owner;

    // Controls.
    wxChoice* metricChoice = nullptr;
    InspectorUi::FactText* statusFacts = nullptr;
    // The wrapping row of map options, and the check boxes at its end: a line of them, and the window's
    // own below that line or beside it.
    wxSizer* optionRow = nullptr;
    wxBoxSizer* optionChecks = nullptr;
    BrainView::BrainMap* map = nullptr;
    wxChoice* connectionsChoice = nullptr;
    wxChoice* measureChoice = nullptr;
    wxChoice* drawingChoice = nullptr;
    wxChoice* directionChoice = nullptr;
    wxChoice* strengthChoice = nullptr;
    std::array<wxCheckBox*, 2> typeChecks{};
    wxCheckBox* activeSourcesCheck = nullptr;
    wxStaticText* zoomLabel = nullptr;
    BrainView::Legend* legendKeys = nullptr;
    BrainView::Legend* legendScale = nullptr;
    wxSplitterWindow* splitter = nullptr;
    wxNotebook* details = nullptr;
    wxPanel* neuronPage = nullptr;
    wxPanel* connectionsPage = nullptr;
    wxPanel* lobePage = nullptr;
    InspectorUi::WrappedText* neuronTitle = nullptr;
    wxButton* fireButton = nullptr;
    wxSpinCtrl* fireStrength = nullptr;
    wxChoice* stateChoice = nullptr;
    wxTextCtrl* stateValue = nullptr;
    wxButton* setButton = nullptr;
    wxBoxSizer* fireRow = nullptr;
    wxBoxSizer* setRow = nullptr;
    InspectorUi::WrappedText* stimulusNote = nullptr;
    InspectorUi::DataTable* neuronTable = nullptr;
    InspectorUi::FactText* connectionSummary = nullptr;
    wxCheckBox* includeOutgoing = nullptr;
    InspectorUi::WrappedText* connectionNote = nullptr;
    InspectorUi::DataTable* connectionTable = nullptr;
    InspectorUi::WrappedText* lobeTitle = nullptr;
    InspectorUi::FactText* lobeSummary = nullptr;
    wxCheckBox* activeOnly = nullptr;
    InspectorUi::DataTable* lobeNeuronsTable = nullptr;
    InspectorUi::DataTable* lobePropertiesTable = nullptr;
    InspectorUi::DataTable* allLobesTable = nullptr;
    wxPanel* pathwaysPage = nullptr;
    InspectorUi::FactText* pathwaySummary = nullptr;
    InspectorUi::WrappedText* pathwayNote = nullptr;
    InspectorUi::DataTable* pathwaysTable = nullptr;

    // State.
    std::shared_ptr<const EngineSnapshot> snapshot;
    std::optional<BrainView::LastCommand> lastCommand;
    CommandSender commandSender;
    BrainView::GameSetup setup; // what the controls are configured for; no game at construction
    std::optional<BrainView::Selection> selection;
    std::optional<BrainView::BrainKey> brainKey;
    std::function<void()> onViewChanged;
    bool notifySuppressed = false;
    bool updatesPaused = false;
    bool menuPending = false;
    BrainView::Selection pendingMenuNeuron;
    wxPoint pendingMenuPoint;
    // One line rebuild for any number of requests before the event loop runs again.
    std::unique_ptr<BrainView::CoalescedCall> lineQueue;
    std::optional<std::uint64_t> highlightedPathwayRow;
    std::optional<BrainView::Selection> lobeGridSelection;
    // The connection side's caches and the pathway tree (BrainPanelConnections.cpp).
    BrainView::PathwayGraphCache pathwayGraphs;
    mutable BrainView::ConnectionIndex connectionIndex; // the tooltip title reads it too
    BrainView::PathwayTreeState pathways;
    std::optional<BrainView::Selection> connectionsRendered;
    // How a connection menu is shown; tests put a recorder here instead of the modal popup.
    std::function<void(const BrainView::ConnectionMenuModel&, wxPoint)> showMenu;
    int lineRebuilds = 0; // read back by tests
    // Renders while the panel is on screen and once when it is next shown (a page switch sends the
    // page no show event on GTK). Made last: it may render at once.
    std::unique_ptr<Tabs::TabLifecycle> lifecycle;
};
