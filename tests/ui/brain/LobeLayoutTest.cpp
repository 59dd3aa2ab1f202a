// Where the lobes go: native placement at the game's positions, or flowed in rows; cell sizes at and
// away from zoom 1; titles; and the virtual area.
#include "ui/tabs/brain/LobeLayout.h"

#include "ui/brain/BrainFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace BrainView;
using BrainFixtures::FixedMeasure;

BrainLobe Lobe(const char* name, int count, bool placed = false, int x = 0, int y = 0, int w = 0, int h = 0) {
    BrainLobe lobe;
    lobe.name = name;
    lobe.neurons.resize(static_cast<std::size_t>(count));
    lobe.hasPlacement = placed;
    lobe.x = x;
    lobe.y = y;
    lobe.width = w;
    lobe.height = h;
    return lobe;
}

EngineSnapshot Brain(std::vector<BrainLobe> lobes) {
    EngineSnapshot snapshot;
    snapshot.brain.lobes = std::move(lobes);
    return snapshot;
}

TEST(LobeLayout, OneUnsoundLobeFlowsTheWholeBrain) {
    const auto norn = BrainFixtures::NornBrain();
    EXPECT_TRUE(UsesNativePlacement(*norn));
    const struct {
        const char* what;
        void (*spoil)(BrainLobe&);
    } cases[] = {
        {"no reported position", [](BrainLobe& l) { l.hasPlacement = false; }},
        {"zero width", [](BrainLobe& l) { l.width = 0; }},
        {"zero height", [](BrainLobe& l) { l.height = 0; }},
        {"count mismatch", [](BrainLobe& l) { l.neurons.pop_back(); }},
        {"overlap", [](BrainLobe& l) { l.x = 50; }}, // onto the combination lobe
        {"beyond the grid's reach", [](BrainLobe& l) { l.x = 2000000000; }},
    };
    for (const auto& c : cases) {
        auto brain = BrainFixtures::NornBrain();
        c.spoil(brain->brain.lobes[2]);
        EXPECT_FALSE(UsesNativePlacement(*brain)) << c.what;
        const MapLayout layout = LayOutLobes(brain.get(), {}, wxSize(1200, 800), 1.0, 1, FixedMeasure());
        EXPECT_FALSE(layout.nativePlacement) << c.what;
        EXPECT_EQ(layout.placements.size(), brain->brain.lobes.size()) << c.what;
    }
    // Touching lobes do not overlap.
    const EngineSnapshot touching = Brain(
        {Lobe("A", 4, true, 0, 0, 2, 2), Lobe("B", 4, true, 2, 0, 2, 2), Lobe("C", 2, true, 0, 2, 2, 1)});
    EXPECT_TRUE(UsesNativePlacement(touching));
}

TEST(LobeLayout, FlowColumnsFollowTheWidth) {
    const FixedMeasure measure; // cell 12 at zoom 1, margin 10
    const EngineSnapshot brain = Brain({Lobe("Wide", 100), Lobe("Empty", 0)});
    const MapLayout wide = LayOutLobes(&brain, {}, wxSize(1000, 600), 1.0, 1, measure);
    ASSERT_EQ(wide.placements.size(), 2u);
    EXPECT_EQ(wide.cellSize, 12);
    EXPECT_EQ(wide.placements[0].columns, 40);
    EXPECT_EQ(wide.placements[0].grid.GetSize(), wxSize(40 * 12, 3 * 12));
    EXPECT_EQ(wide.placements[1].grid.GetSize(), wxSize(12, 12)); // a lobe without neurons: one cell
    // Usable width of five cells: 5 columns, 20 rows.
    const MapLayout narrow = LayOutLobes(&brain, {}, wxSize(5 * 12 + 20, 600), 1.0, 1, measure);
    EXPECT_EQ(narrow.placements[0].columns, 5);
    EXPECT_EQ(narrow.placements[0].grid.height, 20 * 12);
    EXPECT_EQ(narrow.placements[0].title, wxRect(10, 10, 6 * 10 + 4, 16)); // "Wide (100)" and FromDIP(4)
    EXPECT_EQ(narrow.placements[0].grid.GetTopLeft(), wxPoint(10, 26));
    // The second lobe wraps onto a row of its own, 16 DIP below the first.
    EXPECT_EQ(narrow.placements[1].title.y, 26 + 240 + 16);
    EXPECT_EQ(narrow.virtualSize.y, 26 + 240 + 16 + 16 + 12 + 10);
}

TEST(LobeLayout, TitleWiderThanItsGridTakesItsWidthInTheRow) {
    const FixedMeasure measure;
    const EngineSnapshot brain = Brain({Lobe("A rather long lobe name", 2), Lobe("B", 2)});
    const MapLayout layout = LayOutLobes(&brain, {}, wxSize(1000, 600), 1.0, 1, measure);
    const int titleWidth = static_cast<int>(wxString("A rather long lobe name (2)").length()) * 6 + 4;
    EXPECT_EQ(layout.placements[0].grid.width, 24);
    EXPECT_EQ(layout.placements[1].grid.x, 10 + titleWidth + 16);
}

