// What the brain legends show and where: the neuron value scale with its hint, or the winner and
// selection swatches and the samples of the lines the map draws. One routine both measures the height
// for a width and lists what to draw, so the two always agree; it runs in tests with a fixed measure.
#pragma once

#include "ui/widgets/FactLayout.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <array>
#include <vector>

namespace BrainView {

enum class LegendPart : int {
    Keys = 0,  // marker swatches and line samples
    Scale = 1, // the value scale and the hint
};

struct LegendState {
    bool shown = false;
    bool classic = false; // Creatures 1 and 2: the 0 to 255 scale
    wxString hint;
    std::array<wxString, 3> lineLabels;
};

// Pixel lengths, already converted from device-independent pixels.
struct LegendMetrics {
    int charHeight = 16;
    int dip2 = 2;
    int dip4 = 4;
    int dip5 = 5;
    int dip6 = 6;
    int dip16 = 16;
    int dip60 = 60;
    int dip180 = 180;
};

struct LegendText {
    wxPoint at;
    wxString text;
};
struct LegendSwatch {
    wxRect square; // filled with the neutral fill
    wxColour outline;
};
struct LegendLineSample {
    wxPoint from;
    wxPoint to;
    wxColour colour;
    bool dashed = false;
};
struct LegendBarPiece {
    wxRect rect;
    wxColour from; // left end; a solid piece has from == to
    wxColour to;
    bool solid = false;
};

struct LegendLayout {
    int height = 0;
    int barWidth = 0;
    std::vector<LegendText> texts;
    std::vector<LegendSwatch> swatches;
    std::vector<LegendLineSample> samples;
    std::vector<LegendBarPiece> bar;
};

inline const wxString kLegendHint =
    "Arrow keys move between neurons. Page Up/Down switch lobes. Scroll or use +/- to zoom. Drag to pan.";

// width: the control's width; 0 or less means no limit (one row, no wrapping).
LegendLayout LayOutLegend(LegendPart part, const LegendState& state, int width, const LegendMetrics& metrics,
                          const InspectorUi::TextMeasure& measure);

} // namespace BrainView
