/*
 * Builds snapshots in two steps: MakeParts allocates a record and an optional capture, and
 * Snapshot wraps them in an EngineSnapshot. The pointers are shared, not copied, so filling the
 * parts later also changes a snapshot already made from them. LearningEvent makes single records
 * and adds them to no capture itself.
 */
#include "LearningSnapshots.h"

namespace LearningTest {

Parts MakeParts(GameKind game, bool capture) {
    Parts parts;
    parts.record = std::make_shared<C2Monitor::Snapshot>();
    parts.record->game = game;
    parts.record->agentId = 41;
    parts.record->counter = 1000;
    const bool c1 = game == GameKind::Creatures1;
    parts.record->chemicals[c1 ? 49 : 52] = 120;
    parts.record->chemicals[c1 ? 50 : 53] = 7;
    // Otherwise the pointer stays null, and Snapshot passes that null on as classicDetails.
    if (capture)
        parts.capture = std::make_shared<C2Details::Capture>();
    return parts;
}

// Pass the game given to MakeParts; the record keeps its own, and the two are not compared.
std::shared_ptr<const EngineSnapshot> Snapshot(GameKind game, const Parts& parts) {
    auto snapshot = std::make_shared<EngineSnapshot>();
    snapshot->status = SnapshotStatus::CreatureData;
    snapshot->game = game;
    snapshot->engineBuild = game == GameKind::Creatures1 ? 6 : 45;
    snapshot->creatureRecord = parts.record;
    snapshot->classicDetails = parts.capture;
    return snapshot;
}

C2Details::EventPtr LearningEvent(std::uint32_t sequence, std::uint32_t tick, std::int32_t neuron,
                                  std::int32_t oldStw, std::int32_t newStw) {
    auto event = std::make_shared<C2Details::Event>();
    event->kind = 'R';
    event->sequence = sequence;
    event->tick = tick;
    event->lobe = 6;
    event->neuron = neuron;
    event->dendriteType = 1;
    event->dendriteIndex = 3;
    event->oldStw = oldStw;
    event->newStw = newStw;
    event->susceptibility = 40;
    event->chem0Input = 2;
    event->chem1Input = 0;
    // The action follows the neuron: neuron 4 gives action 4.
    event->actionAtReinforcement = neuron;
    event->targetCategory = 11;
    event->targetId = 900;
    return event;
}

} // namespace LearningTest
