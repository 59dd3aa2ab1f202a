/*
 * Checks the snapshot that carries one reading of the engine: its defaults, what its copies share,
 * how its creature part is reset, and how its list of command results is bounded. The catalogue
 * and the connections are held through shared pointers, so copying or moving a snapshot passes on
 * the same objects instead of duplicating them. The creature part is held by value and can be
 * reset to an error without touching the fields around it.
 */
#include "engine/model/EngineSnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

TEST(EngineSnapshot, DefaultSnapshotIsWaitingForACreatures3Engine) {
    const EngineSnapshot snapshot;
    EXPECT_EQ(snapshot.status, SnapshotStatus::WaitingForEngine);
    EXPECT_EQ(snapshot.game, GameKind::Creatures3);
    EXPECT_FALSE(snapshot.searching);
    EXPECT_TRUE(snapshot.engines.empty());
    EXPECT_EQ(snapshot.sequence, 0u);
    EXPECT_EQ(snapshot.generation, 0u);
    EXPECT_EQ(snapshot.capturedAt, 0);
    EXPECT_FALSE(snapshot.pinned.has_value());
    EXPECT_FALSE(snapshot.captured.has_value());
    EXPECT_FALSE(snapshot.paused.has_value());
    EXPECT_FALSE(snapshot.brainSpecification.has_value());
    EXPECT_FALSE(snapshot.brain.valid);
    EXPECT_EQ(snapshot.brain.game, GameKind::Creatures3);
    EXPECT_TRUE(snapshot.brain.lobes.empty());
    // The records start as null pointers, so a reader must test them before use, unlike the
    // catalogue, which is present from the start.
    EXPECT_EQ(snapshot.creatureRecord, nullptr);
    EXPECT_EQ(snapshot.classicDetails, nullptr);
    EXPECT_EQ(snapshot.c1Record, nullptr);
    EXPECT_EQ(snapshot.monitorCapture, nullptr);
    EXPECT_EQ(snapshot.connections, nullptr);
    EXPECT_TRUE(snapshot.commandResults.empty());
}

