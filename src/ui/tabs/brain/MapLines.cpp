/*
 * Puts the map's connection lines in drawing order and computes where each one lies.
 * LineGeometryBuilder works in two steps: its constructor does the work that depends on the lines
 * alone, grouping lobe-level lines and measuring labels, and Build then combines this with a set
 * of placements. Build can therefore run again for new placements without regrouping. Ranks, group
 * sizes, label extents and the resulting geometry are all indexed by a line's position in the
 * list, so sorting has to happen before the builder is made.
 */
#include "ui/tabs/brain/MapLines.h"

#include "engine/model/EngineSnapshot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace BrainView {

// Turns strength into one of 16 opacity steps, 0 to 15. A plain line of strength 0.5 gives 15 *
// 0.65 = 9.75, so 10. In emphasis mode the other lines reach at most 6, while a highlighted one
// starts at 7, so the two never share a level.
int LineDrawLevel(const BrainMapLine& line, bool emphasisMode) {
    const float strength = line.strength;
    const double s = std::isnan(strength) ? 0.0 : std::clamp(static_cast<double>(strength), 0.0, 1.0);
    double o;
    if (line.highlighted)
        o = 0.45 + 0.55 * s;
    else if (emphasisMode)
        o = 0.1 + 0.3 * s;
    else
        o = 0.3 + 0.7 * s;
    return static_cast<int>(std::lround(15.0 * o));
}

// True when x goes before y. Highlighted lines come last, then higher levels after lower ones,
// perception copies after other lines, and negative after positive. The rank in
// SortLinesForDrawing packs the same four criteria, so a change here must be made there too.
bool LineDrawOrder(const BrainMapLine& x, const BrainMapLine& y, bool emphasisMode) {
    if (x.highlighted != y.highlighted)
        return !x.highlighted;
    const int levelX = LineDrawLevel(x, emphasisMode);
    const int levelY = LineDrawLevel(y, emphasisMode);
    if (levelX != levelY)
        return levelX < levelY;
    if (x.perceptionCopy != y.perceptionCopy)
        return !x.perceptionCopy;
    return !x.negative && y.negative;
}

void SortLinesForDrawing(std::vector<BrainMapLine>& lines, bool emphasisMode) {
    // LineDrawOrder has only 128 ranks, so a stable counting sort on each line's rank, computed once,
    // gives the same order as a stable sort with it, in linear time: a map takes 100,000 lines.
    constexpr std::size_t kRanks = 2 * 16 * 2 * 2;
    // Packs the criteria by weight: 64 for highlighted, four bits of level, then one bit each for
    // copy and negative. A highlighted negative line at level 10 gets 64 + 40 + 1 = 105. The clamp
    // keeps the level within its four bits, so the rank stays below 128 and fits both the byte and
    // the `start` table.
    const auto rank = [emphasisMode](const BrainMapLine& line) {
        const auto level = static_cast<std::size_t>(std::clamp(LineDrawLevel(line, emphasisMode), 0, 15));
        return (line.highlighted ? 64u : 0u) + level * 4 + (line.perceptionCopy ? 2u : 0u) +
               (line.negative ? 1u : 0u);
    };
    std::vector<std::uint8_t> ranks(lines.size());
    std::array<std::size_t, kRanks + 1> start{};
    bool sorted = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ranks[i] = static_cast<std::uint8_t>(rank(lines[i]));
        // Counted one slot too high on purpose, so that the running sum below leaves in start[r]
        // the number of lines with a lower rank.
        ++start[ranks[i] + 1];
        sorted = sorted && (i == 0 || ranks[i - 1] <= ranks[i]);
    }
    // Lines already in order are left untouched, which saves the second vector and all the moves.
    if (sorted)
        return;
    // With two lines of rank 0 and three of rank 1, the starts become 0, 2 and 5: the first free
    // position for each rank.
    for (std::size_t r = 0; r < kRanks; ++r)
        start[r + 1] += start[r];
    std::vector<BrainMapLine> ordered(lines.size());
    // Going through the lines in their old order and advancing the slot after each one keeps lines
    // of equal rank in that order.
    for (std::size_t i = 0; i < lines.size(); ++i)
        ordered[start[ranks[i]]++] = std::move(lines[i]);
    lines = std::move(ordered);
}

