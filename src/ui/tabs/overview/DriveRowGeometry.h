// Where a drive bar draws its parts: the name column, the track and its fill, the value text and the
// history line. A pure function of the row's size, its text sizes, its level and its history, so the
// geometry is tested without painting.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <optional>
#include <vector>

namespace Overview {

// The colour of a level: red above 2/3, amber above 64/255, green otherwise (and for a level that is
// not a number). The same in both themes; a level equal to a threshold takes the lower colour.
wxColour DriveLevelColour(float level);

// The row's fixed sizes, in pixels (converted from device-independent pixels for the row's window).
struct DriveRowMetrics {
    int nameWidth = 140;
    int valueWidth = 58;
    int gap = 8;
    int barHeight = 12;
    int halfBarHeight = 6;
    int minHistoryWidth = 30;
    int historyTop = 2;    // P
    int historyMargin = 4; // Q: the frame is this much shorter than the row
};

struct DriveRowGeometry {
    wxRect nameClip;
    wxPoint namePosition;
    wxRect track;
    wxRect fill; // empty (width 0) for a level at or below 0
    wxPoint valuePosition;
    std::optional<wxRect> historyFrame; // absent: no room, or fewer than two samples
    std::vector<wxPoint> historyPoints; // oldest first, left to right
};

// width, height: the client size; charHeight: the font's character height; valueTextWidth: the
// width of the value text in that font.
DriveRowGeometry LayoutDriveRow(int width, int height, int charHeight, int valueTextWidth,
                                const DriveRowMetrics& metrics, float level,
                                const std::vector<float>& history);

} // namespace Overview
