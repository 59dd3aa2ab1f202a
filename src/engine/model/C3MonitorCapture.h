// Everything the monitor commands have told about one creature: the events recorded across many
// reads with counters of what was lost, trimmed, rejected or restarted, the chemical ledgers, the
// instinct queue, the dream knowledge and the last failure of each part. The reader owns one and
// changes it after every monitor read; snapshots carry immutable copies that share the events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/C3MonitorEvents.h"
#include "engine/model/C3MonitorSections.h"
#include "engine/model/CreatureIdentity.h"

namespace C3Monitor {

// A chemical's latest ledger and the sample before it in the same session.
struct LedgerPair {
    ChemicalLedger current;
    std::optional<ChemicalLedger> previous;

    friend bool operator==(const LedgerPair&, const LedgerPair&) = default;
};

struct Capture {
    static constexpr std::size_t kMaxEvents = 20000;

    // A new capture takes the next serial of the process.
    explicit Capture(CreatureIdentity creature = {});

    std::uint64_t serial = 0;
    CreatureIdentity creature;
    std::uint32_t session = 0;      // whose events are held; 0 none
    std::uint32_t lastSequence = 0; // highest sequence of `session` accounted for
    std::uint32_t worldTick = 0;    // of the last batch
    std::uint32_t engineTick = 0;
    std::deque<std::shared_ptr<const Event>> events; // oldest first
    std::uint64_t lost_events = 0;                   // of the session, never delivered
    std::uint64_t trimmed_events = 0;                // dropped from the front beyond kMaxEvents
    std::uint64_t rejected_records = 0;
    std::uint64_t restarted_sessions = 0;
    std::uint64_t nextEventId = 1;
    std::string lastRejected;
    bool recording = true;
    std::map<std::int32_t, LedgerPair> ledgers; // by chemical
    std::optional<InstinctQueue> instinctQueue;
    std::optional<std::vector<DreamKnowledge>> dreamKnowledge;
    // The last failure of "monitor" (the whole read), "chemical", "instincts" and "knowledge".
    std::map<std::string, std::string> failures;
};

} // namespace C3Monitor
