/*
 * Drives the toolkit by hand for tests that have no main loop running, and gathers what it
 * complains about meanwhile. Log messages reach a ToolkitWarnings collector through GLib's
 * structured writer or its older handlers, and Add stores them, with window sizes once
 * WatchWindows was called. GLib's functions are looked up at run time, so nothing here links to
 * it. The collector in charge, the installed writer and the size filter are shared by the whole
 * process, so collectors belong on the GUI thread.
 */
#include "ui/GuiTest.h"

#include "ui/theme/Appearance.h"
#include "ui/theme/ControlStyle.h"
#include "ui/theme/Palette.h"
#include "ui/widgets/FirstLayout.h"

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/eventfilter.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <cerrno>
#include <chrono>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace QuorlinUiTest {

// Several rounds, because handling one event often posts another. The argument to Yield makes a
// call from within another yield return quietly instead of raising an assertion. Without an
// application it does nothing.
void Pump(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        if (wxTheApp != nullptr) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
        }
    }
}

// Waits at least 100 ms in ten steps, about six frames of a 60 Hz display, pumping before each
// wait so that a frame that falls due is drawn.
void DrawPending() {
    for (int i = 0; i < 10; ++i) {
        Pump(2);
        wxMilliSleep(10);
    }
}

void UseTheme(bool dark) {
    Theme::ApplyAppearance(dark ? Theme::kAppearanceDark : Theme::kAppearanceLight);
    Theme::SetDark(dark);
    Theme::ApplyControlStyle();
}

void UseSystemTheme() {
    Theme::ApplyAppearance(Theme::kAppearanceSystem);
    // The program's own palette goes back to light, whatever the desktop's appearance is.
    Theme::SetDark(false);
    Theme::ApplyControlStyle();
}

void LayOutPages(wxWindow* window) {
    auto* book = dynamic_cast<wxBookCtrlBase*>(window);
    if (book == nullptr)
        return;
    // Hidden pages are included, since those are the ones the toolkit has not laid out yet. Any
    // window that is not a book is left alone.
    for (std::size_t i = 0; i < book->GetPageCount(); ++i)
        InspectorUi::LayOutPageAt(book->GetPage(i), book->GetClientSize());
}

