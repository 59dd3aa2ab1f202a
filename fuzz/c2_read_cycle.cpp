// Two read cycles of the Creatures 2 reader against a game whose replies are the fuzzer's: discovery
// with its roster and selection, the monitor capture with its sections (or, on an older build, the
// stock creature reply), and the dendrites (or the stock read's neuron chunks). Input: four bytes
// (little-endian) of the discovery reply's length, the discovery reply, four bytes of the capture reply's
// length, the capture reply, then the dendrite reply.
#include "engine/reader/c2/C2Reader.h"

#include "FuzzSupport.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Answers each macro by its marker.
class CycleConnection : public FuzzSupport::ReplyConnection {
public:
    CycleConnection(std::string discovery, std::string capture, std::string links)
        : ReplyConnection({}), discovery_(std::move(discovery)), capture_(std::move(capture)),
          links_(std::move(links)) {}
    bool Execute(const std::string& script, std::string& reply, int& status) override {
        status = 0;
        if (script.find("QLC2DISC1") != std::string::npos)
            reply = discovery_;
        else if (script.find("QLC2CAP2") != std::string::npos ||
                 script.find("QLC2STOCK1") != std::string::npos)
            reply = capture_;
        else if (script.find("QLC2LINKS1") != std::string::npos ||
                 script.find("QLC2CELLS1") != std::string::npos)
            reply = links_;
        else
            reply.clear();
        return true;
    }

private:
    std::string discovery_;
    std::string capture_;
    std::string links_;
};

std::string Take(const char*& bytes, std::size_t& size) {
    if (size < 4) {
        size = 0;
        return {};
    }
    std::size_t length = static_cast<std::size_t>(static_cast<unsigned char>(bytes[0])) |
                         static_cast<std::size_t>(static_cast<unsigned char>(bytes[1])) << 8 |
                         static_cast<std::size_t>(static_cast<unsigned char>(bytes[2])) << 16 |
                         static_cast<std::size_t>(static_cast<unsigned char>(bytes[3])) << 24;
    bytes += 4;
    size -= 4;
    if (length > size)
        length = size;
    std::string part(bytes, length);
    bytes += length;
    size -= length;
    return part;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    std::string discovery = Take(bytes, size);
    std::string capture = Take(bytes, size);
    CycleConnection connection(std::move(discovery), std::move(capture), std::string(bytes, size));
    C2Reader reader(connection, {}, [](std::vector<EngineChoice>&) {
        return C2Read::WorldIdentity{"World 1", 4120, true};
    });
    std::atomic<bool> stop{false};
    InspectionRequest request;
    request.connections = ConnectionsScope::AllTracts;
    request.classic.lobeDetails = true;
    request.classic.memory = true;
    request.classic.organs = true;
    request.classic.goals = true;
    request.classic.instincts = true;
    request.classic.neurons = {{0, 0}, {6, 3}};
    request.classic.chemicals = {7};
    for (int cycle = 0; cycle < 2; ++cycle) {
        const EngineSnapshot snapshot = reader.Read(stop, std::nullopt, request);
        // A reading with a creature carries it whole; a failed one says why.
        if (snapshot.status == SnapshotStatus::CreatureData &&
            (!snapshot.creature.valid || !snapshot.captured))
            __builtin_trap();
        if (snapshot.status == SnapshotStatus::RefreshFailed && snapshot.creature.error.empty())
            __builtin_trap();
    }
    return 0;
}
