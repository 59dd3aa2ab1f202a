// Shared helpers of the GUI tests: a harness frame to put controls in, event pumping, and finding
// controls by their window names.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/window.h>

namespace QuorlinUiTest {

// Whether the toolkit could be started with a display.
bool GuiReady();

// Lets the toolkit deliver pending and posted events and paint.
void Pump(int rounds = 5);

// Finds a window by its name below root, searching the whole tree.
wxWindow* FindByName(wxWindow* root, const wxString& name);

// A shown frame with a panel and a vertical box sizer that tests add controls to.
class HarnessTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    wxBoxSizer* sizer = nullptr;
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
