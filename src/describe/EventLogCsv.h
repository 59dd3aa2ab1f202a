// The event logs as CSV files: who the log belongs to, its counters, a header and one row per event
// with its summary and all its fields; the Creatures 1 and 2 log ends with the recent drive samples.
// Cells are separated by ",", every row ends with CR LF, texts are UTF-8 without a byte order mark,
// numbers are decimal in every locale. A text cell that a spreadsheet would run as a formula gets a
// leading apostrophe.
#pragma once

#include <ostream>
#include <string>

struct EngineSnapshot;

namespace Describe {

// Writes the Creatures 3 / Docking Station monitor log of the snapshot. Writes nothing and returns
// false, with the reason in `error` when one is given, when the snapshot has no monitor capture or no
// catalogue to name its events with.
bool ExportC3EventsCsv(std::ostream& out, const EngineSnapshot& snapshot, std::string* error = nullptr);

// Writes the Creatures 1 or 2 event log and drive samples of the snapshot. Writes nothing and returns
// false when the snapshot lacks the creature record or the detail capture; otherwise returns whether
// the stream took every byte.
bool ExportC2EventsCsv(std::ostream& out, const EngineSnapshot& snapshot, std::string* error = nullptr);

// The bytes unchanged when they are valid UTF-8; otherwise every byte read as Windows-1252 and
// written as UTF-8, so that no byte of an engine text is lost.
std::string RepairUtf8(const std::string& text);

} // namespace Describe
