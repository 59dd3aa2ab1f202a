// The tract replies of the Creatures 3 reader: the links part at the front of a state reply, and the
// reply of a separate tract read as the reader checks and parses it. Input: one byte of mode (bit 0:
// links part, else tract read) and version (bit 1), one byte of tract count (low three bits), three
// bytes of lobe neuron counts, then the reply.
#include "engine/reader/TractRead.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using FuzzSupport::ReplyConnection;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5)
        return 0;
    const bool links = (data[0] & 1) != 0;
    const std::int32_t version = (data[0] >> 1) & 1;
    const std::size_t count = data[1] & 7;
    std::vector<BrainLobe> lobes(3);
    for (std::size_t i = 0; i < 3; ++i)
        lobes[i].neurons.resize(data[2 + i]);
    const std::string reply(reinterpret_cast<const char*>(data) + 5, size - 5);

    if (links) {
        FieldCursor cursor(reply);
        std::vector<TractSpan> spans;
        std::int32_t tick = 0;
        std::string error;
        const bool ok = ParseTractReply(cursor, count, version, spans, tick, error);
        if (ok != error.empty())
            __builtin_trap();
        if (!ok && cursor.Remaining() != reply.size())
            __builtin_trap();
        if (ok && spans.size() != count)
            __builtin_trap();
        for (const TractSpan& span : spans) {
            if (span.data < reply.data() || span.data + span.length > reply.data() + reply.size())
                __builtin_trap();
        }
        // The spans are what the read cycle hands on to the connections.
        std::optional<TractCache> cache;
        BrainConnections record;
        std::vector<std::int32_t> tracts(spans.size());
        for (std::size_t i = 0; i < tracts.size(); ++i)
            tracts[i] = static_cast<std::int32_t>(i);
        BrainSpecification specification;
        specification.version = version;
        specification.tractDumpSizes.assign(tracts.size(), 0);
        ReadConnections(cache, {"w", "m", 1}, specification, lobes, tracts, spans, tick, tick, record);
        if (record.note.empty() != record.worldTick.has_value())
            __builtin_trap();
        return 0;
    }

    BrainSpecification specification;
    specification.version = version;
    specification.tractDumpSizes.assign(count, 553);
    std::vector<std::int32_t> tracts(count);
    for (std::size_t i = 0; i < count; ++i)
        tracts[i] = static_cast<std::int32_t>(i);
    ReplyConnection connection(reply);
    std::vector<BrainDump::Tract> out;
    std::int32_t tick = 0;
    std::string error;
    const bool ok =
        ReadTracts(connection, {{"w", "m", 1}, 0}, specification, lobes, tracts, out, tick, error);
    if (ok != error.empty() || (ok && out.size() != count) || (!ok && !out.empty()))
        __builtin_trap();
    return 0;
}
