// The snapshot flow: the poll that pulls the session's latest snapshot, the page set and Creature
// choice that follow it, the delivery to the tabs, the inspection request, the creature and refresh
// interval choices, closing, and the theme.
#include "ui/MainWindowImpl.h"

#include "ui/theme/Appearance.h"
#include "ui/theme/ControlStyle.h"
#include "ui/theme/Palette.h"

#include <algorithm>
#include <iterator>

void QuorlinFrame::OnPollTimer(wxTimerEvent&) {
    Poll();
}

// A timer tick asks for an ordinary, unforced refresh. Forced ones are kept for moments when the
// timer cannot help, such as a creature change while updates are paused.
void QuorlinFrame::OnRefreshTimer(wxTimerEvent&) {
    if (!impl_->closing && !impl_->updatesPaused)
        impl_->session->RequestRefresh(false);
}

// Each tick adopts a new snapshot if there is one, then looks at the request and the controls even
// without one, because a tab's needs, the session's busy state and the age text change between
// snapshots.
void QuorlinFrame::Poll() {
    Impl& m = *impl_;
    if (m.closing)
        return;
    std::shared_ptr<const EngineSnapshot> latest = m.session->Latest();
    // Pointer comparison keeps an already applied snapshot from being applied again, and one read
    // for another pinned creature is refused. After a creature change the sequence must also be
    // past the recorded mark: with staleSequence 41, snapshot 41 is ignored and 42 is taken.
    if (latest && latest != m.current && latest->pinned == m.pinned &&
        (!m.staleSet || m.staleSequence < latest->sequence))
        ApplySnapshot(std::move(latest));
    UpdateInspection();
    UpdateControls();
    std::optional<std::string> openerFailure;
    {
        // Swapping the text out under the lock reports each failure once and frees the lock before
        // the status bar is touched.
        std::lock_guard lock(m.openerFailure->lock);
        openerFailure.swap(m.openerFailure->text);
    }
    if (openerFailure)
        SetTransientStatus("Could not open the label folder: " + wxString::FromUTF8(*openerFailure));
}

// ChangeTarget calls this directly, without Poll's tests, so null and a foreign pin are refused
// here too.
void QuorlinFrame::ApplySnapshot(std::shared_ptr<const EngineSnapshot> snapshot) {
    Impl& m = *impl_;
    if (!snapshot || snapshot->pinned != m.pinned)
        return;
    m.current = std::move(snapshot);
    m.staleSet = false;
    // A connection notice is news once, when it first comes with its connection: a transient message.
    if (!m.current->notice.empty() &&
        (m.current->notice != m.shownNotice || m.current->generation != m.shownNoticeGeneration)) {
        m.shownNotice = m.current->notice;
        m.shownNoticeGeneration = m.current->generation;
        SetTransientStatus(wxString::FromUTF8(m.current->notice));
    }

    // This also updates pageModeState, whose buildCapable the request and the controls read
    // further down, so it has to run before them.
    const MainWindowRules::PageMode mode =
        MainWindowRules::NextPageMode(m.pageModeState, m.current->game, m.current->engineBuild);
    if (mode != m.lastPageMode)
        RebuildPages(mode);
    UpdateEventLogItem();

    UpdateCreatureChoice();
    for (const MainWindowRules::TabId id : MainWindowRules::kEverySnapshotOrder)
        if (const Impl::PageEntry* entry = m.EntryOf(id); entry != nullptr && entry->hooks.setSnapshot)
            entry->hooks.setSnapshot(m.current);
    // The request-dependent tabs get the snapshot adjusted to the last request. The
    // UpdateInspection that follows may find a new request and hand them a further adjusted one.
    RefreshSnapshotState();
    UpdateInspection();
    UpdateControls();
}

