#include "ui/widgets/SashStart.h"

#include <wx/splitter.h>

namespace InspectorUi {

void PlaceSashAtFirstWidth(wxSplitterWindow& splitter, wxSizeEvent& event, int percent) {
    event.Skip();
    if (splitter.GetClientSize().GetWidth() <= 0 ||
        splitter.GetSashPosition() > splitter.GetMinimumPaneSize())
        return;
    // Pending calls go with the splitter, so a splitter destroyed meanwhile is never touched.
    wxSplitterWindow* target = &splitter;
    splitter.CallAfter([target, percent] {
        const int width = target->GetClientSize().GetWidth();
        if (width > 0)
            target->SetSashPosition(width * percent / 100, true);
    });
}

} // namespace InspectorUi
