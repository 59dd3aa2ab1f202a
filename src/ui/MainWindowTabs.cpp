// Where the main window's tabs are made and registered. Each tab joins here: create its panel as a
// child of the notebook and register it under its tab id, whose entry in the tab table
// (MainWindowRules.cpp) gives its label and the page modes it appears in. The frame shows the pages of
// the current game's page mode in notebook order, whatever the order of registration, and hands each
// tab its snapshots through the hooks: every applied snapshot, or the current one adjusted to the last
// inspection request, as the table says.
#include "ui/MainWindow.h"

#include "ui/tabs/diagnostics/DiagnosticsPanel.h"

void QuorlinFrame::RegisterProgramTabs(QuorlinFrame& frame, wxWindow* notebook) {
    using MainWindowRules::TabId;

    auto* diagnostics = new DiagnosticsPanel(notebook);
    TabHooks diagnosticsHooks;
    diagnosticsHooks.setSnapshot = [diagnostics](std::shared_ptr<const EngineSnapshot> snapshot) {
        diagnostics->SetSnapshot(std::move(snapshot));
    };
    diagnosticsHooks.applyTheme = [diagnostics] { diagnostics->ApplyTheme(); };
    frame.RegisterTab(TabId::Diagnostics, diagnostics, std::move(diagnosticsHooks));
}
