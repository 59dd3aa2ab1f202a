// The menu bar and its commands.
#include "labels/NumberFormat.h"
#include "ui/MainWindowImpl.h"

#include "labels/GameLabels.h"
#include "labels/LabelStore.h"
#include "platform/ShellOpen.h"
#include "session/EngineSession.h"
#include "ui/tabs/brain/BrainPanel.h"
#include "ui/tabs/history/HistoryPanel.h"
#include "ui/theme/Appearance.h"

#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>

// Builds each menu, binds its commands to the frame and installs the bar last. The File, Game and
// View menus are kept in Impl as plain pointers: once SetMenuBar has run, the frame owns the bar
// and, through it, the menus, so nothing here deletes them.
void QuorlinFrame::CreateMenuBar() {
    using namespace MainWindowIds;
    Impl& m = *impl_;
    auto* bar = new wxMenuBar;

    m.fileMenu = new wxMenu;
    m.fileMenu->Append(kExportHistory, "Export history as CSV...");
    Bind(wxEVT_MENU, &QuorlinFrame::OnExportHistory, this, kExportHistory);
    m.fileMenu->Append(kExportEventLog, "Export event log as CSV...");
    Bind(wxEVT_MENU, &QuorlinFrame::OnExportEventLog, this, kExportEventLog);
    m.fileMenu->AppendSeparator();
    m.fileMenu->Append(wxID_CLOSE, "Close\tCtrl+W");
    // Close(false) does not force the close, so a close handler is still able to veto it.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Close(false); }, wxID_CLOSE);
    bar->Append(m.fileMenu, "&File");

    m.gameMenu = new wxMenu;
    m.gameMenu->AppendRadioItem(kGameC3, "Creatures 3 / Docking Station");
    m.gameMenu->AppendRadioItem(kGameC2, "Creatures 2");
    m.gameMenu->AppendRadioItem(kGameC1, "Creatures 1");
    m.gameMenu->AppendSeparator();
    m.gameMenu->Append(kCaosSocket, "Connect via CAOS socket...");
    m.gameMenu->Append(kFindGame, "Find a running game");
    m.gameMenu->Append(kReconnect, "Reconnect");
    m.gameMenu->AppendSeparator();
    m.gameMenu->Append(kReloadLabels, "Reload label files\tF5");
    m.gameMenu->Append(kOpenLabelFolder, "Open label folder");
    // One binding covers the id range from kGameC3 to kFindGame, 6009 to 6014, which takes in the
    // socket and reconnect commands as well. A new id placed between those constants would reach
    // OnGameMenu too.
    Bind(wxEVT_MENU, &QuorlinFrame::OnGameMenu, this, kGameC3, kFindGame);
    Bind(wxEVT_MENU, &QuorlinFrame::OnReloadLabels, this, kReloadLabels);
    Bind(wxEVT_MENU, &QuorlinFrame::OnOpenLabelFolder, this, kOpenLabelFolder);
    bar->Append(m.gameMenu, "&Game");

    m.viewMenu = new wxMenu;
    // RebuildTabMenu inserts its items by position counted from the top of this menu, so the
    // separator has to stay the first fixed entry.
    m.viewMenu->AppendSeparator(); // the go-to-tab items go above it
    // Bound once for the whole id range; the items that RebuildTabMenu adds and removes later need
    // no binding of their own.
    Bind(wxEVT_MENU, &QuorlinFrame::OnGoToTab, this, kFirstTab, kLastTab);
    m.viewMenu->Append(kNewBrainWindow, "New brain window");
    Bind(wxEVT_MENU, &QuorlinFrame::OnNewBrainWindow, this, kNewBrainWindow);
    m.viewMenu->AppendCheckItem(kAlwaysOnTop, "Always on top");
    Bind(wxEVT_MENU, &QuorlinFrame::OnAlwaysOnTop, this, kAlwaysOnTop);
    auto* appearance = new wxMenu;
    appearance->AppendRadioItem(kAppearanceSystem, "Match system");
    appearance->AppendRadioItem(kAppearanceLight, "Light");
    appearance->AppendRadioItem(kAppearanceDark, "Dark");
    // The check mark comes from the stored setting, and a value that is neither light nor dark
    // shows as "Match system".
    const int stored = Theme::ReadAppearance();
    appearance->Check(stored == Theme::kAppearanceLight  ? kAppearanceLight
                      : stored == Theme::kAppearanceDark ? kAppearanceDark
                                                         : kAppearanceSystem,
                      true);
    m.viewMenu->AppendSubMenu(appearance, "Appearance");
    Bind(wxEVT_MENU, &QuorlinFrame::OnAppearanceMenu, this, kAppearanceSystem, kAppearanceDark);
    bar->Append(m.viewMenu, "&View");

    auto* help = new wxMenu;
    help->Append(wxID_ABOUT, "About Quorlin");
    Bind(wxEVT_MENU, &QuorlinFrame::OnAbout, this, wxID_ABOUT);
    bar->Append(help, "&Help");

    SetMenuBar(bar);
}

