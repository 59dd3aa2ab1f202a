// A Brain Scan window: one more Brain tab in a window of its own beside the main window, with an
// "Always on top" option. It reads the engine session on its own timer, sends its Brain tab's
// commands straight to the session, and waits after a creature or target change until the session
// publishes a snapshot read for the new creature. The main window opens any number of them as its
// children, finds them among its children and takes them down with it.
#pragma once

#include "engine/model/CreatureIdentity.h"
#include "engine/model/EngineSnapshot.h"
#include "session/CommandSender.h"
#include "ui/MainWindowSession.h"
#include "ui/tabs/CaptureNeeds.h"
#include "ui/widgets/ToolkitLook.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class wxCheckBox;

namespace BrainScan {

// The timer never runs faster than every 16 ms.
int TimerInterval(int pollMs);

// "Brain Scan  -  " and the creature's label for a snapshot with creature data, else "Brain Scan".
wxString Title(const EngineSnapshot* snapshot);

// The window's view of the session: what it last showed and whether it waits after a change.
struct State {
    std::optional<CreatureIdentity> pinned;
    std::uint64_t staleSequence = 0;
    bool stale = false;
    std::shared_ptr<const EngineSnapshot> current;

    // Takes the session's latest snapshot; true when it is to be shown (it is then current). While
    // stale, only a snapshot newer than the stale sequence and read for the pin ends the wait.
    bool Take(const std::shared_ptr<const EngineSnapshot>& latest);
    // A creature or target change: nothing is shown until a snapshot for `pin` newer than `sequence`.
    void Change(std::optional<CreatureIdentity> pin, std::uint64_t sequence);
};

} // namespace BrainScan

class BrainScanFrame : public wxFrame {
public:
    // What the window and its owner need of the Brain tab it hosts; every hook may be empty.
    struct BrainTab {
        wxWindow* window = nullptr;
        std::function<void(std::shared_ptr<const EngineSnapshot>)> setSnapshot;
        std::function<void()> applyTheme;
        std::function<void(CommandSender)> setCommandSender;
        std::function<BrainNeeds()> captureNeeds;
        // Sets the tab's updates-paused flag, then lets a connection menu that waits for data open.
        std::function<void(bool)> setUpdatesPaused;
        std::function<std::string()> selectedLobeToken;
        std::function<bool(const std::string&)> selectLobe;
        // Makes a check box (label, window name) among the tab's options, for the window's own option;
        // without it the window puts its option on a row of its own above the tab.
        std::function<wxCheckBox*(const wxString&, const wxString&)> addOptionCheck;
    };
    using BrainTabFactory = std::function<BrainTab(wxWindow* parent)>;

    // The program's Brain tab (the Brain panel).
    static BrainTab MakeBrainPanel(wxWindow* parent);

    BrainScanFrame(wxWindow* parent, std::shared_ptr<MainWindowSession> session, int pollMs,
                   const BrainTabFactory& makeTab = MakeBrainPanel);
    ~BrainScanFrame() override;

    // One timer tick.
    void Poll();
    void SetCreature(std::optional<CreatureIdentity> pin, std::uint64_t staleSequence);
    void ApplyTheme();
    // The toolkit's default look of the window, asked once until the look changes.
    wxVisualAttributes GetDefaultAttributes() const override;

    const BrainTab& Tab() const { return tab_; }
    const BrainScan::State& ViewState() const { return state_; }
    const wxTimer& Timer() const { return timer_; }

private:
    void OnAlwaysOnTop(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void ShowSnapshot(const std::shared_ptr<const EngineSnapshot>& snapshot);

    std::shared_ptr<MainWindowSession> session_;
    BrainScan::State state_;
    wxTimer timer_;
    BrainTab tab_;
    wxCheckBox* alwaysOnTop_ = nullptr;
    InspectorUi::RememberedLook look_;
};
