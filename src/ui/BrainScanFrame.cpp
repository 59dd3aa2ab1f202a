/*
 * Hosts one tab in a top-level window and reaches it only through the function hooks of a
 * BrainTab, so a hook left empty is skipped. Snapshots flow one way: a timer tick runs Poll,
 * State::Take decides whether the session's latest one is new and wanted, and ShowSnapshot hands
 * it to the tab and the title. SetCreature goes through State::Change, which blanks the window and
 * makes Take refuse older readings until a fitting one arrives. Commands flow the other way, from
 * the tab into the session's queue.
 */
#include "ui/BrainScanFrame.h"

#include "ui/MainWindow.h"
#include "ui/MainWindowRules.h"
#include "ui/tabs/brain/BrainPanel.h"
#include "ui/tabs/brain/BrainPanelImpl.h"
#include "ui/theme/ControlStyle.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/FirstLayout.h"
#include "ui/widgets/ResizeBoundary.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>

#include <algorithm>

namespace BrainScan {

int TimerInterval(int pollMs) {
    // 5, 0 and negative values give 16, while 100 stays 100. wxTimer::Start would read -1 as "keep
    // the previous interval", so the lower bound also keeps that value away from it.
    return std::max(pollMs, 16);
}

wxString Title(const EngineSnapshot* snapshot) {
    if (snapshot == nullptr || snapshot->status != SnapshotStatus::CreatureData)
        return "Brain Scan";
    wxString label;
    if (snapshot->captured) {
        for (const CreatureEntry& entry : snapshot->roster) {
            if (entry.identity == *snapshot->captured) {
                label = MainWindowRules::CreatureLabel(entry, TargetGameFromGameKind(snapshot->game));
                break;
            }
        }
    }
    // Reached with nothing captured, with a captured creature that is not in the roster, or with a
    // roster label that came out empty. The name is preferred and the moniker stands in for an
    // empty name.
    if (label.empty())
        label = !snapshot->creature.name.empty() ? snapshot->creature.name : snapshot->creature.moniker;
    return "Brain Scan  -  " + label;
}

// After Change(pin, 40), a snapshot numbered 40 is refused, so is 41 read for another pin, and 41
// read for `pin` ends the wait.
bool State::Take(const std::shared_ptr<const EngineSnapshot>& latest) {
    if (stale) {
        if (!latest || latest->sequence <= staleSequence || latest->pinned != pinned)
            return false;
        stale = false;
    }
    // Compares pointers, not contents: the same snapshot object is shown once, however many ticks
    // see it. Outside a wait a null `latest` also counts as a change and clears what was shown.
    if (latest == current)
        return false;
    current = latest;
    return true;
}

// A second change during a wait simply replaces the pin and the sequence, so the last one counts.
// The tab is not told here; SetCreature clears it.
void State::Change(std::optional<CreatureIdentity> pin, std::uint64_t sequence) {
    pinned = std::move(pin);
    staleSequence = sequence;
    stale = true;
    current.reset();
}

} // namespace BrainScan

BrainScanFrame::BrainScanFrame(wxWindow* parent, std::shared_ptr<MainWindowSession> session, int pollMs,
                               const BrainTabFactory& makeTab)
    : wxFrame(parent, wxID_ANY, "Brain Scan", wxDefaultPosition,
              parent != nullptr ? parent->FromDIP(wxSize(1100, 660)) : wxSize(1100, 660),
              wxDEFAULT_FRAME_STYLE, "frame"),
      session_(std::move(session)), timer_(this) {
    auto* box = new wxBoxSizer(wxVERTICAL);
    if (makeTab)
        tab_ = makeTab(this);
    // "Always on top" stands with the tab's options rather than on a row of its own, which would leave
    // a band empty above the tab's controls but for it; a tab without options gets it above.
    if (tab_.window != nullptr && tab_.addOptionCheck)
        alwaysOnTop_ = tab_.addOptionCheck("Always on top", "check");
    // Covers no tab, no hook and a hook that returns null. From here on the pointer is set, which
    // OnAlwaysOnTop and ApplyTheme rely on.
    if (alwaysOnTop_ == nullptr) {
        alwaysOnTop_ = new wxCheckBox(this, wxID_ANY, "Always on top", wxDefaultPosition, wxDefaultSize, 0,
                                      wxDefaultValidator, "check");
        box->Add(alwaysOnTop_, 0, wxALIGN_RIGHT | wxALL, FromDIP(8));
    }
    if (tab_.window != nullptr)
        box->Add(tab_.window, 1, wxEXPAND);
    SetSizer(box);
    // The tab's pages not shown yet get their first layout at about the window's size.
    if (tab_.window != nullptr)
        InspectorUi::LayOutPageAt(tab_.window, GetClientSize());
    InspectorUi::StopResizesInBooks(this);

    // Unlike the main window's sender it shows nothing when the session refuses: the Brain tab says so.
    if (tab_.setCommandSender && session_) {
        // The sender holds its own shared pointer, so the session lives at least as long as the
        // tab keeps the sender.
        tab_.setCommandSender([session = session_](const EngineCommand& command) -> std::uint64_t {
            return session->EnqueueCommand(command);
        });
    }

    alwaysOnTop_->Bind(wxEVT_CHECKBOX, &BrainScanFrame::OnAlwaysOnTop, this);
    Bind(wxEVT_TIMER, &BrainScanFrame::OnTimer, this, timer_.GetId());
    Bind(wxEVT_CLOSE_WINDOW, &BrainScanFrame::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &BrainScanFrame::OnCharHook, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &BrainScanFrame::OnSysColourChanged, this);

    ApplyTheme();
    // Polled once before the timer starts, so a snapshot already available shows without waiting
    // an interval.
    Poll();
    timer_.Start(BrainScan::TimerInterval(pollMs), wxTIMER_CONTINUOUS);
}