// Opens another brain window as a child of the frame and brings it into step with the main window
// before it is shown: the paused state, the pinned creature and the selected lobe.
void QuorlinFrame::OnNewBrainWindow(wxCommandEvent&) {
    Impl& m = *impl_;
    auto* scan = new BrainScanFrame(this, m.session, 100);
    // The hooks in Tab() are callables that can be empty, so each one is tested before it is
    // called.
    if (scan->Tab().setUpdatesPaused)
        scan->Tab().setUpdatesPaused(m.updatesPaused);
    // The pinned creature is handed over together with the sequence number stored for the change,
    // and only while staleSet is true.
    if (m.staleSet)
        scan->SetCreature(m.pinned, m.staleSequence);
    // When the notebook has no Brain page, entry is null, the cast is skipped and the new window
    // keeps its own lobe selection.
    const Impl::PageEntry* entry = m.EntryOf(MainWindowRules::TabId::Brain);
    if (const auto* brain = entry != nullptr ? dynamic_cast<const BrainPanel*>(entry->panel) : nullptr) {
        const std::string token = brain->SelectedLobeToken();
        if (!token.empty() && scan->Tab().selectLobe)
            scan->Tab().selectLobe(token);
    }
    scan->Show();
    scan->Raise();
}

// Makes the go-to-tab items match the notebook again: the old ones are destroyed, then one is
// inserted for each page. The ids follow page positions, so this has to run again after pages are
// added, removed or reordered.
void QuorlinFrame::RebuildTabMenu() {
    Impl& m = *impl_;
    // The old items go first because the new ones reuse the same ids, counting from kFirstTab.
    for (const int id : m.tabMenuIds)
        m.viewMenu->Destroy(id);
    m.tabMenuIds.clear();
    const std::size_t count = m.notebook->GetPageCount();
    // The id range 6022 to 6037 holds 16 items. A page beyond the sixteenth gets no menu item.
    for (std::size_t i = 0; i < count && i <= MainWindowIds::kLastTab - MainWindowIds::kFirstTab; ++i) {
        const int id = MainWindowIds::kFirstTab + static_cast<int>(i);
        wxString text = m.notebook->GetPageText(i);
        // The text after the tab character is the shortcut. Indexes 0 to 8 become Ctrl+1 to
        // Ctrl+9, and later pages have none.
        if (i <= 8)
            text += "\tCtrl+" + InspectorUi::FormatInteger(static_cast<std::int64_t>(i + 1));
        m.viewMenu->Insert(i, id, text);
        m.tabMenuIds.push_back(id);
    }
}

// Turns the item's id back into a page index: 6024 gives 2, the third page. The range check drops
// an id that has no page at that position.
void QuorlinFrame::OnGoToTab(wxCommandEvent& event) {
    const int index = event.GetId() - MainWindowIds::kFirstTab;
    if (index >= 0 && static_cast<std::size_t>(index) < impl_->notebook->GetPageCount())
        impl_->notebook->SetSelection(static_cast<std::size_t>(index));
}

// Each command starts from a copy of the session's current target, changes only the fields it is
// about and hands the result to ChangeTarget. The second argument is true only for kFindGame.
void QuorlinFrame::OnGameMenu(wxCommandEvent& event) {
    using namespace MainWindowIds;
    CreatureConnection::EngineTarget target = impl_->session->CurrentTarget();
    switch (event.GetId()) {
    case kGameC3:
        target.game = TargetGame::Creatures3;
        // Drops the engine instance chosen earlier, so the new target does not name one.
        target.c3Instance.reset();
        ChangeTarget(target, false);
        break;
    case kGameC2:
    case kGameC1:
        // Where there is no OLE automation the game's CAOS socket is the way to it, as for detection.
        target = ChosenClassicTarget(target, event.GetId() == kGameC2 ? TargetGame::Creatures2
                                                                      : TargetGame::Creatures1);
        ChangeTarget(target, false);
        break;
    case kCaosSocket: {
        const long port = wxGetNumberFromUser(
            "Enter the game's CAOS port, or enter 0 to find it automatically. Creatures 1 and 2 usually use "
            "ports 20101 to 20110.",
            "Port", "Creatures 1 or 2 CAOS socket", target.classicPort.value_or(0), 0, 65535, this);
        // Cancelling the dialog returns -1. The target then stays as it was and only the controls
        // are updated.
        if (port < 0) {
            UpdateControls();
            return;
        }
        // The socket port belongs to the two older games, so a Creatures3 target moves to
        // Creatures2, while a Creatures1 target keeps its game.
        if (target.game == TargetGame::Creatures3)
            target.game = TargetGame::Creatures2;
        target.socket = true;
        // An entry of 0 is stored as no port at all, the same state that the dialog shows as 0
        // through value_or.
        if (port == 0)
            target.classicPort.reset();
        else
            target.classicPort = static_cast<int>(port);
        ChangeTarget(target, false);
        break;
    }
    case kReconnect:
        ChangeTarget(target, false);
        break;
    case kFindGame:
        ChangeTarget(target, true);
        break;
    default:
        break;
    }
}