// Compares, position by position, the line fields that LineGeometryBuilder reads. Strength, sign
// and perception copy are left out because they do not move a line. A field the builder starts to
// read must be added here, or a changed shape would count as the same.
bool SameLineShapes(const std::vector<BrainMapLine>& a, const std::vector<BrainMapLine>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const BrainMapLine& x = a[i];
        const BrainMapLine& y = b[i];
        if (x.sourceLobe != y.sourceLobe || x.sourceNeuron != y.sourceNeuron ||
            x.targetLobe != y.targetLobe || x.targetNeuron != y.targetNeuron || x.lobeLevel != y.lobeLevel ||
            x.thickness != y.thickness || x.highlighted != y.highlighted || x.orderKey != y.orderKey ||
            x.label != y.label)
            return false;
    }
    return true;
}

std::vector<std::int32_t> PlacementIndexByLobe(std::size_t lobeCount,
                                               const std::vector<LobePlacement>& placements) {
    // A lobe without a placement keeps -1; if several placements name one lobe, the last one
    // counts.
    std::vector<std::int32_t> index(lobeCount, -1);
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const std::int32_t lobe = placements[i].lobe;
        if (lobe >= 0 && static_cast<std::size_t>(lobe) < lobeCount)
            index[static_cast<std::size_t>(lobe)] = static_cast<std::int32_t>(i);
    }
    return index;
}

// Lines that are not lobe-level keep rank 0 and group size 1, so Build never shifts them.
LineGeometryBuilder::LineGeometryBuilder(const std::vector<BrainMapLine>& lines, const MapMeasure& measure)
    : lines_(lines), measure_(measure), rank_(lines.size(), 0), groupSize_(lines.size(), 1),
      labelExtent_(lines.size()) {
    // Lobe-level lines between one pair of lobes, whichever way they point, fan out side by side.
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::int32_t>> groups;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const BrainMapLine& line = lines[i];
        if (!line.lobeLevel)
            continue;
        // Ordering the two lobes gives 2 to 5 and 5 to 2 the same key, {2, 5}.
        const auto key = std::minmax(line.sourceLobe, line.targetLobe);
        groups[{key.first, key.second}].push_back(static_cast<std::int32_t>(i));
    }
    for (auto& [pair, members] : groups) {
        // The final comparison by index leaves no ties, so the ranks are the same each time for
        // the same lines even though std::sort is not stable.
        std::sort(members.begin(), members.end(), [&lines](std::int32_t a, std::int32_t b) {
            const BrainMapLine& x = lines[static_cast<std::size_t>(a)];
            const BrainMapLine& y = lines[static_cast<std::size_t>(b)];
            if (x.sourceLobe != y.sourceLobe)
                return x.sourceLobe < y.sourceLobe;
            if (x.targetLobe != y.targetLobe)
                return x.targetLobe < y.targetLobe;
            if (x.orderKey != y.orderKey)
                return x.orderKey < y.orderKey;
            return a < b;
        });
        for (std::size_t r = 0; r < members.size(); ++r) {
            rank_[static_cast<std::size_t>(members[r])] = static_cast<std::int32_t>(r);
            groupSize_[static_cast<std::size_t>(members[r])] = static_cast<std::int32_t>(members.size());
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Text is measured only where Build will place a label; the other extents are not used.
        if (lines[i].lobeLevel && !lines[i].label.empty())
            labelExtent_[i] = measure.SmallTextExtent(lines[i].label);
    }
}

