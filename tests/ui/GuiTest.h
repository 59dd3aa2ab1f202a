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

} // namespace QuorlinUiTest
