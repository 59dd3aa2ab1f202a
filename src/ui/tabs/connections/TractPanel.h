// The "Connections" page of the main window: the tracts of a captured Creatures 3 / Docking Station
// brain. The user picks a tract, the main window has it read, and the reading shows the tract's
// update order, its two ends, its behaviour flags and its dendrites, which an endpoint neuron filter
// narrows and a column click orders. A right click on a dendrite offers its two neurons to the Brain
// tab. Creatures 2 has no tracts: the page says so and shows nothing else.
//
// The main window hands it snapshots only while it is the visible page; one that arrives while it is
// hidden is rendered when the page is next shown.
#pragma once

#include "ui/tabs/TabLifecycle.h"
#include "ui/tabs/connections/DendriteTable.h"
#include "ui/tabs/connections/TractRules.h"

#include <wx/panel.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct BrainConnections;
struct EngineSnapshot;
class wxBoxSizer;
class wxChoice;
class wxListEvent;
class wxScrolledWindow;
class wxSizer;
class wxStaticText;
class wxTextCtrl;

namespace InspectorUi {
class FactText;
}

class TractPanel : public wxPanel {
public:
    using TractSelected = std::function<void(std::optional<std::int32_t>)>;

    TractPanel(wxWindow* parent, TractSelected onTractSelected);
    ~TractPanel() override;

    // The Brain tab's inspection of a neuron (lobe, neuron); may be empty.
    std::function<void(std::int32_t, std::int32_t)> onInspectNeuron;

    // Must run on the user-interface thread; null means no snapshot.
    void SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot);
    void ApplyTheme();
    // The tract the main window has read while this is the visible page.
    std::optional<std::int32_t> SelectedTract() const { return selectedTract_; }

    // What a right click on a row keeps until the menu's choice: the snapshot and the two neurons.
    struct Inspection {
        std::shared_ptr<const EngineSnapshot> snapshot;
        std::int32_t sourceLobe = 0;
        std::int32_t sourceNeuron = 0;
        std::int32_t destinationLobe = 0;
        std::int32_t destinationNeuron = 0;
    };
    // Selects the item's row and notes its neurons; empty when the row cannot be inspected.
    std::optional<Inspection> PrepareInspection(long item);
    // Runs the menu's choice (0 source, 1 destination, anything else dismissed) unless the snapshot
    // shown now is no longer a later reading of the same creature.
    void FinishInspection(const Inspection& inspection, int choice);

    // Read-back for tests.
    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return ascending_; }
    std::int32_t SelectedDendrite() const { return selectedDendrite_; }
    int LayoutStateValue() const { return layoutState_; }
    const Connections::DendriteTable& Dendrites() const { return *dendrites_; }
    void ClickColumn(int column);

private:
    struct DetailRow {
        wxStaticText* label = nullptr;
        wxStaticText* value = nullptr;
    };
    void BuildControls();
    wxSizer* DetailGrid(wxWindow* parent, const std::vector<std::pair<wxString, wxString>>& rows,
                        std::vector<wxStaticText*>& values);
    void ApplySnapshot(std::shared_ptr<const EngineSnapshot> snapshot);
    void Render();
    void RefreshDendrites();
    void UpdateLayoutState(const BrainDump::Tract* current);
    void SetValueLabel(wxStaticText* label, const wxString& text);

    void OnTractChoice(wxCommandEvent& event);
    void OnFilterChanged(wxCommandEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnItemSelected(wxListEvent& event);
    void OnItemRightClick(wxListEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);

    TractSelected onTractSelected_;
    std::shared_ptr<const BrainConnections> mergedConnections_;
    Connections::TractSummaries summaries_;
    std::optional<std::int32_t> selectedTract_;
    std::int32_t selectedDendrite_ = -1;
    int sortColumn_ = 0;
    bool ascending_ = true;
    bool updating_ = false;
    int layoutState_ = -1;

    wxScrolledWindow* content_ = nullptr;
    wxBoxSizer* contentSizer_ = nullptr;
    wxChoice* tractChoice_ = nullptr;
    wxChoice* endpointChoice_ = nullptr;
    wxTextCtrl* endpointFilter_ = nullptr;
    InspectorUi::FactText* captureStatus_ = nullptr;
    InspectorUi::FactText* filterStatus_ = nullptr;
    wxStaticText* updateOrder_ = nullptr;
    std::array<std::vector<wxStaticText*>, 2> endpointValues_; // lobe, neurons, dendrites per pass
    std::vector<wxStaticText*> behaviourValues_;
    std::vector<wxStaticText*> detailLabels_;
    wxSizer* tractRow_ = nullptr;
    wxSizer* updateSection_ = nullptr;
    wxSizer* endpointSection_ = nullptr;
    wxSizer* behaviourSection_ = nullptr;
    wxSizer* filterRow_ = nullptr;
    std::unique_ptr<Connections::DendriteTable> dendrites_;
    // Declared last: it may render at once, so everything above must exist.
    std::unique_ptr<Tabs::TabLifecycle> lifecycle_;
};
