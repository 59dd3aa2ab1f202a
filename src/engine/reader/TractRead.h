// The brain's connections from the engine's tract dumps ("brn: dmpt"): which tracts a cycle dumps,
// the lobe pairs of every tract kept for one creature and brain layout, the separate tract read, the
// links part of the state reply and the connections built from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/connection/IConnection.h"
#include "engine/model/BrainConnections.h"
#include "engine/model/BrainDump.h"
#include "engine/model/BrainModel.h"
#include "engine/model/CreatureIdentity.h"
#include "engine/model/FieldCursor.h"
#include "engine/model/InspectionRequest.h"
#include "engine/reader/C3Scripts.h"

// Which lobes each tract joins, valid for one creature and one brain layout (its tract dump sizes).
struct TractCache {
    CreatureIdentity creature;
    std::vector<std::uint64_t> tractSizes;
    std::vector<std::pair<std::int32_t, std::int32_t>> lobePairs; // (source, destination), in tract order
};

// One tract dump inside a reply, not parsed yet. It points into the reply and lives no longer.
struct TractSpan {
    const char* data = nullptr;
    std::uint64_t length = 0;
};

// The tracts a cycle dumps with its state script.
struct TractChoice {
    std::vector<std::int32_t> tracts; // ascending
    std::string note;                 // the connections note
    // The full list would not fit and the cache cannot narrow it: learn the lobe pairs first.
    bool findLobePairs = false;
};

inline constexpr std::string_view kFindingJoiningTractsNote =
    "Finding which tracts join the selected lobes; connections appear with the next update";
inline constexpr std::string_view kTractsAndLobesTooLarge =
    "The brain's tracts and lobes exceed the engine's shared-memory reply capacity";

// The cache describes this creature's brain as the brain specification lays it out now.
bool TractCacheUsable(const std::optional<TractCache>& cache, const CreatureIdentity& creature,
                      const BrainSpecification& specification);

// Chooses the tracts for the request's `connections` mode. Mode 1 sets the record's `requestedLobes`.
TractChoice ChooseTracts(const InspectionRequest& request, const BrainSpecification& specification,
                         const std::optional<TractCache>& cache, const CreatureIdentity& creature,
                         CreatureConnection::IConnection& connection, BrainConnections& record);

// The neuron count of every lobe, by lobe number, as the tract dump parser checks dendrites against.
std::vector<std::uint32_t> LobeNeuronCounts(const std::vector<BrainLobe>& lobes);

// The length of the tract dump at the front of `rest` (trailer included) when it frames: a known
// version, the minimum length, a dendrite count of at most 65025 and every byte it claims present.
bool FrameTractDump(std::string_view rest, std::int32_t version, std::uint64_t& length);

// The guarded script that dumps exactly `tracts`, between "QLTRACTS1|" and "ENDTRACTS|".
std::string TractReadScript(const GuardIdentity& guard, const std::vector<std::int32_t>& tracts);

// Dumps `tracts` for the guarded creature and parses them. On failure `out` is untouched.
bool ReadTracts(CreatureConnection::IConnection& connection, const GuardIdentity& guard,
                const BrainSpecification& specification, const std::vector<BrainLobe>& lobes,
                const std::vector<std::int32_t>& tracts, std::vector<BrainDump::Tract>& out,
                std::int32_t& tick, std::string& error);

// Cuts the links part at the front of a state reply into one span per tract. On success the cursor
// stands after the links part; on failure it has not moved.
bool ParseTractReply(FieldCursor& cursor, std::size_t count, std::int32_t version,
                     std::vector<TractSpan>& spans, std::int32_t& linksTick, std::string& error);

// Parses the spans into `record` (which arrives empty); a read that covered every tract renews the cache.
void ReadConnections(std::optional<TractCache>& cache, const CreatureIdentity& creature,
                     const BrainSpecification& specification, const std::vector<BrainLobe>& lobes,
                     const std::vector<std::int32_t>& tracts, const std::vector<TractSpan>& spans,
                     std::int32_t linksTick, std::int32_t snapshotTick, BrainConnections& record);

// Learns the lobe pairs of every tract in batches that each fit the transport, and stores the cache.
bool FindJoiningTracts(CreatureConnection::IConnection& connection, std::optional<TractCache>& cache,
                       const CreatureIdentity& creature, std::int32_t worldTick,
                       const BrainSpecification& specification, const std::vector<BrainLobe>& lobes,
                       std::string& error);
