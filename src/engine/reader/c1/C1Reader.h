#pragma once
// The reader of a running Creatures 1 game: per call one complete EngineSnapshot, read with Creatures 1
// CAOS DDE macros (commands separated by commas, run in one request) through the session's connection.
// A cycle sends the discovery macro, a moniker question for each creature that is new or whose genus
// changed, the overview question when it is due, a confirming moniker question for the creature read,
// and then its creature macro. The reader keeps what it learnt of the world between cycles, and decides
// by name, process, build and clock whether it still talks to the same world.
//
// It runs on the session's worker thread only and has no lock of its own.

#include "engine/classic/DetailCapture.h"
#include "engine/connection/IConnection.h"
#include "engine/model/C1DataSnapshot.h"
#include "engine/model/CreatureIdentity.h"
#include "engine/model/EngineCommand.h"
#include "engine/model/EngineSnapshot.h"
#include "engine/model/InspectionRequest.h"
#include "engine/reader/c1/C1Capture.h"
#include "engine/reader/c1/C1Replies.h"
#include "engine/reader/c1/C1World.h"
#include "labels/Catalogue.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class C1Reader {
public:
    // The connection is used, not owned: its owner keeps it alive longer than the reader.
    explicit C1Reader(CreatureConnection::IConnection& connection);
    // Switches the engine's monitor off when a capture switched it on; failures are ignored.
    ~C1Reader();
    C1Reader(const C1Reader&) = delete;
    C1Reader& operator=(const C1Reader&) = delete;

    // One read cycle. `pinned` is the creature the user chose; without one the reader follows the
    // creature selected in the game. Failures come back as a snapshot with their reason.
    EngineSnapshot Read(const std::atomic<bool>& stop, const std::optional<CreatureIdentity>& pinned,
                        const InspectionRequest& request);

    // Runs a macro. False with the reason when the game refused it or the transport failed; a transport
    // failure also forgets the monikers (and, while the world is unidentified, voids every identity of
    // this connection).
    bool ExecuteChecked(const std::string& macro, std::string& reply, std::string& error);

    // The world key of `identity` in the current generation.
    std::string WorldKey(const C1WorldIdentity& identity) const;

    // Reads the engine's monitor events once when the recording switch changed since the last call, so
    // that the events of the old setting are kept under it. Never throws; a failed poll marks a gap.
    void PollEvents(bool recordEvents);

    // Fires a neuron or sets a chemical of the creature the command names, after checking that the
    // world and the creature are still the ones it was made for. True when the game acknowledged it
    // (`error` emptied), else false with the reason.
    bool RunCommand(const EngineCommand& command, std::string& error);

    // Every dendrite of the captured creature's brain, read in one macro; a failure is the record's note.
    BrainConnections ReadConnections(std::int32_t handle);

    // A moniker as the game gave it (`dde: getb monk`) and the roster genus at the time it was asked.
    struct CachedMoniker {
        std::string moniker;
        std::int32_t genus = 0;
    };

private:
    // What Read builds between its steps.
    struct Cycle;

    void ReadCycle(const std::atomic<bool>& stop, const std::optional<CreatureIdentity>& pinned,
                   const InspectionRequest& request, EngineSnapshot& snapshot);
    // Compares this cycle's world with the last one and resets the world when it changed.
    void TrackWorld(const C1WorldIdentity& identity, std::int32_t build, std::int64_t clock);
    void ResetWorld();
    // The capture of engines of build 6 and later: layout, capture macro and reply, and the merge into
    // the long-lived monitor capture. False with the reason.
    bool CaptureC1(const InspectionRequest& request, std::uint64_t rosterNameLength, C1Data::Snapshot& record,
                   EngineSnapshot& snapshot, std::string& error);
    bool ReadLayout(const C1Data::Snapshot& record, std::string& error);
    void UpdateCapture(const InspectionRequest& request, const C1Capture::Plan& plan, C1Capture::Reply& reply,
                       std::int32_t build, EngineSnapshot& snapshot);
    // Asks the monikers of the creatures that are new or whose genus changed. False with the reason.
    bool RefreshMonikers(const std::atomic<bool>& stop, const std::vector<C1Replies::C1RosterEntry>& entries,
                         std::string& error);
    bool RefreshOverviews(std::string& error);
    bool BuildRoster(const std::vector<C1Replies::C1RosterEntry>& entries, std::int32_t build,
                     const std::string& worldKey, EngineSnapshot& snapshot, std::string& error);

    CreatureConnection::IConnection& connection_;
    std::optional<std::int32_t> rememberedPort_;
    std::shared_ptr<const Catalogue> catalogue_;
    std::uint64_t labelRevision_ = 0;
    std::optional<C1WorldIdentity> world_;
    std::optional<std::int64_t> worldClock_; // minutes of the day, `hour` * 60 + `mins`
    std::optional<std::int32_t> engineBuild_;
    std::uint64_t generation_ = 1;
    std::map<std::int32_t, CachedMoniker> monikers_;
    std::map<std::string, C1Replies::C1Overview> overviews_;
    std::int64_t overviewTime_ = 0; // steady-clock nanoseconds of the last overview refresh
    std::optional<std::pair<std::int32_t, std::string>> layoutKey_;
    std::vector<std::int32_t> lobeSizes_;
    bool monitorOn_ = false;
    C2Details::Capture capture_;
    std::optional<bool> eventRecording_;
};