// Needs a current snapshot. Entries and texts grow in step, so a list position is also an index
// into creatureEntries; position 0 holds no identity and means following the game's selection.
void QuorlinFrame::UpdateCreatureChoice() {
    Impl& m = *impl_;
    const auto targetGame = m.session->CurrentTarget().game;
    std::vector<std::optional<CreatureIdentity>> entries(1);
    wxArrayString texts;
    texts.Add("Follow game selection");
    int selected = 0;
    for (const CreatureEntry& entry : m.current->roster) {
        entries.emplace_back(entry.identity);
        const wxString label = MainWindowRules::CreatureLabel(entry, targetGame);
        texts.Add(label);
        if (m.pinned && *m.pinned == entry.identity) {
            // The label is kept so that the creature can still be named once it drops out of the
            // roster.
            m.pinnedLabel = label;
            selected = static_cast<int>(entries.size()) - 1;
        }
    }
    // Selection 0 with a pin set means the roster lacks the pinned creature. With three roster
    // entries at positions 1 to 3, it is added at position 4 and selected, so the pin stays
    // visible.
    if (m.pinned && selected == 0) {
        entries.emplace_back(m.pinned);
        texts.Add((m.pinnedLabel.empty() ? wxString::FromUTF8(m.pinned->moniker) : m.pinnedLabel) +
                  " (unavailable)");
        selected = static_cast<int>(entries.size()) - 1;
    }
    // An unchanged list is not refilled, which would disturb the control on every snapshot.
    // SetSelection sends no choice event, so OnCreatureChoice does not run from here.
    if (entries == m.creatureEntries && texts == m.creatureChoice->GetStrings()) {
        m.creatureChoice->SetSelection(selected);
        return;
    }
    m.creatureChoice->Freeze();
    m.creatureChoice->Clear();
    if (!texts.empty())
        m.creatureChoice->Append(texts);
    m.creatureChoice->SetSelection(selected);
    m.creatureEntries = std::move(entries);
    m.creatureChoice->Thaw();
}

std::vector<BrainScanFrame*> BrainScanWindows(wxWindow* frame) {
    std::vector<BrainScanFrame*> scans;
    for (wxWindow* child : frame->GetChildren())
        if (auto* scan = dynamic_cast<BrainScanFrame*>(child); scan != nullptr && !scan->IsBeingDeleted())
            scans.push_back(scan);
    return scans;
}

void QuorlinFrame::RefreshSnapshotState() {
    Impl& m = *impl_;
    const std::shared_ptr<const EngineSnapshot> chosen =
        MainWindowRules::AdjustToRequest(m.current, m.lastInspection, m.updatesPaused);
    // The earlier value is restored, not simply cleared: when this runs inside another guarded
    // stretch, the guard must hold until the outer one ends.
    const bool savedGuard = m.tabBuilding;
    m.tabBuilding = true;
    for (const MainWindowRules::TabId id : MainWindowRules::kRequestDependentOrder)
        if (const Impl::PageEntry* entry = m.EntryOf(id); entry != nullptr && entry->hooks.setSnapshot)
            entry->hooks.setSnapshot(chosen);
    m.tabBuilding = savedGuard;
    // A tab that dropped a selection while it took the snapshot (the Body tab's locus on a new creature)
    // asked for its request to be looked at again, which waits for the hand-off to end: look now, not
    // at the next poll.
    if (!m.tabBuilding && m.inspectionDeferred)
        UpdateInspection();
}

// Gathers the needs of all tabs and Brain Scan windows and sends the session a request only when
// it differs from the last one, so calling it on every poll is cheap for the session.
void QuorlinFrame::UpdateInspection() {
    Impl& m = *impl_;
    if (m.closing)
        return;
    if (m.tabBuilding) {
        m.inspectionDeferred = true;
        return;
    }
    m.inspectionDeferred = false;
    MainWindowRules::InspectionInputs in;
    in.targetKind = GameKindFromTargetGame(m.session->CurrentTarget().game);
    in.updatesPaused = m.updatesPaused;
    in.buildCapable = m.pageModeState.buildCapable;
    in.visible = m.VisibleTab();
    in.showAgent = m.showAgent;
    in.showSerial = m.showSerial;
    // Walking the table, not the registered pages, gives every tab an entry in notebook order,
    // with the default needs standing in for a missing page or hook.
    for (const MainWindowRules::TabSpec& spec : MainWindowRules::kTabTable) {
        const Impl::PageEntry* entry = m.EntryOf(spec.id);
        in.tabs.emplace_back(spec.id, entry != nullptr && entry->hooks.captureNeeds
                                          ? entry->hooks.captureNeeds(in.targetKind)
                                          : spec.defaultNeeds(in.targetKind));
    }
    for (BrainScanFrame* scan : BrainScanWindows(this))
        in.brainScans.push_back(scan->Tab().captureNeeds ? scan->Tab().captureNeeds() : BrainNeeds{});
    InspectionRequest request = MainWindowRules::BuildInspectionRequest(in);
    if (request == m.lastInspection)
        return;
    // Stored before the request is moved away and before the tabs are refreshed.
    // RefreshSnapshotState can call back into this method, and that round ends at the comparison
    // above once the needs have settled.
    m.lastInspection = request;
    m.session->SetInspection(std::move(request));
    RefreshSnapshotState();
}

