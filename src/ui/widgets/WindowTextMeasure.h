// Text measuring and wrapping in a window's font, through the toolkit's text wrapper.
#pragma once

#include "ui/widgets/FactLayout.h"

class wxWindow;

namespace InspectorUi {

class WindowTextMeasure : public TextMeasure {
public:
    explicit WindowTextMeasure(wxWindow* window) : window_(window) {}
    int Width(const wxString& text) const override;
    std::vector<wxString> Wrap(const wxString& text, int maxWidth) const override;

private:
    wxWindow* window_;
};

} // namespace InspectorUi
