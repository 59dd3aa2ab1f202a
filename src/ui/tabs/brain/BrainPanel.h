// The Brain tab of the main window, and the whole content of a Brain Scan window: the brain map with
// its options and legends beside a notebook of details (the selected neuron, its connections and
// pathways, its lobe, all lobes), and the fire and set-state commands. The panel holds only its
// implementation (BrainPanelImpl.h), which the owner windows reach for what they capture and pause.
#pragma once

#include "session/CommandSender.h"

#include <wx/scrolwin.h>

#include <cstdint>
#include <memory>
#include <string>

struct EngineSnapshot;
class wxSysColourChangedEvent;

// In a short window the tab scrolls rather than squeeze its map to a strip.
class BrainPanel : public wxScrolledWindow {
public:
    explicit BrainPanel(wxWindow* parent);
    ~BrainPanel() override;

    // Must run on the user-interface thread. The same snapshot twice changes nothing; null clears.
    void SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot);
    void ApplyTheme();
    // Selects the neuron (stored even when it does not fit the brain shown) and brings the Neuron page
    // to the front; true when the neuron is in the brain.
    bool SelectNeuron(std::int32_t lobe, std::int32_t neuron);
    // The token of the selected lobe, empty without one.
    std::string SelectedLobeToken() const;
    // Selects neuron 0 of the first lobe with this token; false without a brain or such a lobe.
    bool SelectLobe(const std::string& token);
    // An empty sender removes it.
    void SetCommandSender(CommandSender sender);

    struct Impl;
    Impl& Internals() { return *impl_; }
    const Impl& Internals() const { return *impl_; }

private:
    void OnSysColourChanged(wxSysColourChangedEvent& event);

    Impl* impl_ = nullptr;
};