namespace {

// The point a line end names: a lobe's grid centre, or a neuron's cell centre.
bool EndPoint(const EngineSnapshot& brain, const std::vector<LobePlacement>& placements,
              const std::vector<std::int32_t>& byLobe, std::int32_t lobe, std::int32_t neuron, bool lobeLevel,
              wxPoint& point, const LobePlacement*& placement) {
    // A lobe out of range or without a placement has no point. Build then leaves that line's entry
    // invalid instead of dropping it, which keeps the indices in step.
    if (lobe < 0 || static_cast<std::size_t>(lobe) >= byLobe.size() ||
        byLobe[static_cast<std::size_t>(lobe)] < 0)
        return false;
    placement = &placements[static_cast<std::size_t>(byLobe[static_cast<std::size_t>(lobe)])];
    if (lobeLevel) {
        const wxRect& grid = placement->grid;
        point = wxPoint(grid.x + grid.width / 2, grid.y + grid.height / 2);
        return true;
    }
    // The lobe index is known to be in range here, because `byLobe` has one entry per lobe of this
    // brain.
    const auto count = brain.brain.lobes[static_cast<std::size_t>(lobe)].neurons.size();
    if (neuron < 0 || static_cast<std::size_t>(neuron) >= count || placement->columns <= 0)
        return false;
    point = placement->CellCentre(neuron);
    return true;
}

// The added 1 makes the rectangle include both end pixels, so a level line from x 10 to 14 gives 5
// by 1 rather than an empty height.
wxRect SpanRect(const wxPoint& a, const wxPoint& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return wxRect(left, top, std::max(a.x, b.x) - left + 1, std::max(a.y, b.y) - top + 1);
}

} // namespace

