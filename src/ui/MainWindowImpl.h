// The main window's state, shared by the files that implement it (construction and tabs, toolbar,
// menus, snapshot flow, controls and status line).
#pragma once

#include "engine/model/SteadyClock.h"
#include "ui/BrainScanFrame.h"
#include "ui/MainWindow.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace MainWindowIds {
inline constexpr int kPollTimer = 6001;
inline constexpr int kRefreshTimer = 6002;
inline constexpr int kCreatureChoice = 6003;
inline constexpr int kRefreshIntervalChoice = 6004;
inline constexpr int kPauseGame = 6005;
inline constexpr int kStep = 6006;
inline constexpr int kNewBrainWindow = 6007;
inline constexpr int kAlwaysOnTop = 6008;
inline constexpr int kGameC3 = 6009;
inline constexpr int kGameC2 = 6010;
inline constexpr int kGameC1 = 6011;
inline constexpr int kCaosSocket = 6012;
inline constexpr int kReconnect = 6013;
inline constexpr int kFindGame = 6014;
inline constexpr int kReloadLabels = 6015;
inline constexpr int kOpenLabelFolder = 6016;
inline constexpr int kExportHistory = 6017;
inline constexpr int kExportEventLog = 6018;
inline constexpr int kAppearanceSystem = 6019;
inline constexpr int kAppearanceLight = 6020;
inline constexpr int kAppearanceDark = 6021;
inline constexpr int kFirstTab = 6022;
inline constexpr int kLastTab = 6037;
} // namespace MainWindowIds

// The maker's web address, shown in the About box.
inline constexpr const char* kMakerWebAddress = "https://harrowfield.net/quorlin/";
// The program's version, from the project's in the top CMakeLists.txt.
inline constexpr const char* kVersion = QUORLIN_VERSION;

struct QuorlinFrame::Impl {
    struct PageEntry {
        MainWindowRules::TabId id;
        wxWindow* panel = nullptr;
        TabHooks hooks;
    };

    explicit Impl(QuorlinFrame& frame, std::shared_ptr<MainWindowSession> session)
        : session(std::move(session)), pollTimer(&frame, MainWindowIds::kPollTimer),
          refreshTimer(&frame, MainWindowIds::kRefreshTimer) {}

    const PageEntry* EntryOf(MainWindowRules::TabId id) const {
        for (const PageEntry& entry : pages)
            if (entry.id == id)
                return &entry;
        return nullptr;
    }
    // The tab of the notebook's selected page, none when no page is selected.
    std::optional<MainWindowRules::TabId> VisibleTab() const {
        const int selection = notebook ? notebook->GetSelection() : wxNOT_FOUND;
        if (selection == wxNOT_FOUND)
            return std::nullopt;
        wxWindow* page = notebook->GetPage(static_cast<std::size_t>(selection));
        for (const PageEntry& entry : pages)
            if (entry.panel == page)
                return entry.id;
        return std::nullopt;
    }

    std::shared_ptr<MainWindowSession> session;
    std::shared_ptr<const EngineSnapshot> current;
    std::optional<CreatureIdentity> pinned;
    wxString pinnedLabel;
    std::vector<std::optional<CreatureIdentity>> creatureEntries;
    wxTimer pollTimer;
    wxTimer refreshTimer;
    int refreshInterval = 500;
    bool closing = false;
    bool staleSet = false;
    std::uint64_t staleSequence = 0;
    InspectionRequest lastInspection;
    bool tabBuilding = false;
    // UpdateInspection was called while the tabs were being handed a snapshot and did nothing.
    bool inspectionDeferred = false;
    bool registering = false;
    bool updatesPaused = false;
    std::uint64_t showSerial = 0;
    std::int32_t showAgent = 0;
    MainWindowRules::PageMode lastPageMode = MainWindowRules::PageMode::NoGame;
    MainWindowRules::PageModeState pageModeState;

    // The toolbar.
    wxPanel* toolbar = nullptr;
    wxChoice* creatureChoice = nullptr;
    wxButton* showInGame = nullptr;
    wxPanel* engineGroup = nullptr;
    wxChoice* engineChoice = nullptr;
    wxChoice* refreshIntervalChoice = nullptr;
    wxButton* pauseGame = nullptr;
    wxButton* step = nullptr;
    wxToggleButton* pauseUpdates = nullptr;
    wxButton* refresh = nullptr;
    std::vector<EngineChoice> engineChoices;

    // The status line.
    wxStatusBar* statusBar = nullptr;
    wxString cachedField1;
    int cachedField2Width = -1;
    // The last text of fields 1 and 2 whose width was measured, and that width (-1: none yet).
    wxString measuredText[3];
    int measuredWidth[3] = {-1, -1, -1};
    // Whether every digit takes the same room in the status line's font, also beside the marks the
    // clock and age texts put around them (-1: not yet known).
    int equalDigits = -1;
    wxString transientMessage;
    std::int64_t transientExpiry = 0;

    wxNotebook* notebook = nullptr;
    std::vector<PageEntry> pages; // notebook order
    wxMenu* fileMenu = nullptr;
    EventLogPrompts eventLogPrompts;
    wxMenu* viewMenu = nullptr;
    wxMenu* gameMenu = nullptr;
    std::vector<int> tabMenuIds;

    // How the last opener of the label folder failed, told on the thread that waits for it and shown by
    // the next poll: the window never waits for the opener, and a closed window is told nothing.
    struct OpenerFailure {
        std::mutex lock;
        std::optional<std::string> text;
    };
    std::shared_ptr<OpenerFailure> openerFailure = std::make_shared<OpenerFailure>();
    // The connection notice last shown and the connection it came with: each is shown once.
    std::string shownNotice;
    std::uint64_t shownNoticeGeneration = 0;
};

// The frame's Brain Scan windows, in child order.
std::vector<BrainScanFrame*> BrainScanWindows(wxWindow* frame);

// The text colour of a toolbar control for the theme in force: the theme's text colour while it is
// enabled, none (the toolkit's own) while it is disabled. On GTK a colour set on a control holds in every
// state, so a disabled button would look exactly like an enabled one.
void ThemeToolbarText(wxWindow* control);
// Enables or disables a toolbar control with the text colour that goes with its state.
void EnableToolbarControl(wxWindow* control, bool enable);
