// The message the processor check shows when this build cannot run here. The check itself runs before
// the toolkit or the C library can be used, so it starts this small program, built for the x86-64
// baseline like the check, to ask the question; whatever the answer, the check then ends with code 1.
#include <wx/app.h>
#include <wx/init.h>
#include <wx/msgdlg.h>

#include <csignal>
#include <spawn.h>
#include <sys/prctl.h>
#include <unistd.h>

extern char** environ;

namespace {

// Opens the page in the default browser; the opener is started with an argument list, never through
// a shell, and not waited for.
void OpenDownloadPage() {
    const char* argv[] = {"xdg-open", QUORLIN_COMPAT_DOWNLOAD_URL, nullptr};
    pid_t pid = 0;
    posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
}

class DialogApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(DialogApp);

int main(int argc, char** argv) {
    // The question belongs to the program that is waiting for it: when that one is gone, so is the box.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        return 1;
    wxInitializer initializer(argc, argv);
    // No window can be shown (no display, say): the check then writes the message out instead.
    if (!initializer.IsOk())
        return 2;
    const wxString text =
        wxString::FromUTF8("This version of Quorlin needs a processor with AVX2 (most PCs from "
                           "2013 onward).\nPlease download the compatibility version from ") +
        wxString::FromUTF8(QUORLIN_COMPAT_DOWNLOAD_URL) + ".\n\nOpen the download page?";
    wxMessageDialog dialog(nullptr, text, "Quorlin", wxYES_NO | wxICON_ERROR | wxSTAY_ON_TOP | wxCENTRE);
    if (dialog.ShowModal() == wxID_YES)
        OpenDownloadPage();
    return 1;
}
