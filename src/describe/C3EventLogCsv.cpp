/*
 * Writes the captured events of one creature as CSV: a row that identifies the creature, a row of
 * loss counters, the column headings, then a row per event. ExportC3EventsCsv checks the capture
 * and the catalogue before it writes, so a refused export leaves the stream untouched. Each event
 * row joins the summary with the detail rows, which FieldsCell packs into a single cell.
 */
#include "describe/EventLogCsv.h"

#include "describe/C3EventTexts.h"
#include "describe/CsvRow.h"
#include "engine/model/C3MonitorCapture.h"
#include "engine/model/EngineSnapshot.h"

namespace Describe {
namespace {

// Two rows become "From=Alert; To=Asleep"; an empty list gives an empty cell.
std::string FieldsCell(const FieldRows& rows) {
    std::string cell;
    for (const FieldRow& row : rows) {
        if (!cell.empty())
            cell += "; ";
        cell += row.name.utf8_string() + "=" + row.value.utf8_string();
    }
    return cell;
}

// The caller may pass null when it does not want the reason.
void Fail(std::string* error, const char* why) {
    if (error != nullptr)
        *error = why;
}

} // namespace

bool ExportC3EventsCsv(std::ostream& out, const EngineSnapshot& snapshot, std::string* error) {
    const C3Monitor::Capture* capture = snapshot.monitorCapture.get();
    if (capture == nullptr) {
        Fail(error, "No events have been recorded for this creature");
        return false;
    }
    // Every event is named through the catalogue; without one the log cannot be written.
    if (!snapshot.catalogue) {
        Fail(error, "No catalogue is loaded to name the events with");
        return false;
    }
    const Catalogue& catalogue = *snapshot.catalogue;
    CsvRow(out)
        .Word("creature")
        .Text(snapshot.creature.name.utf8_string())
        .Word("moniker")
        .Text(capture->creature.moniker)
        .Word("unid")
        .Number(std::int64_t{capture->creature.uniqueId})
        .Word("world")
        .Text(capture->creature.worldName)
        .Word("game")
        .Text(snapshot.gameName);
    CsvRow(out)
        .Word("lost_events")
        .Number(capture->lost_events)
        .Word("trimmed_events")
        .Number(capture->trimmed_events)
        .Word("rejected_records")
        .Number(capture->rejected_records)
        .Word("restarted_sessions")
        .Number(capture->restarted_sessions);
    CsvRow(out)
        .Word("world_tick")
        .Word("engine_tick")
        .Word("session")
        .Word("sequence")
        .Word("type")
        .Word("summary")
        .Word("fields");
    // Null entries are skipped, so the file can have fewer event rows than the list has entries.
    for (const std::shared_ptr<const C3Monitor::Event>& event : capture->events) {
        if (!event)
            continue;
        // The values must follow the order of the headings above. The type code is looked up by
        // the payload's variant index, which ties the order of the variant's alternatives to the
        // code table in C3Vocabulary.cpp.
        CsvRow(out)
            .Number(std::uint64_t{event->worldTick})
            .Number(std::uint64_t{event->engineTick})
            .Number(std::uint64_t{event->session})
            .Number(std::uint64_t{event->sequence})
            .Word(C3EventKindCode(event->payload.index()).utf8_string())
            .Text(C3EventSummary(catalogue, event->payload).utf8_string())
            .Text(FieldsCell(C3EventFieldRows(catalogue, *event)));
    }
    return true;
}

} // namespace Describe
