#pragma once
// The Creatures 2 creature reply and the Creatures 1 context record: parsed into C2Monitor::Snapshot.

#include <string>
#include <string_view>

#include "engine/model/C2MonitorSnapshot.h"

namespace C2Monitor {

// The creature reply. The cursor is taken by value; `snapshot` is replaced and `error` emptied only
// on success. With names not escaped the name may itself hold bars; the body decides where it ends.
bool ParseC2Snapshot(std::string_view cursor, Snapshot& snapshot, std::string& error, bool namesEscaped);
bool ParseC1Snapshot(std::string_view cursor, Snapshot& snapshot, std::string& error);
// Drives, chemicals and lobes up to the closing "||"; fills those members of `snapshot` only on success.
bool ParseCreatureBody(std::string_view cursor, Snapshot& snapshot, std::string& error, int driveCount);

// The snapshot section of a Creatures 2 capture reply: the text before the first "~QL~SNAP|" that
// parses, trying later markers when the text itself holds the marker (inside a name). False when there is
// no marker or one within the first 8 bytes (cursor and error untouched); when no text parses, the first
// text's failure, with the cursor past the first marker. On success the cursor is past the marker used.
bool ParseSnapSection(std::string_view& cursor, Snapshot& record, std::string& error, bool escaped);

} // namespace C2Monitor
