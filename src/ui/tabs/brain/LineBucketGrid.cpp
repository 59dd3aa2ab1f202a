/*
 * Sorts the map's lines into a grid of square buckets so that the lines near a rectangle can be
 * found without testing them all. BuildLineBuckets collects (bucket, line) pairs and packs them
 * into two flat arrays: the lines of bucket b lie in bucketLines from bucketStart[b] up to, not
 * including, bucketStart[b + 1]. LinesNear joins the buckets an area touches. Its answer holds
 * candidates, not exact hits, because sharing a bucket does not mean touching the area. Line
 * numbers are positions in the geometry list, so the buckets fit only the list they were built
 * from.
 */
#include "ui/tabs/brain/LineBucketGrid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace BrainView {

namespace {

// Collects the pairs for one line after another. stamp holds the last line added to each bucket,
// so a line whose label, segment and arrow share a bucket is paired with it once. This works only
// while all parts of a line are added before the next line begins; the initial -1 matches no line.
struct BucketFill {
    LineBuckets& grid;
    std::vector<std::int32_t> stamp;
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs; // (bucket, line)

    void AddRect(const wxRect& r, std::int32_t line) {
        const int size = grid.bucketSize;
        // Parts outside the map are clamped into the edge buckets and not dropped, and LinesNear
        // clamps its area the same way, so the two still meet. The - 1 makes the far edge
        // inclusive: x 0 with width 96 and bucket size 96 stays in column 0.
        const int c0 = std::clamp(r.x / size, 0, grid.columns - 1);
        const int c1 = std::clamp((r.x + r.width - 1) / size, 0, grid.columns - 1);
        const int r0 = std::clamp(r.y / size, 0, grid.rows - 1);
        const int r1 = std::clamp((r.y + r.height - 1) / size, 0, grid.rows - 1);
        for (int row = r0; row <= r1; ++row) {
            for (int column = c0; column <= c1; ++column) {
                const int bucket = row * grid.columns + column;
                if (stamp[static_cast<std::size_t>(bucket)] == line)
                    continue;
                stamp[static_cast<std::size_t>(bucket)] = line;
                pairs.emplace_back(bucket, line);
            }
        }
    }
};

} // namespace

LineBuckets BuildLineBuckets(const std::vector<LineGeometry>& geometry, const wxSize& virtualSize,
                             const MapMeasure& measure) {
    LineBuckets grid;
    if (geometry.empty())
        return grid;
    const int vw = virtualSize.x;
    const int vh = virtualSize.y;
    const int extent = std::max({1, vw, vh});
    // The rounded-up division keeps the grid to about 128 buckets a side on large maps, and the
    // FromDIP(96) minimum keeps small maps coarse. At 96 pixels per bucket, an extent of 1000
    // gives max(8, 96) = 96 and 1000 / 96 + 1 = 11 columns.
    grid.bucketSize = std::max((extent + 127) / 128, measure.FromDIP(96));
    grid.columns = std::max(1, vw / grid.bucketSize + 1);
    grid.rows = std::max(1, vh / grid.bucketSize + 1);
    const std::size_t bucketCount =
        static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows);
    BucketFill fill{grid, std::vector<std::int32_t>(bucketCount, -1), {}};
    const int dip3 = measure.FromDIP(3);
    const double size = grid.bucketSize;
    const double perBucket = 1.0 / size;
    // Clamping happens while the value is still a double, since converting one that does not fit
    // an int is undefined.
    const auto cell = [perBucket](double v, int count) {
        return static_cast<int>(std::clamp(std::floor(v * perBucket), 0.0, static_cast<double>(count - 1)));
    };
    fill.pairs.reserve(geometry.size() * 6);
    for (std::size_t i = 0; i < geometry.size(); ++i) {
        const LineGeometry& entry = geometry[i];
        if (!entry.valid)
            continue;
        const auto line = static_cast<std::int32_t>(i);
        if (!entry.labelRect.IsEmpty())
            fill.AddRect(entry.labelRect, line);
        // A self loop has no straight segment to follow, so its bounding box stands for all of it,
        // and the segment and arrow steps are skipped.
        if (entry.selfLoop) {
            fill.AddRect(entry.bounds, line);
            continue;
        }
        // Every point within the pen and its halo of the segment: row by row of buckets, the part of the
        // segment whose height reaches into the row, widened by that margin.
        const double margin = entry.width + dip3 + 2;
        const double x0 = entry.start.x;
        const double y0 = entry.start.y;
        const double x1 = entry.end.x;
        const double y1 = entry.end.y;
        const int rowFirst = cell(std::min(y0, y1) - margin, grid.rows);
        const int rowLast = cell(std::max(y0, y1) + margin, grid.rows);
        // A horizontal segment has no height to divide by; the 0 is not used, and its full x range
        // applies to each row.
        const double perHeight = y0 != y1 ? 1.0 / (y1 - y0) : 0.0;
        for (int row = rowFirst; row <= rowLast; ++row) {
            const double top = row * size - margin;
            const double bottom = (row + 1) * size + margin;
            double from = std::min(x0, x1);
            double to = std::max(x0, x1);
            if (y0 != y1) {
                // ta and tb say where the segment meets the top and bottom of the widened row, 0
                // being its start and 1 its end. Either may be the smaller, as a segment can run
                // upwards. From (0,0) to (400,200) with size 96 and margin 6, row 1 spans 90 to
                // 198, giving 0.45 to 0.99 and x 180 to 396. Widened to 174 and 402, that is
                // columns 1 to 4, so column 0 is spared.
                const double ta = (top - y0) * perHeight;
                const double tb = (bottom - y0) * perHeight;
                const double low = std::max(0.0, std::min(ta, tb));
                const double high = std::min(1.0, std::max(ta, tb));
                // The row does not reach the segment, which can happen when a segment beyond the
                // map had its rows clamped to the edge.
                if (low > high)
                    continue;
                const double xa = x0 + low * (x1 - x0);
                const double xb = x0 + high * (x1 - x0);
                from = std::min(xa, xb);
                to = std::max(xa, xb);
            }
            const int first = cell(from - margin, grid.columns);
            const int last = cell(to + margin, grid.columns);
            for (int column = first; column <= last; ++column) {
                const int bucket = row * grid.columns + column;
                if (fill.stamp[static_cast<std::size_t>(bucket)] == line)
                    continue;
                fill.stamp[static_cast<std::size_t>(bucket)] = line;
                fill.pairs.emplace_back(bucket, line);
            }
        }
        if (entry.hasArrow) {
            // The arrow head is wider than the segment's margin may cover, so its bounding box,
            // widened by the same margin, is added as well.
            const int left = std::min({entry.arrowTip.x, entry.arrowLeft.x, entry.arrowRight.x});
            const int topEdge = std::min({entry.arrowTip.y, entry.arrowLeft.y, entry.arrowRight.y});
            const int right = std::max({entry.arrowTip.x, entry.arrowLeft.x, entry.arrowRight.x});
            const int bottomEdge = std::max({entry.arrowTip.y, entry.arrowLeft.y, entry.arrowRight.y});
            const int m = static_cast<int>(margin);
            fill.AddRect(
                wxRect(left - m, topEdge - m, right - left + 2 * m + 1, bottomEdge - topEdge + 2 * m + 1),
                line);
        }
    }
    // Group the pairs by bucket, each group in the order its lines were added.
    grid.bucketStart.assign(bucketCount + 1, 0);
    // Each count goes one slot late so that the running sum turns counts into start offsets:
    // counts 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5.
    for (const auto& [bucket, line] : fill.pairs)
        ++grid.bucketStart[static_cast<std::size_t>(bucket) + 1];
    std::partial_sum(grid.bucketStart.begin(), grid.bucketStart.end(), grid.bucketStart.begin());
    grid.bucketLines.resize(fill.pairs.size());
    // A separate write position per bucket leaves bucketStart intact. The last offset is the total
    // and belongs to no bucket, so it is left out. Pairs arrive in rising line order, so each
    // bucket's list is ascending too.
    std::vector<std::int32_t> next(grid.bucketStart.begin(), grid.bucketStart.end() - 1);
    for (const auto& [bucket, line] : fill.pairs)
        grid.bucketLines[static_cast<std::size_t>(next[static_cast<std::size_t>(bucket)]++)] = line;
    return grid;
}

