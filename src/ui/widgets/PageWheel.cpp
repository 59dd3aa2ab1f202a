#include "ui/widgets/PageWheel.h"

#include <wx/event.h>
#include <wx/scrolwin.h>
#include <wx/window.h>

#include <algorithm>

namespace InspectorUi {

bool CanScrollFurther(int position, int thumb, int range, int rotation) {
    if (rotation > 0)
        return position > 0;
    if (rotation < 0)
        return position + thumb < range;
    return false;
}

namespace {

// Pushed on the list's own windows, ahead of the list's scrolling, which would take every wheel turn.
class WheelToPage : public wxEvtHandler {
public:
    WheelToPage(wxWindow* target, wxWindow* list) : target_(target), list_(list) {}

    bool ProcessEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_MOUSEWHEEL && Forward(static_cast<wxMouseEvent&>(event)))
            return true;
        if (event.GetEventType() == wxEVT_DESTROY && event.GetEventObject() == target_) {
            // Out of the window's chain before the window goes; the window still hears of it.
            wxWindow* target = target_;
            target->RemoveEventHandler(this);
            const bool processed = target->GetEventHandler()->ProcessEvent(event);
            delete this;
            return processed;
        }
        return wxEvtHandler::ProcessEvent(event);
    }

private:
    bool Forward(const wxMouseEvent& event) {
        if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
            return false;
        if (CanScrollFurther(list_->GetScrollPos(wxVERTICAL), list_->GetScrollThumb(wxVERTICAL),
                             list_->GetScrollRange(wxVERTICAL), event.GetWheelRotation()))
            return false;
        for (wxWindow* up = list_->GetParent(); up != nullptr && !up->IsTopLevel(); up = up->GetParent()) {
            if (auto* page = dynamic_cast<wxScrolledWindow*>(up)) {
                // GTK scrolls a page by itself only when the wheel is turned over the page's own
                // window, so the page is scrolled here by the lines of the turn.
                const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
                const int lines = event.GetWheelRotation() * std::max(event.GetLinesPerAction(), 1) / delta;
                const wxPoint start = page->GetViewStart();
                page->Scroll(start.x, std::max(0, start.y - lines));
                return true;
            }
        }
        return false;
    }

    wxWindow* target_;
    wxWindow* list_;
};

void Push(wxWindow* target, wxWindow* list) {
    target->PushEventHandler(new WheelToPage(target, list));
}

} // namespace

void PassWheelToPageAtEnds(wxWindow* list) {
    if (list == nullptr)
        return;
    Push(list, list);
    for (wxWindow* child : list->GetChildren())
        Push(child, list);
}

} // namespace InspectorUi
