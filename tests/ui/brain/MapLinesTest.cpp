// Connection lines: strength levels, draw order, which new lines keep the old geometry, and the
// geometry itself (ends, widths, fan-out, loops, arrows, labels).
#include "ui/tabs/brain/MapLines.h"

#include "ui/brain/BrainFixtures.h"
#include "ui/tabs/brain/LobeLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace BrainView;
using BrainFixtures::FixedMeasure;

BrainMapLine Line(float strength, bool highlighted = false, bool copy = false, bool negative = false) {
    BrainMapLine line;
    line.strength = strength;
    line.highlighted = highlighted;
    line.perceptionCopy = copy;
    line.negative = negative;
    return line;
}

TEST(MapLines, LevelsGradeStrength) {
    const struct {
        float strength;
        bool highlighted;
        bool emphasis;
        int level;
    } cases[] = {
        {0.0f, false, false, 5},          {1.0f, false, false, 15},        {0.5f, false, false, 10},
        {0.0f, false, true, 2},           {1.0f, false, true, 6},          {0.0f, true, true, 7},
        {1.0f, true, false, 15},          {2.0f, false, false, 15},        {-1.0f, false, false, 5},
        {std::nanf(""), false, false, 5}, {std::nanf(""), true, false, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineDrawLevel(Line(c.strength, c.highlighted), c.emphasis), c.level)
            << c.strength << " " << c.highlighted << " " << c.emphasis;
}

TEST(MapLines, DrawOrderPutsStrongAndHighlightedLinesOnTop) {
    std::vector<BrainMapLine> lines = {
        Line(1.0f, true), Line(1.0f),          Line(0.0f, false, false, true), Line(0.0f, false, true),
        Line(0.0f),       Line(std::nanf("")), Line(0.0f, false, false, true),
    };
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].sourceNeuron = static_cast<std::int32_t>(i); // identity
    SortLinesForDrawing(lines, false);
    std::vector<std::int32_t> order;
    for (const auto& line : lines)
        order.push_back(line.sourceNeuron);
    // Level 5: positive 4 and NaN 5 (input order), negative 2 and 6, then the copy 3; level 15: 1;
    // highlighted last.
    EXPECT_EQ(order, (std::vector<std::int32_t>{4, 5, 2, 6, 3, 1, 0}));
    // A strict weak order: irreflexive and asymmetric over all pairs, NaN included.
    for (const auto& x : lines) {
        EXPECT_FALSE(LineDrawOrder(x, x, false));
        for (const auto& y : lines)
            EXPECT_FALSE(LineDrawOrder(x, y, false) && LineDrawOrder(y, x, false));
    }
}

TEST(MapLines, SameShapesIgnoreStrengthSignAndCopy) {
    std::vector<BrainMapLine> a = {Line(0.2f), Line(0.9f)};
    std::vector<BrainMapLine> b = a;
    b[0].strength = 0.7f;
    b[1].negative = true;
    b[1].perceptionCopy = true;
    EXPECT_TRUE(SameLineShapes(a, b));
    b[1].label = "Tract 3";
    EXPECT_FALSE(SameLineShapes(a, b));
    b = a;
    b[0].thickness = 2;
    EXPECT_FALSE(SameLineShapes(a, b));
    b = a;
    b.pop_back();
    EXPECT_FALSE(SameLineShapes(a, b));
}

class LineGeometryTest : public testing::Test {
protected:
    // Two lobes side by side at the game's positions, cell 20 (zoom 2 of a base of 10).
    void SetUp() override {
        BrainLobe a;
        a.name = "A";
        a.hasPlacement = true;
        a.width = 4;
        a.height = 1;
        a.neurons.resize(4);
        BrainLobe b = a;
        b.name = "B";
        b.x = 20;
        brain.brain.lobes = {a, b};
        placements = {{0, wxRect(10, 50, 80, 20), 4, 20, wxRect()},
                      {1, wxRect(410, 50, 80, 20), 4, 20, wxRect()}};
    }
    std::vector<LineGeometry> Build(const std::vector<BrainMapLine>& lines) {
        return LineGeometryBuilder(lines, measure).Build(&brain, placements);
    }
    static BrainMapLine Between(std::int32_t from, std::int32_t to, bool lobeLevel, std::int32_t key = 0) {
        BrainMapLine line;
        line.sourceLobe = from;
        line.targetLobe = to;
        line.lobeLevel = lobeLevel;
        line.orderKey = key;
        return line;
    }
    EngineSnapshot brain;
    std::vector<LobePlacement> placements;
    FixedMeasure measure;
};

