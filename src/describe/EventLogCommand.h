// What the main window's "Export event log as CSV..." command decides without a window: whether the
// current snapshot has a log to export (and what the status line says when it has none), the file
// name it proposes, and the bytes of the file with the number of events in them.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <ctime>
#include <string>

struct EngineSnapshot;

namespace Describe {

struct EventLogSource {
    bool available = false;
    wxString statusMessage; // when not available
    wxString creatureName;  // when available; may be empty
};

// Creatures 3 / Docking Station needs a monitor capture ("No events have been recorded for this
// creature"), Creatures 1 and 2 the creature record and the detail capture ("No event log to export").
// A null snapshot has no log.
EventLogSource FindEventLog(const EngineSnapshot* snapshot);

// "Quorlin_" + the name with \ / : * ? " < > | and blanks replaced by "_" ("creature" when empty) +
// "_%Y%m%d_%H%M%S" of the local time + ".csv".
wxString EventLogFileName(const wxString& creatureName, const std::tm& localTime);

struct EventLogFile {
    bool written = false;
    std::string bytes;
    std::size_t eventCount = 0;
    wxString error; // when not written: why the exporter refused
};

// Runs the export of the snapshot's game into memory.
EventLogFile MakeEventLogFile(const EngineSnapshot& snapshot);

} // namespace Describe
