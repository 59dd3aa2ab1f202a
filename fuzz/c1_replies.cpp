// The replies of the Creatures 1 reader's own macros: the first byte picks the reader (discovery and
// roster, overview table, core creature reply, build gate, lobe layout, capture reply, dendrite reply),
// the rest is the game's reply.

#include "engine/reader/c1/C1Capture.h"
#include "engine/reader/c1/C1Connections.h"
#include "engine/reader/c1/C1Macros.h"
#include "engine/reader/c1/C1Replies.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    // A small brain of four lobes, one of them without neurons, as the capture and dendrite readers see it.
    const std::vector<std::int32_t> lobes = {3, 0, 2, 4};
    switch (choice % 7) {
    case 0: {
        C1Replies::DiscoveryHeader header;
        std::string_view roster;
        std::vector<C1Replies::C1RosterEntry> entries;
        if (C1Replies::ParseDiscoveryHeader(bytes, header, roster))
            C1Replies::ParseRoster(roster, header.build, entries, error);
        break;
    }
    case 1:
        C1Replies::ParseOverviewTable(bytes);
        break;
    case 2: {
        C1Data::Snapshot record;
        C1Replies::ParseCoreReply(bytes, 7, record, error);
        break;
    }
    case 3: {
        std::string_view cursor = C1Replies::DropTrailingNuls(bytes);
        std::int32_t build = 0;
        C1Replies::ReadGateReply(cursor, build, error);
        break;
    }
    case 4: {
        std::vector<std::int32_t> sizes;
        C1Capture::ParseLayoutReply(bytes, sizes, error);
        break;
    }
    case 5: {
        InspectionRequest request;
        request.classic.memory = (choice & 0x10) != 0;
        request.classic.lobeDetails = (choice & 0x20) != 0;
        request.classic.neurons = {{0, 1}};
        if ((choice & 0x40) != 0)
            request.classicNeuron = std::make_pair(2, 1);
        C1Capture::Plan plan;
        if (!C1Capture::PlanCapture(7, lobes, request, 4, {1001}, plan, error))
            break;
        C1Data::Snapshot record;
        record.objectPointer = 7;
        record.engineBuild = 6;
        C1Capture::Reply reply;
        C1Capture::ParseCaptureReply(bytes, plan, lobes, request, record, reply, error);
        break;
    }
    default: {
        std::vector<BrainConnection> connections;
        C1Connections::ParseReply(bytes, lobes, connections, error);
        break;
    }
    }
    return 0;
}
