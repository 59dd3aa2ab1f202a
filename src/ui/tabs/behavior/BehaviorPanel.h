// The "Behavior" tab of Creatures 2: what the creature does about sleep (its state, the rest scripts 41
// and 69, their runs and what interrupted them) and about hunger (hunger chemicals, eating, attention,
// remembered food and the Eat neuron), on the pages "Sleep" and "Eating". It renders only while it is
// on screen, both pages together; the rows are BehaviorRows'. It reaches the other tabs and the game
// only through its three handlers.
#pragma once

#include "ui/tabs/learning/TabHandlers.h"

#include <wx/panel.h>

#include <cstdint>
#include <memory>
#include <optional>

struct EngineSnapshot;

namespace InspectorUi {
struct DataActivation;
struct DataRow;
} // namespace InspectorUi

class BehaviorPanel : public wxPanel {
public:
    explicit BehaviorPanel(wxWindow* parent);
    ~BehaviorPanel() override;

    // A null snapshot shows the waiting texts. The snapshot the tab holds changes nothing unless a
    // refresh is pending.
    void SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot);
    void ApplyTheme();

    void SetOpenEventHandler(ClassicTabs::OpenEventHandler handler);
    void SetShowAgentHandler(ClassicTabs::ShowAgentHandler handler);
    void SetInspectNeuronHandler(ClassicTabs::InspectNeuronHandler handler);

    // Read-back for tests: how often each page was rebuilt, whether a refresh waits for the tab to be
    // shown, and the interruption chosen last.
    int SleepRefreshCount() const;
    int EatingRefreshCount() const;
    bool RefreshPending() const;
    std::optional<std::uint32_t> SelectedInterruption() const;

private:
    struct Impl;
    // Destroyed after the child windows (the destructor destroys them first), then before the handlers.
    ClassicTabs::OpenEventHandler openEvent_;
    ClassicTabs::ShowAgentHandler showAgent_;
    ClassicTabs::InspectNeuronHandler inspectNeuron_;
    std::unique_ptr<Impl> impl_;
};
