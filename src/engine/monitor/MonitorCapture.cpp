// The monitor capture's operations.

#include "engine/monitor/MonitorCapture.h"

#include <algorithm>

namespace C3Monitor {

void AccumulateEvents(Capture& capture, const EventBatch& batch) {
    // The engine's numbering went back within one session number: the session restarted.
    const bool stale =
        batch.session != 0 && batch.session == capture.session && capture.lastSequence >= batch.nextSequence;
    if (batch.session != capture.session || stale) {
        // Moving on from session 0 with no events kept is a first connection, so it is not counted
        // as a restart.
        if (capture.session != 0 || !capture.events.empty())
            ++capture.restarted_sessions;
        capture.session = batch.session;
        capture.lastSequence = 0;
        capture.ledgers.clear();
    }
    capture.worldTick = batch.worldTick;
    capture.engineTick = batch.engineTick;
    // A stale batch has only reset the position: its events are not added, and the next batch is
    // measured from 0.
    if (stale || batch.session == 0)
        return;

    // With lastSequence 10 and a batch starting at 14, events 11 to 13 are gone and 3 is added.
    if (batch.firstSequence > static_cast<std::uint64_t>(capture.lastSequence) + 1)
        capture.lost_events += static_cast<std::uint32_t>(batch.firstSequence - capture.lastSequence - 1);
    capture.rejected_records += batch.rejected;
    if (batch.rejected != 0)
        capture.lastRejected = batch.lastRejected;

    for (const Event& event : batch.events) {
        auto added = std::make_shared<Event>(event);
        added->session = batch.session;
        // Ids run on across sessions, whereas sequence numbers may start again.
        added->id = capture.nextEventId++;
        capture.events.push_back(std::move(added));
    }
    while (capture.events.size() > Capture::kMaxEvents) {
        capture.events.pop_front();
        ++capture.trimmed_events;
    }
    capture.lastSequence = std::max(capture.lastSequence, batch.lastSequence);
}

void StoreLedger(Capture& capture, std::int32_t chemical, ChemicalLedger&& ledger) {
    LedgerPair& pair = capture.ledgers[chemical];
    // An engineTick of 0 marks a current ledger that was never filled, so it does not become a
    // previous sample.
    if (pair.current.session == ledger.session && pair.current.engineTick != 0)
        pair.previous = std::move(pair.current);
    else
        pair.previous.reset();
    pair.current = std::move(ledger);
}

void DropLedger(Capture& capture, std::int32_t chemical) {
    capture.ledgers.erase(chemical);
}

void RecordSectionFailure(Capture& capture, const MonitorRequest& request, const std::string& message) {
    // Both parts go even when only one was requested; the message is filed just for those
    // requested.
    capture.instinctQueue.reset();
    capture.dreamKnowledge.reset();
    if (request.instinctQueue)
        capture.failures["instincts"] = message;
    if (request.dreamKnowledge)
        capture.failures["knowledge"] = message;
}

} // namespace C3Monitor
