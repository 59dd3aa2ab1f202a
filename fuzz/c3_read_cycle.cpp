// One read cycle of the Creatures 3 reader against an engine whose discovery and state replies are
// the fuzzer's: the discovery reply, its roster and brain specification, the split of the state reply
// and everything parsed from it. Input: four bytes (little-endian) of the discovery reply's length,
// the discovery reply, then the state reply.
#include "engine/reader/EngineReader.h"

#include "FuzzSupport.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Answers each script by what it asks for; the probes say the engine has no extras.
class CycleConnection : public FuzzSupport::ReplyConnection {
public:
    CycleConnection(std::string discovery, std::string state)
        : ReplyConnection({}), discovery_(std::move(discovery)), state_(std::move(state)) {}
    bool Execute(const std::string& script, std::string& reply, int& status) override {
        status = 0;
        if (script.find("QLDISC3") != std::string::npos)
            reply = discovery_;
        else if (script.find("QLSTATE1") != std::string::npos)
            reply = state_;
        else if (script.find("QLMONCAP1") != std::string::npos)
            reply = "QLMONCAP1|0|END";
        else if (script.find("QLCAP1") != std::string::npos)
            reply = "QLCAP1|0|END";
        else
            reply.clear();
        return true;
    }

private:
    std::string discovery_;
    std::string state_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4)
        return 0;
    std::size_t length = static_cast<std::size_t>(data[0]) | static_cast<std::size_t>(data[1]) << 8 |
                         static_cast<std::size_t>(data[2]) << 16 | static_cast<std::size_t>(data[3]) << 24;
    const char* bytes = reinterpret_cast<const char*>(data) + 4;
    size -= 4;
    if (length > size)
        length = size;
    CycleConnection connection(std::string(bytes, length), std::string(bytes + length, size - length));
    EngineReader reader(
        connection,
        [](const std::string&, const std::string&) { return std::make_shared<const Catalogue>(); },
        GameKind::Creatures3, {});
    std::atomic<bool> stop{false};
    InspectionRequest request;
    request.page = InspectionPage::None;
    request.connections = ConnectionsScope::None;
    const EngineSnapshot snapshot = reader.Read(stop, std::nullopt, request);
    // A reading with a creature carries it whole; a failed one says why.
    if (snapshot.status == SnapshotStatus::CreatureData && !snapshot.creature.valid)
        __builtin_trap();
    if (snapshot.status == SnapshotStatus::RefreshFailed && snapshot.creature.error.empty())
        __builtin_trap();
    return 0;
}
