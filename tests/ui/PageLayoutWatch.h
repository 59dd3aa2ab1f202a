// Watches what the toolkit does to the windows of one page while a test lets the program run: the
// widgets it lays out again (GTK's size allocations that reach a widget's own code) and the windows it
// draws (paint events), so that a test can tell a reading that only changed values from one that made
// the page lay itself out and draw everything again. Where GTK is not loaded it sees no layout.
#pragma once

#include <wx/string.h>
#include <wx/window.h>

#include <map>
#include <string>

namespace QuorlinUiTest {

class PageLayoutWatch {
public:
    explicit PageLayoutWatch(wxWindow* page);
    ~PageLayoutWatch();
    PageLayoutWatch(const PageLayoutWatch&) = delete;
    PageLayoutWatch& operator=(const PageLayoutWatch&) = delete;

    // Whether layouts can be seen at all (GTK is loaded).
    bool SeesLayouts() const { return hook_ != 0; }
    // Forgets what was counted so far.
    void Clear();
    // Lets the display draw what is waiting until one round of it lays nothing out (at most `rounds`
    // rounds), then forgets what was counted; false when the page never settled.
    bool Settle(int rounds = 20);

    // Widgets inside the page laid out since the last Clear (one count per allocation).
    int Layouts() const { return layouts_; }
    // The same by the widgets' type names, for a failure message.
    std::string LayoutsText() const;
    // Paint events of windows inside the page (the page included), and of this window alone.
    int Paints() const;
    int PaintsOf(const wxWindow* window) const;
    // Paint events of windows inside the page that are neither `except` nor inside it.
    int PaintsOutside(const wxWindow* except) const;
    // Every window painted with its count, as "name (class) N" lines, for a failure message.
    std::string PaintsText() const;

    // Called by the toolkit's hook and the event filter.
    void OnAllocate(void* widget);
    void OnPaint(wxWindow* window);

private:
    wxWindow* page_;
    unsigned signal_ = 0;
    unsigned long hook_ = 0;
    int layouts_ = 0;
    std::map<std::string, int> layoutsByType_;
    std::map<wxWindow*, int> paints_;
    class Filter;
    Filter* filter_ = nullptr;
};

} // namespace QuorlinUiTest
