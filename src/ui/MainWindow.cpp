// The main window's construction, its tabs and its page set.
#include "engine/model/SteadyClock.h"
#include "ui/MainWindowImpl.h"

#include "ui/StatusLine.h"
#include "ui/tabs/brain/BrainPanel.h"
#include "ui/theme/Appearance.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/FirstLayout.h"
#include "ui/widgets/ResizeBoundary.h"

#include <wx/event.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include <algorithm>
#include <chrono>

namespace {

// The notebook of the tabs. Each time the event loop falls idle, after every timer, reading and
// expose, the toolkit walks every window for its idle work, the hundreds of the pages not on screen
// too, though only the page shown and the notebook's own windows can have work that cannot wait. A
// page's windows get theirs again with the first idle time after the page is shown.
class PageBook : public wxNotebook {
public:
    PageBook(wxWindow* parent, const wxString& name)
        : wxNotebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, name) {}

    bool SendIdleEvents(wxIdleEvent& event) override {
        bool needMore = false;
        OnInternalIdle();
        if (wxIdleEvent::GetMode() == wxIDLE_PROCESS_ALL || HasExtraStyle(wxWS_EX_PROCESS_IDLE)) {
            event.SetEventObject(this);
            HandleWindowEvent(event);
            needMore = event.MoreRequested();
        }
        const wxWindow* current = GetCurrentPage();
        for (wxWindow* child : GetChildren()) {
            if (child != current && (!child->IsShown() || FindPage(child) != wxNOT_FOUND))
                continue;
            if (child->SendIdleEvents(event))
                needMore = true;
        }
        return needMore;
    }
};

} // namespace

QuorlinFrame::QuorlinFrame(const wxString& title, std::shared_ptr<MainWindowSession> session,
                           const TabRegistrar& registerTabs)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(1180, 840), wxDEFAULT_FRAME_STYLE, "frame"),
      impl_(std::make_unique<Impl>(*this, std::move(session))) {
    SetSize(FromDIP(wxSize(1180, 840)));
    SetMinSize(FromDIP(wxSize(760, 600)));
    // No window of the program handles idle or update-interface events, and the toolkit would hand
    // both to each of its hundreds of controls every time the event loop falls idle, which is most of
    // what an attached, unchanging window costs. Its own controls keep their idle work.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    if (!Theme::IsDarkComputed()) {
        Theme::SetDark(Theme::SystemAppearanceIsDark());
        Theme::SetDarkComputed(true);
    }

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    CreateToolbar(sizer);

    impl_->notebook = new PageBook(this, "notebook");
    impl_->notebook->SetName("Application views");

    impl_->registering = true;
    if (registerTabs)
        registerTabs(*this, impl_->notebook);
    impl_->registering = false;
    // The pages the user has not opened yet get their first layout at about the size they will have,
    // not at the size a window is born with; a hidden window is not laid out when it is resized.
    for (const Impl::PageEntry& entry : impl_->pages) {
        InspectorUi::LayOutPageAt(entry.panel, GetClientSize());
        entry.panel->Hide();
        InspectorUi::StopResizesAt(entry.panel);
        InspectorUi::StopResizesInBooks(entry.panel);
    }

    impl_->notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &QuorlinFrame::OnNotebookPageChanged, this);
    sizer->Add(impl_->notebook, 1, wxEXPAND, 0);
    SetSizer(sizer);

    impl_->statusBar = new StatusLine(this, "status_line");
    impl_->statusBar->SetFieldsCount(3);
    SetStatusBar(impl_->statusBar);
    const int widths[3] = {-1, 0, 0};
    impl_->statusBar->SetStatusWidths(3, widths);

    CreateMenuBar();

    Bind(wxEVT_TIMER, &QuorlinFrame::OnPollTimer, this, MainWindowIds::kPollTimer);
    Bind(wxEVT_TIMER, &QuorlinFrame::OnRefreshTimer, this, MainWindowIds::kRefreshTimer);
    Bind(wxEVT_CLOSE_WINDOW, &QuorlinFrame::OnClose, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &QuorlinFrame::OnSysColourChanged, this);
    Bind(wxEVT_SIZE, &QuorlinFrame::OnSize, this);
    Bind(wxEVT_CHAR_HOOK, &QuorlinFrame::OnCharHook, this);

    ApplyTheme();
    ApplySnapshot(impl_->session->Latest());
    UpdateLayout();
    impl_->session->RequestRefresh(false);
    impl_->refreshTimer.Start(impl_->refreshInterval, wxTIMER_CONTINUOUS);
    impl_->pollTimer.Start(100, wxTIMER_CONTINUOUS);
}

QuorlinFrame::~QuorlinFrame() {
    impl_->pollTimer.Stop();
    impl_->refreshTimer.Stop();
    impl_->session->RequestStop();
}

