/*
 * Takes a decided connection target to a visible main window and gathers the start-up problems
 * worth telling the user. The label stores get their data folders before the session and the
 * window are created, and the notice is built after that, since it asks the stores for their load
 * problems. A failure at any step goes on to the caller once the window, if there is one, has been
 * destroyed.
 */
#include "ui/app/AppStartup.h"

#include "labels/GameLabels.h"
#include "labels/LabelStore.h"
#include "session/EngineSession.h"
#include "ui/MainWindow.h"
#include "ui/app/Settings.h"
#include "ui/app/UserFolders.h"

#include <wx/stdpaths.h>

#include <chrono>
#include <string>
#include <vector>

namespace AppStartup {

namespace {

inline constexpr const char* kWindowTitle = "Quorlin - " QUORLIN_VERSION;

// Longer than a command's message: the window has only just opened when it is shown.
constexpr std::chrono::seconds kNoticeShownFor{20};

} // namespace

wxString StartupNotice() {
    std::vector<wxString> parts;
    if (const wxString settings = Settings::SettingsNotice(); !settings.empty())
        parts.push_back(settings);
    std::vector<std::string> refused;
    for (LabelStore* store : {&C2Labels(), &C1Labels(), &C3Labels()}) {
        for (std::string& problem : store->LoadProblems())
            refused.push_back(std::move(problem));
    }
    if (!refused.empty()) {
        // One refused line gets the singular text; two lines, a and b, give "Label file lines were
        // not read: a; b".
        wxString labels =
            refused.size() == 1 ? "A label file line was not read: " : "Label file lines were not read: ";
        for (std::size_t i = 0; i < refused.size(); ++i)
            labels += (i == 0 ? "" : "; ") + wxString::FromUTF8(refused[i]);
        parts.push_back(labels);
    }
    wxString notice;
    for (const wxString& part : parts)
        notice += (notice.empty() ? "" : " ") + part;
    return notice;
}

QuorlinFrame* ShowMainWindow(const CreatureConnection::EngineTarget& target, bool autoDiscovery,
                             std::shared_ptr<EngineSession>& session) {
    QuorlinFrame* frame = nullptr;
    try {
        const std::string executable = wxStandardPaths::Get().GetExecutablePath().utf8_string();
        const std::string dataFolder = Settings::UserLabelFolder();
        // The folders are made before FindDataFolder is given their path.
        Settings::CreateUserLabelFolders(dataFolder);
        for (LabelStore* store : {&C2Labels(), &C1Labels(), &C3Labels()})
            FindDataFolder(*store, executable, dataFolder);
        session = std::make_shared<EngineSession>(target, CatalogueLoader{}, autoDiscovery);
        frame = new QuorlinFrame(kWindowTitle, std::make_shared<SessionFor<EngineSession>>(session));
        frame->Show();
        if (const wxString notice = StartupNotice(); !notice.empty())
            frame->SetTransientStatus(notice, kNoticeShownFor);
    } catch (...) {
        // Frames are removed with Destroy rather than delete, so that the toolkit can finish
        // events still pending for them. The pointer is still null when the failure came before or
        // inside the frame's constructor. `session` keeps its value if it was already set.
        if (frame != nullptr)
            frame->Destroy();
        throw;
    }
    return frame;
}

} // namespace AppStartup
