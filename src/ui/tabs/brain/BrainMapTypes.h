// The records the brain map shares with the Brain panel and between its own parts: a selected neuron,
// a connection line as the panel hands it over, where each lobe sits, what a line looks like on the
// map, and the bucket grid that finds the lines near a repainted area. All are plain values that
// tests build without a display.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace BrainView {

// A neuron: positions in the snapshot's lobe list and in that lobe's neuron list.
struct Selection {
    std::int32_t lobe = 0;
    std::int32_t neuron = 0;

    friend bool operator==(const Selection&, const Selection&) = default;
};

// One connection line, between two neuron cells or, when lobeLevel, between two lobe centres.
struct BrainMapLine {
    std::int32_t sourceLobe = 0;
    std::int32_t sourceNeuron = 0; // not used when lobeLevel
    std::int32_t targetLobe = 0;
    std::int32_t targetNeuron = 0; // not used when lobeLevel
    float strength = 0.0f;         // 0..1, how strongly the line is coloured
    bool negative = false;         // the second line colour
    bool highlighted = false;
    bool perceptionCopy = false; // a copy into the Perception lobe rather than a dendrite
    bool lobeLevel = false;
    std::int32_t thickness = 1; // width steps; below 1 counts as 1
    std::int32_t orderKey = 0;  // tract or dendrite type of a lobe-level line
    wxString label;             // drawn beside the line; empty for none

    friend bool operator==(const BrainMapLine&, const BrainMapLine&) = default;
};

// Where one lobe's cells are, in logical (unscrolled) pixels of the map's virtual area.
struct LobePlacement {
    std::int32_t lobe = 0;
    wxRect grid;
    std::int32_t columns = 1; // neuron n sits in column n mod columns, row n div columns
    std::int32_t cell = 1;    // cell size in pixels
    wxRect title;             // empty when no title is drawn

    // The square of neuron n and its centre.
    wxRect CellRect(std::int32_t neuron) const {
        return wxRect(grid.x + (neuron % columns) * cell, grid.y + (neuron / columns) * cell, cell, cell);
    }
    wxPoint CellCentre(std::int32_t neuron) const {
        const wxRect square = CellRect(neuron);
        return wxPoint(square.x + cell / 2, square.y + cell / 2);
    }

    friend bool operator==(const LobePlacement&, const LobePlacement&) = default;
};

// A line resolved against the placements.
struct LineGeometry {
    bool valid = false;
    bool selfLoop = false;
    wxPoint start;
    wxPoint end;
    std::int32_t width = 1; // pen width in pixels
    wxRect bounds;          // where the line may paint
    wxRect loopRect;        // square around the circle of a self loop
    bool hasArrow = false;
    wxPoint arrowTip;
    wxPoint arrowLeft;
    wxPoint arrowRight;
    wxRect labelRect; // empty when no label is drawn

    friend bool operator==(const LineGeometry&, const LineGeometry&) = default;
};

// A uniform grid over the virtual area listing, per square bucket, the lines that may touch it.
struct LineBuckets {
    std::int32_t bucketSize = 1;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    // The lines of bucket b (row * columns + column) are bucketLines[bucketStart[b] .. bucketStart[b+1]).
    std::vector<std::int32_t> bucketStart;
    std::vector<std::int32_t> bucketLines;

    bool Empty() const { return columns == 0 || rows == 0; }
};

// What the map's logic needs of its window: the device-independent pixel scale and text extents in
// the map's small font (0.85 times the control's font). Tests give a fixed one, so layout, geometry and
// text fitting run without a display.
class MapMeasure {
public:
    virtual ~MapMeasure() = default;
    virtual int FromDIP(int value) const = 0;
    virtual wxSize SmallTextExtent(const wxString& text) const = 0;
    virtual int SmallCharHeight() const = 0;
    // The width up to the end of each character; false when they cannot be measured.
    virtual bool SmallPartialExtents(const wxString& text, std::vector<int>& widths) const = 0;
};

} // namespace BrainView
