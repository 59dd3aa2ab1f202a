/*
 * Supports exporting a creature's event log in three steps: finding out whether a snapshot has a
 * log, proposing a file name, and producing the file's bytes in memory. The game kind decides
 * which capture is consulted and which exporter runs. Problems are reported as text in the
 * returned structures.
 */
#include "describe/EventLogCommand.h"

#include "describe/EventLogCsv.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/C3MonitorCapture.h"
#include "engine/model/EngineSnapshot.h"
#include "engine/model/Vocabulary.h"

#include <array>
#include <locale>
#include <sstream>

namespace Describe {
namespace {

bool IsC3(const EngineSnapshot& snapshot) {
    return snapshot.game == GameKind::Creatures3;
}

} // namespace

EventLogSource FindEventLog(const EngineSnapshot* snapshot) {
    EventLogSource source;
    if (snapshot != nullptr && IsC3(*snapshot)) {
        // Only the presence of a capture counts, so one with no events yet is still available for
        // export.
        if (!snapshot->monitorCapture) {
            source.statusMessage = "No events have been recorded for this creature";
            return source;
        }
        source.available = true;
        source.creatureName = snapshot->creature.name;
        return source;
    }
    if (snapshot == nullptr || !snapshot->creatureRecord || !snapshot->classicDetails) {
        source.statusMessage = "No event log to export";
        return source;
    }
    source.available = true;
    source.creatureName = wxString::FromUTF8(RepairUtf8(snapshot->creatureRecord->name));
    return source;
}

wxString EventLogFileName(const wxString& creatureName, const std::tm& localTime) {
    wxString name = creatureName.empty() ? wxString("creature") : creatureName;
    // Replaces characters one for one, spaces included, so the name keeps its length.
    for (auto it = name.begin(); it != name.end(); ++it) {
        if (wxString("\\/:*?\"<>| ").Find(*it) != wxNOT_FOUND)
            *it = '_';
    }
    std::array<char, 32> time{};
    // With a four-digit year the stamp takes 16 characters and fits the buffer; strftime would
    // return 0 if it did not, leaving the name without a stamp.
    const std::size_t length = std::strftime(time.data(), time.size(), "_%Y%m%d_%H%M%S", &localTime);
    return "Quorlin_" + name + wxString::FromAscii(time.data(), length) + ".csv";
}

EventLogFile MakeEventLogFile(const EngineSnapshot& snapshot) {
    EventLogFile file;
    std::ostringstream out;
    // The classic locale keeps a global locale's digit grouping or decimal comma out of numbers
    // streamed into the CSV.
    out.imbue(std::locale::classic());
    std::string error;
    if (IsC3(snapshot)) {
        file.written = ExportC3EventsCsv(out, snapshot, &error);
        file.eventCount = snapshot.monitorCapture ? snapshot.monitorCapture->events.size() : 0;
    } else {
        file.written = ExportC2EventsCsv(out, snapshot, &error);
        file.eventCount = snapshot.classicDetails ? snapshot.classicDetails->events.size() : 0;
    }
    // On failure the bytes stay empty, though eventCount already holds the capture's count;
    // written is what tells the two outcomes apart.
    if (!file.written) {
        file.error = wxString::FromUTF8(error.empty() ? std::string("the log could not be written") : error);
        return file;
    }
    file.bytes = out.str();
    return file;
}

} // namespace Describe
