// The Creatures 1 and 2 "Learning" tab: the reinforcement records the engine reported with the detail
// of the selected one, the goal table as a heat map beside its recent changes, and the instinct queue,
// on three pages. It renders only while it is on screen; the rows and texts are LearningRows', the
// heat map GoalHeatmap's. It reaches the other tabs and the game only through its three handlers.
#pragma once

#include "ui/tabs/learning/TabHandlers.h"

#include <wx/panel.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct EngineSnapshot;

namespace InspectorUi {
struct DataActivation;
}

class LearningPanel : public wxPanel {
public:
    explicit LearningPanel(wxWindow* parent);
    ~LearningPanel() override;

    // A null snapshot shows the waiting texts. The snapshot the tab holds changes nothing unless a
    // refresh is pending.
    void SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot);
    void ApplyTheme();

    void SetOpenEventHandler(ClassicTabs::OpenEventHandler handler);
    void SetShowAgentHandler(ClassicTabs::ShowAgentHandler handler);
    void SetInspectNeuronHandler(ClassicTabs::InspectNeuronHandler handler);

    // Read-back for tests: renders run, whether one waits for the tab to be shown, the selected record,
    // and the activation of a detail row.
    int RefreshCount() const;
    bool RefreshPending() const;
    std::optional<std::uint32_t> SelectedRecord() const;
    InspectorUi::DataActivation DetailActivation(std::uint64_t key) const;

private:
    struct Impl;
    // Destroyed after the child windows (the destructor destroys them first), then before the handlers.
    ClassicTabs::OpenEventHandler openEvent_;
    ClassicTabs::ShowAgentHandler showAgent_;
    ClassicTabs::InspectNeuronHandler inspectNeuron_;
    std::unique_ptr<Impl> impl_;
};
