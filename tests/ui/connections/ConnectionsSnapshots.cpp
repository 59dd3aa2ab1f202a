/*
 * Builds the snapshots that the connection tests read and alter. Brain makes a Creatures 3
 * creature with three lobes and four tracts, and WithTract starts from it and adds a finished
 * inspection of one tract. Each call returns a new object, so a test can change its snapshot
 * freely, but the expected texts rely on the values set here.
 */
#include "ConnectionsSnapshots.h"

#include <limits>

namespace ConnectionsTest {

std::shared_ptr<EngineSnapshot> Brain(std::uint64_t sequence) {
    auto s = std::make_shared<EngineSnapshot>();
    s->status = SnapshotStatus::CreatureData;
    s->game = GameKind::Creatures3;
    s->sequence = sequence;
    s->generation = 7;
    s->worldName = "Albia";
    s->creature.valid = true;
    s->creature.moniker = "001-abcd";
    s->creature.uniqueId = 42;
    s->creature.worldTick = 100;
    s->captured = CreatureIdentity{"Albia", "001-abcd", 42};
    s->brain.valid = true;
    BrainLobe source;
    source.token = "attn";
    source.name = "Attention";
    source.neurons.resize(3);
    SetNeuronName(source, 0, "hand");
    SetNeuronName(source, 1, "door");
    BrainLobe verb;
    verb.token = "verb";
    verb.neurons.resize(2);
    SetNeuronName(verb, 1, "push");
    // Has no token, name or neurons, so its text falls back to "Lobe 2".
    BrainLobe bare;
    s->brain.lobes = {source, verb, bare};
    s->brainSpecification = BrainSpecification{};
    s->brainSpecification->tractDumpSizes = {10, 10, 10, 10};
    return s;
}

std::shared_ptr<EngineSnapshot> WithTract(std::int32_t tract, std::uint64_t sequence) {
    auto s = Brain(sequence);
    s->inspection.request.page = InspectionPage::Tract;
    s->inspection.request.tract = tract;
    // One tick behind the creature's 100, so a mix-up of the two would show.
    s->inspection.tick = 99;
    BrainDump::Tract t;
    t.tractId = tract;
    t.updateOrder = 3;
    t.source = TractLobeRef{0, 0, 2, 1};
    t.destination = TractLobeRef{1, 0, 1, 2};
    t.exactCounts = true;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::array<std::array<float, 2>, 4> weights{{{0.5f, 0.f}, {0.25f, 0.f}, {nan, 0.f}, {0.5f, 0.f}}};
    const std::array<std::array<std::int32_t, 3>, 4> ends{{{0, 0, 1}, {1, 1, 0}, {2, 2, 1}, {3, 1, 1}}};
    for (std::size_t i = 0; i < 4; ++i) {
        BrainDump::Dendrite d;
        d.id = ends[i][0];
        d.sourceNeuron = ends[i][1];
        d.destinationNeuron = ends[i][2];
        // Weights 0 and 3 get the same value, NaN for dendrite 2; the others keep their defaults.
        d.weights[0] = weights[i][0];
        d.weights[3] = weights[i][0];
        t.dendrites.push_back(d);
    }
    s->inspection.tract = t;
    return s;
}

} // namespace ConnectionsTest
