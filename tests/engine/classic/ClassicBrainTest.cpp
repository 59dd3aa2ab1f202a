/*
 * Turns made-up Creatures 2 and Creatures 1 snapshots into a BrainModel and checks what can be
 * read from it: winners, scaled values, placement, neuron names, dendrite sums and the grid cell
 * to fire. The helpers make the two halves of a lobe, its layout and its bytes, which are matched
 * by their index in the snapshot. The builders and ResolveFireNeuron report failure through their
 * result and put the reason in an error text. The last test passes one name store through several
 * builds to see when name lists are shared.
 */
#include "engine/classic/ClassicBrain.h"

#include "labels/Catalogue.h"

#include <gtest/gtest.h>

namespace {

// Flag 1 makes a lobe winner-takes-all in these tests. Leaving perceptible out differs from
// passing 0: without a value no perception map can be built, while 0 says that the lobe is not
// perceptible.
C2Monitor::LobeGeometry Geometry(int x, int y, int width, int height, int flags = 0,
                                 std::optional<int> perceptible = std::nullopt) {
    C2Monitor::LobeGeometry lobe;
    lobe.x = x;
    lobe.y = y;
    lobe.width = width;
    lobe.height = height;
    lobe.flags = flags;
    lobe.perceptible = perceptible;
    return lobe;
}

C2Monitor::LobeBytes Bytes(std::vector<std::uint8_t> outputs) {
    C2Monitor::LobeBytes lobe;
    // The size must be read before outputs is moved from on the next line. State 51 scales to
    // 51/255, so a state is not mistaken for one of the outputs.
    lobe.states.assign(outputs.size(), 51);
    lobe.outputs = std::move(outputs);
    return lobe;
}

// With no labels at all, names fall back to numbered ones such as "Lobe 0" and "Neuron 2". The
// static object keeps the returned reference valid for the whole run.
const Catalogue& Empty() {
    static const Catalogue catalogue;
    return catalogue;
}

} // namespace

