// Creatures 3 lobe batches of sample brains, and their reading, for the tests of the brain's storage.
#pragma once

#include "engine/c3/BrainLobeBatch.h"
#include "engine/c3/BrainStorage.h"
#include "labels/Catalogue.h"
#include "standin/dumps/BrainDumpWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace BrainBatches {

// A brain's lobe batch, with the dump version and lobe dump sizes the engine reported for it.
struct Batch {
    std::string bytes;
    BrainSpecification specification;
};

// `lobes` lobes of about `neurons` neurons between them, their values and winners moved by `shift`
// so that brains of one shape still differ in every neuron.
inline Batch MakeBatch(int lobes, int neurons, int shift) {
    using StandinDumps::DumpVersion;
    StandinDumps::Brain brain = StandinDumps::MakeSampleBrain(lobes, neurons, 0);
    for (StandinDumps::Lobe& lobe : brain.lobes) {
        for (StandinDumps::Neuron& neuron : lobe.neurons) {
            neuron.input += static_cast<float>(shift);
            neuron.states[3] -= static_cast<float>(shift) * 0.5f;
        }
        if (!lobe.neurons.empty())
            lobe.winner = (lobe.winner + shift) % static_cast<std::int32_t>(lobe.neurons.size());
    }
    Batch batch;
    batch.bytes = StandinDumps::WriteLobeBatch(brain, DumpVersion::V1_1);
    batch.specification.version = 1;
    batch.specification.lobeDumpSizes =
        StandinDumps::LobeDumpSizes(brain, DumpVersion::V1_1, StandinDumps::SizeForm::Full);
    return batch;
}

// The batch read in fresh storage (`storage` null) or in what the pool holds.
inline BrainModel Parse(const Batch& batch, BrainStoragePool* storage,
                        const Catalogue& catalogue = Catalogue()) {
    BrainModel model;
    FieldCursor cursor(batch.bytes);
    std::string error;
    EXPECT_TRUE(ParseBrainLobeBatch(model, cursor, batch.specification, catalogue, error, storage)) << error;
    return model;
}

} // namespace BrainBatches
