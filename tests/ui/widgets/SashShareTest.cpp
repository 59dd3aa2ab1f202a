#include "ui/widgets/SashStart.h"

#include <gtest/gtest.h>

namespace {

// The timeline's share of an Events split: 60 percent, and in a narrow window up to 560 pixels as far
// as the fields keep their least pane of 240 beside a sash of 7.
TEST(FirstPaneWidth, TakesFromTheSecondPaneOnlyDownToItsLeast) {
    struct Case {
        int total;
        int expected;
    };
    for (const Case c : {Case{1156, 693}, Case{933, 560}, Case{736, 489}, Case{400, 240}})
        EXPECT_EQ(InspectorUi::FirstPaneWidth(c.total, 60, 560, 240, 7), c.expected) << c.total;
}

} // namespace
