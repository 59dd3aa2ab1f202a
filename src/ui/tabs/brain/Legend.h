// The two small legends beside the brain map: "Brain legend keys" (the winner and selection swatches
// and samples of the lines drawn) and "Brain legend" (the value scale and a hint that wraps). A legend
// draws nothing and takes no height until it is shown; its height follows its width, also inside a
// vertical sizer, where it answers the sizer's first-direction query.
#pragma once

#include "ui/tabs/brain/LegendLayout.h"
#include "ui/widgets/ToolkitLook.h"

#include <wx/control.h>

class wxDC;
class wxPaintEvent;
class wxSizeEvent;

namespace BrainView {

class Legend : public wxControl {
public:
    Legend(wxWindow* parent, LegendPart part);

    // Each does nothing when the values equal the current ones.
    void SetState(bool shown, bool classic, const wxString& hint);
    void SetLineLabels(const wxString& first, const wxString& second, const wxString& third);

    bool InformFirstDirection(int direction, int size, int availableOtherDir) override;

    LegendPart Part() const { return part_; }
    const LegendState& State() const { return state_; }
    // The layout for a width, in the control's font and the current theme.
    LegendLayout Measure(int width) const;
    // Counts relayouts, so tests can tell that unchanged values cost nothing.
    int RelayoutCount() const { return relayouts_; }

    // The toolkit's default look, asked once until the look changes rather than at each paint.
    wxVisualAttributes GetDefaultAttributes() const override;

private:
    InspectorUi::RememberedLook look_;
    void Relayout();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    LegendPart part_;
    LegendState state_;
    int relayouts_ = 0;
};

} // namespace BrainView
