// "Export event log as CSV...": the current creature's event log, built in memory and written through
// a temporary file that replaces the chosen one only when every byte reached the disk.
#include "ui/MainWindowImpl.h"

#include "describe/EventLogCommand.h"
#include "platform/AtomicFile.h"

#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <ctime>

namespace {

// Cancelling gives nullopt, on which the export ends silently. The dialog itself asks before an
// existing file is replaced, so the export does not ask again.
std::optional<wxString> AskForPath(wxWindow* parent, const wxString& defaultName) {
    wxFileDialog dialog(parent, "Export event log", wxString(), defaultName, "CSV files (*.csv)|*.csv",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.GetPath();
}

void ShowError(wxWindow* parent, const wxString& message, const wxString& title) {
    wxMessageBox(message, title, wxOK | wxICON_ERROR, parent);
}

// std::tm counts years from 1900, so 2024 becomes 124; months start at 0 in both types and need no
// shift. The weekday, day of the year and daylight-saving fields stay zero.
std::tm LocalNow() {
    const wxDateTime::Tm now = wxDateTime::Now().GetTm();
    std::tm local{};
    local.tm_year = now.year - 1900;
    local.tm_mon = static_cast<int>(now.mon);
    local.tm_mday = now.mday;
    local.tm_hour = now.hour;
    local.tm_min = now.min;
    local.tm_sec = now.sec;
    return local;
}

} // namespace

// Replaces both prompts together; one left empty falls back to its default at export.
void QuorlinFrame::SetEventLogPrompts(EventLogPrompts prompts) {
    impl_->eventLogPrompts = std::move(prompts);
}

void QuorlinFrame::UpdateEventLogItem() {
    Impl& m = *impl_;
    // A Creatures 1 or 2 build that captures the detail sections, or an engine with the monitor.
    m.fileMenu->Enable(MainWindowIds::kExportEventLog,
                       m.pageModeState.buildCapable || (m.current && m.current->monitorSupported));
}

void QuorlinFrame::OnExportEventLog(wxCommandEvent&) {
    Impl& m = *impl_;
    // The file dialog runs an event loop in which the poll timer can replace `m.current`. This
    // copy keeps the proposed name and the exported events from one snapshot.
    const std::shared_ptr<const EngineSnapshot> snapshot = m.current;
    const Describe::EventLogSource source = Describe::FindEventLog(snapshot.get());
    if (!source.available) {
        SetTransientStatus(source.statusMessage);
        return;
    }
    const auto choose = m.eventLogPrompts.choosePath ? m.eventLogPrompts.choosePath : AskForPath;
    const auto report = m.eventLogPrompts.showError ? m.eventLogPrompts.showError : ShowError;
    const std::optional<wxString> path =
        choose(this, Describe::EventLogFileName(source.creatureName, LocalNow()));
    if (!path || path->empty())
        return;

    // Built only after a path is chosen, so a cancelled export does no work.
    const Describe::EventLogFile file = Describe::MakeEventLogFile(*snapshot);
    if (!file.written) {
        SetTransientStatus("Export failed: " + file.error);
        return;
    }
    std::string error;
    // A failed write is reported in an error box, while the earlier failures only appear in the
    // status line.
    if (!Platform::WriteFileAtomically(std::string(path->fn_str()), file.bytes, error)) {
        report(this, "Could not save the event log.\n\n" + wxString::FromUTF8(error), "Export failed");
        return;
    }
    SetTransientStatus(wxString::Format("Exported %zu events to %s", file.eventCount, *path));
}
