// What the map reads of a snapshot: metric values, colour scales, layout keys, the classic flag and
// lobe titles.
#include "ui/tabs/brain/MapModel.h"

#include "ui/brain/BrainFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace BrainView;

TEST(MapModel, MetricValueByGame) {
    BrainNeuron c3;
    c3.input = 0.25f;
    // Each slot holds its index plus one, so metric 1 must read values[0] as 1.0 and metric 8 must
    // read values[7] as 8.0. Metric 99 is held at the last value, and zero or below reads the
    // input.
    for (std::size_t i = 0; i < 8; ++i)
        c3.values[i] = static_cast<float>(i + 1);
    // With both raw values set, metric 0 gives the output and every other metric tried, -1
    // included, gives the state. The input of 9 must never appear: it would mean that the pair was
    // not recognised.
    BrainNeuron c2;
    c2.output = 200;
    c2.state = 40;
    c2.input = 9.0f;
    const struct {
        const BrainNeuron* neuron;
        std::int32_t metric;
        float expected;
    } cases[] = {
        {&c3, 0, 0.25f},  {&c3, -4, 0.25f}, {&c3, 1, 1.0f},   {&c3, 8, 8.0f},  {&c3, 99, 8.0f},
        {&c2, 0, 200.0f}, {&c2, 1, 40.0f},  {&c2, -1, 40.0f}, {&c2, 5, 40.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MetricValue(*c.neuron, c.metric), c.expected) << c.metric;
    BrainNeuron half; // only one raw value: not a Creatures 1 or 2 reading
    half.output = 3;
    half.input = 0.5f;
    EXPECT_EQ(MetricValue(half, 0), 0.5f);
}

TEST(MapModel, MaximaPerLobeIgnoreNaN) {
    EngineSnapshot snapshot;
    BrainLobe a;
    // The maximum is taken over magnitudes, so -2 beats 0.5 and yields 2. NaN comes last, when
    // there is already a maximum that it must not displace.
    for (float v : {0.5f, -2.0f, std::nanf("")}) {
        BrainNeuron n;
        n.input = v;
        a.neurons.push_back(n);
    }
    BrainLobe empty;
    BrainLobe b;
    BrainNeuron n;
    n.input = std::nanf("");
    b.neurons.push_back(n);
    snapshot.brain.lobes = {a, empty, b};
    const LobeMaxima maxima = ComputeLobeMaxima(&snapshot, 0);
    // The empty lobe and the lobe holding just NaN both keep an entry of 0, so positions in the
    // result still match lobe indices.
    EXPECT_EQ(maxima.lobes, (std::vector<float>{2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(maxima.overall, 2.0f);
    EXPECT_EQ(ComputeLobeMaxima(nullptr, 0).overall, 0.0f);
}

TEST(MapModel, LayoutKeyComparesShapeNotValues) {
    auto a = BrainFixtures::NornBrain(1);
    auto b = BrainFixtures::NornBrain(2); // other values, same lobes
    EXPECT_TRUE(SameLobeLayout(a.get(), b.get()));
    // Two missing snapshots count as the same layout, while one missing against one present counts
    // as a change.
    EXPECT_TRUE(SameLobeLayout(nullptr, nullptr));
    EXPECT_FALSE(SameLobeLayout(a.get(), nullptr));
    // Each variant is built afresh with the argument used for a and then changed in one field, so
    // that field alone must account for the false result.
    auto moved = BrainFixtures::NornBrain(1);
    moved->brain.lobes[3].x += 1;
    EXPECT_FALSE(SameLobeLayout(a.get(), moved.get()));
    auto renamed = BrainFixtures::NornBrain(1);
    renamed->brain.lobes[3].name = "Sight";
    EXPECT_FALSE(SameLobeLayout(a.get(), renamed.get()));
    auto unplaced = BrainFixtures::NornBrain(1);
    unplaced->brain.lobes[0].hasPlacement = false;
    EXPECT_FALSE(SameLobeLayout(a.get(), unplaced.get()));
}

TEST(MapModel, ClassicFlagComesFromTheFirstNeuron) {
    EXPECT_FALSE(ClassicValues(*BrainFixtures::NornBrain()));
    EXPECT_TRUE(ClassicValues(*BrainFixtures::Creatures2Brain()));
    // Without a neuron to look at, the snapshot's game decides, so the same two empty lobes give
    // both answers.
    EngineSnapshot noNeurons;
    noNeurons.brain.lobes.resize(2);
    noNeurons.game = GameKind::Creatures3;
    EXPECT_FALSE(ClassicValues(noNeurons));
    noNeurons.game = GameKind::Creatures1;
    EXPECT_TRUE(ClassicValues(noNeurons));
}

TEST(MapModel, TitlesAndSelections) {
    auto brain = BrainFixtures::NornBrain();
    EXPECT_EQ(LobeTitle(*brain, 0), "Drive (20)");
    EXPECT_EQ(LobeTitle(*brain, 11), "Combination (640)");
    EXPECT_EQ(LobeTitle(*brain, 99), "");
    // Combination has 640 neurons, so 639 is the last index that fits and 640 is the first that
    // does not.
    EXPECT_TRUE(SelectionFits(brain.get(), {11, 639}));
    EXPECT_FALSE(SelectionFits(brain.get(), {11, 640}));
    EXPECT_FALSE(SelectionFits(brain.get(), {-1, 0}));
    EXPECT_FALSE(SelectionFits(brain.get(), {0, -1}));
    EXPECT_FALSE(SelectionFits(brain.get(), {15, 0}));
    EXPECT_FALSE(SelectionFits(nullptr, {0, 0}));
}

} // namespace