BrainScanFrame::~BrainScanFrame() {
    // A window destroyed along with its parent gets no close event, so OnClose may not have
    // stopped the timer.
    timer_.Stop();
}

// The hooks keep a plain pointer to the panel, which its parent window owns, so they may be called
// only while the panel exists.
BrainScanFrame::BrainTab BrainScanFrame::MakeBrainPanel(wxWindow* parent) {
    auto* panel = new BrainPanel(parent);
    // What this tab needs captured changed: the main window gathers every Brain tab's needs again.
    panel->Internals().onViewChanged = [parent] {
        // Looked up at each call; under any other parent, or none, the cast gives null and nothing
        // happens.
        if (auto* main = dynamic_cast<QuorlinFrame*>(parent->GetParent()))
            main->UpdateInspection();
    };
    BrainTab tab;
    tab.window = panel;
    tab.setSnapshot = [panel](std::shared_ptr<const EngineSnapshot> s) { panel->SetSnapshot(std::move(s)); };
    tab.applyTheme = [panel] { panel->ApplyTheme(); };
    tab.setCommandSender = [panel](CommandSender sender) { panel->SetCommandSender(std::move(sender)); };
    tab.captureNeeds = [panel] { return panel->Internals().Needs(); };
    tab.setUpdatesPaused = [panel](bool paused) {
        panel->Internals().updatesPaused = paused;
        panel->Internals().ResolvePendingMenu();
    };
    tab.selectedLobeToken = [panel] { return panel->SelectedLobeToken(); };
    tab.selectLobe = [panel](const std::string& token) { return panel->SelectLobe(token); };
    tab.addOptionCheck = [panel](const wxString& label, const wxString& name) {
        return panel->Internals().AddOptionCheck(label, name);
    };
    return tab;
}

void BrainScanFrame::ShowSnapshot(const std::shared_ptr<const EngineSnapshot>& snapshot) {
    if (tab_.setSnapshot)
        tab_.setSnapshot(snapshot);
    SetTitle(BrainScan::Title(snapshot.get()));
}

void BrainScanFrame::Poll() {
    // Without a session, a snapshot still shown is cleared once; later ticks find `current` empty
    // and return.
    if (!session_) {
        if (state_.stale || !state_.current)
            return;
        state_.current.reset();
        ShowSnapshot(nullptr);
        return;
    }
    if (state_.Take(session_->Latest()))
        ShowSnapshot(state_.current);
}

// The tab is cleared at once rather than at the next tick, so the old creature's data never stands
// under the new pin.
void BrainScanFrame::SetCreature(std::optional<CreatureIdentity> pin, std::uint64_t staleSequence) {
    state_.Change(std::move(pin), staleSequence);
    ShowSnapshot(nullptr);
}

wxVisualAttributes BrainScanFrame::GetDefaultAttributes() const {
    // The base class is named because a plain call would come back to this override and recurse.
    return look_.Get([this] { return wxFrame::GetDefaultAttributes(); });
}

void BrainScanFrame::ApplyTheme() {
    InspectorUi::ForgetToolkitLooks();
    Theme::ApplyControlStyle();
    SetBackgroundColour(Theme::CurrentColour(Theme::Role::WindowBackground));
    SetForegroundColour(Theme::CurrentColour(Theme::Role::Text));
    alwaysOnTop_->SetBackgroundColour(Theme::CurrentColour(Theme::Role::WindowBackground));
    alwaysOnTop_->SetForegroundColour(Theme::CurrentColour(Theme::Role::Text));
    if (tab_.window != nullptr) {
        if (tab_.applyTheme)
            tab_.applyTheme();
        tab_.window->Refresh();
    }
    Refresh(true);
}

void BrainScanFrame::OnAlwaysOnTop(wxCommandEvent&) {
    const long style = GetWindowStyleFlag();
    // Sets or clears the one bit and leaves the frame's other style flags as they are.
    SetWindowStyleFlag(alwaysOnTop_->IsChecked() ? (style | wxSTAY_ON_TOP) : (style & ~wxSTAY_ON_TOP));
}

void BrainScanFrame::OnTimer(wxTimerEvent&) {
    Poll();
}

void BrainScanFrame::OnClose(wxCloseEvent& event) {
    // The default handler, reached through Skip, destroys a frame with a delay; stopping here
    // keeps ticks from polling in between.
    timer_.Stop();
    event.Skip();
}

void BrainScanFrame::OnCharHook(wxKeyEvent& event) {
    // Ctrl+W closes the window it is pressed in. A key hook this window leaves alone goes on to its
    // parent, the main window, whose Ctrl+W would close the whole program.
    const int code = event.GetKeyCode();
    if (event.ControlDown() && !event.ShiftDown() && !event.AltDown() && (code == 'W' || code == 'w')) {
        Close(false);
        return;
    }
    // Without Skip the other keys would never reach the focused control.
    event.Skip();
}

void BrainScanFrame::OnSysColourChanged(wxSysColourChangedEvent& event) {
    ApplyTheme();
    // Passes the event on to the default handling, which tells the child windows.
    event.Skip();
}
