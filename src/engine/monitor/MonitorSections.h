// The three sections that the monitor commands of a community-edition engine return on request:
// one chemical's ledger ("MONCHEM1|"), the queue of instincts waiting to be processed ("MONINSQ1|")
// and the dream knowledge ("MONKNOW1|"). None has a trailer: a section ends where its last entry
// ends and the caller reads on from there.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/C3MonitorSections.h"
#include "engine/model/FieldCursor.h"

namespace C3Monitor {

// Each reads one section from the cursor and moves it behind what it read. True: `out` replaced,
// `error` emptied. False: `error` says why, `out` untouched.
bool ParseChemicalLedger(FieldCursor& cursor, ChemicalLedger& out, std::string& error);
bool ParseInstinctQueue(FieldCursor& cursor, InstinctQueue& out, std::string& error);
bool ParseDreamKnowledge(FieldCursor& cursor, std::vector<DreamKnowledge>& out, std::string& error);

// One instinct: three inputs (token, lobe, neuron), decision, drive, amount. Also the start of an
// instinct event. Stops at the first field that fails; its callers word the failure.
bool ParseInstinctEntry(FieldCursor& cursor, InstinctEntry& out);

} // namespace C3Monitor
