/*
 * Turns a snapshot's drive levels and the recorded history into the contents of the drive bars.
 * BuildDriveBars ranks the drives with DriveOrder, then fills one bar per rank. A bar's index is
 * therefore a rank and not a drive number, and the drive number is what links it to its level,
 * name and samples.
 */
#include "ui/tabs/overview/DriveBars.h"

#include "engine/model/EngineSnapshot.h"
#include "engine/model/Vocabulary.h"
#include "labels/Catalogue.h"
#include "labels/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>

namespace Overview {

std::size_t DriveCountOf(GameKind creatureGame) {
    switch (creatureGame) {
    case GameKind::Creatures1:
        return 13;
    case GameKind::Creatures2:
        return 17;
    default:
        return 20;
    }
}

// A count above 20 is cut to the number of levels, so every number in the result is a valid index.
std::vector<std::int32_t> DriveOrder(const std::array<float, 20>& levels, std::size_t count) {
    count = std::min(count, levels.size());
    std::vector<std::int32_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    // A strict weak order even with NaN levels: a NaN sorts after every number, and NaNs among
    // themselves, like equal levels, by drive number.
    std::sort(order.begin(), order.end(), [&levels](std::int32_t a, std::int32_t b) {
        const float x = levels[static_cast<std::size_t>(a)];
        const float y = levels[static_cast<std::size_t>(b)];
        const bool xNan = std::isnan(x);
        const bool yNan = std::isnan(y);
        // Levels 0.2, NaN, 0.9, 0.2 give the order 2, 0, 3, 1.
        if (xNan != yNan)
            return yNan;
        // NaN differs even from itself, so without the NaN test two of them would never reach the
        // tie-break by number.
        if (!xNan && x != y)
            return x > y;
        return a < b;
    });
    return order;
}

// A level of 0.5 reads "50.0%" in percent style and otherwise "128", from 127.5.
wxString DriveValueText(float level, bool percentStyle) {
    if (std::isnan(level))
        return "NaN";
    if (percentStyle) {
        return InspectorUi::FormatFixedDecimals(static_cast<double>(level) * 100.0, 1) + "%";
    }
    // Levels come from bytes divided by 255; anything beyond 64 bits is kept at the edge rather than
    // converted out of range.
    const double scaled = std::round(static_cast<double>(level) * 255.0);
    // Just inside the signed 64-bit range, so an infinite level converts too; NaN has already
    // returned above.
    constexpr double kLimit = 9.0e18;
    return InspectorUi::FormatInteger(static_cast<std::int64_t>(std::clamp(scaled, -kLimit, kLimit)));
}

std::array<DriveBar, kDriveBarCount> BuildDriveBars(const EngineSnapshot* snapshot,
                                                    const DriveHistory& history, bool showZeroDrives) {
    std::array<DriveBar, kDriveBarCount> bars;
    if (snapshot == nullptr || !snapshot->creature.valid)
        return bars;
    const CreatureSnapshot& creature = snapshot->creature;
    const bool percentStyle = snapshot->game == GameKind::Creatures3;
    const std::vector<std::int32_t> order = DriveOrder(creature.drives, DriveCountOf(creature.game));
    // Bars past the last drive stay hidden: 13 drives leave the final seven unused.
    for (std::size_t place = 0; place < order.size(); ++place) {
        const std::int32_t drive = order[place];
        const float level = creature.drives[static_cast<std::size_t>(drive)];
        DriveBar& bar = bars[place];
        bar.shown = showZeroDrives || level != 0.0f;
        // The loop goes on after a hidden zero because negative and NaN levels rank behind it and
        // are still shown.
        if (!bar.shown)
            continue;
        bar.drive = drive;
        static const Catalogue kNoCatalogue;
        bar.name = DriveName(snapshot->catalogue ? *snapshot->catalogue : kNoCatalogue, drive);
        bar.level = level;
        bar.valueText = DriveValueText(level, percentStyle);
        // Samples are indexed by drive number, so the course stays with its drive when the ranking
        // changes.
        bar.history.reserve(history.Samples().size());
        for (const DriveSample& sample : history.Samples())
            bar.history.push_back(sample[static_cast<std::size_t>(drive)]);
        bar.tooltip = bar.name + ": " + bar.valueText;
    }
    return bars;
}

} // namespace Overview
