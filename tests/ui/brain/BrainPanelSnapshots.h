// Hand-built snapshots for the Brain panel's tests: a Creatures 3 / Docking Station norn with its
// creature identity, and a small Creatures 1 or 2 brain laid out on the game's grid, for a chosen
// engine build, with the monitor's detail capture where the build has dendrite endpoints.
#pragma once

#include "engine/model/C1DataSnapshot.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/EngineSnapshot.h"
#include "ui/brain/BrainFixtures.h"

#include <memory>

namespace BrainPanelSnapshots {

// Builds in-memory snapshots that Brain panel tests can display without a running game. Both
// builders fill in the brain first and then pass through the identity step, which copies the
// snapshot's game into the creature, so the game has to be set before that call. The session
// number becomes the snapshot's generation, while the world name, unique id 42 and tick stay the
// same for each snapshot. For Creatures 1 and 2, the game and build together decide which extra
// dendrite data is attached, if any.
inline void Identify(EngineSnapshot& snapshot, const std::string& moniker, std::uint64_t session = 7) {
    snapshot.worldName = "Test World";
    snapshot.generation = session;
    snapshot.creature.valid = true;
    snapshot.creature.game = snapshot.game;
    snapshot.creature.moniker = moniker;
    snapshot.creature.worldName = snapshot.worldName;
    snapshot.creature.uniqueId = 42;
    snapshot.creature.worldTick = 1200;
    // Repeats the world, moniker and id set on the creature above, so the two identities agree;
    // change them together.
    snapshot.captured = CreatureIdentity{snapshot.worldName, moniker, 42};
}

inline std::shared_ptr<EngineSnapshot> Creatures3(std::uint64_t session = 7, std::uint32_t seed = 7) {
    auto snapshot = BrainFixtures::NornBrain(seed);
    Identify(*snapshot, "001-alba-norn", session);
    return snapshot;
}

// Lobes on the grid: Perception 4 x 2 at (0, 0), Drive 4 x 1 at (0, 4), Decision 2 x 2 at (10, 0).
inline std::shared_ptr<EngineSnapshot> Classic(GameKind game, std::int32_t build, std::uint64_t session = 7) {
    auto snapshot = std::make_shared<EngineSnapshot>();
    snapshot->game = game;
    snapshot->engineBuild = build;
    snapshot->status = SnapshotStatus::CreatureData;
    snapshot->brain.valid = true;
    snapshot->brain.game = game;
    struct Shape {
        const char* name;
        int x, y, width, height;
    };
    const Shape shapes[] = {{"Perception", 0, 0, 4, 2}, {"Drive", 0, 4, 4, 1}, {"Decision", 10, 0, 2, 2}};
    // Tokens count up in the order of the shapes, so a Creatures 1 brain has c1:0 for Perception,
    // c1:1 for Drive and c1:2 for Decision.
    const std::string prefix = game == GameKind::Creatures1 ? "c1:" : "c2:";
    int number = 0;
    for (const Shape& shape : shapes) {
        BrainLobe lobe;
        lobe.token = prefix + std::to_string(number++);
        lobe.name = shape.name;
        lobe.hasPlacement = true;
        lobe.x = shape.x;
        lobe.y = shape.y;
        lobe.width = shape.width;
        lobe.height = shape.height;
        for (int n = 0; n < shape.width * shape.height; ++n) {
            BrainNeuron neuron;
            neuron.index = n;
            // Even neurons stay silent and odd ones fire, so neuron 2 has state 10 but output 0,
            // and neuron 3 has state 15 and output 30. Neuron 0 is zero in both.
            neuron.output = n % 2 == 0 ? 0 : 10 * n;
            neuron.state = n == 0 ? 0 : 5 * n;
            neuron.values[0] = static_cast<float>(*neuron.state) / 255.0f;
            neuron.values[1] = static_cast<float>(*neuron.output) / 255.0f;
            if (game == GameKind::Creatures1 && build < 6)
                lobe.dendriteSummaries.push_back(
                    std::array<std::int32_t, 5>{3, 30 + n, 40 + n, 50 + n, 60 + n});
            lobe.neurons.push_back(neuron);
            if (n != 0)
                SetNeuronName(lobe, n, wxString::Format("%s %d", shape.name, n));
        }
        // Index 1 exists because the smallest shapes hold four neurons; a one-cell shape would
        // break the next line.
        lobe.winner = 1;
        lobe.neurons[1].winner = true;
        snapshot->brain.lobes.push_back(std::move(lobe));
    }
    Identify(*snapshot, game == GameKind::Creatures1 ? "Bonnie" : "Dorian", session);
    if (game == GameKind::Creatures1 && build < 6) {
        auto record = std::make_shared<C1Data::Snapshot>();
        record->engineBuild = build;
        record->brainReads = 3;
        record->hasDendriteSums = true;
        snapshot->c1Record = record;
    }
    // Creatures 2 below build 45 meets neither this condition nor the one above, so it carries no
    // dendrite data at all.
    const bool endpoints =
        (game == GameKind::Creatures1 && build >= 6) || (game == GameKind::Creatures2 && build >= 45);
    if (endpoints) {
        auto details = std::make_shared<C2Details::Capture>();
        C2Details::NeuronDetail detail;
        // A reference, so the values below land in detail, which must be complete before it is
        // copied into the map. They differ from the brain's own: neuron 1 has state 5 and output
        // 10 there, 11 and 12 here.
        C2Details::NeuronFields& f = detail.fields;
        f.game = game;
        f.state = 11;
        f.output = 12;
        f.threshold = 13;
        f.type0Input = 14;
        f.type1Input = 15;
        f.andType0 = 16;
        f.andType1 = 17;
        f.chem = {18, 19, 20, 21, 22, 23};
        f.leakIn = 24;
        f.leakOut = 25;
        f.type0Dendrites = 2;
        f.type1Dendrites = 1;
        f.wtaDisabled = 1;
        f.exclusiveGroup = 0;
        // Lobe 2 is Decision and neuron 1 its winner. Neuron 3 gets only an error, and neurons 0
        // and 2 get neither.
        details->neuronDetails[{2, 1}] = detail;
        details->sectionTicks["neuron:2:1"] = 987;
        details->sectionErrors["neuron:2:3"] = "Neuron is outside the captured brain";
        C2Details::LobeMetadata lobe;
        lobe.game = game;
        lobe.neuronCount = 4;
        lobe.dendriteCount = 6;
        lobe.activeNeurons = 2;
        lobe.activity = 128;
        lobe.looseLocus = {3, 4};
        lobe.chemicalReceptors = {1, 2, 3, 4, 5, 6};
        lobe.threshold = 7;
        lobe.leakage = 8;
        lobe.restState = 9;
        lobe.flags = 1;
        lobe.type0 = {1, 1, 3, 1, 0, 2};
        lobe.type1 = {0, 0, 2, 2, 5, 0};
        details->lobeDetails[2] = lobe;
        snapshot->classicDetails = details;
    }
    return snapshot;
}

} // namespace BrainPanelSnapshots
