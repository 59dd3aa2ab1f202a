// The History tab's CSV export: the whole ring, built in memory and written through a temporary file
// that replaces the chosen one only when every byte reached the disk.
#include "ui/tabs/history/HistoryPanel.h"

#include "labels/NumberFormat.h"
#include "platform/AtomicFile.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <locale>
#include <sstream>

namespace {

constexpr const char* kFailedTitle = "CSV export failed";

std::optional<wxString> AskForPath(wxWindow* parent) {
    wxFileDialog dialog(parent, "Export recorded history", wxString(), "quorlin-history.csv",
                        "CSV files (*.csv)|*.csv", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.GetPath();
}

void ShowError(wxWindow* parent, const wxString& message, const wxString& title) {
    wxMessageBox(message, title, wxOK | wxICON_ERROR, parent);
}

} // namespace

void HistoryPanel::ExportCsv() {
    if (recorder_.Empty())
        return;
    const auto choose = prompts_.choosePath ? prompts_.choosePath : AskForPath;
    const auto report = prompts_.showError ? prompts_.showError : ShowError;
    const std::optional<wxString> path = choose(this);
    if (!path || path->empty())
        return;

    std::ostringstream text;
    text.imbue(std::locale::classic());
    if (!recorder_.WriteHistoryCsv(text)) {
        report(this, "Could not create a CSV from the recorded samples.", kFailedTitle);
        return;
    }
    std::string error;
    if (!Platform::WriteFileAtomically(std::string(path->fn_str()), text.str(), error)) {
        // The system's reason after the advice: the user can then tell a full disk from a folder they
        // may not write to.
        report(this,
               "Could not save the history CSV. Check that the folder is writable and has free space.\n\n" +
                   wxString::FromUTF8(error),
               kFailedTitle);
        return;
    }
    SetStatus("Exported " + InspectorUi::FormatInteger(static_cast<std::int64_t>(recorder_.Count())) +
              " recorded samples.");
    Layout();
}