TEST(BuildC2BrainTest, BuildsLobesWithWinnersAndPlacement) {
    C2Monitor::Snapshot snapshot;
    snapshot.engineBuild = 50;
    // Outputs 3, 7, 7 tie at the top and the lower index wins, so neuron 1 is the winner and
    // neuron 2 is not.
    snapshot.lobes = {Bytes({3, 7, 7}), Bytes({0, 0}), Bytes({9})};
    snapshot.lobeLayout = {Geometry(1, 2, 3, 1, 1), Geometry(0, 5, 2, 1, 1), Geometry(9, 9, 1, 1, 0)};
    BrainModel model;
    // Starts with a text in it to prove that a successful build clears the error.
    std::string error = "old";
    ASSERT_TRUE(BuildC2Brain(model, snapshot, Empty(), error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(model.valid);
    EXPECT_EQ(model.game, GameKind::Creatures2);
    ASSERT_EQ(model.lobes.size(), 3U);
    const BrainLobe& first = model.lobes[0];
    EXPECT_EQ(first.token, "c2:0");
    EXPECT_EQ(first.name, "Lobe 0");
    EXPECT_TRUE(first.hasPlacement);
    EXPECT_EQ(first.y, 2);
    EXPECT_EQ(first.winner, 1);
    EXPECT_TRUE(first.neurons[1].winner);
    EXPECT_FALSE(first.neurons[2].winner);
    EXPECT_EQ(first.neurons[1].output, 7);
    EXPECT_EQ(first.neurons[1].state, 51);
    EXPECT_FLOAT_EQ(first.neurons[1].values[0], 51.0f / 255.0f);
    EXPECT_FLOAT_EQ(first.neurons[1].values[1], 7.0f / 255.0f);
    EXPECT_EQ(NeuronEntryName(first, 2), "Neuron 2");
    EXPECT_EQ(model.lobes[1].winner, -1); // all outputs 0
    EXPECT_EQ(model.lobes[2].winner, -1); // not winner-takes-all
    EXPECT_TRUE(model.perceptionMap.empty());
}

TEST(BuildC2BrainTest, LobeLimitFollowsTheEngineBuild) {
    C2Monitor::Snapshot snapshot;
    // The same 300 empty lobes are accepted for build 44 and refused for build 45, so the limit
    // depends on the engine build alone.
    snapshot.lobes.resize(300);
    snapshot.engineBuild = 44;
    BrainModel model;
    std::string error;
    EXPECT_TRUE(BuildC2Brain(model, snapshot, Empty(), error)) << error;
    EXPECT_EQ(model.lobes.size(), 300U);
    snapshot.engineBuild = 45;
    // A fresh model, since the earlier one is already valid and could not show that a refused
    // build leaves valid unset.
    BrainModel kept;
    EXPECT_FALSE(BuildC2Brain(kept, snapshot, Empty(), error));
    EXPECT_EQ(error, "C2 brain contains too many lobes");
    EXPECT_FALSE(kept.valid);
}

TEST(BuildC2BrainTest, RejectsUnequalByteLists) {
    C2Monitor::Snapshot snapshot;
    snapshot.lobes = {Bytes({1, 2})};
    // Leaves one state against two outputs, which cannot be paired into neurons.
    snapshot.lobes[0].states.pop_back();
    BrainModel model;
    std::string error;
    EXPECT_FALSE(BuildC2Brain(model, snapshot, Empty(), error));
    EXPECT_EQ(error, "C2 neuron state and output counts differ");
}

TEST(BuildPerceptionMapTest, MapsPerceptibleLobesIntoLobeZero) {
    // Lobes 1 and 3 are perceptible and fill the four cells of lobe 0 in lobe order. Lobe 1 takes
    // cells 0 to 2 with its three neurons and lobe 3 takes cell 3 with its neuron 0; its second
    // neuron finds no cell left.
    const auto map = BuildPerceptionMap({Geometry(0, 0, 4, 1, 0, 0), Geometry(0, 0, 3, 1, 0, 1),
                                         Geometry(0, 0, 5, 1, 0, 0), Geometry(0, 0, 2, 1, 0, 2)});
    ASSERT_TRUE(map);
    ASSERT_EQ(map->size(), 4U);
    EXPECT_EQ((*map)[0], (PerceptionCell{1, 0, true}));
    EXPECT_EQ((*map)[2], (PerceptionCell{1, 2, true}));
    EXPECT_EQ((*map)[3], (PerceptionCell{3, 0, true}));
    // There is no map for an empty layout, nor when even one lobe has no perceptible value.
    EXPECT_FALSE(BuildPerceptionMap({}));
    EXPECT_FALSE(BuildPerceptionMap({Geometry(0, 0, 4, 1, 0, 0), Geometry(0, 0, 1, 1)}));
}

TEST(BuildC2BrainTest, NamesUnmappedPerceptionCellsUnused) {
    C2Monitor::Snapshot snapshot;
    snapshot.lobes = {Bytes({0, 0, 0}), Bytes({0})};
    // Lobe 1 has a single neuron, so it fills only cell 0 of the three in lobe 0. That cell is
    // named after its source, the other two become "Unused", and lobe 1 keeps its plain names.
    snapshot.lobeLayout = {Geometry(0, 0, 3, 1, 0, 0), Geometry(0, 1, 1, 1, 0, 1)};
    BrainModel model;
    std::string error;
    ASSERT_TRUE(BuildC2Brain(model, snapshot, Empty(), error)) << error;
    ASSERT_EQ(model.perceptionMap.size(), 3U);
    EXPECT_EQ(NeuronEntryName(model.lobes[0], 0), "Lobe 1: Neuron 0");
    EXPECT_EQ(NeuronEntryName(model.lobes[0], 1), "Unused");
    EXPECT_EQ(NeuronEntryName(model.lobes[1], 0), "Neuron 0");
}

TEST(BuildC1BrainTest, CarriesDendriteSumsWhenTheRecordHasThem) {
    C1Data::Snapshot snapshot;
    C1Data::NeuronRecord record;
    record.output = 9;
    record.state = 255;
    record.dendriteCount = 3;
    record.strengthSum = -4;
    // The second neuron has default values, so the first wins with output 9.
    snapshot.lobes = {{record, C1Data::NeuronRecord{}}};
    snapshot.lobeLayout = std::vector<C2Monitor::LobeGeometry>{Geometry(0, 0, 2, 1, 1)};
    BrainModel model;
    std::string error;
    ASSERT_TRUE(BuildC1Brain(model, snapshot, Empty(), error)) << error;
    EXPECT_EQ(model.game, GameKind::Creatures1);
    EXPECT_EQ(model.lobes[0].token, "c1:0");
    EXPECT_EQ(model.lobes[0].winner, 0);
    EXPECT_EQ(DendriteSummary(model.lobes[0], 0), nullptr);
    // The sums were in the record during the first build too, but they are exposed only once the
    // snapshot says it has them. Until then the summary is null and not a row of zeros.
    snapshot.hasDendriteSums = true;
    ASSERT_TRUE(BuildC1Brain(model, snapshot, Empty(), error));
    ASSERT_NE(DendriteSummary(model.lobes[0], 0), nullptr);
    EXPECT_EQ(*DendriteSummary(model.lobes[0], 0), (std::array<std::int32_t, 5>{3, 0, 0, 0, -4}));
    EXPECT_FLOAT_EQ(model.lobes[0].neurons[0].values[0], 1.0f);
}

TEST(BuildC1BrainTest, EnforcesTheLimits) {
    C1Data::Snapshot snapshot;
    snapshot.lobes.resize(33);
    BrainModel model;
    std::string error;
    EXPECT_FALSE(BuildC1Brain(model, snapshot, Empty(), error));
    EXPECT_EQ(error, "C1 brain contains too many lobes");
    // One lobe passes the check on the lobe count, so the neuron count is what gets refused.
    snapshot.lobes.assign(1, std::vector<C1Data::NeuronRecord>(4097));
    EXPECT_FALSE(BuildC1Brain(model, snapshot, Empty(), error));
    EXPECT_EQ(error, "C1 lobe contains too many neurons");
    EXPECT_FALSE(model.valid);
}

namespace {

BrainModel PlacedBrain(std::vector<C2Monitor::LobeGeometry> layout) {
    C2Monitor::Snapshot snapshot;
    // Gives a lobe one neuron per grid cell, so width 4 and height 2 make 8. The loop has to run
    // before layout is moved into the snapshot.
    for (const auto& lobe : layout)
        snapshot.lobes.push_back(
            Bytes(std::vector<std::uint8_t>(static_cast<std::size_t>(lobe.width * lobe.height))));
    snapshot.lobeLayout = std::move(layout);
    BrainModel model;
    std::string error;
    // ASSERT_TRUE cannot be used here, because it returns without a value and this function
    // returns a model.
    EXPECT_TRUE(BuildC2Brain(model, snapshot, Empty(), error)) << error;
    return model;
}

} // namespace

TEST(ResolveFireNeuronTest, GivesTheGridCell) {
    const BrainModel model = PlacedBrain({Geometry(10, 20, 4, 2), Geometry(0, 0, 2, 2)});
    std::string error = "old";
    // In a lobe 4 wide, neuron 5 sits at column 1, row 1; added to the lobe origin (10, 20) that
    // gives (11, 21).
    EXPECT_EQ(ResolveFireNeuron(model, 0, 5, error), (FireTarget{11, 21}));
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(ResolveFireNeuron(model, 2, 0, error));
    EXPECT_EQ(error, "No such neuron");
    // The lobe has neurons 0 to 7, so 8 is the first index out of range.
    EXPECT_FALSE(ResolveFireNeuron(model, 0, 8, error));
    EXPECT_FALSE(ResolveFireNeuron(model, -1, 0, error));
}

TEST(ResolveFireNeuronTest, OverlappingEarlierLobeWins) {
    // Both lobes cover the same cells, and a cell leads to the first lobe that contains it. Neuron
    // 3 can therefore be fired in lobe 0 but not in lobe 1, and the error names the neuron that
    // would be hit.
    const BrainModel model = PlacedBrain({Geometry(0, 0, 2, 2), Geometry(0, 0, 2, 2)});
    std::string error;
    EXPECT_TRUE(ResolveFireNeuron(model, 0, 3, error));
    EXPECT_FALSE(ResolveFireNeuron(model, 1, 3, error));
    EXPECT_EQ(error, "The game would fire Lobe 0 neuron 3 instead");
}

TEST(ResolveFireNeuronTest, ColumnIsTakenModulo256) {
    const BrainModel model = PlacedBrain({Geometry(0, 0, 300, 1)});
    std::string error;
    // 260 modulo 256 is 4, so the request would reach neuron 4 and is refused.
    EXPECT_FALSE(ResolveFireNeuron(model, 0, 260, error));
    EXPECT_EQ(error, "The game would fire Lobe 0 neuron 4 instead");
}

TEST(ResolveFireNeuronTest, NeedsTheLayout) {
    C2Monitor::Snapshot snapshot;
    snapshot.lobes = {Bytes({1, 2})};
    BrainModel model;
    std::string error;
    ASSERT_TRUE(BuildC2Brain(model, snapshot, Empty(), error));
    EXPECT_FALSE(model.lobes[0].hasPlacement);
    EXPECT_FALSE(ResolveFireNeuron(model, 0, 1, error));
    EXPECT_EQ(error, "The game did not report this brain's layout, so its neurons cannot be fired");
}

// A reader's names of one brain serve its next reading under the same catalogue, labels, lobe sizes
// and perception map, and are the names a reading without them gives.
TEST(BuildC2BrainTest, ReadingsShareTheirNamesWhileTheyStillHold) {
    C2Monitor::Snapshot snapshot;
    snapshot.lobes = {Bytes({0, 0, 0}), Bytes({0}), Bytes({4, 5})};
    snapshot.lobeLayout = {Geometry(0, 0, 3, 1, 0, 0), Geometry(0, 1, 1, 1, 0, 1),
                           Geometry(0, 2, 2, 1, 0, 0)};
    const auto catalogue = std::make_shared<const Catalogue>();
    // Carried from one build to the next; it holds the names that a later reading may reuse.
    ClassicNeuronNames names;
    BrainModel first;
    BrainModel second;
    BrainModel plain;
    std::string error;
    ASSERT_TRUE(BuildC2Brain(first, snapshot, catalogue, names, error)) << error;
    snapshot.lobes[2] = Bytes({9, 9});
    ASSERT_TRUE(BuildC2Brain(second, snapshot, catalogue, names, error)) << error;
    // Built without the name store, as the measure for the shared reading: sharing must not change
    // the result.
    ASSERT_TRUE(BuildC2Brain(plain, snapshot, *catalogue, error)) << error;
    EXPECT_EQ(second, plain);
    EXPECT_EQ(second.lobes[2].neurons[0].output, 9);
    for (std::size_t lobe = 0; lobe < 3; ++lobe)
        EXPECT_EQ(first.lobes[lobe].neuronNames.list, second.lobes[lobe].neuronNames.list) << lobe;
    EXPECT_EQ(NeuronEntryName(second.lobes[0], 0), "Lobe 1: Neuron 0");

    // A lobe of another size is named anew, the others still shared.
    snapshot.lobes[2] = Bytes({1, 2, 3});
    BrainModel grown;
    ASSERT_TRUE(BuildC2Brain(grown, snapshot, catalogue, names, error)) << error;
    EXPECT_EQ(grown.lobes[1].neuronNames.list, first.lobes[1].neuronNames.list);
    EXPECT_NE(grown.lobes[2].neuronNames.list, first.lobes[2].neuronNames.list);
    EXPECT_EQ(NeuronEntryName(grown.lobes[2], 2), "Neuron 2");

    // Another perception map or another catalogue names every lobe anew.
    snapshot.lobeLayout->at(1).perceptible = 0;
    BrainModel unmapped;
    ASSERT_TRUE(BuildC2Brain(unmapped, snapshot, catalogue, names, error)) << error;
    // Lobe 1 was the only perceptible lobe. With its value at 0 the map still exists but no cell
    // has a source, so cell 0 loses its name.
    EXPECT_EQ(NeuronEntryName(unmapped.lobes[0], 0), "Unused");
    EXPECT_NE(unmapped.lobes[1].neuronNames.list, first.lobes[1].neuronNames.list);
    BrainModel other;
    // This catalogue is just as empty but is another object, and that is enough to renew the
    // names.
    ASSERT_TRUE(BuildC2Brain(other, snapshot, std::make_shared<const Catalogue>(), names, error)) << error;
    EXPECT_NE(other.lobes[1].neuronNames.list, unmapped.lobes[1].neuronNames.list);
    // The models are equal although their name lists are separate objects, so model equality goes
    // by content.
    EXPECT_EQ(other, unmapped);
}
