// The operations of the monitor capture: following the engine's event session, keeping the chemical
// ledgers and filing the failures of the requested sections.
#pragma once

#include <cstdint>
#include <string>

#include "engine/model/C3MonitorCapture.h"
#include "engine/model/InspectionRequest.h"

namespace C3Monitor {

// Adds one parsed batch: follows the engine's session, counts gaps, rejections and restarts, numbers
// the new events and keeps at most kMaxEvents of them.
void AccumulateEvents(Capture& capture, const EventBatch& batch);

// Keeps the new ledger as the chemical's current one, the old current as its previous sample when
// both belong to one session.
void StoreLedger(Capture& capture, std::int32_t chemical, ChemicalLedger&& ledger);
void DropLedger(Capture& capture, std::int32_t chemical);

// A failed instinct or knowledge part: both are dropped, and the message is kept for the sections
// the request asked for.
void RecordSectionFailure(Capture& capture, const MonitorRequest& request, const std::string& message);

} // namespace C3Monitor