// Returns ascending line numbers without duplicates. lineCount must be the size of the geometry
// list behind the buckets. When the full list is returned it also contains lines without valid
// geometry, which the buckets leave out.
std::vector<std::int32_t> LinesNear(const LineBuckets& buckets, std::size_t lineCount, const wxRect& area) {
    std::vector<std::int32_t> all;
    auto everything = [&] {
        all.resize(lineCount);
        std::iota(all.begin(), all.end(), 0);
        return all;
    };
    if (buckets.Empty())
        return everything();
    const int size = buckets.bucketSize;
    const int r0 = std::clamp(area.y / size, 0, buckets.rows - 1);
    const int r1 = std::clamp((area.y + area.height - 1) / size, 0, buckets.rows - 1);
    const int c0 = std::clamp(area.x / size, 0, buckets.columns - 1);
    const int c1 = std::clamp((area.x + area.width - 1) / size, 0, buckets.columns - 1);
    std::size_t total = 0;
    for (int row = r0; row <= r1; ++row) {
        const std::size_t first = static_cast<std::size_t>(row * buckets.columns + c0);
        const std::size_t last = static_cast<std::size_t>(row * buckets.columns + c1);
        // Buckets of one row are neighbours in the flat array, so columns c0 to c1 form a single
        // range and two offsets give its length.
        total += static_cast<std::size_t>(buckets.bucketStart[last + 1] - buckets.bucketStart[first]);
    }
    // total counts a line once per bucket it crosses. Once it reaches lineCount, the full list is
    // no longer than what would have to be sorted, and extra candidates are allowed.
    if (total >= lineCount)
        return everything();
    std::vector<std::int32_t> near;
    near.reserve(total);
    for (int row = r0; row <= r1; ++row) {
        const std::size_t first = static_cast<std::size_t>(row * buckets.columns + c0);
        const std::size_t last = static_cast<std::size_t>(row * buckets.columns + c1);
        near.insert(near.end(), buckets.bucketLines.begin() + buckets.bucketStart[first],
                    buckets.bucketLines.begin() + buckets.bucketStart[last + 1]);
    }
    // A line crossing several buckets was copied several times. Sorting puts the copies side by
    // side, as unique requires, and restores geometry order across the rows.
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    return near;
}

} // namespace BrainView
