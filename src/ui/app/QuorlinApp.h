// The application object: builds everything the program needs at start-up, in a fixed order, and
// writes the connection target back to the settings at exit.
#pragma once

#include "engine/model/EngineTarget.h"

#include <wx/app.h>
#include <wx/cmdline.h>

#include <memory>

class EngineSession;

class QuorlinApp : public wxApp {
public:
    QuorlinApp();
    ~QuorlinApp() override;

    // Before the toolkit starts, while the process has one thread: what GTK reads from the environment
    // (the scroll bars, Theme::KeepScrollBarsShown).
    bool Initialize(int& argc, wxChar** argv) override;
    // Names, settings, command line, appearance, then the data folders, the label stores, the engine
    // session and the main window; false ends the program.
    bool OnInit() override;
    // Saves the target, stops the session and writes the settings file, reporting a failed write.
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    // --help: the usage on the standard output, and the program ends with success.
    bool OnCmdLineHelp(wxCmdLineParser& parser) override;
    int OnRun() override;

private:
    bool helpShown_ = false;
    std::shared_ptr<EngineSession> session_;
    CreatureConnection::EngineTarget initialTarget_;
    bool autoDiscovery_ = true;
};

wxDECLARE_APP(QuorlinApp);
