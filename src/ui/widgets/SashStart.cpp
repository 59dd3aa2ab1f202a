#include "ui/widgets/SashStart.h"

#include <wx/splitter.h>

#include <algorithm>
#include <memory>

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

int FirstPaneWidth(int total, int percent, int firstAtLeast, int minimumPane, int sashSize) {
    return std::max(total * percent / 100, std::min(firstAtLeast, total - minimumPane - sashSize));
}

void ShareSashWithFirstPaneAtLeast(wxSplitterWindow& splitter, wxSizeEvent& event, SashShare& state,
                                   int percent, int firstAtLeast) {
    event.Skip();
    // A queued placement reads the width afresh; meanwhile the splitter's gravity moves the sash.
    if (state.released || state.pending)
        return;
    const int position = splitter.GetSashPosition();
    // A sash at or below the least pane has not been placed by anyone yet (a split view made before
    // its first layout has lost the position it was given).
    if (position != state.placed && position > splitter.GetMinimumPaneSize()) {
        state.released = true;
        return;
    }
    if (splitter.GetClientSize().GetWidth() <= 0)
        return;
    // After the splitter's own handling of this size, which applies its gravity to the old position.
    wxSplitterWindow* target = &splitter;
    SashShare* share = &state;
    state.pending = true;
    splitter.CallAfter([target, share, percent, firstAtLeast] {
        share->pending = false;
        const int total = target->GetClientSize().GetWidth();
        if (total <= 0 || share->released || !target->IsSplit())
            return;
        const int first =
            FirstPaneWidth(total, percent, firstAtLeast, target->GetMinimumPaneSize(), target->GetSashSize());
        if (first != target->GetSashPosition())
            target->SetSashPosition(first, true);
        share->placed = target->GetSashPosition();
    });
}

void KeepSecondPaneWidth(wxSplitterWindow& splitter, int width, int share) {
    auto userMoved = std::make_shared<bool>(false);
    splitter.Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, [userMoved](wxSplitterEvent& event) {
        *userMoved = true;
        event.Skip();
    });
    wxSplitterWindow* target = &splitter;
    splitter.Bind(wxEVT_SIZE, [target, width, share, userMoved](wxSizeEvent& event) {
        event.Skip();
        if (*userMoved)
            return;
        target->CallAfter([target, width, share] {
            const int total = target->GetClientSize().GetWidth();
            if (total <= 0 || !target->IsSplit())
                return;
            const int second = std::max(target->GetMinimumPaneSize(), std::min(width, total * share / 100));
            const int wanted = std::max(target->GetMinimumPaneSize(), total - second - target->GetSashSize());
            if (wanted != target->GetSashPosition())
                target->SetSashPosition(wanted, true);
        });
    });
}

} // namespace InspectorUi
