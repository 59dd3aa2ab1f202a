// The bucket grid: bucket sizes, lines listed along their whole path once per bucket, and the lines a
// repaint of an area visits.
#include "ui/tabs/brain/LineBucketGrid.h"

#include "ui/brain/BrainFixtures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace BrainView;
using BrainFixtures::FixedMeasure;

// Tests the grid that limits a repaint to the lines near it. Segment makes line geometry by hand,
// BuildLineBuckets files it into square buckets, Bucket reads the stored lists directly, and
// LinesNear asks the question a repaint asks. Lines are identified throughout by their position in
// the geometry vector, so the expected numbers depend on the order in which a test adds them.
LineGeometry Segment(wxPoint start, wxPoint end, int width = 1) {
    LineGeometry entry;
    entry.valid = true;
    entry.start = start;
    entry.end = end;
    entry.width = width;
    return entry;
}

// Buckets are numbered row by row, and the entries of bucket b run from bucketStart[b] up to, but
// not including, bucketStart[b + 1]. Equal offsets mean an empty bucket. In a grid of 20 columns,
// column 3 of row 2 is bucket 43. The column and row must lie inside the grid, as nothing checks
// them.
std::vector<std::int32_t> Bucket(const LineBuckets& grid, int column, int row) {
    const int b = row * grid.columns + column;
    return std::vector<std::int32_t>(grid.bucketLines.begin() + grid.bucketStart[static_cast<std::size_t>(b)],
                                     grid.bucketLines.begin() +
                                         grid.bucketStart[static_cast<std::size_t>(b) + 1]);
}

TEST(LineBuckets, SizeIsAtLeastNinetySixDipAndAtMostAbout128Along) {
    const FixedMeasure measure;
    const std::vector<LineGeometry> one = {Segment({0, 0}, {10, 10})};
    const LineBuckets small = BuildLineBuckets(one, wxSize(1000, 500), measure);
    // 1000 / 128 is about 8, so the minimum of 96 decides, which gives 11 columns and 6 rows.
    EXPECT_EQ(small.bucketSize, 96);
    EXPECT_EQ(small.columns, 1000 / 96 + 1);
    EXPECT_EQ(small.rows, 500 / 96 + 1);
    const LineBuckets large = BuildLineBuckets(one, wxSize(40000, 20000), measure);
    // Rounding up gives 313, and 40000 / 313 + 1 is 128 columns; rounding down to 312 would need
    // 129.
    EXPECT_EQ(large.bucketSize, (40000 + 127) / 128);
    EXPECT_EQ(large.columns, 128);
    EXPECT_TRUE(BuildLineBuckets({}, wxSize(1000, 500), measure).Empty());
}

TEST(LineBuckets, ALongLineIsListedAlongItsWholePathOncePerBucket) {
    const FixedMeasure measure;
    // A diagonal across a 20 x 20 grid of 96-pixel buckets.
    const std::vector<LineGeometry> geometry = {Segment({5, 5}, {1910, 1910}),
                                                Segment({1000, 20}, {1010, 30})};
    const LineBuckets grid = BuildLineBuckets(geometry, wxSize(1920, 1920), measure);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(Bucket(grid, k, k).front(), 0) << k;
    EXPECT_TRUE(Bucket(grid, 19, 0).empty());
    for (int b = 0; b < grid.columns * grid.rows; ++b) {
        const auto lines = Bucket(grid, b % grid.columns, b / grid.columns);
        // A set drops duplicates, so equal sizes prove that no bucket lists a line twice.
        EXPECT_EQ(std::set<std::int32_t>(lines.begin(), lines.end()).size(), lines.size()) << b;
    }
    // The far corner buckets see nothing of the short line.
    const auto nearShort = LinesNear(grid, geometry.size(), wxRect(980, 0, 40, 40));
    // The area lies in column 10 of row 0, where the diagonal, still below x = 96 in that row,
    // does not pass.
    EXPECT_EQ(nearShort, (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(LinesNear(grid, geometry.size(), wxRect(1800, 0, 100, 50)).empty());
}

TEST(LineBuckets, ARepaintVisitsAllLinesWhenItsBucketsListAsManyEntries) {
    const FixedMeasure measure;
    std::vector<LineGeometry> geometry;
    for (int i = 0; i < 10; ++i)
        geometry.push_back(Segment({10 + i * 150, 10}, {20 + i * 150, 900}));
    const LineBuckets grid = BuildLineBuckets(geometry, wxSize(1600, 1000), measure);
    const auto everything = LinesNear(grid, geometry.size(), wxRect(0, 0, 1600, 1000));
    // Each line crosses about ten buckets, so the buckets hold far more entries than there are
    // lines. The answer must still name each line once, in ascending order.
    ASSERT_EQ(everything.size(), geometry.size());
    for (std::size_t i = 0; i < everything.size(); ++i)
        EXPECT_EQ(everything[i], static_cast<std::int32_t>(i));
    const auto some = LinesNear(grid, geometry.size(), wxRect(300, 400, 10, 10));
    EXPECT_LT(some.size(), geometry.size());
    EXPECT_TRUE(std::is_sorted(some.begin(), some.end()));
    EXPECT_NE(std::find(some.begin(), some.end(), 2), some.end()); // the line at x 310..320
    // An area outside the grid clamps to its nearest buckets.
    EXPECT_FALSE(LinesNear(grid, geometry.size(), wxRect(-500, -500, 20, 20)).empty());
    // Without a grid, every line.
    EXPECT_EQ(LinesNear(LineBuckets(), 3, wxRect(0, 0, 1, 1)), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST(LineBuckets, InvalidLinesAreNeverListed) {
    const FixedMeasure measure;
    // Default-made entries are not valid, which is what this test depends on.
    std::vector<LineGeometry> geometry(3);
    const LineBuckets grid = BuildLineBuckets(geometry, wxSize(500, 500), measure);
    // A grid over invalid lines exists but lists nothing, unlike the empty grid made from no
    // lines. The difference matters because LinesNear answers an empty grid with every line.
    EXPECT_FALSE(grid.Empty());
    EXPECT_TRUE(grid.bucketLines.empty());
    EXPECT_TRUE(LinesNear(grid, 3, wxRect(0, 0, 500, 500)).empty());
}

} // namespace
