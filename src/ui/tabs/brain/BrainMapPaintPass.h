// The state of one paint pass of the brain map, shared by its cell and line drawing; nothing in it
// outlives the pass.
#pragma once

#include "ui/tabs/brain/BrainMap.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/geometry.h>

#include <vector>

class wxGraphicsContext;

namespace BrainView {

struct BrainMap::PaintPass {
    wxDC& dc;
    wxRect update; // logical coordinates
    bool classic = false;
    wxFont smallFont;
    wxColour background;
    wxGraphicsContext* graphics = nullptr;
    // The background, cells and neuron lines are going into the map's canvas; false once it was put
    // on the device context, after which everything is drawn there.
    bool canvasOpen = false;
    // The lines near the repainted area, ascending.
    std::vector<std::int32_t> lineIndices;

    // Per DrawConnections call.
    int passNumber = 0;
    std::vector<std::int32_t> placementByLobe;
    struct PenKey {
        int width = 0;
        bool negative = false;
        bool perceptionCopy = false;
        int level = 0;
        bool highlighted = false;
        friend bool operator==(const PenKey&, const PenKey&) = default;
    };
    PenKey pen;
    bool penSet = false;
    wxColour penColour;
    int penWidth = 1;
    bool penDashed = false;
    std::vector<wxPoint2DDouble> batchStarts;
    std::vector<wxPoint2DDouble> batchEnds;
    std::vector<std::int32_t> labels;

    explicit PaintPass(wxDC& target) : dc(target) {}
};

} // namespace BrainView
