/*
 * Counts GTK size allocations and wxWidgets paint events for one page, from two sources that run
 * while the watch lives. A signal hook hands widgets to OnAllocate and an event filter hands
 * windows to OnPaint; both methods drop what lies outside the page. The constructor installs the
 * two and the destructor takes them out, as they hold the watch's address. Counts grow until
 * Clear, so a test settles or clears, lets the program run, then reads them.
 */
#include "ui/PageLayoutWatch.h"

#include "ui/GuiTest.h"

#include <wx/event.h>
#include <wx/eventfilter.h>

#include <dlfcn.h>
#include <sstream>

namespace QuorlinUiTest {

namespace {

// GLib's and GTK's own functions, found where the toolkit loaded them: the tests link no toolkit
// library of their own.
using GType = unsigned long;
using EmissionHook = int (*)(void* hint, unsigned count, const void* values, void* data);
using SignalLookup = unsigned (*)(const char* name, GType type);
using AddHook = unsigned long (*)(unsigned signal, unsigned detail, EmissionHook hook, void* data,
                                  void (*destroy)(void*));
using RemoveHook = void (*)(unsigned signal, unsigned long hook);
using TypeGetter = GType (*)();
using ValueGetObject = void* (*)(const void* value);
using IsAncestor = int (*)(void* widget, void* ancestor);
using TypeName = const char* (*)(void* instance);

template <typename F> F Toolkit(const char* name) {
    // Null when no loaded library exports the name, so callers test the result before calling it.
    // F must match the C signature, which nothing checks here.
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

int OnSizeAllocate(void*, unsigned count, const void* values, void* data) {
    static const auto getObject = Toolkit<ValueGetObject>("g_value_get_object");
    // The first value of a signal emission is the object that emits it, here the widget.
    if (count > 0 && getObject != nullptr)
        static_cast<PageLayoutWatch*>(data)->OnAllocate(getObject(values));
    return 1; // stay installed
}

bool Inside(const wxWindow* page, const wxWindow* window) {
    // With a null page a real window is not inside, so PaintsOutside(nullptr) counts the same as
    // Paints.
    return window == page ||
           (page != nullptr && window != nullptr && page->IsDescendant(const_cast<wxWindow*>(window)));
}

// The window below root whose own widget this is, or the scrolled widget holding it.
const wxWindow* WindowOf(const wxWindow* root, void* widget, void* parent) {
    if (root->GetHandle() == widget || (parent != nullptr && root->GetHandle() == parent))
        return root;
    for (const wxWindow* child : root->GetChildren())
        if (const wxWindow* found = WindowOf(child, widget, parent))
            return found;
    return nullptr;
}

} // namespace

class PageLayoutWatch::Filter : public wxEventFilter {
public:
    explicit Filter(PageLayoutWatch& watch) : watch_(watch) { wxEvtHandler::AddFilter(this); }
    ~Filter() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_PAINT)
            if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()))
                watch_.OnPaint(window);
        // Event_Skip lets the event go on to its normal handlers; the filter just counts.
        return Event_Skip;
    }

private:
    PageLayoutWatch& watch_;
};

PageLayoutWatch::PageLayoutWatch(wxWindow* page) : page_(page), filter_(new Filter(*this)) {
    const auto lookup = Toolkit<SignalLookup>("g_signal_lookup");
    const auto widgetType = Toolkit<TypeGetter>("gtk_widget_get_type");
    const auto add = Toolkit<AddHook>("g_signal_add_emission_hook");
    // Without these functions hook_ stays 0 and SeesLayouts is false, but the filter above still
    // counts paints.
    if (lookup == nullptr || widgetType == nullptr || add == nullptr)
        return;
    signal_ = lookup("size-allocate", widgetType());
    // The hook runs for widgets of the whole process, so OnAllocate has to pick out the page's
    // own.
    if (signal_ != 0)
        hook_ = add(signal_, 0, &OnSizeAllocate, this, nullptr);
}

PageLayoutWatch::~PageLayoutWatch() {
    if (hook_ != 0)
        if (const auto remove = Toolkit<RemoveHook>("g_signal_remove_emission_hook"))
            remove(signal_, hook_);
    delete filter_;
}

void PageLayoutWatch::Clear() {
    layouts_ = 0;
    layoutsByType_.clear();
    paints_.clear();
}

bool PageLayoutWatch::Settle(int rounds) {
    for (int round = 0; round < rounds; ++round) {
        // Clearing before each round makes layouts_ the count of that round alone; without a hook
        // it stays 0 and the first round settles.
        Clear();
        DrawPending();
        if (layouts_ == 0)
            return true;
    }
    return false;
}

void PageLayoutWatch::OnAllocate(void* widget) {
    static const auto isAncestor = Toolkit<IsAncestor>("gtk_widget_is_ancestor");
    static const auto typeName = Toolkit<TypeName>("g_type_name_from_instance");
    void* pageWidget = page_->GetHandle();
    // A widget is not its own ancestor, so the page's widget is compared separately.
    if (widget == nullptr || isAncestor == nullptr ||
        (widget != pageWidget && isAncestor(widget, pageWidget) == 0))
        return;
    ++layouts_;
    static const auto parentOf = Toolkit<void* (*)(void*)>("gtk_widget_get_parent");
    std::string what = typeName != nullptr ? typeName(widget) : "widget";
    // A GtkLabel found in a window named Health is counted under "GtkLabel of Health"; one that
    // matches no window goes under its type name alone.
    if (const wxWindow* window = WindowOf(page_, widget, parentOf != nullptr ? parentOf(widget) : nullptr))
        what += " of " + window->GetName().utf8_string();
    ++layoutsByType_[what];
}

void PageLayoutWatch::OnPaint(wxWindow* window) {
    if (Inside(page_, window))
        ++paints_[window];
}

std::string PageLayoutWatch::LayoutsText() const {
    std::ostringstream out;
    for (const auto& [type, count] : layoutsByType_)
        out << type << " " << count << "\n";
    return out.str();
}

int PageLayoutWatch::Paints() const {
    int total = 0;
    for (const auto& [window, count] : paints_)
        total += count;
    return total;
}

int PageLayoutWatch::PaintsOf(const wxWindow* window) const {
    const auto found = paints_.find(const_cast<wxWindow*>(window));
    return found != paints_.end() ? found->second : 0;
}

int PageLayoutWatch::PaintsOutside(const wxWindow* except) const {
    int total = 0;
    // With 3 paints of except, 2 of its child and 1 elsewhere on the page, the result is 1.
    for (const auto& [window, count] : paints_)
        if (!Inside(except, window))
            total += count;
    return total;
}

std::string PageLayoutWatch::PaintsText() const {
    std::ostringstream out;
    for (const auto& [window, count] : paints_) {
        // Reads through the stored pointers, so the painted windows must still exist.
        wxWindow* parent = window->GetParent();
        out << window->GetName().utf8_string() << " ("
            << wxString(window->GetClassInfo()->GetClassName()).utf8_string() << " in "
            << (parent != nullptr ? parent->GetName().utf8_string() : std::string("-")) << ") " << count
            << "\n";
    }
    return out.str();
}

} // namespace QuorlinUiTest