// The condition is tested after each pump and before the sleep, so one that already holds costs no
// wait. It may be called up to 300 times and must bear that. 300 sleeps of 50 ms make the 15
// seconds; the time spent pumping comes on top.
bool PumpUntil(const std::function<bool()>& done) {
    for (int round = 0; round < 300; ++round) {
        Pump(2);
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Looks at a window before its children and goes depth first, so of several windows with one name
// the first in that order is returned.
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
    // A failure here leaves SetUp before anything is built, and the test body is skipped. TearDown
    // still runs, which is why it checks the frame for null.
    ASSERT_TRUE(GuiReady()) << "GUI tests need a display (set DISPLAY, for example to an Xvfb server)";
    frame = new wxFrame(nullptr, wxID_ANY, "Quorlin widget harness", wxPoint(0, 0), wxSize(900, 700));
    panel = new wxPanel(frame, wxID_ANY);
    sizer = new wxBoxSizer(wxVERTICAL);
    // The panel owns the sizer from here on, and the frame owns the panel, so destroying the frame
    // frees all three.
    panel->SetSizer(sizer);
    frame->Show();
    Pump();
}

void HarnessTest::TearDown() {
    if (frame != nullptr) {
        // Hidden first, so that the toolkit does not lay out the controls it is taking down.
        frame->Hide();
        // Destroy only queues a top-level window for deletion; the pump after it lets that happen
        // before the next test starts.
        frame->Destroy();
        Pump();
        frame = nullptr;
    }
}

namespace {

// GLib's log levels and handler signature, as its headers (not part of the build) give them.
constexpr int kLogError = 1 << 2;
constexpr int kLogCritical = 1 << 3;
constexpr int kLogMessage = 1 << 5;
constexpr int kLogWarning = 1 << 4;
using LogFunc = void (*)(const char*, int, const char*, void*);
using SetHandler = unsigned (*)(const char*, int, LogFunc, void*);
using RemoveHandler = void (*)(const char*, unsigned);

// Must keep the layout of GLib's own field structure, since GLib hands over an array of them. A
// negative length means that the value is a string ended by a zero byte.
struct LogField {
    const char* key;
    const void* value;
    long length;
};
using WriterFunc = int (*)(int, const LogField*, std::size_t, void*);
using SetWriter = void (*)(WriterFunc, void*, void (*)(void*));
constexpr int kWriterHandled = 1;

// The collector that the structured writer reports to, the newest one made; null while there is
// none, and then messages pass on to GLib.
ToolkitWarnings* activeWarnings = nullptr;
// GLib allows its writer to be set only once in a process, so this is never cleared, not even when
// the collector goes.
bool writerInstalled = false;

// A message without a domain counts as having an empty one and is not watched.
bool Watched(const char* domain) {
    const std::string name = domain != nullptr ? domain : "";
    return name == "Gtk" || name == "Gdk" || name == "GLib-GObject" || name == "GLib";
}

// The older route. The collector comes with the registration, so activeWarnings plays no part
// here.
void OnToolkitLog(const char* domain, int, const char* message, void* data) {
    static_cast<ToolkitWarnings*>(data)->Add(domain, message);
}

// GTK logs through GLib's structured log, which passes by the handlers of g_log_set_handler: a writer
// (one per process, installed once) hands what a collector watches to it and the rest to GLib's own.
int OnStructuredLog(int level, const LogField* fields, std::size_t count, void* data) {
    const char* domain = nullptr;
    std::string message;
    // The fields may come in any order, so all are read before anything is decided. A message with
    // a length need not end in a zero byte and is copied by that length.
    for (std::size_t i = 0; i < count; ++i) {
        const std::string key = fields[i].key;
        if (key == "GLIB_DOMAIN")
            domain = static_cast<const char*>(fields[i].value);
        else if (key == "MESSAGE")
            message = fields[i].length < 0 ? std::string(static_cast<const char*>(fields[i].value))
                                           : std::string(static_cast<const char*>(fields[i].value),
                                                         static_cast<std::size_t>(fields[i].length));
    }
    if (activeWarnings != nullptr && (level & (kLogCritical | kLogWarning)) != 0 && Watched(domain)) {
        activeWarnings->Add(domain, message.c_str());
        return kWriterHandled;
    }
    if ((level & (kLogCritical | kLogWarning | kLogError | kLogMessage)) == 0)
        return kWriterHandled; // GLib drops its debug and info lines unless told otherwise
    // Errors, plain messages and warnings of other domains are printed as usual. If the function
    // cannot be found, the message is dropped.
    auto standard = reinterpret_cast<WriterFunc>(dlsym(RTLD_DEFAULT, "g_log_writer_default"));
    return standard != nullptr ? standard(level, fields, count, data) : kWriterHandled;
}

// Windows below root that are tiny (under 16 pixels one way) and smaller than the size they ask for,
// as "name (in parent) WxH < WxH" lines.
void UndersizedWindows(wxWindow* root, std::string& out) {
    for (wxWindow* child : root->GetChildren()) {
        // Dialogs are left out because Add starts a walk at every top-level window; they would be
        // listed twice.
        if (child->IsTopLevel())
            continue;
        const wxSize size = child->GetSize();
        const wxSize least = child->GetBestSize();
        // A 12x30 window that asks for 40x30 is listed. A 100x20 one that asks for 120x20 is not:
        // it is too small, but not tiny.
        if (child->IsShown() && (size.x < least.x || size.y < least.y) && (size.x < 16 || size.y < 16)) {
            out += "    " + child->GetName().ToStdString() + " (in " + root->GetName().ToStdString() + ") " +
                   std::to_string(size.x) + "x" + std::to_string(size.y) + " < " + std::to_string(least.x) +
                   "x" + std::to_string(least.y) + "\n";
        }
        UndersizedWindows(child, out);
    }
}

// The windows that were last told their new sizes: the toolkit warns while it gives them out.
class SizeWatch : public wxEventFilter {
public:
    // A filter sees each event before its window does. Event_Skip lets the event go on, so
    // watching changes nothing.
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_SIZE) {
            if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject())) {
                const wxSize size = static_cast<wxSizeEvent&>(event).GetSize();
                wxString path;
                // Builds the path from the inside out, giving "outer / inner", and stops below the
                // top-level window.
                for (wxWindow* w = window; w != nullptr && !w->IsTopLevel(); w = w->GetParent())
                    path = w->GetName() + (path.empty() ? "" : " / ") + path;
                recent.push_back(path.ToStdString() + " " + std::to_string(size.x) + "x" +
                                 std::to_string(size.y));
                // Keeps the last four, oldest first.
                if (recent.size() > 4)
                    recent.erase(recent.begin());
            }
        }
        return Event_Skip;
    }
    std::vector<std::string> recent;
};

