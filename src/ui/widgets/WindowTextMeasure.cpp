/*
 * Passes measuring and wrapping to the window and wxTextWrapper, whose callbacks a small collector
 * gathers into a list of lines.
 */
#include "ui/widgets/WindowTextMeasure.h"

#include <wx/textwrapper.h>
#include <wx/window.h>

namespace InspectorUi {

namespace {
class LineCollector : public wxTextWrapper {
public:
    std::vector<wxString> lines;

protected:
    void OnOutputLine(const wxString& line) override {
        if (lines.empty())
            lines.emplace_back();
        lines.back() += line;
    }
    void OnNewLine() override {
        // A break that comes before any text still counts the empty line in front of it.
        if (lines.empty())
            lines.emplace_back();
        lines.emplace_back();
    }
};
} // namespace

int WindowTextMeasure::Width(const wxString& text) const {
    if (text.empty())
        return 0;
    return window_->GetTextExtent(text).GetWidth();
}

std::vector<wxString> WindowTextMeasure::Wrap(const wxString& text, int maxWidth) const {
    LineCollector collector;
    // A negative width means no limit to the wrapper, so only the text's own breaks split it.
    collector.Wrap(window_, text, maxWidth >= 1 ? maxWidth : -1);
    if (collector.lines.empty())
        collector.lines.emplace_back();
    return collector.lines;
}

} // namespace InspectorUi
