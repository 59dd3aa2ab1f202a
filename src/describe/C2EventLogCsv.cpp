/*
 * Exports a creature's event log as CSV and turns text that is not valid UTF-8 into UTF-8 on the
 * way. The export first requires both a creature and a capture, writes an identity row and the
 * loss counters, then the events sorted by tick and sequence, and after a blank row the drive
 * samples. Each CsvRow lives in its own scope or statement, so one row is finished with before the
 * next uses the shared stream. Write failures are looked for once, at the end.
 */
#include "describe/EventLogCsv.h"

#include "describe/C2EventTexts.h"
#include "describe/ClassicVocabulary.h"
#include "describe/CsvRow.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/GameLabels.h"
#include "labels/Utf8.h"
#include "labels/Windows1252.h"

#include <algorithm>
#include <vector>

namespace Describe {
namespace {

constexpr std::size_t kC1Drives = 13;
// This count also bounds the index into sample.drives, which must therefore hold at least 17
// values.
constexpr std::size_t kC2Drives = 17;

// U+20AC takes three bytes: 0xE0 | 0x02, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC. U+00E9 takes
// two, C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Windows-1252 reaches no further than the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Name=value pairs of the field rows but the raw record, which has a column of its own.
std::string FieldsCell(const FieldRows& rows) {
    std::string cell;
    for (const FieldRow& row : rows) {
        if (row.name == kRawRecordField)
            continue;
        if (!cell.empty())
            cell += "; ";
        cell += row.name.utf8_string() + "=" + row.value.utf8_string();
    }
    return cell;
}

} // namespace

std::string RepairUtf8(const std::string& text) {
    // Valid UTF-8 passes through unchanged, so repairing twice gives the same result as once. One
    // malformed sequence makes the whole text count as Windows-1252, byte by byte.
    if (DecodeUtf8(text))
        return text;
    std::string repaired;
    repaired.reserve(text.size() * 2);
    // The cast to unsigned char keeps bytes from 0x80 up positive where plain char is signed.
    for (const char byte : text)
        AppendUtf8(repaired, Windows1252ToUnicode(static_cast<unsigned char>(byte)));
    return repaired;
}

bool ExportC2EventsCsv(std::ostream& out, const EngineSnapshot& snapshot, std::string* error) {
    const C2Monitor::Snapshot* creature = snapshot.creatureRecord.get();
    const C2Details::Capture* capture = snapshot.classicDetails.get();
    // Nothing has been written at this point, so a refused export leaves the stream untouched.
    if (creature == nullptr || capture == nullptr) {
        if (error != nullptr)
            *error = "No event log to export";
        return false;
    }
    const GameKind game =
        creature->game == GameKind::Creatures1 ? GameKind::Creatures1 : GameKind::Creatures2;
    const bool c1 = game == GameKind::Creatures1;
    const ClassicSetting setting = ClassicSettingOf(snapshot);
    {
        CsvRow identity(out);
        identity.Word("creature")
            .Text(RepairUtf8(creature->name))
            .Word("moniker")
            .Text(RepairUtf8(creature->moniker))
            .Word(c1 ? "pointer" : "unid")
            .Number(std::int64_t{creature->agentId})
            .Word("world")
            .Text(RepairUtf8(creature->worldName))
            .Word("biotick")
            .Number(std::uint64_t{creature->counter});
        if (!c1)
            identity.Word("stik").Number(std::int64_t{creature->worldTick});
    }
    CsvRow(out)
        .Word("lost_events")
        .Number(capture->missedEvents)
        .Word("discarded_events")
        .Number(capture->discardedEvents)
        .Word("rejected_records")
        .Number(capture->diagnostics.rejectedRecords)
        .Word("recording_gap")
        .Word(capture->recordingGap ? "1" : "0");
    CsvRow(out)
        .Word("biotick")
        .Word("sequence")
        .Word("type")
        .Word("summary")
        .Word("fields")
        .Word("raw_record");

    // Stable: events of one tick and sequence keep the order of the log.
    std::vector<const C2Details::Event*> events;
    events.reserve(capture->events.size());
    for (const C2Details::EventPtr& event : capture->events) {
        if (event)
            events.push_back(event.get());
    }
    // Tick 5, sequence 9 comes before tick 6, sequence 2: the sequence decides only within one
    // tick. Sorting pointers leaves the capture's own order alone.
    std::stable_sort(events.begin(), events.end(), [](const C2Details::Event* a, const C2Details::Event* b) {
        return a->tick != b->tick ? a->tick < b->tick : a->sequence < b->sequence;
    });
    for (const C2Details::Event* event : events) {
        CsvRow(out)
            .Number(std::uint64_t{event->tick})
            .Number(std::uint64_t{event->sequence})
            .Text(C2EventKindName(event->kind).utf8_string())
            .Text(C2EventSummary(game, capture, *event, &setting).utf8_string())
            .Text(FieldsCell(C2EventFieldRows(game, capture, *event, &setting)))
            .Text(RepairUtf8(event->text));
    }
    out << "\r\n"; // the blank row before the drive samples

    // The header and the samples use the same count, which keeps the columns aligned.
    const std::size_t driveCount = c1 ? kC1Drives : kC2Drives;
    {
        CsvRow header(out);
        header.Word("biotick");
        for (std::size_t drive = 0; drive < driveCount; ++drive) {
            const auto n = static_cast<std::int32_t>(drive);
            header.Text(c1 ? C1DriveLabel(n) : C2Label("drives.txt", n, "Drive"));
        }
    }
    for (const C2Details::DriveSample& sample : capture->driveSamples) {
        CsvRow row(out);
        row.Number(std::uint64_t{sample.tick});
        for (std::size_t drive = 0; drive < driveCount; ++drive)
            row.Number(std::uint64_t{sample.drives[drive]});
    }
    // A stream's failure state stays set until cleared, so this one test covers all the rows
    // above; part of the log may already have been written when it fails.
    if (out.fail()) {
        if (error != nullptr)
            *error = "The event log could not be written";
        return false;
    }
    return true;
}

} // namespace Describe
