#include "ui/GuiTest.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace QuorlinUiTest {

void Pump(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        if (wxTheApp != nullptr) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
        }
    }
}

wxWindow* FindByName(wxWindow* root, const wxString& name) {
    if (root == nullptr)
        return nullptr;
    if (root->GetName() == name)
        return root;
    for (wxWindow* child : root->GetChildren()) {
        if (wxWindow* found = FindByName(child, name))
            return found;
    }
    return nullptr;
}

void HarnessTest::SetUp() {
    ASSERT_TRUE(GuiReady()) << "GUI tests need a display (set DISPLAY, for example to an Xvfb server)";
    frame = new wxFrame(nullptr, wxID_ANY, "Quorlin widget harness", wxPoint(0, 0), wxSize(900, 700));
    panel = new wxPanel(frame, wxID_ANY);
    sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    frame->Show();
    Pump();
}

void HarnessTest::TearDown() {
    if (frame != nullptr) {
        frame->Destroy();
        Pump();
        frame = nullptr;
    }
}

ClipboardLock::ClipboardLock() {
    const std::string path =
        (std::filesystem::temp_directory_path() / "quorlin-test-clipboard.lock").string();
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ >= 0)
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
}

ClipboardLock::~ClipboardLock() {
    if (fd_ >= 0)
        ::close(fd_); // the lock goes with the descriptor
}

} // namespace QuorlinUiTest