TEST(LobeLayout, FlowCellFollowsTheZoom) {
    const FixedMeasure measure;
    const EngineSnapshot brain = Brain({Lobe("A", 10)});
    EXPECT_EQ(LayOutLobes(&brain, {}, wxSize(800, 600), 2.0, 1, measure).cellSize, 24);
    EXPECT_EQ(LayOutLobes(&brain, {}, wxSize(800, 600), 0.125, 1, measure).cellSize, 2);
    EXPECT_EQ(LayOutLobes(&brain, {}, wxSize(800, 600), 32.0, 1, measure).cellSize, 160);
}

TEST(LobeLayout, NativeCellShrinksUntilTheBrainFits) {
    const FixedMeasure measure;
    const auto norn = BrainFixtures::NornBrain(); // spans 124 x 41 grid units
    const struct {
        int width;
        int cell;
    } fits[] = {{1920, 15}, {1200, 9}, {800, 6}};
    for (const auto& fit : fits) {
        const MapLayout layout = LayOutLobes(norn.get(), {}, wxSize(fit.width, 1080), 1.0, 1, measure);
        EXPECT_TRUE(layout.nativePlacement);
        EXPECT_EQ(layout.cellSize, fit.cell) << fit.width;
        EXPECT_LE(layout.virtualSize.x, fit.width) << fit.width;
        // Lobes keep the game's arrangement: the combination lobe 46 cells right of the drive lobe.
        EXPECT_EQ(layout.placements[11].grid.x - layout.placements[0].grid.x, 46 * fit.cell);
        EXPECT_EQ(layout.placements[11].columns, 32);
    }
    // A window too low for the brain at the width's fit: the cell shrinks until the height fits too.
    const MapLayout low = LayOutLobes(norn.get(), {}, wxSize(1920, 400), 1.0, 1, measure);
    EXPECT_LE(low.virtualSize.y, 400);
    EXPECT_LT(low.cellSize, 15);
    // Fit shows the whole width: narrower than the brain at FromDIP(6), the cells shrink further (the
    // map's width at the main window's default size), but never below FromDIP(4), and then the brain is
    // wider than the window.
    const MapLayout fitted = LayOutLobes(norn.get(), {}, wxSize(690, 1080), 1.0, 1, measure);
    EXPECT_EQ(fitted.cellSize, 5);
    EXPECT_LE(fitted.virtualSize.x, 690);
    const MapLayout tiny = LayOutLobes(norn.get(), {}, wxSize(300, 200), 1.0, 1, measure);
    EXPECT_EQ(tiny.cellSize, 4);
    EXPECT_GT(tiny.virtualSize.x, 300);
    const FixedMeasure doubled(12, 24, 2.0);
    EXPECT_EQ(LayOutLobes(norn.get(), {}, wxSize(300, 200), 1.0, 1, doubled).cellSize, 8);
    // Never above FromDIP(40) at zoom 1, however large.
    const EngineSnapshot small = Brain({Lobe("A", 4, true, 0, 0, 2, 2)});
    EXPECT_EQ(LayOutLobes(&small, {}, wxSize(3000, 3000), 1.0, 1, measure).cellSize, 40);
    // Away from zoom 1: lround(zoom x base), at least 2, at most FromDIP(160).
    EXPECT_EQ(LayOutLobes(&small, {}, wxSize(3000, 3000), 1.5, 1, measure).cellSize, 60);
    EXPECT_EQ(LayOutLobes(&small, {}, wxSize(3000, 3000), 8.0, 1, measure).cellSize, 160);
    EXPECT_EQ(LayOutLobes(norn.get(), {}, wxSize(300, 200), 0.125, 1, measure).cellSize, 2);
}

