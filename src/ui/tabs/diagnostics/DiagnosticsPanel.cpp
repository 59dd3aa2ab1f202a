#include "ui/tabs/diagnostics/DiagnosticsPanel.h"

#include "engine/model/EngineSnapshot.h"
#include "ui/widgets/ColumnFitter.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>

namespace {

constexpr int kBorder = 16; // device-independent pixels
constexpr int kKeyC = 67;
const char* const kCopyLabel = "Copy selected row";

long FirstSelected(const wxListCtrl* list) {
    return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

} // namespace

DiagnosticsPanel::DiagnosticsPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
              "Diagnostics"),
      // The Diagnostics tab themes only itself and its direct children: the list colours its own parts.
      lifecycle(this, {Tabs::Rendering::WhileShown, false, Tabs::ThemeWalk::DirectChildren},
                [this] { Rebuild(); }) {
    list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL,
                          wxDefaultValidator, "Diagnostic fields");
    list->InsertColumn(0, "Field", wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
    list->InsertColumn(1, "Current value", wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
    fitter = std::make_unique<InspectorUi::ColumnFitter>(list);

    auto* copy = new wxButton(this, wxID_COPY, kCopyLabel);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND | wxALL, FromDIP(kBorder));
    sizer->Add(copy, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(kBorder));
    SetSizer(sizer);

    copy->Bind(wxEVT_BUTTON, &DiagnosticsPanel::OnCopyButton, this);
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &DiagnosticsPanel::OnItemActivated, this);
    list->Bind(wxEVT_CONTEXT_MENU, &DiagnosticsPanel::OnContextMenu, this);
    list->Bind(wxEVT_KEY_DOWN, &DiagnosticsPanel::OnListKeyDown, this);

    ApplyTheme();
    Refresh();
}

DiagnosticsPanel::~DiagnosticsPanel() = default;

void DiagnosticsPanel::SetSnapshot(std::shared_ptr<const EngineSnapshot> next) {
    lifecycle.SetSnapshot(std::move(next));
}

void DiagnosticsPanel::ApplyTheme() {
    lifecycle.ApplyTheme();
}

void DiagnosticsPanel::Refresh() {
    lifecycle.Render();
}

void DiagnosticsPanel::Rebuild() {
    ++refreshCount;
    rows = BuildDiagnosticRows(lifecycle.Snapshot().get());

    wxString remembered;
    if (const long selected = FirstSelected(list); selected >= 0)
        remembered = list->GetItemText(selected, 0);

    // Only what differs is written, so an unchanged snapshot costs the list nothing.
    bool changed = false;
    list->Freeze();
    const long count = static_cast<long>(rows.size());
    while (list->GetItemCount() > count) {
        list->DeleteItem(list->GetItemCount() - 1);
        changed = true;
    }
    bool selectionPlaced = false;
    for (long i = 0; i < count; ++i) {
        const DiagnosticRow& row = rows[static_cast<std::size_t>(i)];
        if (i >= list->GetItemCount()) {
            list->InsertItem(i, wxString());
            changed = true;
        }
        for (int column = 0; column < 2; ++column) {
            const wxString& text = column == 0 ? row.first : row.second;
            if (list->GetItemText(i, column) != text) {
                list->SetItem(i, column, text);
                ++cellWrites;
                changed = true;
            }
        }
        // The selection follows the field name; a name shown twice keeps it on the first.
        const bool select = !selectionPlaced && !remembered.empty() && row.first == remembered;
        selectionPlaced = selectionPlaced || select;
        const bool selected = list->GetItemState(i, wxLIST_STATE_SELECTED) != 0;
        if (select != selected) {
            list->SetItemState(i, select ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
            ++cellWrites;
        }
    }
    list->Thaw();
    if (changed)
        fitter->Refit();
}

wxString DiagnosticsPanel::CopyText(const DiagnosticRow& row) {
    return row.first + ": " + row.second;
}

void DiagnosticsPanel::CopySelectedRow() {
    const long selected = FirstSelected(list);
    if (selected < 0 || static_cast<std::size_t>(selected) >= rows.size())
        return;
    wxClipboard* clipboard = wxTheClipboard;
    if (clipboard == nullptr || !clipboard->Open())
        return;
    clipboard->SetData(new wxTextDataObject(CopyText(rows[static_cast<std::size_t>(selected)])));
    clipboard->Close();
}

void DiagnosticsPanel::OnCopyButton(wxCommandEvent&) {
    CopySelectedRow();
}

void DiagnosticsPanel::OnItemActivated(wxListEvent&) {
    CopySelectedRow();
}

void DiagnosticsPanel::OnContextMenu(wxContextMenuEvent&) {
    wxMenu menu;
    menu.Append(wxID_COPY, kCopyLabel);
    if (list->GetPopupMenuSelectionFromUser(menu) == wxID_COPY)
        CopySelectedRow();
}

void DiagnosticsPanel::OnListKeyDown(wxKeyEvent& event) {
    if (event.ControlDown() && event.GetKeyCode() == kKeyC) {
        CopySelectedRow();
        return;
    }
    event.Skip();
}
