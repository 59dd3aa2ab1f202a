/*
 * Shows the rows of BuildDiagnosticRows in a two-column list and copies the selected one to the
 * clipboard. Snapshots, theme changes and refreshes all go through lifecycle_, which calls back
 * into Rebuild when the list is to be brought up to date. Rebuild compares the new rows with the
 * list and writes the differences, so that line i of the list matches rows_[i]. The button, item
 * activation, the context menu and Ctrl+C all end in CopySelectedRow, which relies on that match
 * and reads from rows_, not from the list.
 */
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
// Key-down events report a letter key by its upper-case code, with or without Shift, so one value
// is enough.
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
      lifecycle_(this, {Tabs::Rendering::WhileShown, false, Tabs::ThemeWalk::DirectChildren},
                 [this] { Rebuild(); }) {
    list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL,
                           wxDefaultValidator, "Diagnostic fields");
    list_->InsertColumn(0, "Field", wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
    list_->InsertColumn(1, "Current value", wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
    fitter_ = std::make_unique<InspectorUi::ColumnFitter>(list_);

    auto* copy = new wxButton(this, wxID_COPY, kCopyLabel);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Proportion 1 gives the list all spare height; the button below keeps its own.
    sizer->Add(list_, 1, wxEXPAND | wxALL, FromDIP(kBorder));
    sizer->Add(copy, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(kBorder));
    SetSizer(sizer);

    copy->Bind(wxEVT_BUTTON, &DiagnosticsPanel::OnCopyButton, this);
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &DiagnosticsPanel::OnItemActivated, this);
    list_->Bind(wxEVT_CONTEXT_MENU, &DiagnosticsPanel::OnContextMenu, this);
    // Bound to the list itself, because key events do not travel up to the parent window.
    list_->Bind(wxEVT_KEY_DOWN, &DiagnosticsPanel::OnListKeyDown, this);

    ApplyTheme();
    // Has to stay last: it can lead to Rebuild, which uses list_ and fitter_.
    Refresh();
}

// Defined here because the header only forward-declares ColumnFitter, and unique_ptr needs the
// complete type to delete it.
DiagnosticsPanel::~DiagnosticsPanel() = default;

void DiagnosticsPanel::SetSnapshot(std::shared_ptr<const EngineSnapshot> next) {
    lifecycle_.SetSnapshot(std::move(next));
}

void DiagnosticsPanel::ApplyTheme() {
    lifecycle_.ApplyTheme();
}

void DiagnosticsPanel::Refresh() {
    lifecycle_.Render();
}

void DiagnosticsPanel::Rebuild() {
    ++refreshCount_;
    rows_ = BuildDiagnosticRows(lifecycle_.Snapshot().get());

    // Read before any line is changed or deleted; afterwards the selected line could already hold
    // another field.
    wxString remembered;
    if (const long selected = FirstSelected(list_); selected >= 0)
        remembered = list_->GetItemText(selected, 0);

    // Only what differs is written, so an unchanged snapshot costs the list nothing. The list is not
    // frozen: each write only marks its line for the next frame, and on GTK a freeze lays a window over
    // the list whose removal redraws all of it and its header, changed or not.
    bool changed = false;
    const long count = static_cast<long>(rows_.size());
    // Removes from the end, so the lines that stay keep their indices.
    while (list_->GetItemCount() > count) {
        list_->DeleteItem(list_->GetItemCount() - 1);
        changed = true;
    }
    bool selectionPlaced = false;
    for (long i = 0; i < count; ++i) {
        const DiagnosticRow& row = rows_[static_cast<std::size_t>(i)];
        // A new line starts empty and gets its texts from the comparison below, like an existing
        // one.
        if (i >= list_->GetItemCount()) {
            list_->InsertItem(i, wxString());
            changed = true;
        }
        for (int column = 0; column < 2; ++column) {
            const wxString& text = column == 0 ? row.first : row.second;
            if (list_->GetItemText(i, column) != text) {
                list_->SetItem(i, column, text);
                ++cellWrites_;
                changed = true;
            }
        }
        // The selection follows the field name; a name shown twice keeps it on the first.
        const bool select = !selectionPlaced && !remembered.empty() && row.first == remembered;
        selectionPlaced = selectionPlaced || select;
        const bool selected = list_->GetItemState(i, wxLIST_STATE_SELECTED) != 0;
        if (select != selected) {
            list_->SetItemState(i, select ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
            ++cellWrites_;
        }
    }
    if (changed)
        fitter_->Refit();
}

wxString DiagnosticsPanel::CopyText(const DiagnosticRow& row) {
    return row.first + ": " + row.second;
}

void DiagnosticsPanel::CopySelectedRow() {
    const long selected = FirstSelected(list_);
    if (selected < 0 || static_cast<std::size_t>(selected) >= rows_.size())
        return;
    wxClipboard* clipboard = wxTheClipboard;
    // Open fails while another program holds the clipboard; the copy is then dropped without a
    // message.
    if (clipboard == nullptr || !clipboard->Open())
        return;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    clipboard->SetData(new wxTextDataObject(CopyText(rows_[static_cast<std::size_t>(selected)])));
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
    // Blocks until the menu is closed, so the local menu outlives its use. Dismissing it returns
    // another ID and copies nothing.
    if (list_->GetPopupMenuSelectionFromUser(menu) == wxID_COPY)
        CopySelectedRow();
}

void DiagnosticsPanel::OnListKeyDown(wxKeyEvent& event) {
    if (event.ControlDown() && event.GetKeyCode() == kKeyC) {
        CopySelectedRow();
        return;
    }
    // Every other key is passed on, or the list would lose its own arrow-key navigation.
    event.Skip();
}