void QuorlinFrame::RegisterTab(MainWindowRules::TabId id, wxWindow* panel, TabHooks hooks) {
    wxCHECK_RET(impl_->registering, "Tabs are registered while the main window is built");
    wxCHECK_RET(panel != nullptr && panel->GetParent() == impl_->notebook,
                "A tab is a child of the notebook");
    wxCHECK_RET(impl_->EntryOf(id) == nullptr, "Each tab is registered once");
    auto& pages = impl_->pages;
    const auto at =
        std::find_if(pages.begin(), pages.end(), [&](const Impl::PageEntry& e) { return e.id > id; });
    pages.insert(at, Impl::PageEntry{id, panel, std::move(hooks)});
}

bool QuorlinFrame::IsTabBuilding() const {
    return impl_->tabBuilding;
}

void QuorlinFrame::OnNotebookPageChanged(wxEvent& event) {
    // Notebooks inside the tabs send their page changes up here too; only ours counts. A page switch
    // sends the page no show event on GTK, so the page is refreshed from here.
    if (event.GetEventObject() == impl_->notebook && !impl_->tabBuilding) {
        UpdateInspection();
        RefreshSnapshotState();
    }
    event.Skip();
}

void QuorlinFrame::OnCharHook(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if (event.ControlDown() && !event.ShiftDown() && !event.AltDown() && (code == 'W' || code == 'w')) {
        Close(false);
        return;
    }
    event.Skip();
}

void QuorlinFrame::OnSize(wxSizeEvent& event) {
    UpdateLayout();
    event.Skip();
}

void QuorlinFrame::RebuildPages(MainWindowRules::PageMode mode) {
    Impl& m = *impl_;
    m.lastPageMode = mode;
    const bool savedGuard = m.tabBuilding;
    m.tabBuilding = true;

    wxWindow* remembered = nullptr;
    if (const int selection = m.notebook->GetSelection(); selection != wxNOT_FOUND)
        remembered = m.notebook->GetPage(static_cast<std::size_t>(selection));

    m.notebook->Freeze();
    if (m.notebook->GetPageCount() > 0)
        m.notebook->ChangeSelection(0);
    for (std::size_t i = m.notebook->GetPageCount(); i-- > 0;) {
        m.notebook->GetPage(i)->Hide();
        m.notebook->RemovePage(i);
    }
    std::size_t selection = 0;
    for (const Impl::PageEntry& entry : m.pages) {
        if (!MainWindowRules::ModeHasPage(MainWindowRules::SpecOf(entry.id).mask, mode))
            continue;
        if (entry.panel == remembered)
            selection = m.notebook->GetPageCount();
        // GTK neither shows nor selects the tab of a hidden page.
        entry.panel->Show();
        m.notebook->AddPage(entry.panel, wxString::FromUTF8(MainWindowRules::SpecOf(entry.id).label), false);
    }
    if (m.notebook->GetPageCount() > 0)
        m.notebook->ChangeSelection(selection);
    m.notebook->Thaw();
    // The pages not shown are laid out at the shown page's size, once it has one: a page keeps the
    // layout of the size it had, or was born with, until the notebook shows it.
    if (m.notebook->GetPageCount() > 0) {
        const wxSize area = m.notebook->GetCurrentPage()->GetSize();
        for (std::size_t i = 0; i < m.notebook->GetPageCount(); ++i)
            InspectorUi::LayOutPageAt(m.notebook->GetPage(i), area);
    }

    RebuildTabMenu();
    // Creatures 1 before build 6 has no Brain tab for a Brain Scan window to show.
    m.viewMenu->Enable(MainWindowIds::kNewBrainWindow, mode != MainWindowRules::PageMode::Creatures1Early);
    m.tabBuilding = savedGuard;
}

void QuorlinFrame::OpenNeuron(std::int32_t lobe, std::int32_t neuron) {
    const Impl::PageEntry* entry = impl_->EntryOf(MainWindowRules::TabId::Brain);
    auto* brain = entry != nullptr ? dynamic_cast<BrainPanel*>(entry->panel) : nullptr;
    if (brain == nullptr)
        return;
    // The page first: the panel renders the neuron it is given only while it is on screen.
    if (const int page = impl_->notebook->FindPage(brain); page != wxNOT_FOUND)
        impl_->notebook->SetSelection(static_cast<std::size_t>(page));
    brain->SelectNeuron(lobe, neuron);
}

void QuorlinFrame::MoveCamera(std::int32_t x, std::int32_t y) {
    if (impl_->session->CurrentTarget().game == TargetGame::Creatures1)
        return;
    EngineCommand command;
    command.kind = CommandKind::ShowPosition;
    command.x = x;
    command.y = y;
    SubmitCommand(command);
}