TEST_F(LineGeometryTest, NeuronLinesJoinCellCentres) {
    BrainMapLine line = Between(0, 1, false);
    line.sourceNeuron = 1;
    line.targetNeuron = 3;
    line.highlighted = true;
    const auto geometry = Build({line});
    ASSERT_TRUE(geometry[0].valid);
    EXPECT_EQ(geometry[0].start, wxPoint(40, 60));
    EXPECT_EQ(geometry[0].end, wxPoint(480, 60));
    EXPECT_EQ(geometry[0].width, 2); // one extra DIP when highlighted
    EXPECT_EQ(geometry[0].bounds, wxRect(40, 60, 441, 1).Inflate(2 + 3));
    EXPECT_FALSE(geometry[0].hasArrow);
    EXPECT_TRUE(geometry[0].labelRect.IsEmpty());
}

TEST_F(LineGeometryTest, EndsThatDoNotResolveStayInvalid) {
    BrainMapLine outside = Between(0, 1, false);
    outside.targetNeuron = 4; // past the lobe's last neuron
    BrainMapLine noLobe = Between(0, 7, false);
    BrainMapLine negative = Between(0, 1, false);
    negative.sourceNeuron = -1;
    const auto geometry = Build({outside, noLobe, negative});
    for (const auto& entry : geometry)
        EXPECT_FALSE(entry.valid);
    EXPECT_TRUE(LinesExtent(geometry).IsEmpty());
    EXPECT_FALSE(LineGeometryBuilder({Between(0, 1, false)}, measure).Build(nullptr, placements)[0].valid);
}

TEST_F(LineGeometryTest, ParallelLobeLinesFanOutTwelveDipApart) {
    // A->B, B->A and A->B of another tract: ranked by source, target, key.
    std::vector<BrainMapLine> lines = {Between(1, 0, true), Between(0, 1, true, 5), Between(0, 1, true, 2)};
    for (auto& line : lines)
        line.thickness = 3;
    const auto geometry = Build(lines);
    // The centre line runs at y = 60; the direction from A to B is +x, so the offset is along +y.
    EXPECT_EQ(geometry[2].start.y, 60 - 12); // rank 0: (0 - 1) * 12
    EXPECT_EQ(geometry[1].start.y, 60);      // rank 1
    EXPECT_EQ(geometry[0].start.y, 60 + 12); // rank 2, the way back
    EXPECT_EQ(geometry[0].start.x, 450);     // B's centre
    EXPECT_EQ(geometry[0].width, 3);         // lobe-level lines never widen when highlighted
    for (const auto& entry : geometry) {
        EXPECT_TRUE(entry.hasArrow);
        EXPECT_EQ(entry.start.y, entry.end.y);
    }
    // The arrow's tip two thirds along, its base 2a back, a = width / 2 + 3.
    EXPECT_EQ(geometry[1].arrowTip, wxPoint(50 + 400 * 2 / 3, 60));
    EXPECT_EQ(geometry[1].arrowLeft, wxPoint(50 + 266 - 8, 60 - 4));
    EXPECT_EQ(geometry[1].arrowRight, wxPoint(50 + 266 - 8, 60 + 4));
    // Two lines: symmetric about the centre line.
    const auto two = Build({Between(0, 1, true), Between(1, 0, true)});
    EXPECT_EQ(two[0].start.y, 54);
    EXPECT_EQ(two[1].start.y, 66);
}

