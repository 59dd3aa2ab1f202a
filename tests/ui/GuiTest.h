// Shared helpers of the GUI tests: a harness frame to put controls in, event pumping, and finding
// controls by their window names.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/window.h>

#include <functional>
#include <string>
#include <vector>

namespace QuorlinUiTest {

// Whether the toolkit could be started with a display.
bool GuiReady();

// Lets the toolkit deliver pending and posted events and paint.
void Pump(int rounds = 5);

// Lets the display draw what is waiting: GTK draws on its frame clock, not at once.
void DrawPending();

// The light or the dark theme, in force as the program puts it in force at start; and the system's own
// again, for a test's tear-down.
void UseTheme(bool dark);
void UseSystemTheme();

// Lets the program run (its timers, the session's worker) until `done` holds, for at most about 15
// seconds: pumps, looks, then sleeps a little.
bool PumpUntil(const std::function<bool()>& done);

// Ticks or clears a check box as the user does: its value, then the event that follows.
inline void Click(wxCheckBox* box, bool value) {
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(value ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

// Presses a button as the user does: the event its click sends.
inline void Click(wxButton* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// Picks an item of a choice as the user does: the selection, then the event that follows.
inline void Pick(wxChoice* choice, int item) {
    choice->SetSelection(item);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(item);
    choice->GetEventHandler()->ProcessEvent(event);
}

// Finds a window by its name below root, searching the whole tree.
wxWindow* FindByName(wxWindow* root, const wxString& name);

// Gives the pages of a notebook the test built into its shown frame their first layout, as the
// program's windows do with their tabs: a page not laid out yet would be drawn at the size a window is
// born with, below the least sizes of its controls (and GTK says so on the terminal).
void LayOutPages(wxWindow* book);

// A shown frame with a panel and a vertical box sizer that tests add controls to.
class HarnessTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    wxBoxSizer* sizer = nullptr;
};

// Collects the toolkit's own warnings and critical messages (GTK, GDK, GLib's object system) while it
// lives, in place of printing them: a GUI test fails on them, since each one means a control was given
// a size or a state it cannot take. Where GLib is not loaded it collects nothing.
class ToolkitWarnings {
public:
    ToolkitWarnings();
    ~ToolkitWarnings();
    ToolkitWarnings(const ToolkitWarnings&) = delete;
    ToolkitWarnings& operator=(const ToolkitWarnings&) = delete;

    const std::vector<std::string>& Messages() const { return messages_; }
    // Every message, one a line, for a test's failure message.
    std::string Text() const;
    void Clear() { messages_.clear(); }
    // From now on each message is kept with the windows that were then tiny and smaller than the
    // size they ask for: where to look.
    void WatchWindows();

    // Called by the log handler.
    void Add(const char* domain, const char* message);

private:
    std::vector<std::pair<std::string, unsigned>> handlers_;
    std::vector<std::string> messages_;
    bool watch_ = false;
};

// The X clipboard is one for the whole display, and the GUI tests of a run share one display: a test
// that puts text there or reads it back holds this for its whole run, so that two such tests running
// side by side neither read each other's text nor take the clipboard from under each other.
class ClipboardLock {
public:
    ClipboardLock();
    ~ClipboardLock();
    ClipboardLock(const ClipboardLock&) = delete;
    ClipboardLock& operator=(const ClipboardLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace QuorlinUiTest
