#include "ui/tabs/brain/LineBucketGrid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace BrainView {

namespace {

struct BucketFill {
    LineBuckets& grid;
    std::vector<std::int32_t> stamp;
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs; // (bucket, line)

    void AddRect(const wxRect& r, std::int32_t line) {
        const int size = grid.bucketSize;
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
    grid.bucketSize = std::max((extent + 127) / 128, measure.FromDIP(96));
    grid.columns = std::max(1, vw / grid.bucketSize + 1);
    grid.rows = std::max(1, vh / grid.bucketSize + 1);
    const std::size_t bucketCount =
        static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows);
    BucketFill fill{grid, std::vector<std::int32_t>(bucketCount, -1), {}};
    const int dip3 = measure.FromDIP(3);
    const double step = grid.bucketSize / 2.0;
    for (std::size_t i = 0; i < geometry.size(); ++i) {
        const LineGeometry& entry = geometry[i];
        if (!entry.valid)
            continue;
        const auto line = static_cast<std::int32_t>(i);
        if (!entry.labelRect.IsEmpty())
            fill.AddRect(entry.labelRect, line);
        if (entry.selfLoop) {
            fill.AddRect(entry.bounds, line);
            continue;
        }
        const double dx = entry.end.x - entry.start.x;
        const double dy = entry.end.y - entry.start.y;
        const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(dx, dy) / step)));
        const int r = entry.width + dip3 + grid.bucketSize / 4;
        for (int k = 0; k <= steps; ++k) {
            const int px = entry.start.x + static_cast<int>(std::lround(k * dx / steps));
            const int py = entry.start.y + static_cast<int>(std::lround(k * dy / steps));
            fill.AddRect(wxRect(px - r - 1, py - r - 1, 2 * r + 3, 2 * r + 3), line);
        }
    }
    // Group the pairs by bucket, each group in the order its lines were added.
    grid.bucketStart.assign(bucketCount + 1, 0);
    for (const auto& [bucket, line] : fill.pairs)
        ++grid.bucketStart[static_cast<std::size_t>(bucket) + 1];
    std::partial_sum(grid.bucketStart.begin(), grid.bucketStart.end(), grid.bucketStart.begin());
    grid.bucketLines.resize(fill.pairs.size());
    std::vector<std::int32_t> next(grid.bucketStart.begin(), grid.bucketStart.end() - 1);
    for (const auto& [bucket, line] : fill.pairs)
        grid.bucketLines[static_cast<std::size_t>(next[static_cast<std::size_t>(bucket)]++)] = line;
    return grid;
}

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
        total += static_cast<std::size_t>(buckets.bucketStart[last + 1] - buckets.bucketStart[first]);
    }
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
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    return near;
}

} // namespace BrainView
