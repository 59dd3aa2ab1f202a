/*
 * Splits a drive row's width between a name column, a track, a value column and a history frame,
 * and turns levels into colours, fill widths and line heights. LayoutDriveRow works from left to
 * right, each part starting where the previous one ends, and returns early without a history when
 * there is no room or no line to draw. Levels become pixels through Portion, which clamps them
 * first, so a level outside 0 to 1 cannot push the fill or the line out of its border.
 */
#include "ui/tabs/overview/DriveRowGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Overview {
namespace {

// The level within 0 to 1; a level that is not a number counts as 0, so it never reaches an integer
// conversion.
double ClampedLevel(float level) {
    if (std::isnan(level))
        return 0.0;
    return std::clamp(static_cast<double>(level), 0.0, 1.0);
}

// A clamped level times a span, truncated towards zero.
int Portion(float level, int span) {
    return static_cast<int>(ClampedLevel(level) * span);
}

} // namespace

wxColour DriveLevelColour(float level) {
    if (level > 0.6666667f)
        return wxColour(214, 48, 39);
    if (level > 0.2509804f)
        return wxColour(214, 160, 0);
    return wxColour(46, 160, 67);
}

DriveRowGeometry LayoutDriveRow(int width, int height, int charHeight, int valueTextWidth,
                                const DriveRowMetrics& m, float level, const std::vector<float>& history) {
    DriveRowGeometry g;
    const int textTop = (height - charHeight) / 2;
    g.nameClip = wxRect(0, 0, m.nameWidth, height);
    g.namePosition = wxPoint(0, textTop);

    const int available = std::max(0, width - (m.nameWidth + m.valueWidth + 3 * m.gap));
    // With the default metrics a 400 pixel row has 400 - 222 = 178 pixels available: 80 for the
    // track and 98 for the history.
    const int trackWidth = available * 45 / 100;
    const int trackLeft = m.nameWidth + m.gap;
    const int trackTop = height / 2 - m.halfBarHeight;
    g.track = wxRect(trackLeft, trackTop, trackWidth, m.barHeight);
    // A track too narrow for its border has no inside to fill.
    g.fill =
        wxRect(trackLeft + 1, trackTop + 1, std::max(0, Portion(level, trackWidth - 2)), m.barHeight - 2);

    // The value text is right-aligned: only its left edge moves with its width, so the digits of
    // all rows end at the same column.
    const int valueRight = trackLeft + trackWidth - 1 + m.gap + m.valueWidth;
    g.valuePosition = wxPoint(valueRight - valueTextWidth, textTop);

    const int historyWidth = available - trackWidth;
    if (historyWidth < m.minHistoryWidth || history.size() < 2)
        return g;
    const wxRect frame(trackLeft + trackWidth - 1 + m.valueWidth + 2 * m.gap, m.historyTop, historyWidth,
                       height - m.historyMargin);
    g.historyFrame = frame;
    const int range = height - m.historyMargin;
    // At least 1 here, since fewer than two samples returned above; it is the divisor below.
    const std::int64_t steps = static_cast<std::int64_t>(history.size()) - 1;
    g.historyPoints.reserve(history.size());
    for (std::size_t i = 0; i < history.size(); ++i) {
        // 64-bit, so index times width cannot overflow an int. Three samples in a 98 pixel frame
        // get the offsets 0, 47 and 95, the last just inside the right border.
        const std::int64_t offset = static_cast<std::int64_t>(i) * (historyWidth - 3) / steps;
        // Y grows downwards, so the level is subtracted. At height 20 a level of 0 lands on y 16
        // and a level of 1 on y 3, both just inside the frame.
        g.historyPoints.emplace_back(frame.x + 1 + static_cast<int>(offset),
                                     m.historyTop + range - 2 - Portion(history[i], range - 3));
    }
    return g;
}

} // namespace Overview
