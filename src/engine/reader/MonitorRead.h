// The monitor read of a Creatures Evolution Engine that answers the monitor commands: one guarded
// script per read cycle opens the engine's monitor session and asks for one chemical's ledger, the
// instinct queue, the dream knowledge and the events recorded since the last read; the results go
// into the capture of the creature being read, and a copy of it into the snapshot. It also keeps the
// capture in step with the Events view's recording switch between full reads, and closes the engine
// session it opened. The reader owns one and calls it from its worker thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/connection/IConnection.h"
#include "engine/model/CreatureIdentity.h"
#include "engine/model/EngineSnapshot.h"
#include "engine/model/FieldCursor.h"
#include "engine/model/InspectionRequest.h"
#include "engine/monitor/MonitorCapture.h"

class MonitorRead {
public:
    // The largest event batch asked for outside the limits of shared memory.
    static constexpr std::uint64_t kEventBudget = 1000000;

    // The connection is used, not owned.
    explicit MonitorRead(CreatureConnection::IConnection& connection) : connection_(connection) {}
    MonitorRead(const MonitorRead&) = delete;
    MonitorRead& operator=(const MonitorRead&) = delete;

    // One monitor read for `creature`, guarded by `worldTick`. With recording on it reads the asked
    // sections and the events since the last read; `skipBacklog` instead moves the capture to the
    // newest event without reading any. With recording off it closes the engine session and reads
    // only the asked instinct and knowledge sections. Failures are recorded in the capture, which is
    // published into `snapshot`; only exceptions such as allocation failures leave it.
    void ReadMonitor(const CreatureIdentity& creature, std::int32_t worldTick, const MonitorRequest& request,
                     EngineSnapshot& snapshot, bool skipBacklog);

    // Reacts at once when the request's recording switch changed since the last call, for an engine
    // whose monitor commands are `supported`. Never throws; failures land in the capture.
    void ReadMonitorOnly(const InspectionRequest& request, bool supported) noexcept;

    // Ends the engine session this reader opened, when it knows one and the engine is `supported`.
    // Best effort: forgets the session first and never throws.
    void CloseMonitorSession(bool supported) noexcept;

    // A failure of the whole read that escaped as an exception: kept under "monitor" and published.
    void RecordReadFailure(const std::string& message, EngineSnapshot& snapshot);

    // The transport failed while discovering: whatever session was open is no longer known to be ours.
    void ForgetSession() { monitorSession_ = 0; }

    const C3Monitor::Capture* Capture() const { return capture_.get(); }
    std::uint32_t Session() const { return monitorSession_; }

    // The ledger section; false when it was not wanted or did not read, with the failure recorded and
    // the cursor at `nextMarker`.
    static bool ReadChemicalLedger(FieldCursor& cursor, C3Monitor::Capture& capture, bool wanted,
                                   C3Monitor::ChemicalLedger& out, std::uint32_t session,
                                   std::string_view nextMarker);
    // The instinct queue and dream knowledge sections as the request asks; stores or clears them.
    static void ParseMonitorReply(FieldCursor& cursor, C3Monitor::Capture& capture,
                                  const MonitorRequest& request, std::string_view nextMarker);

private:
    C3Monitor::Capture& MonitorCaptureFor(const CreatureIdentity& creature);
    void ReadWithEvents(const CreatureIdentity& creature, std::int32_t worldTick,
                        const MonitorRequest& request, EngineSnapshot& snapshot, bool skipBacklog);
    void ReadSectionsOnly(const CreatureIdentity& creature, std::int32_t worldTick,
                          const MonitorRequest& request, EngineSnapshot& snapshot);
    // The shared buffer's capacity, 0 when its size is not known.
    std::uint64_t SharedMemoryCapacity();
    // 0 capacity: no transport limit.
    std::uint64_t EventBudget(bool skipBacklog, std::uint64_t capacity) const;
    void Publish(EngineSnapshot& snapshot) const;

    CreatureConnection::IConnection& connection_;
    std::unique_ptr<C3Monitor::Capture> capture_;
    std::uint32_t monitorSession_ = 0; // the engine session this reader opened; 0 none
    std::optional<std::int32_t> lastLedgerChemical_;
    std::optional<bool> lastMonitorWanted_;
};