TEST(LobeLayout, NativeTitlesTakeTheFirstFreeSpotOrNone) {
    const FixedMeasure measure;
    // A lobe boxed in above and below by its neighbours takes the spot beside its grid, level with it.
    const EngineSnapshot brain = Brain({Lobe("Top", 4, true, 0, 0, 4, 1), Lobe("Mid", 4, true, 0, 1, 4, 1),
                                        Lobe("Bottom", 12, true, 0, 2, 12, 1)});
    const MapLayout layout = LayOutLobes(&brain, {}, wxSize(400, 400), 2.0, 1, measure);
    ASSERT_TRUE(layout.nativePlacement);
    const wxRect& top = layout.placements[0].title;
    EXPECT_FALSE(top.IsEmpty());
    EXPECT_LT(top.GetBottom(), layout.placements[0].grid.y); // above its grid
    const wxRect& mid = layout.placements[1].title;
    const wxRect& midGrid = layout.placements[1].grid;
    ASSERT_FALSE(mid.IsEmpty());
    EXPECT_EQ(mid.x, midGrid.GetRight() + 1 + 2 + 1); // past the frame, FromDIP(2) away
    EXPECT_EQ(mid.y, midGrid.y);                      // level with the top of a grid taller than it
    EXPECT_EQ(mid.width, 7 * 6 + 4);                  // "Mid (4)" and FromDIP(4)
    EXPECT_LT(layout.placements[2].title.GetBottom(), layout.placements[2].grid.y); // above, at its right
    EXPECT_GT(layout.placements[2].title.x, midGrid.GetRight());
    // The extent starts at the margin.
    EXPECT_EQ(top.y, 10);

    // A spot beside the grid that would widen the brain is not taken: with no other, the lobe has no
    // title of its own.
    const EngineSnapshot narrow = Brain({Lobe("Top", 4, true, 0, 0, 4, 1), Lobe("Mid", 4, true, 0, 1, 4, 1),
                                         Lobe("Bottom", 4, true, 0, 2, 4, 1)});
    const MapLayout narrowLayout = LayOutLobes(&narrow, {}, wxSize(400, 400), 2.0, 1, measure);
    ASSERT_TRUE(narrowLayout.nativePlacement);
    EXPECT_TRUE(narrowLayout.placements[1].title.IsEmpty());
    EXPECT_GT(narrowLayout.placements[2].title.y, narrowLayout.placements[2].grid.GetBottom()); // below
    // Nor is one taken by a neighbour touching the grid.
    const EngineSnapshot boxed =
        Brain({Lobe("Top", 4, true, 0, 0, 4, 1), Lobe("Mid", 4, true, 0, 1, 4, 1),
               Lobe("R", 8, true, 4, 1, 8, 1), Lobe("Bottom", 12, true, 0, 2, 12, 1)});
    const MapLayout boxedLayout = LayOutLobes(&boxed, {}, wxSize(400, 400), 2.0, 1, measure);
    ASSERT_TRUE(boxedLayout.nativePlacement);
    EXPECT_TRUE(boxedLayout.placements[1].title.IsEmpty());
}

TEST(LobeLayout, ANativeGridNarrowerThanItsTitleTakesItsSpotFirst) {
    const FixedMeasure measure;
    // "Narrow lobe (2)" is wider than its grid; its one free spot, right of it, is also where the title
    // of the wide lobe above would reach from below that lobe's grid.
    const EngineSnapshot brain =
        Brain({Lobe("Aaaa", 16, true, 0, 0, 16, 1), Lobe("Wide", 16, true, 0, 2, 16, 1),
               Lobe("Narrow lobe", 2, true, 0, 4, 2, 1), Lobe("Cccc", 16, true, 0, 6, 16, 1),
               Lobe("D", 14, true, 18, 0, 2, 7)});
    const MapLayout layout = LayOutLobes(&brain, {}, wxSize(400, 400), 10.0 / 19.0, 1, measure);
    ASSERT_TRUE(layout.nativePlacement);
    ASSERT_EQ(layout.cellSize, 10);
    const wxRect& narrow = layout.placements[2].title;
    const wxRect& narrowGrid = layout.placements[2].grid;
    ASSERT_FALSE(narrow.IsEmpty()) << "its title would be cut inside its grid";
    EXPECT_EQ(narrow.x, narrowGrid.GetRight() + 1 + 2 + 1);
    // The wide lobe has no spot left, and its grid holds its title whole.
    EXPECT_TRUE(layout.placements[1].title.IsEmpty());
    EXPECT_GE(layout.placements[1].grid.width, 9 * 6 + 4);
}

TEST(LobeLayout, LinesWidenTheVirtualArea) {
    const FixedMeasure measure;
    const EngineSnapshot brain = Brain({Lobe("A", 4), Lobe("B", 4)});
    BrainMapLine loop;
    loop.sourceLobe = 0;
    loop.targetLobe = 0;
    loop.lobeLevel = true; // a circle above the lobe, reaching above the margin
    const MapLayout without = LayOutLobes(&brain, {}, wxSize(800, 600), 1.0, 1, measure);
    const MapLayout with = LayOutLobes(&brain, {loop}, wxSize(800, 600), 1.0, 1, measure);
    EXPECT_GT(with.placements[0].grid.y, without.placements[0].grid.y);
    EXPECT_GT(with.virtualSize.y, without.virtualSize.y);
}

TEST(LobeLayout, NothingToLayOut) {
    const MapLayout none = LayOutLobes(nullptr, {}, wxSize(640, 480), 1.0, 7, FixedMeasure());
    EXPECT_TRUE(none.placements.empty());
    EXPECT_EQ(none.virtualSize, wxSize(640, 480));
    EXPECT_EQ(none.cellSize, 7);
}

} // namespace
