// Where the main window's tabs are made and registered. Each tab issue adds its panel here: create it
// as a child of the notebook and register it under its tab id, whose entry in the tab table
// (MainWindowRules.cpp) gives its label and the page modes it appears in. The frame shows the pages of
// the current game's page mode in notebook order, whatever the order of registration, and hands each
// tab its snapshots through the hooks, every snapshot or the request-dependent ones as the table says.
#include "ui/MainWindow.h"

#include "ui/tabs/diagnostics/DiagnosticsPanel.h"

void QuorlinFrame::RegisterProgramTabs(QuorlinFrame& frame, wxWindow* notebook) {
    auto* diagnostics = new DiagnosticsPanel(notebook);
    frame.RegisterTab(MainWindowRules::TabId::Diagnostics, diagnostics,
                      {.setSnapshot = [diagnostics](auto s) { diagnostics->SetSnapshot(std::move(s)); },
                       .applyTheme = [diagnostics] { diagnostics->ApplyTheme(); }});
}
