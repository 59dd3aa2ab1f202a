// The three pages of the Learning tab that the engine's monitor fills, as plain data: the learning
// signals of the monitor log (one row per signal, kept in step with the log between refreshes), the
// dream knowledge per drive with the tick of the latest calculation, and the instinct queue.
#pragma once

#include "ui/widgets/DataRow.h"
#include "ui/widgets/FactLayout.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class Catalogue;
struct EngineSnapshot;
namespace C3Monitor {
struct Capture;
struct Event;
} // namespace C3Monitor

namespace C3Learning {

// The snapshot's monitor capture, or null with the text the page's status shows instead: the notice
// of an engine without the monitor commands, else the page's waiting text.
struct MonitorOrNotice {
    const C3Monitor::Capture* capture = nullptr;
    std::vector<InspectorUi::Fact> notice;
};
MonitorOrNotice MonitorCaptureOrNotice(const EngineSnapshot& snapshot, const wxString& waitingText);

// Appends the learning-signal rows of one event: one per used chemical slot of a stimulus that went to
// a drive, one for an instinct, a drive request or a reinforcement, none for the other kinds. A row's
// key is the event's capture index times four plus the stimulus slot.
void DescribeLearningSignal(const Catalogue& catalogue, const C3Monitor::Event& event,
                            std::vector<InspectorUi::DataRow>& rows);

// The event a learning-signal row comes from.
inline std::uint64_t SignalEventIndex(std::uint64_t rowKey) {
    return rowKey >> 2;
}

// Which log and catalogue the rows of "Learning signals" describe, and how far. Between captures of the
// same log and catalogue only the new events are described and the rows of events that left the
// front of the log are dropped; anything else rebuilds the table.
class SignalLog {
public:
    struct Update {
        bool rebuild = false;
        bool keepSelection = false; // with rebuild: only the catalogue changed
        std::size_t drop = 0;       // without rebuild: the oldest rows to remove
        std::vector<InspectorUi::DataRow> rows;
    };

    Update Next(const C3Monitor::Capture& capture, const std::shared_ptr<const Catalogue>& catalogue);
    void Reset();

    std::uint64_t LogId() const { return logId_; }
    std::uint64_t LastSequence() const { return lastSequence_; }
    std::size_t RowCount() const { return rowEvents_.size(); }

private:
    std::uint64_t logId_ = 0;
    // Only an identity: a catalogue that has gone can never match a live one.
    std::weak_ptr<const Catalogue> catalogue_;
    std::uint64_t lastSequence_ = 0;
    // The event of each row handed to the table, in the order the table received them.
    std::deque<std::uint64_t> rowEvents_;
};

std::vector<InspectorUi::Fact> SignalFacts(const C3Monitor::Capture& capture);

// The engine tick of the newest dream-knowledge calculation the monitor has recorded in this log, kept
// while the log lasts even after that event has left it.
class KnowledgeTicks {
public:
    void Scan(const C3Monitor::Capture& capture);
    std::optional<std::uint32_t> LastTick() const { return lastTick_; }

private:
    std::uint64_t logId_ = 0;
    std::uint64_t lastSequence_ = 0;
    std::optional<std::uint32_t> lastTick_;
};

struct PageContent {
    std::vector<InspectorUi::Fact> status;
    std::vector<InspectorUi::DataRow> rows;
};

PageContent BuildKnowledgePage(const EngineSnapshot& snapshot, KnowledgeTicks& ticks);
PageContent BuildInstinctPage(const EngineSnapshot& snapshot);

} // namespace C3Learning
