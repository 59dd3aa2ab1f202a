#include "engine/c3/BrainStorage.h"

#include "engine/c3/BrainBatches.h"
#include "engine/model/LobeWinners.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using BrainBatches::Batch;
using BrainBatches::MakeBatch;
using BrainBatches::Parse;

// Knows lobes l000 and l001 and names the first neurons of l000.
Catalogue NamingCatalogue() {
    Catalogue::SectionMap sections;
    sections["Brain Lobes"] = {"first lobe", "second lobe"};
    sections["Brain Lobe Quads"] = {"l000", "l001"};
    sections["Brain Lobe Neuron Names"] = {"l000 neurons", "l001 neurons"};
    sections["l000 neurons"] = {"one", "two"};
    return Catalogue(std::move(sections), "Docking Station");
}

std::shared_ptr<const EngineSnapshot> ReadAndPublish(const Batch& batch,
                                                     const std::shared_ptr<BrainStoragePool>& pool,
                                                     const Catalogue& catalogue = Catalogue()) {
    EngineSnapshot snapshot;
    snapshot.brain = Parse(batch, pool.get(), catalogue);
    return PublishSnapshot(std::move(snapshot), pool);
}

// A reading kept by a view is the reading it was, whatever later readings reuse: readings of other
// shapes and values are made and dropped around it, and its lobes stay where they were, as they were.
TEST(BrainStorage, AKeptSnapshotIsNeverChangedByLaterReadings) {
    const auto pool = std::make_shared<BrainStoragePool>();
    const Catalogue catalogue = NamingCatalogue();
    std::shared_ptr<const EngineSnapshot> before = ReadAndPublish(MakeBatch(4, 120, 0), pool, catalogue);
    const std::shared_ptr<const EngineSnapshot> kept = ReadAndPublish(MakeBatch(4, 120, 1), pool, catalogue);
    const BrainModel copy = kept->brain; // a deep copy, taken when it was made
    std::vector<const BrainNeuron*> places;
    for (const BrainLobe& lobe : kept->brain.lobes)
        places.push_back(lobe.neurons.data());
    before.reset();

    std::shared_ptr<const EngineSnapshot> later;
    for (const auto& [lobes, neurons, shift] :
         {std::tuple{4, 120, 2}, std::tuple{6, 400, 3}, std::tuple{2, 30, 4}, std::tuple{4, 120, 5}}) {
        later = ReadAndPublish(MakeBatch(lobes, neurons, shift), pool, catalogue);
        EXPECT_EQ(later->brain, Parse(MakeBatch(lobes, neurons, shift), nullptr, catalogue));
    }
    later.reset();

    EXPECT_GE(pool->Reuses(), 3u); // the later readings did reuse storage
    EXPECT_EQ(kept->brain, copy);
    ASSERT_EQ(kept->brain.lobes.size(), places.size());
    for (std::size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(kept->brain.lobes[i].neurons.data(), places[i]) << "lobe " << i;
}

// Storage to reuse, as a case gives it to the pool, and the brain read in it.
struct ReuseCase {
    const char* what;
    int lobes, neurons;         // the brain dropped first
    bool named;                 // read with the catalogue that names its lobes
    int nextLobes, nextNeurons; // the brain read next
    bool samePlace;             // the next brain's first lobe fits in the first one's room
};

class BrainStorageReuse : public testing::TestWithParam<ReuseCase> {};

// A dropped reading's lobes serve the next one, which is the brain a fresh reading makes, with nothing
// left of the one before: not its values, not its lobe count, not its names.
TEST_P(BrainStorageReuse, ADroppedSnapshotsStorageMakesTheNextReading) {
    const ReuseCase& c = GetParam();
    const auto pool = std::make_shared<BrainStoragePool>();
    const Catalogue catalogue = NamingCatalogue();
    std::shared_ptr<const EngineSnapshot> first =
        ReadAndPublish(MakeBatch(c.lobes, c.neurons, 1), pool, c.named ? catalogue : Catalogue());
    const BrainNeuron* place = first->brain.lobes.at(0).neurons.data();
    EXPECT_EQ(pool->HeldBrains(), 0u); // not while a holder may read it
    first.reset();
    EXPECT_EQ(pool->HeldBrains(), 1u);

    const Batch next = MakeBatch(c.nextLobes, c.nextNeurons, 2);
    const BrainModel model = Parse(next, pool.get());
    EXPECT_EQ(pool->Reuses(), 1u);
    EXPECT_EQ(pool->HeldBrains(), 0u);
    EXPECT_EQ(model, Parse(next, nullptr));
    ASSERT_EQ(model.lobes.size(), static_cast<std::size_t>(c.nextLobes));
    EXPECT_EQ(model.lobes[0].neurons.data() == place, c.samePlace);
    for (const BrainLobe& lobe : model.lobes)
        EXPECT_EQ(lobe.neuronNames.list, nullptr) << lobe.token;
}

INSTANTIATE_TEST_SUITE_P(Shapes, BrainStorageReuse,
                         testing::Values(ReuseCase{"the same shape", 5, 200, false, 5, 200, true},
                                         ReuseCase{"fewer and smaller lobes", 8, 800, false, 3, 90, true},
                                         ReuseCase{"more and larger lobes", 3, 90, false, 8, 800, false},
                                         ReuseCase{"named lobes, then unnamed", 2, 20, true, 2, 20, true}),
                         [](const testing::TestParamInfo<ReuseCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

// Knows lobes l000 and l001 by other names, and other names of l000's neurons.
Catalogue RenamingCatalogue() {
    Catalogue::SectionMap sections;
    sections["Brain Lobes"] = {"renamed lobe", "another lobe"};
    sections["Brain Lobe Quads"] = {"l000", "l001"};
    sections["Brain Lobe Neuron Names"] = {"l000 neurons", "l001 neurons"};
    sections["l000 neurons"] = {"uno", "dos"};
    return Catalogue(std::move(sections), "Docking Station");
}

// What happens between a reading dropped and the next one, and the catalogue the next one is read with.
struct NamingCase {
    const char* what;
    bool sameCatalogue; // the next reading has the first one's catalogue (else one of other names)
    bool letGo;         // the first catalogue is let go before the next reading
    bool otherToken;    // the next brain's first lobe has another token
    bool namesKept;     // the next reading's first lobe keeps the name text the first one made
};

class BrainStorageNames : public testing::TestWithParam<NamingCase> {};

// A reused lobe keeps the names it had only for the catalogue that gave them, while it lives, and for
// the same token; otherwise its names are looked up as a fresh reading looks them up.
TEST_P(BrainStorageNames, ALobeKeepsItsNamesOnlyForTheCatalogueThatGaveThem) {
    const NamingCase& c = GetParam();
    const auto pool = std::make_shared<BrainStoragePool>();
    auto first = std::make_shared<const Catalogue>(NamingCatalogue());
    const wchar_t* firstName = nullptr;
    {
        EngineSnapshot snapshot;
        snapshot.catalogue = first;
        snapshot.brain = Parse(MakeBatch(3, 60, 0), pool.get(), *snapshot.catalogue);
        ASSERT_EQ(snapshot.brain.lobes[0].name, "First lobe");
        firstName = snapshot.brain.lobes[0].name.wc_str();
        PublishSnapshot(std::move(snapshot), pool).reset();
    }
    ASSERT_EQ(pool->HeldBrains(), 1u);
    const auto second = std::make_shared<const Catalogue>(RenamingCatalogue());
    std::shared_ptr<const Catalogue> next = c.sameCatalogue ? first : second;
    if (c.letGo) {
        first.reset();
        next = std::make_shared<const Catalogue>(NamingCatalogue());
    }
    StandinDumps::Brain brain = StandinDumps::MakeSampleBrain(3, 60, 0);
    if (c.otherToken)
        brain.lobes[0].token = "l001";
    Batch batch;
    batch.bytes = StandinDumps::WriteLobeBatch(brain, StandinDumps::DumpVersion::V1_1);
    batch.specification.version = 1;
    batch.specification.lobeDumpSizes =
        StandinDumps::LobeDumpSizes(brain, StandinDumps::DumpVersion::V1_1, StandinDumps::SizeForm::Full);

    const BrainModel model = Parse(batch, pool.get(), *next);
    EXPECT_EQ(pool->Reuses(), 1u);
    EXPECT_EQ(model, Parse(batch, nullptr, *next));
    EXPECT_EQ(model.lobes[0].name.wc_str() == firstName, c.namesKept);
}

INSTANTIATE_TEST_SUITE_P(Catalogues, BrainStorageNames,
                         testing::Values(NamingCase{"the same catalogue", true, false, false, true},
                                         NamingCase{"another catalogue", false, false, false, false},
                                         NamingCase{"another token", true, false, true, false},
                                         NamingCase{"the catalogue let go", true, true, false, false}),
                         [](const testing::TestParamInfo<NamingCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

// Lobes given back with every member set, as no reading of this game sets them all, make the brain a
// fresh reading makes.
TEST(BrainStorage, EveryMemberOfAReusedLobeIsMadeAnew) {
    BrainStoragePool pool;
    std::vector<BrainLobe> used(3);
    for (BrainLobe& lobe : used) {
        lobe.token = "c1:0 and a long token";
        lobe.name = "a name longer than any lobe's";
        lobe.winner = 7;
        lobe.hasPlacement = false;
        lobe.x = lobe.y = lobe.width = lobe.height = 99;
        lobe.red = lobe.green = lobe.blue = 300;
        lobe.hasColour = false;
        BrainNeuron neuron;
        neuron.output = 3;
        neuron.state = 4;
        neuron.winner = true;
        lobe.neurons.assign(500, neuron);
        lobe.neuronNames.list = std::make_shared<const std::vector<wxString>>(8, wxString("old"));
        lobe.dendriteSummaries.assign(500, {1, 2, 3, 4, 5});
    }
    pool.Give(std::move(used));
    const Batch batch = MakeBatch(3, 60, 0);
    EXPECT_EQ(Parse(batch, &pool), Parse(batch, nullptr));
    EXPECT_EQ(pool.Reuses(), 1u);
}

// The pool never holds more than its bound, however many readings are dropped at once, and keeps no
// brain of another game nor of a reading published without it.
TEST(BrainStorage, ThePoolHoldsAtMostItsBoundOfCreatures3Brains) {
    EXPECT_EQ(BrainStoragePool::Shared()->MaxBrains(), BrainStoragePool::kDefaultBrains);
    const auto pool = std::make_shared<BrainStoragePool>(2);
    std::vector<std::shared_ptr<const EngineSnapshot>> held;
    for (int i = 0; i < 5; ++i)
        held.push_back(ReadAndPublish(MakeBatch(3, 60, i), pool));
    held.clear();
    EXPECT_EQ(pool->HeldBrains(), 2u);

    const auto other = std::make_shared<BrainStoragePool>();
    EngineSnapshot classic;
    classic.brain.valid = true;
    classic.brain.game = GameKind::Creatures2;
    classic.brain.lobes.resize(4);
    PublishSnapshot(std::move(classic), other).reset();
    EngineSnapshot unpooled;
    unpooled.brain = Parse(MakeBatch(3, 60, 0), nullptr);
    PublishSnapshot(std::move(unpooled), nullptr).reset();
    EXPECT_EQ(other->HeldBrains(), 0u);
}

// A reply that fails leaves the model as it was and the storage it took in the pool.
TEST(BrainStorage, AFailedReadingGivesItsStorageBack) {
    const auto pool = std::make_shared<BrainStoragePool>();
    ReadAndPublish(MakeBatch(3, 60, 0), pool).reset();
    ASSERT_EQ(pool->HeldBrains(), 1u);
    Batch batch = MakeBatch(3, 60, 1);
    batch.bytes.pop_back();
    BrainModel model = Parse(MakeBatch(2, 20, 3), nullptr);
    const BrainModel before = model;
    FieldCursor cursor(batch.bytes);
    std::string error;
    EXPECT_FALSE(ParseBrainLobeBatch(model, cursor, batch.specification, Catalogue(), error, pool.get()));
    EXPECT_EQ(model, before);
    EXPECT_EQ(pool->HeldBrains(), 1u);
}

// A published snapshot holds the creature part it was given, every text of it included, and gives the
// room of its lobe winners back only when its last holder lets it go; a kept one keeps its winners
// whatever later readings name over the room of dropped ones.
TEST(BrainStorage, APublishedCreaturePartIsTheOneGivenAndKeepsItsWinners) {
    const auto pool = std::make_shared<BrainStoragePool>();
    const auto catalogue = std::make_shared<const Catalogue>(NamingCatalogue());
    const auto read = [&](int shift) {
        EngineSnapshot snapshot;
        snapshot.catalogue = catalogue;
        snapshot.brain = Parse(MakeBatch(3, 60, shift), pool.get(), *catalogue);
        CreatureSnapshot& creature = snapshot.creature;
        creature.valid = true;
        creature.name = "Name " + std::to_string(shift);
        creature.moniker = "001-moniker-" + std::to_string(shift);
        creature.targetText = "target text";
        creature.scriptText = "script text";
        creature.carriedText = "carried text";
        creature.carrierText = "carrier text";
        creature.attentionName = "attention name";
        creature.decisionName = "decision name";
        NameNeurons(creature, snapshot.brain, *catalogue, pool.get());
        return snapshot;
    };
    const auto texts = [](const CreatureSnapshot& c) {
        return std::vector<wxString>{
            c.name,        c.moniker,       c.targetText,   c.scriptText,         c.carriedText,
            c.carrierText, c.attentionName, c.decisionName, c.brainAttentionName, c.brainDecisionName};
    };
    EngineSnapshot made = read(0);
    const std::vector<wxString> given = texts(made.creature);
    const std::vector<LobeWinner> winners = made.creature.lobeWinners;
    std::shared_ptr<const EngineSnapshot> kept = PublishSnapshot(std::move(made), pool);
    EXPECT_EQ(texts(kept->creature), given);
    EXPECT_EQ(kept->creature.lobeWinners, winners);
    ASSERT_EQ(winners.size(), 3u);
    EXPECT_EQ(winners[0].winnerName, "One"); // named by the catalogue

    const LobeWinner* place = kept->creature.lobeWinners.data();
    for (int shift = 1; shift < 6; ++shift)
        PublishSnapshot(read(shift), pool).reset();
    EXPECT_EQ(kept->creature.lobeWinners, winners);
    EXPECT_EQ(kept->creature.lobeWinners.data(), place);
    kept.reset();
    const BrainStoragePool::Winners room = pool->TakeWinners();
    EXPECT_EQ(room.list.data(), place);
    EXPECT_EQ(room.namedBy.lock(), catalogue);
}

} // namespace
