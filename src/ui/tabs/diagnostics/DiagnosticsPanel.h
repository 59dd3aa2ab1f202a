// The "Diagnostics" page of the main window: every raw field of the current snapshot in a two-column
// list, the selected field kept selected across refreshes, and the selected row copied as
// "field: value". It takes every snapshot the main window applies, but while it is not on screen it
// only keeps the latest one and renders it once it is shown.
#pragma once

#include "ui/tabs/TabLifecycle.h"
#include "ui/tabs/diagnostics/DiagnosticFields.h"

#include <wx/panel.h>

#include <cstdint>
#include <memory>

struct EngineSnapshot;
class wxContextMenuEvent;
class wxKeyEvent;
class wxListCtrl;
class wxListEvent;

namespace InspectorUi {
class ColumnFitter;
}

class DiagnosticsPanel : public wxPanel {
public:
    explicit DiagnosticsPanel(wxWindow* parent);
    ~DiagnosticsPanel() override;

    // A null snapshot clears the view to the waiting row.
    void SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot);
    void ApplyTheme();
    // Rebuilds the rows and rewrites the list in place: the toolkit's repaint request is a different
    // operation (wxWindow::Refresh with arguments).
    void Refresh();
    void CopySelectedRow();

    // The one line the clipboard receives for a row.
    static wxString CopyText(const DiagnosticRow& row);

    // Read-back for tests: the rows last built, how many times they were built, and how many list
    // cells (and selection states) were written.
    const DiagnosticRows& Rows() const { return rows_; }
    bool RefreshPending() const { return lifecycle_.RenderPending(); }
    std::uint64_t RefreshCount() const { return refreshCount_; }
    std::uint64_t CellWrites() const { return cellWrites_; }

private:
    void OnCopyButton(wxCommandEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnListKeyDown(wxKeyEvent& event);
    void Rebuild();

    wxListCtrl* list_ = nullptr;
    std::unique_ptr<InspectorUi::ColumnFitter> fitter_;
    DiagnosticRows rows_;
    // Holds the snapshot and renders it while the page is on screen.
    Tabs::TabLifecycle lifecycle_;
    std::uint64_t refreshCount_ = 0;
    std::uint64_t cellWrites_ = 0;
};
