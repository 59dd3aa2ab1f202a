// The rules of working the map: hit tests, keys, zoom bounds and anchors, scrolling a cell into view,
// drag threshold and tooltip texts.
#include "ui/tabs/brain/MapInteraction.h"

#include "ui/brain/BrainFixtures.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <cmath>

namespace {

using namespace BrainView;
using BrainFixtures::FixedMeasure;
using Kind = KeyCommand::Kind;

// Lobe 0: 10 neurons in rows of 4 (the last row has two empty cells); lobe 1: 3 neurons in a row;
// lobe 2: no neurons; lobe 3: 2 neurons. Cells of 10 pixels.
class InteractionTest : public testing::Test {
protected:
    void SetUp() override {
        for (int count : {10, 3, 0, 2}) {
            BrainLobe lobe;
            lobe.name = "Lobe";
            lobe.neurons.resize(static_cast<std::size_t>(count));
            brain.brain.lobes.push_back(lobe);
        }
        placements = {{0, wxRect(0, 0, 40, 30), 4, 10, {}},
                      {1, wxRect(100, 0, 30, 10), 3, 10, {}},
                      {2, wxRect(200, 0, 10, 10), 1, 10, {}},
                      {3, wxRect(300, 0, 20, 10), 2, 10, {}}};
    }
    KeyCommand Key(int code, std::optional<Selection> selection) {
        return MapKeyCommand(code, selection, &brain, placements);
    }
    EngineSnapshot brain;
    std::vector<LobePlacement> placements;
};

TEST_F(InteractionTest, HitTestFindsNeuronCellsOnly) {
    EXPECT_EQ(HitTest(placements, &brain, {5, 5}), (Selection{0, 0}));
    EXPECT_EQ(HitTest(placements, &brain, {15, 25}), (Selection{0, 9}));
    EXPECT_FALSE(HitTest(placements, &brain, {25, 25})); // an empty cell after the last neuron
    EXPECT_FALSE(HitTest(placements, &brain, {205, 5})); // a lobe without neurons
    EXPECT_FALSE(HitTest(placements, &brain, {60, 5}));  // between lobes
    EXPECT_FALSE(HitTest(placements, &brain, {40, 0}));  // just right of the grid
    EXPECT_EQ(HitTest(placements, &brain, {129, 9}), (Selection{1, 2}));
    EXPECT_FALSE(HitTest(placements, nullptr, {5, 5}));
    // Overlapping placements: the later one wins.
    placements.push_back({1, wxRect(0, 0, 30, 10), 3, 10, {}});
    EXPECT_EQ(HitTest(placements, &brain, {5, 5}), (Selection{1, 0}));
    // A placement of a lobe outside the brain hits nothing and gives way to earlier ones.
    placements.push_back({9, wxRect(0, 0, 30, 10), 3, 10, {}});
    EXPECT_EQ(HitTest(placements, &brain, {5, 5}), (Selection{1, 0}));
}

TEST_F(InteractionTest, NavigationKeys) {
    const struct {
        int key;
        std::optional<Selection> from;
        Kind kind;
        Selection to;
    } cases[] = {
        {WXK_DOWN, std::nullopt, Kind::Select, {0, 1}}, // no selection: lobe 0, neuron 0, step 1
        {WXK_PAGEDOWN, std::nullopt, Kind::Select, {1, 0}},
        {WXK_PAGEUP, std::nullopt, Kind::Select, {0, 0}},
        {WXK_DOWN, Selection{0, 5}, Kind::Select, {0, 9}},
        {WXK_DOWN, Selection{0, 8}, Kind::Select, {0, 9}}, // the last row: the last neuron
        {WXK_UP, Selection{0, 5}, Kind::Select, {0, 1}},
        {WXK_UP, Selection{0, 2}, Kind::Select, {0, 0}},
        {WXK_RIGHT, Selection{0, 9}, Kind::Select, {0, 9}}, // stays, never wraps into the next lobe
        {WXK_LEFT, Selection{1, 0}, Kind::Select, {1, 0}},
        {WXK_HOME, Selection{0, 7}, Kind::Select, {0, 0}},
        {WXK_END, Selection{0, 2}, Kind::Select, {0, 9}},
        {WXK_PAGEDOWN, Selection{1, 2}, Kind::Nothing, {}}, // onto a lobe without neurons
        {WXK_PAGEDOWN, Selection{3, 1}, Kind::Select, {3, 0}},
        {WXK_PAGEUP, Selection{0, 3}, Kind::Select, {0, 0}},
        {WXK_RIGHT, Selection{7, 7}, Kind::Select, {0, 1}}, // a selection outside the brain counts as none
        {WXK_RETURN, Selection{1, 1}, Kind::Activate, {1, 1}},
        {WXK_NUMPAD_ENTER, std::nullopt, Kind::Nothing, {}},
        {WXK_ESCAPE, Selection{1, 1}, Kind::Clear, {}},
        {WXK_ESCAPE, std::nullopt, Kind::PassOn, {}},
        {'+', std::nullopt, Kind::ZoomIn, {}},
        {'=', std::nullopt, Kind::ZoomIn, {}},
        {WXK_NUMPAD_ADD, std::nullopt, Kind::ZoomIn, {}},
        {'-', std::nullopt, Kind::ZoomOut, {}},
        {WXK_NUMPAD_SUBTRACT, std::nullopt, Kind::ZoomOut, {}},
        {'0', std::nullopt, Kind::ZoomReset, {}},
        {WXK_NUMPAD0, std::nullopt, Kind::ZoomReset, {}},
        {'A', std::nullopt, Kind::PassOn, {}},
        {WXK_NUMPAD_LEFT, Selection{0, 1}, Kind::PassOn, {}},
        {WXK_NUMPAD_PAGEDOWN, Selection{0, 1}, Kind::PassOn, {}},
    };
    for (const auto& c : cases) {
        const KeyCommand command = Key(c.key, c.from);
        EXPECT_EQ(command.kind, c.kind) << "key " << c.key;
        if (c.kind == Kind::Select || c.kind == Kind::Activate) {
            EXPECT_EQ(command.target, c.to) << "key " << c.key;
        }
    }
    EXPECT_EQ(MapKeyCommand(WXK_DOWN, std::nullopt, nullptr, {}).kind, Kind::Nothing);
}

TEST_F(InteractionTest, LobesWithoutAPlaceAreSkippedByPageKeys) {
    placements.erase(placements.begin() + 1, placements.begin() + 3); // lobes 1 and 2 are not on the map
    EXPECT_EQ(Key(WXK_PAGEDOWN, Selection{0, 3}).target, (Selection{3, 0}));
    EXPECT_EQ(Key(WXK_PAGEUP, Selection{3, 1}).target, (Selection{0, 0}));
    EXPECT_EQ(Key(WXK_PAGEDOWN, std::nullopt).target, (Selection{3, 0}));
    // Keys within a lobe that has no place select nothing in it.
    EXPECT_EQ(Key(WXK_RIGHT, Selection{1, 0}).kind, Kind::Nothing);
    placements.pop_back();
    EXPECT_EQ(Key(WXK_PAGEDOWN, Selection{0, 3}).kind, Kind::Nothing); // no placed lobe further on
}

TEST(MapZoom, BoundsStopAtOneAndTheLimits) {
    const struct {
        double requested;
        double current;
        double expected;
    } cases[] = {
        {0.9 * 1.25, 0.9, 1.0}, {1.0 * 1.25, 1.0, 1.25}, {1.1 / 1.25, 1.1, 1.0},   {40.0, 30.0, 32.0},
        {0.1, 0.2, 0.125},      {1.0000004, 1.25, 1.0},  {std::nan(""), 2.0, 2.0}, {0.5, 0.8, 0.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(BoundedZoom(c.requested, c.current), c.expected)
            << c.requested << " from " << c.current;
    const FixedMeasure measure;
    EXPECT_TRUE(ZoomRefused(2.0, 1.0, 160, measure));
    EXPECT_FALSE(ZoomRefused(2.0, 1.0, 159, measure));
    EXPECT_FALSE(ZoomRefused(0.5, 1.0, 160, measure));
    EXPECT_TRUE(ZoomRefused(0.5, 1.0, 2, measure));
    EXPECT_FALSE(ZoomRefused(0.5, 1.0, 3, measure));
}

TEST(MapZoom, NearestPlacementAnchorsTheZoom) {
    const std::vector<LobePlacement> placements = {{0, wxRect(0, 0, 10, 10), 1, 10, {}},
                                                   {1, wxRect(100, 0, 10, 10), 1, 10, {}},
                                                   {2, wxRect(50, 0, 10, 10), 1, 10, {}},
                                                   {3, wxRect(0, 0, 10, 10), 1, 10, {}}};
    EXPECT_EQ(NearestPlacement(placements, {5, 5}), 0);
    EXPECT_EQ(NearestPlacement(placements, {80, 5}), 1);  // 21 from lobe 2, 20 from lobe 1
    EXPECT_EQ(NearestPlacement(placements, {5, 500}), 0); // a tie with lobe 3: the first
    EXPECT_EQ(NearestPlacement({}, {0, 0}), -1);
}

TEST(MapScroll, ACellOutOfViewComesToTheMiddle) {
    const wxRect visible(100, 100, 400, 300);
    EXPECT_FALSE(ScrollToShow(wxRect(120, 120, 10, 10), visible));
    EXPECT_EQ(ScrollToShow(wxRect(495, 120, 10, 10), visible), wxPoint(295, 0));
    EXPECT_EQ(ScrollToShow(wxRect(50, 900, 10, 10), visible), wxPoint(0, 750));
}

TEST(MapPointer, DragStartsAtFourDip) {
    const FixedMeasure measure;
    EXPECT_FALSE(StartsDrag({3, -3}, measure));
    EXPECT_TRUE(StartsDrag({0, -4}, measure));
    EXPECT_TRUE(StartsDrag({4, 0}, measure));
    const FixedMeasure doubled(6, 12, 2.0);
    EXPECT_FALSE(StartsDrag({7, 0}, doubled));
    EXPECT_TRUE(StartsDrag({8, 0}, doubled));
}

TEST(MapTooltip, TextsForBothBrainModels) {
    const auto norn = BrainFixtures::NornBrain();
    BrainNeuron& neuron = const_cast<BrainNeuron&>(norn->brain.lobes[13].neurons[1]);
    neuron.input = 0.5f;
    neuron.values = {0.25f, -1.0f, 1.0f / 3.0f, 0.0f, 2.0f, 3.0f, 4.0f, 1e-9f};
    neuron.winner = true;
    EXPECT_EQ(
        TooltipText(*norn, {13, 1}, "push"),
        "Decision, neuron 1 (push)\nLobe ID: 13\nInput: 0.5\nState 0: 0.25\nState 1: -1\nState 2: 0.333333\n"
        "State 3: 0\nState 4: 2\nState 5: 3\nState 6: 4\nState 7: 1e-09\nWinning neuron");
    const auto c2 = BrainFixtures::Creatures2Brain();
    BrainNeuron& classic = const_cast<BrainNeuron&>(c2->brain.lobes[1].neurons[3]);
    classic.output = 12;
    classic.state = 200;
    classic.winner = false;
    EXPECT_EQ(TooltipText(*c2, {1, 3}, ""), "Drive, neuron 3\nLobe ID: 1\nOutput: 12\nState: 200");
    EXPECT_EQ(TooltipText(*c2, {1, 99}, ""), "");
}

} // namespace
