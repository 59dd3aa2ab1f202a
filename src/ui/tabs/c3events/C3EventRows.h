// The timeline rows of the Creatures 3 / Docking Station Events tab, apart from its controls. The
// monitor log holds up to 20,000 events while snapshots come ten times a second, so the tab keeps a
// row log: one prepared row per event of the capture, in capture order, with the event's filter
// category beside it. SyncRows brings it up to date by dropping the rows of events that left the
// front of the log and appending rows for the new ones, so each event is described once and the table
// only appends and drops rows.
#pragma once

#include "engine/model/C3MonitorCapture.h"
#include "ui/widgets/DataRow.h"
#include "ui/widgets/FactLayout.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class Catalogue;

namespace C3Events {

// The seven filter categories, numbered as the tab's category boxes.
enum class Category : std::uint8_t {
    Stimuli = 0,
    Decisions = 1,
    Attention = 2,
    Reflexes = 3,
    LifeChanges = 4,
    Learning = 5,
    ScriptChanges = 6,
};
inline constexpr std::size_t kCategoryCount = 7;
// Bit i stands for category i.
using CategoryMask = std::uint32_t;
inline constexpr CategoryMask kAllCategories = (CategoryMask{1} << kCategoryCount) - 1;
constexpr bool MaskShows(CategoryMask mask, std::uint8_t category) {
    return category < 32 && ((mask >> category) & 1u) != 0;
}

// "Stimulus", "Decision", ... "Reward or punishment" for the eleven kinds.
wxString C3EventTypeName(std::size_t kind);
// The category of an event kind: kinds beyond the eleven count as script changes.
std::uint8_t C3EventCategory(std::size_t kind);
std::uint8_t C3EventCategory(const C3Monitor::Event& event);

// The row of one event: engine tick, world tick, sequence, type and summary; keyed by the event's
// number in its log, with the agents it names.
InspectorUi::DataRow C3EventRow(const Catalogue& catalogue, const C3Monitor::Event& event);

struct RowLog {
    std::deque<InspectorUi::DataRow> rows;  // one per event of the capture, oldest first
    std::deque<std::uint8_t> rowCategories; // the category of the row at the same position
    std::uint64_t rowsLogId = 0;            // the log the rows were built from; 0 none
    // The catalogue whose names the row texts carry, compared by identity. Held, so that a new
    // catalogue at the old one's address still counts as another.
    std::shared_ptr<const Catalogue> rowsCatalogue;

    void Clear();
};

struct RowSyncResult {
    bool fullRebuild = false;         // the table must be replaced as a whole
    std::uint64_t droppedVisible = 0; // rows dropped at the front whose category the mask shows
    std::uint64_t firstNewRow = 0;    // position of the first appended row
};

// Brings the row log up to the capture: rows of a new log or under another catalogue are rebuilt,
// otherwise the rows of trimmed events leave the front and the new events are appended; when the
// rows then do not mirror the log (events replaced in its middle) they are rebuilt from all events.
// The mask only counts droppedVisible. Touches nothing but the row log.
RowSyncResult SyncRows(RowLog& log, const C3Monitor::Capture& capture,
                       const std::shared_ptr<const Catalogue>& catalogue, CategoryMask mask);

// Copies of the rows from a position on whose category the mask shows, in row order.
std::vector<InspectorUi::DataRow> VisibleRows(const RowLog& log, std::uint64_t from, CategoryMask mask);

// The log's counters as the tab's facts show them, label first.
std::vector<InspectorUi::Fact> CounterFacts(const C3Monitor::Capture& capture);

// "%llu".
wxString FormatUnsigned(std::uint64_t value);

} // namespace C3Events
