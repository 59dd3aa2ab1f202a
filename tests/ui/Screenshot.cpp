#include "ui/Screenshot.h"

#include "ui/GuiTest.h"

#include <wx/utils.h>

namespace QuorlinUiTest {

testing::AssertionResult SaveScreenshot(wxWindow* window, const std::string& file, int settleMs) {
    window->Refresh();
    window->Update();
    Pump(20);
    wxMilliSleep(settleMs);
    Pump(5);
    const wxRect rect = window->GetScreenRect();
    const std::string command = "import -window root -crop " + std::to_string(rect.width) + "x" +
                                std::to_string(rect.height) + "+" + std::to_string(rect.x) + "+" +
                                std::to_string(rect.y) + " " + file;
    if (wxExecute(command, wxEXEC_SYNC) != 0)
        return testing::AssertionFailure() << command;
    return testing::AssertionSuccess();
}

} // namespace QuorlinUiTest
