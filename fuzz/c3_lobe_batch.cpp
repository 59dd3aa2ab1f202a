// The lobe batch of the state reply with the brain specification that sizes it. Input: one byte of flags
// (bit 0: compact sizes are converted when ambiguous), two bytes (little-endian) giving the length of
// the brain specification, the brain specification, then the lobe batch.
#include "engine/c3/BrainDumpParsers.h"
#include "engine/c3/BrainLobeBatch.h"
#include "labels/Catalogue.h"

#include <cstddef>
#include <cstdint>
#include <string>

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
    BrainModel model;
    const bool ok = ParseBrainLobeBatch(model, batch, specification, catalogue, error);
    if (ok != model.valid || ok != error.empty() || (ok && !batch.Empty()) ||
        (!ok && batch.Remaining() != batchSize))
        __builtin_trap();
    if (ok && model.lobes.size() != specification.lobeDumpSizes.size())
        __builtin_trap();
    return 0;
}
