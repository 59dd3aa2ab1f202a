#pragma once
// The shared-memory CAOS interface of a running Creatures Evolution Engine: four named objects per game
// (a mutex, a request event, a result event and a mapping that holds one request/reply buffer).

#include "engine/connection/ConnectionRecord.h"
#include "engine/connection/IConnection.h"
#include "platform/NamedObjects.h"

#include <string>
#include <vector>

namespace CreatureConnection {

// The known game names, in the order they are tried: "Docking Station", "Creatures 3", "Creatures Village",
// "Sea-Monkeys". Every look for an engine by name goes through this list (the shared memory tried, the
// engines found, the folder of the running engine), so a test that puts the names of its own engines in
// their place sees no engine of a known name that runs beside it.
std::vector<std::string> C2eGameNames();
// The names C2eGameNames gives from now on; an empty list restores the known ones.
void SetGameNamesForTesting(std::vector<std::string> names);

// Buffer layout at the start of the mapping (little-endian).
namespace SharedBuffer {
constexpr std::size_t magicOffset = 0;     // "c2e@"
constexpr std::size_t processIdOffset = 4; // engine process id, unsigned
constexpr std::size_t resultOffset = 8;    // result code of the last request, signed
constexpr std::size_t lengthOffset = 12;   // data length in bytes
constexpr std::size_t capacityOffset = 16; // capacity of the data area in bytes
constexpr std::size_t dataOffset = 24;     // the data area
constexpr char magic[4] = {'c', '2', 'e', '@'};
} // namespace SharedBuffer

class SharedMemoryConnection : public IConnection {
public:
    SharedMemoryConnection();
    ~SharedMemoryConnection() override;
    SharedMemoryConnection(const SharedMemoryConnection&) = delete;
    SharedMemoryConnection& operator=(const SharedMemoryConnection&) = delete;

    bool Connect() override;
    void Disconnect() override;
    bool IsConnected() override { return connected_; }
    bool Execute(const std::string& script, std::string& reply, int& status) override;
    bool Ping() override;
    bool ConnectWithRetry(int attempts, int initialDelayMs) override;
    ConnectionError LastError() override { return record_.error; }
    ConnectionSettings GetSettings() override { return record_.settings; }
    void SetSettings(const ConnectionSettings& settings) override;
    std::uint32_t MaxRequestSize() override;
    std::size_t LastReplySize() override { return lastReplySize_; }
    void SetKeepOpen(bool keepOpen) override { record_.settings.keepOpen = keepOpen; }
    bool KeepOpen() override { return record_.settings.keepOpen; }
    GameKind ServedGame() override { return GameKind::None; }

private:
    void Release();
    bool OpenCandidate(const std::string& name);
    // The capacity field when it fits the mapping, else sets `message` and gives false.
    bool CheckedCapacity(std::uint32_t& capacity);

    Platform::NamedMutex mutex_;
    Platform::NamedEvent requestEvent_;
    Platform::NamedEvent resultEvent_;
    Platform::SharedMemory memory_;
    ConnectionRecord record_{TransportKind::SharedMemory};
    bool connected_ = false;
    bool inCall_ = false;
    std::size_t lastReplySize_ = 0;
    std::uint32_t lastCapacity_ = 0; // the capacity of the last buffer mapped; 0 before the first
};

} // namespace CreatureConnection