// Made by WatchWindows and removed by a collector's destructor; null while nobody watches.
SizeWatch* sizeWatch = nullptr;

} // namespace

ToolkitWarnings::ToolkitWarnings() {
    activeWarnings = this;
    if (!writerInstalled) {
        if (auto setWriter = reinterpret_cast<SetWriter>(dlsym(RTLD_DEFAULT, "g_log_set_writer_func"))) {
            setWriter(&OnStructuredLog, nullptr, nullptr);
            writerInstalled = true;
        }
    }
    // Handlers are registered as well, for messages that do not take the structured route. Without
    // GLib the list stays empty and there is nothing to undo later.
    auto set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "g_log_set_handler"));
    if (set == nullptr)
        return;
    for (const char* domain : {"Gtk", "Gdk", "GLib-GObject", "GLib"})
        handlers_.emplace_back(domain, set(domain, kLogCritical | kLogWarning, &OnToolkitLog, this));
}

ToolkitWarnings::~ToolkitWarnings() {
    // Only if no newer collector has taken over; that one must go on receiving.
    if (activeWarnings == this)
        activeWarnings = nullptr;
    if (sizeWatch != nullptr) {
        // The toolkit keeps a bare pointer to the filter, so it is taken out before it is deleted.
        wxEvtHandler::RemoveFilter(sizeWatch);
        delete sizeWatch;
        sizeWatch = nullptr;
    }
    auto remove = reinterpret_cast<RemoveHandler>(dlsym(RTLD_DEFAULT, "g_log_remove_handler"));
    if (remove == nullptr)
        return;
    // Each handler carries a pointer to this object and must be gone before the object is.
    for (const auto& [domain, id] : handlers_)
        remove(domain.c_str(), id);
}

void ToolkitWarnings::Add(const char* domain, const char* message) {
    std::string text =
        std::string(domain != nullptr ? domain : "") + ": " + (message != nullptr ? message : "");
    if (watch_ && sizeWatch != nullptr) {
        text += "\n  last sized:";
        for (const std::string& line : sizeWatch->recent)
            text += "\n    " + line;
    }
    // The windows are measured now, while the message is being given out; by the time a test
    // reports it, a later layout may have mended the sizes.
    if (watch_) {
        std::string undersized;
        for (wxWindow* top : wxTopLevelWindows)
            UndersizedWindows(top, undersized);
        if (!undersized.empty())
            text += "\n  windows below their least size then:\n" + undersized;
    }
    messages_.push_back(std::move(text));
}

// Messages already collected stay as they are. A second call finds the filter in place and adds no
// other.
void ToolkitWarnings::WatchWindows() {
    watch_ = true;
    if (sizeWatch == nullptr) {
        sizeWatch = new SizeWatch;
        wxEvtHandler::AddFilter(sizeWatch);
    }
}

std::string ToolkitWarnings::Text() const {
    std::string text;
    for (const std::string& message : messages_)
        text += message + "\n";
    return text;
}

ClipboardLock::ClipboardLock() {
    const std::string path =
        (std::filesystem::temp_directory_path() / "quorlin-test-clipboard.lock").string();
    // Close-on-exec keeps a program started by the test from inheriting the descriptor and holding
    // the lock after the test ends. The file itself is left behind, so that every process locks
    // the same one.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Blocks until the other holder is done; a signal that interrupts the wait only starts it
    // again.
    if (fd_ >= 0)
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
}

ClipboardLock::~ClipboardLock() {
    if (fd_ >= 0)
        ::close(fd_); // the lock goes with the descriptor
}

} // namespace QuorlinUiTest
