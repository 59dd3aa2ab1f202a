// The Learning tab's state and controls, shared by its construction (C3LearningPanel.cpp) and its
// rendering (C3LearningRefresh.cpp).
#pragma once

#include "ui/tabs/TabLifecycle.h"
#include "ui/tabs/c3learning/C3LearningPanel.h"
#include "ui/tabs/c3learning/MonitorPages.h"
#include "ui/tabs/c3learning/SignalTable.h"
#include "ui/tabs/c3learning/TractPage.h"
#include "ui/tabs/c3learning/TractTable.h"

#include <array>
#include <memory>
#include <optional>

class wxBookCtrlEvent;

struct C3LearningPanel::Impl {
    explicit Impl(C3LearningPanel* panel);

    void BuildControls();
    void InstallHooks();
    void OnPageChanged(wxBookCtrlEvent& event);

    // The one renderer, run by the lifecycle while the tab is on screen.
    void Render();
    void ShowCommonStatus(const wxString& text);
    void RenderTracts();
    void RenderKnowledge();
    void RenderSignals();
    void RenderInstincts();

    const EngineSnapshot* Snapshot() const { return lifecycle.Snapshot().get(); }
    int SelectedPage() const;

    C3LearningPanel* owner;
    // Holds the snapshot and the pending refresh.
    Tabs::TabLifecycle lifecycle;
    wxNotebook* notebook = nullptr;
    InspectorUi::FactText* tractsStatus = nullptr;
    InspectorUi::DataTable* migratingTractsTable = nullptr;
    std::unique_ptr<C3Learning::TractTable> tracts; // migratingTractsTable's rows
    InspectorUi::DataTable* movedDendritesTable = nullptr;
    InspectorUi::FactText* knowledgeStatus = nullptr;
    InspectorUi::DataTable* knowledgeTable = nullptr;
    InspectorUi::FactText* signalsStatus = nullptr;
    std::unique_ptr<C3Learning::SignalTable> signals;
    InspectorUi::DataTable* signalsTable = nullptr; // signals' control
    InspectorUi::FactText* instinctStatus = nullptr;
    InspectorUi::DataTable* instinctTable = nullptr;
    C3Learning::WiringIndex wiring;
    C3Learning::KnowledgeTicks knowledgeTicks;
    std::array<int, 4> pageRenders{};
    // What the tracts view shows now; empty while it shows the common status.
    std::optional<C3Learning::TractPageInputs> tractsShownFor;
    int tractPageBuilds = 0;
};