TEST_F(LineGeometryTest, LabelsAndArrowsNeedTwentyFourDip) {
    BrainMapLine labelled = Between(0, 1, true);
    labelled.label = "Tract 2";
    const auto geometry = Build({labelled});
    ASSERT_TRUE(geometry[0].hasArrow);
    const int textWidth = 7 * 6;
    EXPECT_EQ(geometry[0].labelRect, wxRect(50 + 400 / 3 - textWidth / 2 - 2, 60 - 6, textWidth + 4, 12));
    EXPECT_TRUE(LinesExtent(geometry).Contains(geometry[0].labelRect));
    // Lobes 20 pixels apart: no arrow and no label.
    placements[1].grid = wxRect(30, 50, 80, 20);
    const auto close = Build({labelled});
    EXPECT_FALSE(close[0].hasArrow);
    EXPECT_TRUE(close[0].labelRect.IsEmpty());
}

TEST_F(LineGeometryTest, SelfLoopsAreCirclesAboveTheirCellOrLobe) {
    BrainMapLine neuron = Between(0, 0, false);
    neuron.sourceNeuron = neuron.targetNeuron = 2;
    const auto geometry = Build({neuron, Between(1, 1, true), Between(1, 1, true, 1)});
    EXPECT_TRUE(geometry[0].selfLoop);
    EXPECT_EQ(geometry[0].loopRect, wxRect(60 - 10, 60 - 20, 20, 20)); // r = cell / 2
    EXPECT_EQ(geometry[0].bounds, wxRect(geometry[0].loopRect).Inflate(1 + 3));
    // Lobe loops sit above the grid, each later one 9 DIP wider in radius.
    const int r0 = 1 + 10;
    EXPECT_EQ(geometry[1].loopRect, wxRect(450 - r0, 50 - 2 * r0, 2 * r0, 2 * r0));
    const int r1 = r0 + 9;
    EXPECT_EQ(geometry[2].loopRect, wxRect(450 - r1, 50 - 2 * r1, 2 * r1, 2 * r1));
    // The extent reaches up to the widest loop's painted area.
    EXPECT_EQ(LinesExtent(geometry).y, 50 - 2 * r1 - (1 + 3));
}

TEST(MapLinesOnANorn, EveryDendriteResolvesInTheNativeLayout) {
    const auto norn = BrainFixtures::NornBrain();
    const auto lines = BrainFixtures::NornLines(*norn, 5600);
    ASSERT_EQ(lines.size(), 5600u);
    const FixedMeasure measure;
    const MapLayout layout = LayOutLobes(norn.get(), lines, wxSize(1920, 1080), 1.0, 1, measure);
    const auto geometry = LineGeometryBuilder(lines, measure).Build(norn.get(), layout.placements);
    for (const auto& entry : geometry) {
        ASSERT_TRUE(entry.valid);
        EXPECT_TRUE(wxRect(wxPoint(0, 0), layout.virtualSize).Contains(entry.end));
    }
}

} // namespace

namespace {

TEST(MapLines, SortForDrawingMatchesAStableSortByTheDrawOrder) {
    BrainFixtures::Numbers numbers(41);
    for (const bool emphasis : {false, true}) {
        std::vector<BrainView::BrainMapLine> lines;
        for (int i = 0; i < 2000; ++i) {
            BrainView::BrainMapLine line;
            line.sourceNeuron = i; // identity, to see stability
            line.strength = numbers.Share();
            line.highlighted = numbers.Next() % 4 == 0;
            line.perceptionCopy = numbers.Next() % 5 == 0;
            line.negative = numbers.Next() % 2 == 0;
            lines.push_back(line);
        }
        auto expected = lines;
        std::stable_sort(expected.begin(), expected.end(),
                         [emphasis](const BrainView::BrainMapLine& x, const BrainView::BrainMapLine& y) {
                             return BrainView::LineDrawOrder(x, y, emphasis);
                         });
        BrainView::SortLinesForDrawing(lines, emphasis);
        EXPECT_EQ(lines, expected);
    }
}

} // namespace
