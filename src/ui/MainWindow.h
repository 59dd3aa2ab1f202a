// The program's main window: the toolbar row, the notebook of tabs, the status line and the menus. It
// pulls the session's latest snapshot on a 100 ms timer, shows the tabs of the snapshot's game, hands
// the snapshots to the tabs and collects from them what they want captured.
#pragma once

#include "ui/MainWindowRules.h"
#include "ui/MainWindowSession.h"
#include "ui/widgets/ToolkitLook.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QuorlinFrame : public wxFrame {
public:
    // How a tab takes part: each hook may be empty.
    struct TabHooks {
        // Null clears the tab.
        std::function<void(std::shared_ptr<const EngineSnapshot>)> setSnapshot;
        std::function<void()> applyTheme;
        // What the tab asks the reader to capture, for the target's game; empty: the needs of the tab's
        // entry in the tab table.
        std::function<CaptureNeeds(GameKind target)> captureNeeds;
        // Tells the tab that automatic updates are paused or resumed.
        std::function<void(bool)> setUpdatesPaused;
    };
    // Creates the tabs as children of the notebook and registers each with RegisterTab.
    using TabRegistrar = std::function<void(QuorlinFrame& frame, wxWindow* notebook)>;

    // The window of the program's tabs (RegisterProgramTabs); tests register their own.
    QuorlinFrame(const wxString& title, std::shared_ptr<MainWindowSession> session,
                 const TabRegistrar& registerTabs = RegisterProgramTabs);
    ~QuorlinFrame() override;

    // How "Export event log as CSV..." asks for the file (given the proposed name) and reports a file
    // that could not be saved; the defaults are the save-file dialog and an error message box. Tests
    // replace them.
    struct EventLogPrompts {
        std::function<std::optional<wxString>(wxWindow* parent, const wxString& defaultName)> choosePath;
        std::function<void(wxWindow* parent, const wxString& message, const wxString& title)> showError;
    };
    void SetEventLogPrompts(EventLogPrompts prompts);

    // The tabs that exist, each with its page masks (MainWindowTabs.cpp).
    static void RegisterProgramTabs(QuorlinFrame& frame, wxWindow* notebook);
    // Adds a tab to the page table; it is shown in the page modes of its entry in the tab table. Only
    // while the tabs are registered, during construction.
    void RegisterTab(MainWindowRules::TabId id, wxWindow* panel, TabHooks hooks);

    // One poll: applies the session's latest snapshot when it may be shown, then brings the inspection
    // request and the controls up to date. The poll timer runs it every 100 ms.
    void Poll();

    // Shows the text in the status line's message field for 5 seconds or as long as given (a text the
    // field cuts short is shown whole in the status line's own tooltip).
    void SetTransientStatus(const wxString& text,
                            std::chrono::milliseconds shownFor = std::chrono::milliseconds(5000));
    // Switches the session to another target or back to discovery; a target the session refuses is
    // reported in the status line.
    void ChangeTarget(const CreatureConnection::EngineTarget& target, bool discover);
    void SetUpdatesPaused(bool paused);
    std::uint64_t SubmitCommand(const EngineCommand& command);
    void ShowInGame(std::uint32_t agentId);

    // Functions the tabs are given to reach the frame.
    void UpdateInspection();
    void OpenNeuron(std::int32_t lobe, std::int32_t neuron);
    // Shows one event in the Events tab of its game: selects that tab's page when the notebook holds
    // it, then asks the tab (the Creatures 1 and 2 tab by kind letter and sequence, the Creatures 3 /
    // Docking Station tab by log and the event's number in it). False when the tab is not registered
    // or its log holds no such event. MainWindowEvents.cpp.
    bool OpenClassicEvent(char kind, std::uint32_t sequence);
    bool OpenC3Event(std::uint64_t logId, std::uint64_t captureIndex);
    void MoveCamera(std::int32_t x, std::int32_t y);

    // The toolkit's default look of the window, asked once until the look changes: every paint of
    // any window inside asks for it too.
    wxVisualAttributes GetDefaultAttributes() const override;

    struct Impl;

private:
    // Construction and tabs (MainWindow.cpp).
    void OnNotebookPageChanged(wxEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    bool IsTabBuilding() const;
    void RebuildPages(MainWindowRules::PageMode mode);
    // The toolbar (MainWindowToolbar.cpp).
    void CreateToolbar(wxSizer* frameSizer);
    void OnShowCreatureButton(wxCommandEvent& event);
    void OnEngineChoice(wxCommandEvent& event);
    void OnPauseGame(wxCommandEvent& event);
    void OnStep(wxCommandEvent& event);
    // The menus (MainWindowMenus.cpp).
    void CreateMenuBar();
    void RebuildTabMenu();
    void OnGameMenu(wxCommandEvent& event);
    void OnAppearanceMenu(wxCommandEvent& event);
    void OnGoToTab(wxCommandEvent& event);
    void OnNewBrainWindow(wxCommandEvent& event);
    void OnAlwaysOnTop(wxCommandEvent& event);
    void OnReloadLabels(wxCommandEvent& event);
    void OnOpenLabelFolder(wxCommandEvent& event);
    void OnExportHistory(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    // The event-log export (MainWindowEventLog.cpp).
    void OnExportEventLog(wxCommandEvent& event);
    void UpdateEventLogItem();
    // The snapshot flow (MainWindowSnapshots.cpp).
    void OnPollTimer(wxTimerEvent& event);
    void OnRefreshTimer(wxTimerEvent& event);
    void ApplySnapshot(std::shared_ptr<const EngineSnapshot> snapshot);
    void UpdateCreatureChoice();
    void RefreshSnapshotState();
    void OnCreatureChoice(wxCommandEvent& event);
    void OnRefreshIntervalChoice(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void ApplyTheme();
    // The controls and the status line (MainWindowStatus.cpp).
    void UpdateControls();
    void UpdateEngineList();
    void UpdateStatusLine();
    void UpdateLayout();

    std::unique_ptr<Impl> impl_;
    InspectorUi::RememberedLook look_;
};
