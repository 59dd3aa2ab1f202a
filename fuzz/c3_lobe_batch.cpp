// The lobe batch of the state reply with the brain specification that sizes it. Input: one byte of flags
// (bit 0: compact sizes are converted when ambiguous), two bytes (little-endian) giving the length of
// the brain specification, the brain specification, then the lobe batch.
#include "engine/c3/BrainDumpParsers.h"
#include "engine/c3/BrainLobeBatch.h"
#include "engine/c3/BrainStorage.h"
#include "labels/Catalogue.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const bool convert = (data[0] & 1) != 0;
    const std::size_t length = static_cast<std::size_t>(data[1]) | static_cast<std::size_t>(data[2]) << 8;
    if (length > size - 3)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data) + 3;
    FieldCursor specificationCursor(bytes, length);
    BrainSpecification specification;
    std::string error;
    if (!ParseBrainSpecification(specificationCursor, specification, error))
        return 0;
    NormaliseDumpSizes(specification, convert);
    static const Catalogue catalogue;
    const std::size_t batchSize = size - 3 - length;
    FieldCursor batch(bytes + length, batchSize);
    // Read in the storage the input before left, whatever its shape, as the program reads in the
    // storage of a dropped reading; the result is checked as a fresh one would be.
    static BrainStoragePool storage(1);
    BrainModel model;
    const bool ok = ParseBrainLobeBatch(model, batch, specification, catalogue, error, &storage);
    if (ok != model.valid || ok != error.empty() || (ok && !batch.Empty()) ||
        (!ok && batch.Remaining() != batchSize))
        __builtin_trap();
    if (ok && model.lobes.size() != specification.lobeDumpSizes.size())
        __builtin_trap();
    if (ok) {
        // Every neuron is its record, decoded value by value, and a plain neuron otherwise.
        const char* dump = bytes + length;
        const std::size_t rules = specification.version == 0 ? 112 : 512;
        for (std::size_t i = 0; i < model.lobes.size(); ++i) {
            const BrainLobe& lobe = model.lobes[i];
            const char* record = dump + 48 + rules;
            for (std::size_t h = 0; h < lobe.neurons.size(); ++h, record += 40) {
                BrainNeuron expected;
                expected.index = static_cast<std::int32_t>(h);
                std::memcpy(&expected.input, record, 4);
                std::memcpy(expected.values.data(), record + 8, 32);
                expected.winner = expected.index == lobe.winner;
                const BrainNeuron& neuron = lobe.neurons[h];
                if (std::memcmp(&neuron.input, &expected.input, 4) != 0 ||
                    std::memcmp(neuron.values.data(), expected.values.data(), 32) != 0 ||
                    neuron.index != expected.index || neuron.winner != expected.winner ||
                    neuron.output.has_value() || neuron.state.has_value())
                    __builtin_trap();
                // Only a dump of finite values is accepted.
                if (!std::isfinite(neuron.input))
                    __builtin_trap();
                for (const float value : neuron.values)
                    if (!std::isfinite(value))
                        __builtin_trap();
            }
            dump += specification.lobeDumpSizes[i] + 9;
        }
        // The lobes themselves are what a reading in fresh storage makes.
        FieldCursor again(bytes + length, batchSize);
        BrainModel fresh;
        if (!ParseBrainLobeBatch(fresh, again, specification, catalogue, error, nullptr))
            __builtin_trap();
        for (std::size_t i = 0; i < model.lobes.size(); ++i) {
            const BrainLobe& a = model.lobes[i];
            const BrainLobe& b = fresh.lobes[i];
            if (a.token != b.token || a.name != b.name || a.winner != b.winner || a.x != b.x || a.y != b.y ||
                a.width != b.width || a.height != b.height || a.red != b.red || a.green != b.green ||
                a.blue != b.blue || a.hasPlacement != b.hasPlacement || a.hasColour != b.hasColour ||
                a.neurons.size() != b.neurons.size() || !(a.neuronNames == b.neuronNames) ||
                !a.dendriteSummaries.empty())
                __builtin_trap();
        }
        storage.Give(std::move(model.lobes));
    }
    return 0;
}
