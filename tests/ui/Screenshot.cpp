/*
 * Captures a window by cropping its rectangle out of the whole screen with ImageMagick's import,
 * so anything covering the window is in the picture too. Both public functions end in TakeScreen
 * and differ in what they let happen before it.
 */
#include "ui/Screenshot.h"

#include "ui/GuiTest.h"

#include <wx/utils.h>

namespace QuorlinUiTest {

namespace {

testing::AssertionResult TakeScreen(wxWindow* window, const std::string& file, int flags = wxEXEC_SYNC) {
    const wxRect rect = window->GetScreenRect();
    // A 760x600 window at 10,20 gives -crop 760x600+10+20.
    const std::string command = "import -window root -crop " + std::to_string(rect.width) + "x" +
                                std::to_string(rect.height) + "+" + std::to_string(rect.x) + "+" +
                                std::to_string(rect.y) + " " + file;
    // Run synchronously, wxExecute returns the exit code, or -1 when the command cannot start.
    if (wxExecute(command, flags) != 0)
        return testing::AssertionFailure() << command;
    return testing::AssertionSuccess();
}

} // namespace

testing::AssertionResult SaveScreenshot(wxWindow* window, const std::string& file, int settleMs) {
    window->Refresh();
    window->Update();
    Pump(20);
    wxMilliSleep(settleMs);
    Pump(5);
    return TakeScreen(window, file);
}

testing::AssertionResult SaveScreenAsShown(wxWindow* window, const std::string& file) {
    DrawPending();
    // Waiting for the program, the toolkit would disable every window, and each would be drawn again.
    return TakeScreen(window, file, wxEXEC_SYNC | wxEXEC_NODISABLE);
}

} // namespace QuorlinUiTest
