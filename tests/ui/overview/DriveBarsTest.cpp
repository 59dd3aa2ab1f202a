/*
 * Checks how drive levels become the bars of the overview: their order, their value text and the
 * finished bar data. DriveOrder sorts drive indexes by level, DriveValueText formats one level as
 * a percentage or a byte, and BuildDriveBars combines a snapshot with the recorded DriveHistory.
 * The position of a bar is its rank, so its drive field is needed to know which drive it shows.
 * Bars that are not used remain in the result with shown set to false.
 */
#include "ui/tabs/overview/DriveBars.h"
#include "ui/overview/OverviewSnapshots.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Overview;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Levels that are not given stay 0. The list may hold at most 20 values, since std::copy does not
// check the size of the target.
std::array<float, 20> Levels(std::initializer_list<float> first) {
    std::array<float, 20> levels{};
    std::copy(first.begin(), first.end(), levels.begin());
    return levels;
}

TEST(DriveOrder, HighestFirstWithEqualLevelsInDriveOrder) {
    // Drive 1 leads with 0.7. Drives 0 and 2 tie at 0.3 and keep their index order, so equal bars
    // do not swap places between refreshes.
    EXPECT_EQ(DriveOrder(Levels({0.3f, 0.7f, 0.3f}), 3), (std::vector<std::int32_t>{1, 0, 2}));
}

TEST(DriveOrder, LevelsThatAreNotNumbersComeLast) {
    // A comparison that is not a strict weak order with NaN would scramble the numbers around them.
    const auto order = DriveOrder(Levels({kNaN, 0.2f, kNaN, 0.9f, 0.0f, 0.5f}), 6);
    // The numbers sort as 0.9, 0.5, 0.2, 0.0, which are drives 3, 5, 1 and 4. The two NaN drives
    // follow in index order, even behind the zero.
    EXPECT_EQ(order, (std::vector<std::int32_t>{3, 5, 1, 4, 0, 2}));
}

TEST(DriveOrder, TakesOnlyTheGamesDrives) {
    auto levels = Levels({});
    // Index 15 lies outside the 13 drives of Creatures 1, so this highest level must not appear.
    // The remaining levels are all zero, which leaves drive 0 in front.
    levels[15] = 1.0f;
    const auto order = DriveOrder(levels, DriveCountOf(GameKind::Creatures1));
    ASSERT_EQ(order.size(), 13u);
    EXPECT_EQ(order.front(), 0);
    EXPECT_EQ(DriveCountOf(GameKind::Creatures2), 17u);
    EXPECT_EQ(DriveCountOf(GameKind::Creatures3), 20u);
}

TEST(DriveValueText, PercentOrByteByStyle) {
    struct Case {
        float level;
        bool percent;
        const char* text;
    };
    // Bytes are the level times 255, rounded: 0.5 gives 127.5 and reads 128. NaN has its own text
    // in both styles. The huge level is capped at a value that still fits a signed 64-bit integer.
    const Case cases[] = {
        {0.1234f, true, "12.3%"},
        {1.0f, true, "100.0%"},
        {0.0f, true, "0.0%"},
        {0.5f, false, "128"},
        {1.0f, false, "255"},
        {2.0f / 255.0f, false, "2"},
        {kNaN, true, "NaN"},
        {kNaN, false, "NaN"},
        {std::numeric_limits<float>::max(), false, "9000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriveValueText(c.level, c.percent), c.text)
            << c.level << (c.percent ? " percent" : " byte");
}

TEST(DriveBars, NoSnapshotOrNoCreatureShowsNoBar) {
    DriveHistory history;
    for (const DriveBar& bar : BuildDriveBars(nullptr, history, true))
        EXPECT_FALSE(bar.shown);
    EngineSnapshot snapshot;
    for (const DriveBar& bar : BuildDriveBars(&snapshot, history, true))
        EXPECT_FALSE(bar.shown);
}

TEST(DriveBars, ZeroDrivesHiddenUnlessAskedForAndCountedByGame) {
    struct Case {
        EngineSnapshot snapshot;
        std::size_t drives;
    };
    // The array is not const because each snapshot has its drives zeroed in the loop.
    Case cases[] = {{OverviewTest::Creatures1Snapshot(5), 13},
                    {OverviewTest::Creatures2Snapshot(45), 17},
                    {OverviewTest::Creatures3Snapshot(), 20}};
    DriveHistory history;
    for (Case& c : cases) {
        c.snapshot.creature.drives.fill(0.0f);
        const auto hidden = BuildDriveBars(&c.snapshot, history, false);
        const auto shown = BuildDriveBars(&c.snapshot, history, true);
        std::size_t shownCount = 0;
        // Runs over all bar slots, not just the drives of the game, so a bar shown beyond the
        // game's count would raise shownCount and fail.
        for (std::size_t i = 0; i < kDriveBarCount; ++i) {
            EXPECT_FALSE(hidden[i].shown);
            shownCount += shown[i].shown ? 1 : 0;
        }
        EXPECT_EQ(shownCount, c.drives) << "game " << static_cast<int>(c.snapshot.game);
    }
}

TEST(DriveBars, ShownBarCarriesNameValueHistoryAndTooltip) {
    EngineSnapshot snapshot = OverviewTest::Creatures3Snapshot();
    DriveHistory history;
    history.Record(snapshot);
    // The sequence has to change before the second Record, since a history ignores a sequence it
    // has already stored.
    snapshot.sequence = 2;
    snapshot.creature.drives[1] = 0.8f;
    history.Record(snapshot);

    const auto bars = BuildDriveBars(&snapshot, history, false);
    EXPECT_EQ(bars[0].drive, 1);
    EXPECT_EQ(bars[0].name, "Drive 1");
    EXPECT_EQ(bars[0].valueText, "80.0%");
    EXPECT_EQ(bars[0].tooltip, "Drive 1: 80.0%");
    // The history follows the drive, not the bar position: it holds drive 1 from both samples,
    // oldest first.
    EXPECT_EQ(bars[0].history, (std::vector<float>{0.7f, 0.8f}));
    EXPECT_EQ(bars[1].drive, 0);
    EXPECT_EQ(bars[2].drive, 2);
    EXPECT_EQ(bars[3].drive, 19);
    EXPECT_EQ(bars[3].valueText, "12.3%");
    // Only four drives are above zero here, and zero drives were not asked for, so the fifth bar
    // is hidden.
    EXPECT_FALSE(bars[4].shown);
}

TEST(DriveBars, ClassicLevelsReadAsBytes) {
    const EngineSnapshot snapshot = OverviewTest::Creatures2Snapshot(45);
    DriveHistory history;
    const auto bars = BuildDriveBars(&snapshot, history, false);
    // Drive 16 is the last of the 17 Creatures 2 drives, so this also catches a count that is one
    // too small.
    EXPECT_EQ(bars[0].drive, 16);
    EXPECT_EQ(bars[0].valueText, "255");
    EXPECT_EQ(bars[1].valueText, "128");
}

} // namespace