std::vector<LineGeometry> LineGeometryBuilder::Build(const EngineSnapshot* brain,
                                                     const std::vector<LobePlacement>& placements) const {
    std::vector<LineGeometry> geometry(lines_.size());
    if (lines_.empty() || brain == nullptr || placements.empty())
        return geometry;
    const std::vector<std::int32_t> byLobe = PlacementIndexByLobe(brain->brain.lobes.size(), placements);
    const int dip2 = measure_.FromDIP(2);
    const int dip3 = measure_.FromDIP(3);
    const int dip4 = measure_.FromDIP(4);
    const int dip9 = measure_.FromDIP(9);
    const int dip10 = measure_.FromDIP(10);
    const int dip12 = measure_.FromDIP(12);
    const int dip24 = measure_.FromDIP(24);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const BrainMapLine& line = lines_[i];
        LineGeometry& entry = geometry[i];
        wxPoint start;
        wxPoint end;
        const LobePlacement* source = nullptr;
        const LobePlacement* target = nullptr;
        if (!EndPoint(*brain, placements, byLobe, line.sourceLobe, line.sourceNeuron, line.lobeLevel, start,
                      source) ||
            !EndPoint(*brain, placements, byLobe, line.targetLobe, line.targetNeuron, line.lobeLevel, end,
                      target))
            continue;
        entry.valid = true;
        // Highlighting widens neuron lines only. A thickness below 1 counts as 1, so a highlighted
        // line of thickness 0 is 2 units wide.
        const int extra = line.highlighted && !line.lobeLevel ? 1 : 0;
        entry.width = measure_.FromDIP(std::max(1, line.thickness) + extra);
        // Margin around the bare line for its width and arrowhead; it is no smaller than the half
        // width `a` of the arrowhead below.
        const int grow = entry.width + dip3;
        const wxSize label = labelExtent_[i];
        // Besides a line back to its own source, this takes in ends whose centres happen to
        // coincide. It also guarantees a length above zero for the divisions further down.
        if (start == end) {
            entry.selfLoop = true;
            entry.start = start;
            entry.end = end;
            if (line.lobeLevel) {
                // Loops of one lobe nest, each rank adding 9 units to the radius: at width 2 and a
                // scale of 1, the radii are 12, 21 and 30. The square stands on the grid's top
                // edge.
                const int r = entry.width + dip10 + rank_[i] * dip9;
                const int gridTop = source->grid.y;
                entry.loopRect = wxRect(start.x - r, gridTop - 2 * r, 2 * r, 2 * r);
                // The label is centred on the upper right corner of the loop's square, with 2
                // units of padding at each side, so larger loops carry their labels further out.
                if (!line.label.empty())
                    entry.labelRect = wxRect(start.x + r - label.x / 2 - dip2, gridTop - 2 * r - label.y / 2,
                                             label.x + dip4, label.y);
            } else {
                // The lower limit keeps the loop from vanishing when cells are only a few pixels
                // wide.
                const int r = std::max(source->cell / 2, dip3);
                entry.loopRect = wxRect(start.x - r, start.y - 2 * r, 2 * r, 2 * r);
            }
            entry.bounds = entry.loopRect;
            entry.bounds.Inflate(grow);
            continue;
        }
        if (line.lobeLevel && groupSize_[i] > 1) {
            // The direction runs from the lower lobe to the higher one whichever way the line
            // points. With each line's own direction, two opposite lines would be shifted to the
            // same side and cover each other.
            const wxPoint d = line.sourceLobe < line.targetLobe ? end - start : start - end;
            const double length = std::hypot(static_cast<double>(d.x), static_cast<double>(d.y));
            // Centres the fan on the straight connection: two lines lie at -6 and 6 units, three
            // at -12, 0 and 12.
            const double s = (rank_[i] - (groupSize_[i] - 1) / 2.0) * dip12;
            // Moves the line along its normal, (-d.y, d.x) divided by the length; both ends get
            // the same shift, so it stays parallel.
            const wxPoint shift(static_cast<int>(std::lround(-d.y * s / length)),
                                static_cast<int>(std::lround(d.x * s / length)));
            start += shift;
            end += shift;
        }
        entry.start = start;
        entry.end = end;
        entry.bounds = SpanRect(start, end);
        entry.bounds.Inflate(grow);
        if (!line.lobeLevel)
            continue;
        const double dx = end.x - start.x;
        const double dy = end.y - start.y;
        const double length = std::hypot(dx, dy);
        // A line this short gets neither arrowhead nor label, but remains valid.
        if (length < dip24)
            continue;
        entry.hasArrow = true;
        // The tip sits at two thirds of the line and the label at one third, which keeps them
        // apart. From (0, 0) to (90, 0) at width 2 and a scale of 1, the tip is at x 60, `a` is 4,
        // the base lies at x 52 with corners at y -4 and 4, and the label is centred on x 30.
        const double tipX = std::trunc(start.x + dx * 2.0 / 3.0);
        const double tipY = std::trunc(start.y + dy * 2.0 / 3.0);
        entry.arrowTip = wxPoint(static_cast<int>(tipX), static_cast<int>(tipY));
        const double ux = dx / length;
        const double uy = dy / length;
        // The halving is an integer division, so a width of 3 counts as 1 here.
        const double a = entry.width / 2 + dip3;
        const double baseX = tipX - 2.0 * a * ux;
        const double baseY = tipY - 2.0 * a * uy;
        entry.arrowLeft = wxPoint(static_cast<int>(baseX + a * uy), static_cast<int>(baseY - a * ux));
        entry.arrowRight = wxPoint(static_cast<int>(baseX - a * uy), static_cast<int>(baseY + a * ux));
        if (!line.label.empty()) {
            const int px = static_cast<int>(start.x + dx / 3.0);
            const int py = static_cast<int>(start.y + dy / 3.0);
            entry.labelRect = wxRect(px - label.x / 2 - dip2, py - label.y / 2, label.x + dip4, label.y);
        }
    }
    return geometry;
}

wxRect LinesExtent(const std::vector<LineGeometry>& geometry) {
    wxRect extent;
    bool any = false;
    auto add = [&](const wxRect& r) {
        if (r.width <= 0 || r.height <= 0)
            return;
        // The first rectangle replaces the empty one; a union with the default rectangle could
        // pull the origin into the extent.
        extent = any ? extent.Union(r) : r;
        any = true;
    };
    for (const LineGeometry& entry : geometry) {
        if (!entry.valid)
            continue;
        add(entry.bounds);
        // Bounds do not cover the label, which can reach beyond them. Lines without a label have
        // an empty rectangle here, which `add` skips.
        add(entry.labelRect);
    }
    return extent;
}

} // namespace BrainView
