/*
 * Builds the snapshots that the Overview tests feed to the panel and the main window. Each public
 * builder starts from WithCreature, which fills in what the games share, and then adds the fields
 * and records of its own game. The tests rely on the exact values, such as agent 77, attention 2
 * against 4 and the number of drives above zero, so changing one here changes what they expect.
 * Nothing is shared between calls: a test may alter its copy freely before wrapping it with
 * Shared.
 */
#include "ui/overview/OverviewSnapshots.h"

#include "engine/model/C1DataSnapshot.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2MonitorSnapshot.h"

namespace OverviewTest {
namespace {

EngineSnapshot WithCreature(GameKind game) {
    EngineSnapshot snapshot;
    snapshot.status = SnapshotStatus::CreatureData;
    snapshot.game = game;
    // Every built snapshot starts at 1, so a test that sends a second one raises this itself.
    snapshot.sequence = 1;
    snapshot.generation = 3;
    snapshot.worldName = "Meadow";
    CreatureSnapshot& c = snapshot.creature;
    c.valid = true;
    c.game = game;
    c.name = "Alba";
    c.moniker = "001-alba";
    c.uniqueId = 4242;
    c.sex = 2;
    c.ageStage = 4;
    c.ageTicks = 4000;
    // Repeats the world, moniker and id set above, so that the captured identity and the creature
    // agree.
    snapshot.captured = CreatureIdentity{snapshot.worldName, "001-alba", 4242};
    return snapshot;
}

} // namespace

EngineSnapshot Creatures3Snapshot() {
    EngineSnapshot snapshot = WithCreature(GameKind::Creatures3);
    CreatureSnapshot& c = snapshot.creature;
    c.genus = 1;
    // Differs on purpose from brainAttention below, which is what brings up the attention warning.
    c.attention = 2;
    c.attentionName = "toy";
    c.decision = 3;
    c.decisionName = "push";
    c.brainAttention = 4;
    c.brainAttentionName = "ball";
    c.brainDecision = 7;
    c.brainDecisionName = "push";
    c.hasTarget = true;
    c.targetText = "Ball";
    c.targetAgent = 77;
    c.canReach = true;
    c.scriptText = "Ball: push";
    c.carriedText = "Carrot";
    c.carriedAgent = 12;
    c.expression = 1;
    c.direction = 2;
    c.invoCapable = true;
    c.involuntary = 2;
    c.instincts = 3;
    c.drives[0] = 0.3f;
    // The highest value is not at index 0, so a list in index order can be told from one sorted by
    // strength.
    c.drives[1] = 0.7f;
    c.drives[2] = 0.3f;
    c.drives[19] = 0.1234f;
    BrainLobe attn;
    attn.token = "attn";
    attn.winner = 4;
    BrainLobe decn;
    decn.token = "decn";
    decn.winner = 7;
    snapshot.brain.valid = true;
    // The winners 4 and 7 repeat brainAttention and brainDecision above, so both sources tell the
    // same story.
    snapshot.brain.lobes = {decn, attn};
    return snapshot;
}

// The monitor record and the instinct queue are attached for any build, so what the tab shows
// differently for 44 and 45 comes from the build number alone.
EngineSnapshot Creatures2Snapshot(int build) {
    EngineSnapshot snapshot = WithCreature(GameKind::Creatures2);
    snapshot.engineBuild = build;
    CreatureSnapshot& c = snapshot.creature;
    c.classifierGenus = 1;
    c.ageMinutes = 125;
    c.decision = 3;
    c.decisionName = "Push";
    c.invoCapable = true;
    c.involuntary = 1;
    c.carrierText = "None";
    c.drives[0] = 0.5f;
    c.drives[16] = 1.0f;

    auto monitor = std::make_shared<C2Monitor::Snapshot>();
    monitor->game = GameKind::Creatures2;
    monitor->engineBuild = build;
    monitor->worldTick = 12345;
    monitor->counter = 5000;
    monitor->decision = 3;
    // Disagrees with the creature's own value of 1 above, so the two sources can be told apart.
    monitor->involuntary = -1;
    monitor->instincts = 2;
    monitor->dreaming = 0;
    monitor->chemicals[52] = 10;
    monitor->chemicals[53] = 20;
    C2Monitor::C2CreatureContext context;
    context.expression = 4;
    context.direction = 1;
    context.canReach = 1;
    context.attentionCategory = 5;
    context.targetId = 99;
    monitor->context = context;
    snapshot.creatureRecord = monitor;

    auto details = std::make_shared<C2Details::Capture>();
    details->hasInstinctQueue = true;
    C2Details::InstinctFields first;
    first.sourceLobes = {2, 0, 0};
    first.sourceNeurons = {5, 0, 0};
    first.motor = 16;
    first.reinforcer = 7;
    first.amount = 48;
    C2Details::InstinctFields second;
    second.motor = 2;
    second.reinforcer = 9;
    second.amount = -3;
    // Two entries of different shape: the first has a source lobe and neuron and a positive
    // amount, the second leaves its sources at their defaults and has a negative amount.
    details->instinctQueue.entries = {first, second};
    snapshot.classicDetails = details;
    return snapshot;
}

EngineSnapshot Creatures1Snapshot(int build) {
    EngineSnapshot snapshot = WithCreature(GameKind::Creatures1);
    snapshot.engineBuild = build;
    CreatureSnapshot& c = snapshot.creature;
    c.classifierGenus = 1;
    c.ageMinutes = 61;
    c.attention = -1;
    c.decision = -1;
    c.targetText = "Select this creature in Creatures 1 to see its target.";
    c.carrierText = "None";
    // Index 12 is the last of the 13 drives, so exactly one row is expected although two values
    // are above zero.
    c.drives[12] = 0.25f;
    c.drives[13] = 0.9f; // beyond the 13 drives Creatures 1 shows

    auto record = std::make_shared<C1Data::Snapshot>();
    record->worldName = "Meadow";
    record->moniker = "001-alba";
    // The same number as uniqueId in WithCreature, and the moniker matches too, so the record
    // belongs to this creature.
    record->objectPointer = 4242;
    record->boundsLeft = 10;
    record->boundsTop = 20;
    record->boundsRight = 30;
    record->boundsBottom = 40;
    record->worldTimeMinutes = 605;
    snapshot.c1Record = record;

    // Below build 6 creatureRecord stays as it was, and the tests then expect no involuntary
    // action, instincts or learning signals.
    if (build >= 6) {
        auto monitor = std::make_shared<C2Monitor::Snapshot>();
        monitor->game = GameKind::Creatures1;
        monitor->engineBuild = build;
        monitor->counter = 777;
        monitor->decision = 2;
        monitor->involuntary = 3;
        monitor->instincts = 1;
        monitor->dreaming = 9;
        monitor->chemicals[49] = 30;
        monitor->chemicals[50] = 40;
        snapshot.creatureRecord = monitor;
    }
    return snapshot;
}

// Takes the snapshot by value and moves it into shared, read-only storage, so a test can go on
// changing its own copy for the next reading without touching the one already handed over.
std::shared_ptr<const EngineSnapshot> Shared(EngineSnapshot snapshot) {
    return std::make_shared<const EngineSnapshot>(std::move(snapshot));
}

} // namespace OverviewTest
