// One tract dump (`brn: dmpt`) against a current brain. Input: one byte of version (bit 0), one byte
// k of lobe count, k neuron counts of two bytes each (little-endian), then the dump.
#include "engine/c3/BrainDumpParsers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::int32_t version = data[0] & 1;
    const std::size_t lobes = data[1];
    if (size < 2 + 2 * lobes)
        return 0;
    std::vector<std::uint32_t> counts;
    for (std::size_t i = 0; i < lobes; ++i)
        counts.push_back(static_cast<std::uint32_t>(data[2 + 2 * i]) |
                         static_cast<std::uint32_t>(data[3 + 2 * i]) << 8);
    const std::size_t offset = 2 + 2 * lobes;
    FieldCursor dump(reinterpret_cast<const char*>(data) + offset, size - offset);
    BrainDump::Tract tract;
    std::string error;
    const bool ok = ParseTractDump(dump, version, counts, tract, error);
    if (ok != error.empty() || ok != tract.exactCounts || (ok && !dump.Empty()))
        __builtin_trap();
    if (ok && version == 1 && !tract.initialised.has_value())
        __builtin_trap();
    return 0;
}
