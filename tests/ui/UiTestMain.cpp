// Test main of the user-interface tests. Listing the tests (ctest does it before running) must work
// without a display, so the toolkit is started only when tests actually run; the pure tests then run
// whether or not a display could be opened, and GUI tests fail with a clear message without one.
#include "ui/GuiTest.h"
#include "ui/theme/ControlStyle.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>
#include <memory>

namespace {
class UiTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};
} // namespace

wxIMPLEMENT_APP_NO_MAIN(UiTestApp);

namespace QuorlinUiTest {
namespace {
bool guiReady = false;
}
bool GuiReady() {
    return guiReady;
}
} // namespace QuorlinUiTest

namespace {
// A failed toolkit assertion fails the running test instead of opening a dialog that would wait for a
// click forever.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "wxWidgets assertion failed in " << func.utf8_string() << ": " << cond.utf8_string() << " "
        << msg.utf8_string();
}
} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    // The program keeps its scroll bars shown rather than GTK's overlay ones, which take no room; the
    // windows under test get the geometry users see.
    Theme::KeepScrollBarsShown();
    std::unique_ptr<wxInitializer> initializer;
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') {
        initializer = std::make_unique<wxInitializer>(argc, argv);
        QuorlinUiTest::guiReady = initializer->IsOk();
    }
    if (!QuorlinUiTest::guiReady) {
        // Without a display the pure tests still get the toolkit's base services (configuration,
        // standard paths) from a console application object.
        initializer.reset();
        wxApp::SetInstance(new wxAppConsole);
        initializer = std::make_unique<wxInitializer>(argc, argv);
    }
    wxSetAssertHandler(FailOnAssert);
    const int result = RUN_ALL_TESTS();
    // wxTheApp casts to wxApp, which the console application object is not.
    if (wxAppConsole* app = wxAppConsole::GetInstance())
        app->ProcessPendingEvents();
    return result;
}
