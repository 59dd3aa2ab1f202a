#include "ui/app/QuorlinApp.h"

#include "ui/theme/ControlStyle.h"

#include "platform/Memory.h"
#include "session/EngineSession.h"
#include "ui/app/AppStartup.h"
#include "ui/app/AppearanceSetting.h"
#include "ui/app/CommandLine.h"
#include "ui/app/Settings.h"
#include "ui/app/SettingsMigration.h"
#include "ui/app/UserFolders.h"

#include <wx/confbase.h>
#include <wx/msgdlg.h>
#include <wx/msgout.h>

#include <exception>

QuorlinApp::QuorlinApp() = default;
QuorlinApp::~QuorlinApp() = default;

bool QuorlinApp::Initialize(int& argc, wxChar** argv) {
    Theme::KeepScrollBarsShown();
    return wxApp::Initialize(argc, argv);
}

bool QuorlinApp::OnInit() {
    Platform::KeepFreedMemoryForReuse();
    SetAppName(Settings::kApplicationName);
    SetVendorName(Settings::kVendorName);
    Settings::InstallSettings();
    if (!wxApp::OnInit())
        return helpShown_; // the usage was asked for: OnRun ends the program at once, with success
    Settings::ApplyStoredAppearance();

    try {
        AppStartup::ShowMainWindow(initialTarget_, autoDiscovery_, session_);
    } catch (const std::exception& error) {
        wxMessageBox(wxString::FromUTF8(error.what()), "Quorlin could not start", wxOK | wxICON_ERROR);
        return false;
    }
    return true;
}

int QuorlinApp::OnRun() {
    return helpShown_ ? 0 : wxApp::OnRun();
}

int QuorlinApp::OnExit() {
    if (helpShown_)
        return wxApp::OnExit(); // nothing was read or changed, so nothing is written back
    if (session_) {
        const CreatureConnection::EngineTarget target = session_->CurrentTarget();
        CommandLine::SaveEngineTarget(*wxConfigBase::Get(), target);
        session_->Stop();
    }
    session_.reset();
    // Written here rather than when the toolkit deletes the configuration, so that a failure can still
    // be shown to the user.
    wxString error;
    if (!Settings::FlushSettings(error))
        wxMessageBox("Your settings could not be saved: " + error, "Quorlin", wxOK | wxICON_ERROR);
    return wxApp::OnExit();
}

void QuorlinApp::OnInitCmdLine(wxCmdLineParser& parser) {
    wxApp::OnInitCmdLine(parser);
    CommandLine::DeclareOptions(parser);
}

bool QuorlinApp::OnCmdLineParsed(wxCmdLineParser& parser) {
    if (!wxApp::OnCmdLineParsed(parser))
        return false;
    return CommandLine::TakeInitialTarget(parser, *wxConfigBase::Get(), initialTarget_, autoDiscovery_);
}

bool QuorlinApp::OnCmdLineHelp(wxCmdLineParser& parser) {
    // Asked for, the usage is the program's output, not an error report: standard output, exit code 0.
    wxMessageOutputStderr toStdout(stdout);
    wxMessageOutput* previous = wxMessageOutput::Set(&toStdout);
    parser.Usage();
    wxMessageOutput::Set(previous);
    helpShown_ = true;
    return false;
}
