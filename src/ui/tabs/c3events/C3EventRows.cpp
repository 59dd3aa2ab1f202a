/*
 * Turns the events of a monitor capture into table rows and keeps a row log in step with
 * successive captures. SyncRows empties the log when the capture's serial or the catalogue
 * changes; DropAndAppend then removes departed rows at the front, appends later events and checks
 * that rows and events agree, and on a mismatch the rows are built once more. VisibleRows copies
 * the rows that a category mask lets through, usually from the position the sync returned. Event
 * ids must ascend within a capture, because both the trimming and the search for new events
 * compare them.
 */
#include "ui/tabs/c3events/C3EventRows.h"

#include "describe/C3EventTexts.h"
#include "labels/Catalogue.h"
#include "labels/NumberFormat.h"

#include <algorithm>
#include <array>
#include <limits>

namespace C3Events {

namespace {

// Indexed by the position of the event's payload alternative, so the order here must follow that
// of the payload and of kCategories.
constexpr std::array<const char*, 11> kTypeNames = {
    "Stimulus", "Decision",        "Attention",       "Reflex",       "Life state",          "Life stage",
    "Instinct", "Dream knowledge", "Script chemical", "Script drive", "Reward or punishment"};

// Several kinds can share a category box: positions 4 and 5 both map to 4, and positions 6, 7 and
// 10 all map to 5.
constexpr std::array<std::uint8_t, 11> kCategories = {
    0, // STIM
    1, // DECN
    2, // ATTN
    3, // INVL
    4, // LIFE
    4, // AGED
    5, // INST
    5, // KNOW
    6, // CHEM
    6, // DRIV
    5, // RWRD
};

// A null event counts as id 0, so the comparisons below never dereference one.
std::uint64_t IndexOf(const std::shared_ptr<const C3Monitor::Event>& event) {
    return event ? event->id : 0;
}

// Widened to 64 bits before formatting, so that values above 2147483647 do not turn negative.
wxString Unsigned32(std::uint32_t value) {
    return InspectorUi::FormatInteger(std::int64_t{value});
}

// Steps 3 to 8 of a sync: drop the rows of events that left the front, append the new ones. True when
// the rows then mirror the capture's events.
bool DropAndAppend(RowLog& log, const C3Monitor::Capture& capture, const Catalogue& catalogue,
                   CategoryMask mask, RowSyncResult& result) {
    const auto& events = capture.events;
    // With no events the front is the largest id, so that the loop drops the old rows. Example:
    // rows 5 to 9 and events 7 to 11 give front 7; rows 5 and 6 go, firstNewRow becomes 3, last is
    // 9, and events 10 and 11 are appended.
    const std::uint64_t front =
        events.empty() ? std::numeric_limits<std::uint64_t>::max() : IndexOf(events.front());
    while (!log.rows.empty() && log.rows.front().key < front) {
        // Counted before the pop, while the row's category is still there to read.
        if (MaskShows(mask, log.rowCategories.front()))
            ++result.droppedVisible;
        log.rows.pop_front();
        log.rowCategories.pop_front();
    }
    result.firstNewRow = log.rows.size();
    const std::uint64_t last = log.rows.empty() ? 0 : log.rows.back().key;
    // The first event with an id above the last row's key. Without rows that key is 0, so the
    // search starts at the lowest id above 0.
    auto next =
        std::upper_bound(events.begin(), events.end(), last,
                         [](std::uint64_t index, const auto& event) { return index < IndexOf(event); });
    for (; next != events.end(); ++next) {
        if (!*next)
            continue;
        log.rows.push_back(C3EventRow(catalogue, **next));
        log.rowCategories.push_back(C3EventCategory(**next));
    }
    // A null event gets no row, which leaves the counts unequal and sends the caller to the
    // rebuild.
    return log.rows.size() == events.size() &&
           (events.empty() || log.rows.front().key == IndexOf(events.front()));
}

} // namespace

wxString C3EventTypeName(std::size_t kind) {
    return kind < kTypeNames.size() ? wxString(kTypeNames[kind]) : Describe::C3EventKindCode(kind);
}

std::uint8_t C3EventCategory(std::size_t kind) {
    return kind < kCategories.size() ? kCategories[kind] : static_cast<std::uint8_t>(Category::ScriptChanges);
}

std::uint8_t C3EventCategory(const C3Monitor::Event& event) {
    return C3EventCategory(event.payload.index());
}

InspectorUi::DataRow C3EventRow(const Catalogue& catalogue, const C3Monitor::Event& event) {
    InspectorUi::DataRow row;
    row.cells = {Unsigned32(event.engineTick), Unsigned32(event.worldTick), Unsigned32(event.sequence),
                 C3EventTypeName(event.payload.index()), Describe::C3EventSummary(catalogue, event.payload)};
    // Trimming, the timeline's selection and the lookup of the detail all go by this key, so it
    // must stay the event's id.
    row.key = event.id;
    row.unids = Describe::C3EventAgentIds(event);
    return row;
}

void RowLog::Clear() {
    rows.clear();
    rowCategories.clear();
    rowsLogId = 0;
    rowsCatalogue.reset();
}

RowSyncResult SyncRows(RowLog& log, const C3Monitor::Capture& capture,
                       const std::shared_ptr<const Catalogue>& catalogue, CategoryMask mask) {
    RowSyncResult result;
    // Row texts need the catalogue's names. Clear also forgets the log id, so the next sync with a
    // catalogue starts from nothing.
    if (!catalogue) {
        log.Clear();
        result.fullRebuild = true;
        return result;
    }
    if (capture.serial != log.rowsLogId || catalogue != log.rowsCatalogue) {
        log.rows.clear();
        log.rowCategories.clear();
        log.rowsLogId = capture.serial;
        log.rowsCatalogue = catalogue;
        result.fullRebuild = true;
    }
    if (DropAndAppend(log, capture, *catalogue, mask, result))
        return result;
    // The rows do not mirror the log: build them again from every event, once.
    log.rows.clear();
    log.rowCategories.clear();
    // A fresh result leaves out what the failed attempt counted. The second outcome is not tested,
    // so there is one retry at most.
    RowSyncResult again;
    DropAndAppend(log, capture, *catalogue, mask, again);
    again.fullRebuild = true;
    return again;
}

std::vector<InspectorUi::DataRow> VisibleRows(const RowLog& log, std::uint64_t from, CategoryMask mask) {
    std::vector<InspectorUi::DataRow> rows;
    const std::size_t count = std::min<std::size_t>(log.rows.size(), log.rowCategories.size());
    // Reserved: a row's colour makes growing the list copy every row instead of moving it.
    rows.reserve(count - static_cast<std::size_t>(std::min<std::uint64_t>(from, count)));
    // The position is clamped in 64 bits before it is narrowed; one past the end yields no rows.
    for (std::size_t i = static_cast<std::size_t>(std::min<std::uint64_t>(from, count)); i < count; ++i)
        if (MaskShows(mask, log.rowCategories[i]))
            rows.push_back(log.rows[i]);
    return rows;
}

std::vector<InspectorUi::Fact> CounterFacts(const C3Monitor::Capture& capture) {
    std::vector<InspectorUi::Fact> facts;
    facts.push_back({"Events in log", FormatUnsigned(capture.events.size())});
    // From here on a fact appears only when it has something to report; zero counters are left
    // out.
    if (!capture.recording)
        facts.push_back({wxString(), "Not recording"});
    if (capture.lost_events != 0)
        facts.push_back({"Events overwritten by the game", FormatUnsigned(capture.lost_events)});
    if (capture.trimmed_events != 0)
        facts.push_back({"Events removed at the log limit", FormatUnsigned(capture.trimmed_events)});
    if (capture.rejected_records != 0)
        facts.push_back({"Invalid event records", FormatUnsigned(capture.rejected_records)});
    if (capture.restarted_sessions != 0)
        facts.push_back({"Monitor restarts", FormatUnsigned(capture.restarted_sessions) +
                                                 " (there may be gaps between sessions)"});
    if (const auto failure = capture.failures.find("monitor"); failure != capture.failures.end())
        facts.push_back({"Latest read failed", wxString::FromUTF8(failure->second)});
    return facts;
}

wxString FormatUnsigned(std::uint64_t value) {
    return wxString(InspectorUi::DecimalText(value));
}

} // namespace C3Events
