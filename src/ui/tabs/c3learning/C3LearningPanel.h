// The "Learning" page of the main window for Creatures 3 / Docking Station: a notebook of four views
// of how the creature learns. "Migrating tracts" lists the dendrites of the tracts that migrate with
// their wiring and weight changes, and the dendrites seen to move; "Dream knowledge" what the dream
// calculation recorded per drive; "Learning signals" the stimuli, drive requests, instincts and
// reinforcements of the monitor log; "Instincts" the instinct queue.
//
// The tab is lazy: it renders only while it is on screen, and then only the page that is selected;
// the other pages keep what they last showed until they are selected. It reaches other tabs and the
// game only through the handlers the main window installs.
#pragma once

#include <wx/panel.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

struct EngineSnapshot;
class wxNotebook;

namespace InspectorUi {
class DataTable;
class FactText;
} // namespace InspectorUi

namespace C3Learning {
class WiringIndex;
class SignalLog;
class TractTable;
} // namespace C3Learning

class C3LearningPanel : public wxPanel {
public:
    using ShowAgentHandler = std::function<void(std::uint32_t agent)>;
    using InspectNeuronHandler = std::function<void(std::int32_t lobe, std::int32_t neuron)>;
    using OpenEventHandler = std::function<void(std::uint64_t logId, std::uint64_t captureIndex)>;
    using ViewChangedHandler = std::function<void()>;

    explicit C3LearningPanel(wxWindow* parent);
    ~C3LearningPanel() override;

    // A different snapshot (null included), or any snapshot while a refresh is pending, is stored and
    // rendered; the snapshot already held does nothing.
    void SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot);
    void ApplyTheme();

    void SetShowAgentHandler(ShowAgentHandler handler);
    void SetInspectNeuronHandler(InspectNeuronHandler handler);
    void SetOpenEventHandler(OpenEventHandler handler);
    // Called after the selected view changed and was rendered.
    void SetViewChangedHandler(ViewChangedHandler handler);

    // While the "Migrating tracts" view is selected (or none is), the tab wants tract captures.
    bool ShowsMigratingTracts() const;

    // Read-back for tests.
    wxNotebook* Views() const;
    InspectorUi::FactText* StatusOf(int page) const;
    InspectorUi::DataTable* TableNamed(const wxString& name) const;
    bool RefreshPending() const;
    // How many times each view was rendered.
    const std::array<int, 4>& PageRenders() const;
    // How many of the tracts view's renders built its rows and status (the others found the same
    // capture as the last).
    int TractPageBuilds() const;
    const C3Learning::WiringIndex& Wiring() const;
    const C3Learning::SignalLog& Signals() const;
    // The rows of "Migrating tracts", which stay with the tab.
    const C3Learning::TractTable& Tracts() const;

    struct Impl;

private:
    // The main window's handlers outlive the implementation: it is destroyed first, after the child
    // windows.
    ShowAgentHandler showAgent_;
    InspectNeuronHandler inspectNeuron_;
    OpenEventHandler openEvent_;
    ViewChangedHandler viewChanged_;
    std::unique_ptr<Impl> impl_;
};
