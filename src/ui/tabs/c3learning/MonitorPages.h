// The three pages of the Learning tab that the engine's monitor fills, as plain data: the status of
// the learning signals of the monitor log (whose rows SignalLog keeps), the dream knowledge per drive
// with the tick of the latest calculation, and the instinct queue.
#pragma once

#include "ui/widgets/DataRow.h"
#include "ui/widgets/FactLayout.h"

#include <cstdint>
#include <optional>
#include <vector>

class Catalogue;
struct EngineSnapshot;
namespace C3Monitor {
struct Capture;
} // namespace C3Monitor

namespace C3Learning {

// The snapshot's monitor capture, or null with the text the page's status shows instead: the notice
// of an engine without the monitor commands, else the page's waiting text.
struct MonitorOrNotice {
    const C3Monitor::Capture* capture = nullptr;
    std::vector<InspectorUi::Fact> notice;
};
MonitorOrNotice MonitorCaptureOrNotice(const EngineSnapshot& snapshot, const wxString& waitingText);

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
