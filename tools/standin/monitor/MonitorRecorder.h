#pragma once
// The monitor of a community-edition engine as the stand-in plays it: one monitor session at a time,
// watching one creature, with a numbered ring of the events recorded about it. Events are recorded as
// the world ticks: each tick adds events of every kind in turn, made from the creature's state. A read
// ("mon: evnt") drains the events the reader says it already holds and hands out the next ones within
// its byte budget; the ring's capacity loses the oldest when nobody reads. Also the chemical ledger,
// the instinct queue and the dream knowledge sections.

#include "standin/monitor/MonitorConfig.h"

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace Standin {

class World;
struct Creature;
namespace Caos {
class Dialect;
}

class MonitorRecorder {
public:
    explicit MonitorRecorder(MonitorConfig config) : config_(config) {}

    // The open session's number, 0 when none is open. A session ends when its creature leaves the
    // world or the world's tick goes back.
    std::uint32_t Session(World& world);
    // Opens a session for the creature, unless one for it is open already; another creature's ends.
    void Open(World& world, std::uint32_t creature);
    void Shut();

    std::string Ledger(World& world, const Creature& creature, std::int32_t chemical);
    std::string InstinctQueue(const Creature& creature) const;
    std::string Knowledge(const Creature& creature) const;
    // The batch of events after `after`, at most `budget` bytes of records.
    std::string Events(World& world, std::uint32_t after, std::uint64_t budget);

private:
    void CatchUp(World& world);
    std::string MakeRecord(World& world, std::uint32_t sequence);
    std::uint32_t Oldest() const { return ring_.empty() ? nextSequence_ : ring_.front().first; }

    MonitorConfig config_;
    std::uint32_t sessionsMade_ = 0;
    std::uint32_t session_ = 0;
    std::uint32_t creature_ = 0;
    std::int32_t openedAt_ = 0;
    std::int32_t recordedUpTo_ = 0; // the world tick whose events are in the ring
    std::uint32_t nextSequence_ = 1;
    std::uint64_t made_ = 0; // events made, for the kinds' turns
    std::uint64_t reads_ = 0;
    std::deque<std::pair<std::uint32_t, std::string>> ring_; // sequence, record text
};

// The monitor commands and functions: "mon: sesn", "mon: open", "mon: shut", "mon: chem", "mon: insq",
// "mon: know", "mon: evnt". Their state lives in the world (World::monitor).
void AddMonitorCommands(Caos::Dialect& dialect);

} // namespace Standin
