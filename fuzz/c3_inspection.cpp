// The inspection replies of the Creatures 3 reader: the senses and body sections alone, and whole
// inspection and locus replies as the reader checks them. Input: one byte of mode (low two bits:
// 0 senses, 1 body, 2 whole inspection, 3 locus), one byte of category count, one byte of room
// property count (low five bits) and page (bits 5 and 6: page 1 + that), then the reply.
#include "engine/reader/InspectionRead.h"
#include "engine/reader/LocusRead.h"

#include "FuzzSupport.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using FuzzSupport::ReplyConnection;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const int mode = data[0] & 3;
    const std::uint64_t categories = data[1];
    const std::uint32_t properties = data[2] & 31;
    const std::int32_t page = 1 + ((data[2] >> 5) & 3);
    const std::string reply(reinterpret_cast<const char*>(data) + 3, size - 3);
    FieldCursor cursor(reply);

    switch (mode) {
    case 0: {
        SensesInspection senses;
        const bool ok = ParseSenses(cursor, categories, properties, senses);
        if (ok && (senses.seen.size() != categories ||
                   senses.room.has_value() != senses.roomProperties.has_value()))
            __builtin_trap();
        if (!ok && cursor.Remaining() != reply.size())
            __builtin_trap();
        break;
    }
    case 1: {
        std::vector<OrganState> organs;
        const bool ok = ParseBody(cursor, organs);
        if (ok && organs.size() > 128)
            __builtin_trap();
        if (!ok && cursor.Remaining() != reply.size())
            __builtin_trap();
        break;
    }
    case 2: {
        // A brain of two lobes of four neurons and two tracts, as a tract page needs.
        BrainSpecification specification;
        specification.version = 1;
        specification.tractDumpSizes = {553, 641};
        std::vector<BrainLobe> lobes(2);
        for (BrainLobe& lobe : lobes)
            lobe.neurons.resize(4);
        InspectionRequest request;
        request.page = static_cast<InspectionPage>(page);
        request.tract = page == 3 ? data[1] & 1 : 0;
        if (page == 2)
            request.locus = LocusQuery{0, 1, 2, 3};
        const InspectionInputs inputs{{{"w", "m", 1}, 0}, request,   &specification, &lobes,
                                      categories % 8,     properties};
        ReplyConnection connection(reply);
        std::atomic<bool> stop{false};
        InspectionResult result;
        Inspect(connection, inputs, stop, result);
        const int parts = result.senses.has_value() + result.body.has_value() + result.tract.has_value();
        if (!(result.request == request) || (result.error.empty() ? parts != 1 : parts != 0) ||
            result.error.empty() != result.tick.has_value())
            __builtin_trap();
        break;
    }
    default: {
        ReplyConnection connection(reply);
        BodyInspection body;
        ReadLocus(connection, {{"w", "m", 1}, 0}, LocusQuery{1, 0, 2, 5}, 0, body);
        if (body.locusValue.has_value() != body.locusError.empty() ||
            body.locusValue.has_value() != body.locusTick.has_value())
            __builtin_trap();
        break;
    }
    }
    return 0;
}
