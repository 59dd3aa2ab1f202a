#include "ui/widgets/ResizeBoundary.h"

#include <wx/bookctrl.h>
#include <wx/window.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace InspectorUi {

#ifdef __WXGTK__
namespace {

// GTK's headers are not part of the build; the function is looked up in the process, where the toolkit
// has already loaded GTK. GTK_RESIZE_QUEUE: the container handles its children's size requests itself.
using SetResizeMode = void (*)(void*, int);
constexpr int kResizeQueue = 1;

} // namespace

bool StopResizesAt(wxWindow* page) {
    static const auto setResizeMode =
        reinterpret_cast<SetResizeMode>(dlsym(RTLD_DEFAULT, "gtk_container_set_resize_mode"));
    if (setResizeMode == nullptr || page == nullptr || page->GetHandle() == nullptr)
        return false;
    setResizeMode(page->GetHandle(), kResizeQueue);
    return true;
}
#else
bool StopResizesAt(wxWindow*) {
    return false;
}
#endif

void StopResizesInBooks(wxWindow* root) {
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(root))
        for (std::size_t i = 0; i < book->GetPageCount(); ++i)
            StopResizesAt(book->GetPage(i));
    for (wxWindow* child : root->GetChildren())
        StopResizesInBooks(child);
}

} // namespace InspectorUi
