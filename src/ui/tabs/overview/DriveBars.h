// What the Overview's twenty drive bars show for a snapshot: which drive stands in which bar (highest
// level first), which bars are shown, and each bar's name, value text, level, history and tooltip.
#pragma once

#include "engine/model/Vocabulary.h"
#include "ui/tabs/overview/DriveHistory.h"

#include <wx/string.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct EngineSnapshot;

namespace Overview {

inline constexpr std::size_t kDriveBarCount = 20;

// How many drives a creature of a game has: 13, 17, or 20 for Creatures 3 / Docking Station.
std::size_t DriveCountOf(GameKind creatureGame);

// The drive numbers 0 to count - 1, highest level first; equal levels keep ascending drive number,
// and a level that is not a number comes after every number.
std::vector<std::int32_t> DriveOrder(const std::array<float, 20>& levels, std::size_t count);

// "12.3%" of level × 100 in percent style (Creatures 3 / Docking Station), else level × 255 rounded
// to the nearest integer, halves away from zero ("128"). A level that is not a number reads "NaN".
wxString DriveValueText(float level, bool percentStyle);

struct DriveBar {
    bool shown = false;
    std::int32_t drive = -1;
    wxString name;
    wxString valueText;
    float level = 0.0f;
    std::vector<float> history; // this drive's level in each history sample, oldest first
    wxString tooltip;
};

// The bars, top to bottom. A hidden bar carries no contents: the control keeps what it showed.
std::array<DriveBar, kDriveBarCount> BuildDriveBars(const EngineSnapshot* snapshot,
                                                    const DriveHistory& history, bool showZeroDrives);

} // namespace Overview