// Only stores the choice. Picking the appearance that is already stored writes nothing and shows
// no message.
void QuorlinFrame::OnAppearanceMenu(wxCommandEvent& event) {
    const int appearance = event.GetId() == MainWindowIds::kAppearanceLight  ? Theme::kAppearanceLight
                           : event.GetId() == MainWindowIds::kAppearanceDark ? Theme::kAppearanceDark
                                                                             : Theme::kAppearanceSystem;
    if (appearance == Theme::ReadAppearance())
        return;
    Theme::WriteAppearance(appearance);
    SetTransientStatus("Restart Quorlin to apply the appearance change.");
}

void QuorlinFrame::OnAlwaysOnTop(wxCommandEvent& event) {
    const long style = GetWindowStyleFlag();
    // Changes the one style bit and keeps the frame's other style flags.
    SetWindowStyleFlag(event.IsChecked() ? style | wxSTAY_ON_TOP : style & ~static_cast<long>(wxSTAY_ON_TOP));
}

// Reloads the three label stores and reports the counts in the status line. The array order C1,
// C2, C3 has to match the order of the numbers in the message.
void QuorlinFrame::OnReloadLabels(wxCommandEvent&) {
    LabelStore* stores[] = {&C1Labels(), &C2Labels(), &C3Labels()};
    int loaded[3] = {};
    int total[3] = {};
    int user = 0;
    for (int i = 0; i < 3; ++i) {
        // The counts below describe the store after its reload, so this call comes first.
        stores[i]->Reload();
        loaded[i] = stores[i]->LoadedFileCount();
        total[i] = static_cast<int>(stores[i]->Files().size());
        user += stores[i]->UserFileCount();
    }
    SetTransientStatus(wxString::Format(
        "Label files reloaded: C1 %d of %d, C2 %d of %d, C3 %d of %d; %d from your label folder", loaded[0],
        total[0], loaded[1], total[1], loaded[2], total[2], user));
    // Asked for after the loop, when all three stores have been reloaded.
    impl_->session->RequestRefresh(true);
}

// Opens the parent of the C2 store's user folder rather than that folder itself: for a/b/c it
// opens a/b.
void QuorlinFrame::OnOpenLabelFolder(wxCommandEvent&) {
    const wxString folder = wxString::FromUTF8(C2Labels().UserFolder());
    if (!folder.empty() && wxFileName::DirExists(folder)) {
        // DirName reads the whole path as directories, so RemoveLastDir removes the last folder
        // and no part is taken for a file name.
        wxFileName parent = wxFileName::DirName(folder);
        parent.RemoveLastDir();
        // An opener that cannot start, or that fails (no handler for folders, say), is reported: the
        // command would otherwise do nothing and say nothing.
        std::string error;
        // The callback holds its own shared pointer to the failure record and not the frame, so it
        // can run after the window is gone.
        const bool started = Platform::ShellOpen(parent.GetPath().utf8_string(), error,
                                                 [failure = impl_->openerFailure](const std::string& text) {
                                                     if (text.empty())
                                                         return;
                                                     // The text is written on the opener's waiting thread
                                                     // and read by the window's poll, hence the lock.
                                                     std::lock_guard lock(failure->lock);
                                                     failure->text = text;
                                                 });
        // A failure to start is reported at once through error; a later one arrives through the
        // callback.
        if (!started)
            SetTransientStatus("Could not open the label folder: " + wxString::FromUTF8(error));
        return;
    }
    SetTransientStatus("The label folder is unavailable");
}

// Always enabled: with nothing recorded the export does nothing.
void QuorlinFrame::OnExportHistory(wxCommandEvent&) {
    // With no History page the entry is null and the command ends without a message.
    if (const Impl::PageEntry* entry = impl_->EntryOf(MainWindowRules::TabId::History))
        if (auto* history = dynamic_cast<HistoryPanel*>(entry->panel))
            history->ExportCsv();
}

void QuorlinFrame::OnAbout(wxCommandEvent&) {
    wxMessageBox(
        wxString("Quorlin ") + kVersion +
            "\n\nView creature and brain data from Creatures 1, Creatures 2 and Creatures 3 / Docking "
            "Station.\n\n" +
            kMakerWebAddress,
        "About Quorlin", wxOK | wxICON_INFORMATION, this);
}