void QuorlinFrame::OnCreatureChoice(wxCommandEvent&) {
    Impl& m = *impl_;
    const int i = m.creatureChoice->GetSelection();
    // An empty selection is -1 and is rejected before the cast to an unsigned index.
    if (i < 0 || static_cast<std::size_t>(i) >= m.creatureEntries.size())
        return;
    const std::optional<CreatureIdentity> c = m.creatureEntries[static_cast<std::size_t>(i)];
    if (c == m.pinned)
        return;
    m.pinned = c;
    m.pinnedLabel = c ? m.creatureChoice->GetString(static_cast<unsigned>(i)) : wxString();
    // Marks the newest sequence that may still belong to the previous choice; Poll then accepts
    // only later ones. The tabs are cleared with null meanwhile, and the Brain Scan windows get
    // the same mark.
    m.staleSequence = m.session->Latest()->sequence;
    m.staleSet = true;
    m.current.reset();
    for (const MainWindowRules::TabId id : MainWindowRules::kEverySnapshotOrder)
        if (const Impl::PageEntry* entry = m.EntryOf(id); entry != nullptr && entry->hooks.setSnapshot)
            entry->hooks.setSnapshot(nullptr);
    RefreshSnapshotState();
    UpdateInspection();
    for (BrainScanFrame* scan : BrainScanWindows(this))
        scan->SetCreature(m.pinned, m.staleSequence);
    m.session->SetPinnedCreature(m.pinned);
    // The refresh timer is stopped while updates are paused, so the new creature's reading has to
    // be forced.
    if (m.updatesPaused)
        m.session->RequestRefresh(true);
    UpdateControls();
}

void QuorlinFrame::OnRefreshIntervalChoice(wxCommandEvent&) {
    Impl& m = *impl_;
    static constexpr int kIntervals[] = {100, 250, 500, 1000, 2000};
    const int i = m.refreshIntervalChoice->GetSelection();
    if (i < 0 || i > 4)
        return;
    m.refreshInterval = kIntervals[i];
    // While paused the interval is only stored, and SetUpdatesPaused starts the timer with it on
    // resuming. Otherwise Start restarts the running timer at the new pace.
    if (!m.updatesPaused) {
        m.session->RequestRefresh(false);
        m.refreshTimer.Start(m.refreshInterval, wxTIMER_CONTINUOUS);
    }
    UpdateControls();
}

void QuorlinFrame::OnClose(wxCloseEvent& event) {
    Impl& m = *impl_;
    // Set first, so that a late timer event or a tab's request finds the window closing and
    // returns. Skip then lets the default handler destroy the window.
    m.closing = true;
    m.pollTimer.Stop();
    m.refreshTimer.Stop();
    m.session->RequestStop();
    event.Skip();
}

void QuorlinFrame::OnSysColourChanged(wxSysColourChangedEvent& event) {
    // The dark setting must change before ApplyTheme, which reads its colours from the current
    // theme.
    Theme::SetDark(Theme::SystemAppearanceIsDark());
    ApplyTheme();
    event.Skip();
}

wxVisualAttributes QuorlinFrame::GetDefaultAttributes() const {
    // The qualified call reaches the base class directly; an unqualified one would dispatch back
    // to this override.
    return look_.Get([this] { return wxFrame::GetDefaultAttributes(); });
}

void QuorlinFrame::ApplyTheme() {
    Impl& m = *impl_;
    // A theme applied or new system colours: every window asks the toolkit for its look again.
    InspectorUi::ForgetToolkitLooks();
    // A new theme may bring another font: the status texts are measured afresh.
    std::fill(std::begin(m.measuredWidth), std::end(m.measuredWidth), -1);
    // A negative value makes the next UpdateStatusLine test the digits again in the font then in
    // use.
    m.equalDigits = -1;
    SetBackgroundColour(Theme::CurrentColour(Theme::Role::WindowBackground));
    SetForegroundColour(Theme::CurrentColour(Theme::Role::Text));
    Theme::ApplyControlStyle();
    const wxColour panel = Theme::CurrentColour(Theme::Role::PanelBackground);
    m.toolbar->SetBackgroundColour(panel);
    // Two levels are coloured: the toolbar's direct children and the controls inside them.
    for (wxWindow* child : m.toolbar->GetChildren()) {
        child->SetBackgroundColour(panel);
        ThemeToolbarText(child);
        for (wxWindow* grandchild : child->GetChildren()) {
            grandchild->SetBackgroundColour(panel);
            ThemeToolbarText(grandchild);
        }
    }
    for (const MainWindowRules::ThemeStep& step : MainWindowRules::kThemeOrder) {
        const Impl::PageEntry* entry = m.EntryOf(step.id);
        if (entry == nullptr)
            continue;
        if (entry->hooks.applyTheme)
            entry->hooks.applyTheme();
        if (step.fullRefresh)
            entry->panel->Refresh();
    }
    Refresh(true);
}