TEST(EngineSnapshot, DefaultCreaturePartHasNoDataAndNeutralReadings) {
    // Binding the reference to a member of the temporary keeps the whole EngineSnapshot alive
    // until the end of the test.
    const CreatureSnapshot& creature = EngineSnapshot().creature;
    EXPECT_FALSE(creature.valid);
    EXPECT_EQ(creature.game, GameKind::Creatures3);
    // -1 stands for "no reading" in these fields, because 0 can be a real one, such as decision
    // neuron or reflex 0.
    EXPECT_EQ(creature.sex, -1);
    EXPECT_EQ(creature.involuntary, -1);
    EXPECT_EQ(creature.brainAttention, -1);
    EXPECT_EQ(creature.brainDecision, -1);
    EXPECT_EQ(creature.scriptFamily, -1);
    EXPECT_EQ(creature.scriptGenus, -1);
    EXPECT_EQ(creature.scriptSpecies, -1);
    EXPECT_EQ(creature.scriptEvent, -1);
    EXPECT_TRUE(creature.mindEnabled);
    EXPECT_TRUE(creature.motorEnabled);
    EXPECT_FALSE(creature.ageMinutes.has_value());
    // Both arrays have their full size from the start, so code may index a drive below 20 or a
    // chemical below 256 even when no creature has been read.
    EXPECT_EQ(creature.drives.size(), 20u);
    EXPECT_EQ(creature.chemicals.size(), 256u);
    EXPECT_TRUE(
        std::all_of(creature.drives.begin(), creature.drives.end(), [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(
        std::all_of(creature.chemicals.begin(), creature.chemicals.end(), [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(creature.lobeWinners.empty());
    EXPECT_TRUE(creature.error.empty());
}

TEST(EngineSnapshot, DefaultCatalogueIsUsableWithoutANullTest) {
    const EngineSnapshot snapshot;
    ASSERT_NE(snapshot.catalogue, nullptr);
    // With nothing loaded, lookups by number fall back to a generic name holding that number, and
    // a lookup by token gives -1.
    EXPECT_EQ(CategoryName(*snapshot.catalogue, 4), "Category 4");
    EXPECT_EQ(NeuronName(*snapshot.catalogue, 0, 7), "Neuron 7");
    EXPECT_EQ(LobeIndexForToken(*snapshot.catalogue, "attn"), -1);
}

TEST(EngineSnapshot, EachDefaultSnapshotMakesItsOwnCatalogue) {
    // A catalogue is never changed once shared, so a fresh one per snapshot keeps them independent.
    const EngineSnapshot a;
    const EngineSnapshot b;
    EXPECT_NE(a.catalogue, b.catalogue);
}

TEST(EngineSnapshot, CopiesShareTheirRecordsAndOutliveTheSource) {
    auto source = std::make_unique<EngineSnapshot>();
    auto connections = std::make_shared<BrainConnections>();
    connections->note = "The game advanced while its connections were read";
    source->connections = connections;
    // A weak pointer does not keep the catalogue alive, so it can show later whether the copies
    // do.
    const std::weak_ptr<const Catalogue> catalogue = source->catalogue;

    const EngineSnapshot copy = *source;
    const EngineSnapshot copyOfCopy = copy;
    EXPECT_EQ(copy.catalogue, source->catalogue);
    EXPECT_EQ(copyOfCopy.catalogue, source->catalogue);
    EXPECT_EQ(copy.connections.get(), connections.get());

    source.reset();
    // The local pointer has to go as well as the source. Otherwise it would keep the connections
    // alive by itself, and the checks below would prove nothing about the copy.
    connections.reset();
    ASSERT_NE(copy.connections, nullptr);
    EXPECT_EQ(copy.connections->note, "The game advanced while its connections were read");
    EXPECT_FALSE(catalogue.expired());
    EXPECT_EQ(copy.catalogue, copyOfCopy.catalogue);
}

TEST(EngineSnapshot, PublishingByMoveKeepsTheSameRecords) {
    EngineSnapshot built;
    built.status = SnapshotStatus::CreatureData;
    built.connections = std::make_shared<const BrainConnections>();
    // The addresses are noted before the move, since `built` hands its pointers over and must not
    // be read for them afterwards. Equal addresses then show that publishing made no second copy
    // of either record.
    const Catalogue* catalogue = built.catalogue.get();
    const BrainConnections* connections = built.connections.get();
    const auto published = std::make_shared<const EngineSnapshot>(std::move(built));
    EXPECT_EQ(published->catalogue.get(), catalogue);
    EXPECT_EQ(published->connections.get(), connections);
    EXPECT_EQ(published->status, SnapshotStatus::CreatureData);
}

TEST(EngineSnapshot, ResetSnapshotWithErrorLeavesOnlyTheMessage) {
    EngineSnapshot snapshot;
    snapshot.status = SnapshotStatus::CreatureData;
    snapshot.game = GameKind::Creatures2;
    snapshot.worldName = "Albia";
    snapshot.captured = CreatureIdentity{"Albia", "001-abcd", 42};
    // A reference into the snapshot, so the checks after the reset see the part that was reset and
    // not an earlier copy.
    CreatureSnapshot& creature = snapshot.creature;
    creature.valid = true;
    creature.game = GameKind::Creatures2;
    creature.name = "Bob";
    creature.sex = 1;
    creature.involuntary = 3;
    creature.mindEnabled = false;
    creature.ageMinutes = 12;
    creature.chemicals[10] = 0.5f;
    creature.drives[3] = 0.25f;
    creature.lobeWinners.push_back(LobeWinner{"attn", "Attention", 2, "Food"});

    ResetSnapshotWithError(snapshot.creature, "Select a C2 engine socket port");

    EXPECT_FALSE(creature.valid);
    // The creature part falls back to the default game, Creatures 3, although the snapshot around
    // it still says Creatures 2. Code that needs the game after an error should therefore take it
    // from the snapshot.
    EXPECT_EQ(creature.game, GameKind::Creatures3);
    EXPECT_EQ(creature.error, "Select a C2 engine socket port");
    EXPECT_TRUE(creature.name.empty());
    EXPECT_EQ(creature.sex, -1);
    EXPECT_EQ(creature.involuntary, -1);
    EXPECT_TRUE(creature.mindEnabled);
    EXPECT_FALSE(creature.ageMinutes.has_value());
    EXPECT_EQ(creature.chemicals[10], 0.0f);
    EXPECT_EQ(creature.drives[3], 0.0f);
    EXPECT_TRUE(creature.lobeWinners.empty());
    // The snapshot around the creature part is left alone.
    EXPECT_EQ(snapshot.game, GameKind::Creatures2);
    EXPECT_EQ(snapshot.status, SnapshotStatus::CreatureData);
    EXPECT_EQ(snapshot.worldName, "Albia");
    EXPECT_TRUE(snapshot.captured.has_value());
}

TEST(EngineSnapshot, ResetSnapshotWithErrorAcceptsThePartsOwnError) {
    CreatureSnapshot creature;
    creature.valid = true;
    creature.error = "Engine refresh failed: timed out";
    // The message passed in is the very string the reset clears. A reset that emptied the part
    // before taking the message would end with an empty error.
    ResetSnapshotWithError(creature, creature.error);
    EXPECT_FALSE(creature.valid);
    EXPECT_EQ(creature.error, "Engine refresh failed: timed out");
}

TEST(EngineSnapshot, ResetSnapshotWithErrorKeepsTheMessageBytes) {
    CreatureSnapshot creature;
    // The length of 56 covers 54 characters of text plus the NUL and the byte FF. Handling the
    // message as a C string anywhere on the way would lose those last two.
    const std::string message =
        std::string("No game found yet. Checking C3/DS, then C2, then C1...\0\xff", 56);
    ResetSnapshotWithError(creature, message);
    EXPECT_EQ(creature.error, message);
}

TEST(EngineSnapshot, CommandResultsKeepTheNewestSixteenOldestFirst) {
    std::vector<CommandResult> results;
    for (std::uint64_t id = 1; id <= 16; ++id)
        AppendCommandResult(results, CommandResult{id, id % 2 ? "" : "Engine rejected the command: x"});
    ASSERT_EQ(results.size(), 16u);
    EXPECT_EQ(results.front().id, 1u);

    // The list is full with ids 1 to 16, so adding 17 pushes out id 1 and leaves 2 to 17. The
    // newest entry is at the back, and the loop below checks that the order has no gap in its
    // rise.
    AppendCommandResult(results, CommandResult{17, "The game did not apply the command"});
    ASSERT_EQ(results.size(), 16u);
    EXPECT_EQ(results.front().id, 2u);
    EXPECT_EQ(results.back().id, 17u);
    EXPECT_EQ(results.back().message, "The game did not apply the command");
    for (std::size_t i = 1; i < results.size(); ++i)
        EXPECT_LT(results[i - 1].id, results[i].id);
}

TEST(EngineSnapshot, CommandResultsOverTheLimitAreCutBackToTheNewest) {
    // A list that somehow grew beyond the limit is brought back to it by the next append.
    std::vector<CommandResult> results;
    // Fills the list directly, past the limit, as AppendCommandResult would not allow. The append
    // of 41 must then drop as many entries as needed rather than just one: of 41 results the
    // newest 16 are kept, ids 26 to 41.
    for (std::uint64_t id = 1; id <= 40; ++id)
        results.push_back(CommandResult{id, {}});
    AppendCommandResult(results, CommandResult{41, {}});
    ASSERT_EQ(results.size(), EngineSnapshot::kMaxCommandResults);
    EXPECT_EQ(results.front().id, 26u);
    EXPECT_EQ(results.back().id, 41u);
}

TEST(EngineSnapshot, RosterEntriesDefaultToAnUnnamedCreatures3Creature) {
    const CreatureEntry entry;
    EXPECT_TRUE(entry.name.empty());
    EXPECT_EQ(entry.genus, 0);
    // A default entry equals an empty identity, so it names no particular creature.
    EXPECT_EQ(entry.identity, CreatureIdentity{});
}

} // namespace
