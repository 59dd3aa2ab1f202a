// The rows a Body list's scroll range covers as its row count moves: a window's worth while every row
// fits, the range kept while it holds every row with a little to spare, a new one with some spare
// when the count outgrows it or leaves too much.
#include "ui/tabs/body/BodyLists.h"

#include <gtest/gtest.h>

namespace {

TEST(HeldScrollRows, KeepsTheRangeWhileTheCountMovesALittle) {
    struct Case {
        int needed, held, inSight, expected;
        const char* what;
    };
    const Case cases[] = {
        {5, 0, 10, 10, "every row fits: a window's worth, no scroll bar"},
        {10, 0, 10, 10, "exactly a window's worth fits too"},
        {0, 40, 10, 10, "an empty list"},
        {40, 0, 10, 43, "the first range has half the spare"},
        {41, 43, 10, 43, "one more row fits the range"},
        {43, 43, 10, 43, "the range filled to its last row"},
        {37, 43, 10, 43, "six rows to spare are kept"},
        {44, 43, 10, 47, "one row beyond the range: a new range"},
        {36, 43, 10, 39, "more than six to spare: a new range"},
        {11, 43, 10, 14, "the count falls to just over a window"},
        {8, 43, 10, 10, "the count falls until every row fits"},
        {12, 10, 0, 15, "a window not sized yet shows nothing"},
        {-3, 5, 4, 4, "a negative count is none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Body::HeldScrollRows(c.needed, c.held, c.inSight), c.expected) << c.what;
}

TEST(HeldScrollRows, AlwaysCoversEveryRow) {
    int held = 0;
    // A count wandering up and down through every size, the window shrinking and growing with it.
    for (int step = 0; step < 2000; ++step) {
        const int needed = (step * 37) % 300;
        const int inSight = 5 + (step % 23);
        held = Body::HeldScrollRows(needed, held, inSight);
        ASSERT_GE(held, needed) << "step " << step;
        ASSERT_LE(held, std::max(needed + Body::kSpareScrollRows, inSight)) << "step " << step;
    }
}

} // namespace
