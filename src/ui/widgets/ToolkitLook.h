// The toolkit's default colours and font of a window, asked once rather than at every paint.
//
// wxGTK answers a control's GetDefaultAttributes by making a GTK widget of the control's kind and
// reading its style, and a top-level window's by reading its style context; each paint of a window
// without colours or a font of its own asks two to four times (the paint's drawing contexts take their
// text colour, background and font from the answer). The status line alone paints ten times a second.
// A window keeps the answer in a RememberedLook until the toolkit's look may have changed: another
// theme, or new system colours, which the windows that follow them announce with ForgetToolkitLooks.
#pragma once

#include <wx/window.h>

#include <cstdint>
#include <optional>

namespace InspectorUi {

// Every remembered look is asked again at its next use.
void ForgetToolkitLooks();
std::uint64_t ToolkitLookGeneration();
// How many times remembered looks asked the toolkit, in all windows, for tests.
int ToolkitLookQuestions();
void CountToolkitLookQuestion();

class RememberedLook {
public:
    // The remembered answer, or `ask()`'s (the base class's GetDefaultAttributes) when there is none
    // since the look last changed.
    template <typename Ask> wxVisualAttributes Get(const Ask& ask) const {
        if (!attributes_ || generation_ != ToolkitLookGeneration()) {
            attributes_ = ask();
            generation_ = ToolkitLookGeneration();
            CountToolkitLookQuestion();
        }
        return *attributes_;
    }

private:
    mutable std::optional<wxVisualAttributes> attributes_;
    mutable std::uint64_t generation_ = 0;
};

} // namespace InspectorUi
