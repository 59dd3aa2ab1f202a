/*
 * Builds a guarded script, runs it and parses the reply into a capture that lives across reads and
 * is copied into the snapshot. With recording on, ReadWithEvents opens the engine session and asks
 * for events too; with it off, ReadSectionsOnly closes the session first. Sections are parsed in
 * the order the script asks for them, and a bad one before the events is skipped up to the next
 * marker. The capture's session and last sequence decide where the next event batch starts, while
 * monitorSession_ is the session CloseMonitorSession may shut.
 */
#include "engine/reader/MonitorRead.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "engine/model/CaosText.h"
#include "engine/monitor/MonitorEvents.h"
#include "engine/monitor/MonitorSections.h"
#include "engine/reader/C3Scripts.h"
#include "engine/reader/EngineReader.h"
#include "engine/reader/ReplyCapacity.h"

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace {

void Line(std::string& script, const std::string& line) {
    script += line;
    script += '\n';
}

// Moves the cursor to the first `marker` at or after `from`, or to the end when there is none.
void SkipTo(FieldCursor& cursor, const FieldCursor& from, std::string_view marker) {
    const std::string_view rest = from.Rest();
    const std::size_t at = marker.size() > rest.size() ? std::string_view::npos : rest.find(marker);
    // Starts again from the section's beginning, not from where the failed parser stopped, since
    // that may already lie past the marker.
    cursor = from;
    cursor.Advance(at == std::string_view::npos ? rest.size() : at);
}

GuardIdentity Guard(const CreatureIdentity& creature, std::int32_t worldTick) {
    return GuardIdentity{creature, worldTick};
}

} // namespace

// Needs a capture. The snapshot gets its own copy, so later reads can change capture_ without
// touching what was published.
void MonitorRead::Publish(EngineSnapshot& snapshot) const {
    snapshot.monitorCapture = std::make_shared<const C3Monitor::Capture>(*capture_);
}

// The returned reference lasts until the capture is replaced or reset. The old session is closed
// before the replacement because the closing script names the creature held in the old capture.
C3Monitor::Capture& MonitorRead::MonitorCaptureFor(const CreatureIdentity& creature) {
    if (capture_ && capture_->creature == creature)
        return *capture_;
    // The engine session watches one creature: the old one's ends with its capture.
    CloseMonitorSession(true);
    capture_ = std::make_unique<C3Monitor::Capture>(creature);
    return *capture_;
}

std::uint64_t MonitorRead::SharedMemoryCapacity() {
    // A budget from a default size would overrun a smaller buffer on every read, and the cut batch
    // would be asked for again and again; the transport keeps the size of the buffer it last mapped,
    // and the read cycle's discovery has just mapped it.
    return connection_.MaxRequestSize();
}

// A capacity of 1048576 gives 983040, just under kEventBudget; one of 131072 gives 65536, where
// both formulas meet. Smaller buffers give half to the events, as subtracting 65536 would leave
// little or wrap below zero.
std::uint64_t MonitorRead::EventBudget(bool skipBacklog, std::uint64_t capacity) const {
    std::uint64_t budget = skipBacklog ? 0 : kEventBudget;
    if (capacity != 0) {
        // Room for the sections and framing that share the reply buffer with the batch.
        const std::uint64_t limit = capacity <= 131072 ? capacity / 2 : capacity - 65536;
        budget = std::min(budget, limit);
    }
    return budget;
}

void MonitorRead::ReadMonitor(const CreatureIdentity& creature, std::int32_t worldTick,
                              const MonitorRequest& request, EngineSnapshot& snapshot, bool skipBacklog) {
    if (request.recordEvents)
        ReadWithEvents(creature, worldTick, request, snapshot, skipBacklog);
    else
        ReadSectionsOnly(creature, worldTick, request, snapshot);
}

bool MonitorRead::ReadChemicalLedger(FieldCursor& cursor, C3Monitor::Capture& capture, bool wanted,
                                     C3Monitor::ChemicalLedger& out, std::uint32_t session,
                                     std::string_view nextMarker) {
    // The script did not ask for the section, so the cursor must stay where it is for the next
    // parser.
    if (!wanted)
        return false;
    const FieldCursor start = cursor;
    std::string error;
    if (C3Monitor::ParseChemicalLedger(cursor, out, error)) {
        // A ledger of another session counts as unread although it parsed. `out` is already filled
        // by then, so callers must go by the return value.
        if (out.session == session) {
            capture.failures.erase("chemical");
            return true;
        }
        error = "Chemical ledger session does not match";
    }
    capture.failures["chemical"] = error.empty() ? "Invalid reply" : error;
    SkipTo(cursor, start, nextMarker);
    return false;
}

// The order here, instincts before knowledge, must match the order in which both scripts ask for
// them. A section that was not asked for leaves the cursor alone and loses its old failure.
void MonitorRead::ParseMonitorReply(FieldCursor& cursor, C3Monitor::Capture& capture,
                                    const MonitorRequest& request, std::string_view nextMarker) {
    std::optional<C3Monitor::InstinctQueue> queue;
    std::optional<std::vector<C3Monitor::DreamKnowledge>> knowledge;
    std::string error;
    if (request.instinctQueue) {
        const FieldCursor start = cursor;
        C3Monitor::InstinctQueue parsed;
        if (C3Monitor::ParseInstinctQueue(cursor, parsed, error)) {
            queue = std::move(parsed);
            capture.failures.erase("instincts");
        } else {
            capture.failures["instincts"] = error.empty() ? "Invalid reply" : error;
            // The next marker depends on the request: knowledge follows when it was asked for,
            // otherwise whatever the caller expects after these sections.
            SkipTo(cursor, start, request.dreamKnowledge ? std::string_view("MONKNOW1|") : nextMarker);
        }
    } else {
        capture.failures.erase("instincts");
    }
    if (request.dreamKnowledge) {
        const FieldCursor start = cursor;
        std::vector<C3Monitor::DreamKnowledge> parsed;
        if (C3Monitor::ParseDreamKnowledge(cursor, parsed, error)) {
            knowledge = std::move(parsed);
            capture.failures.erase("knowledge");
        } else {
            capture.failures["knowledge"] = error.empty() ? "Invalid reply" : error;
            SkipTo(cursor, start, nextMarker);
        }
    } else {
        capture.failures.erase("knowledge");
    }
    // Assigned even when empty, so a failed or unasked section removes the earlier result instead
    // of showing it as current.
    capture.instinctQueue = std::move(queue);
    capture.dreamKnowledge = std::move(knowledge);
}

void MonitorRead::ReadWithEvents(const CreatureIdentity& creature, std::int32_t worldTick,
                                 const MonitorRequest& request, EngineSnapshot& snapshot, bool skipBacklog) {
    C3Monitor::Capture& capture = MonitorCaptureFor(creature);
    capture.recording = true;
    capture.failures.erase("monitor");

    // The previous sample of a ledger is worth keeping only while the same chemical is watched.
    const bool keepLedger = request.ledgerChemical && lastLedgerChemical_ == request.ledgerChemical;
    for (auto it = capture.ledgers.begin(); it != capture.ledgers.end();) {
        if (keepLedger && it->first == *request.ledgerChemical)
            ++it;
        else
            it = capture.ledgers.erase(it);
    }
    lastLedgerChemical_ = request.ledgerChemical;

    std::string script = IdentityGuardScript(Guard(creature, worldTick));
    // The session number must be saved before the open command. It is sent first in the reply, and
    // a 0 there shows that this script opened the session.
    Line(script, "setv va97 mon: sesn");
    Line(script, "mon: open");
    Line(script, "outs \"QLMON1|\"");
    Line(script, "outv va97 outs \"|\"");
    Line(script, "outv mon: sesn outs \"|\"");
    if (request.ledgerChemical)
        Line(script, "mon: chem " + DecimalText(*request.ledgerChemical));
    if (request.instinctQueue)
        Line(script, "mon: insq");
    if (request.dreamKnowledge)
        Line(script, "mon: know");
    // Sequence numbers count only within one session. With a capture at session 12 and sequence
    // 340, the script passes 340 while the engine is in session 12, and 0 in any other.
    Line(script, "doif mon: sesn = " + DecimalText(capture.session));
    Line(script, "setv va98 " + DecimalText(capture.lastSequence));
    Line(script, "else");
    Line(script, "setv va98 0");
    Line(script, "endi");
    const bool sharedMemory =
        connection_.LastError().transport == CreatureConnection::TransportKind::SharedMemory;
    const std::uint64_t capacity = sharedMemory ? SharedMemoryCapacity() : 0;
    Line(script, "mon: evnt va98 " + DecimalText(EventBudget(skipBacklog, capacity)));
    script += ChangedTail();

    // Before the sections are parsed, a failure is recorded for them as well. Afterwards their
    // results stand and only "monitor" is marked.
    bool sectionsParsed = false;
    auto fail = [&](const std::string& message) {
        if (!sectionsParsed)
            C3Monitor::RecordSectionFailure(capture, request, message);
        capture.failures["monitor"] = message;
        Publish(snapshot);
    };

    std::string reply;
    int status = 0;
    if (!connection_.Execute(script, reply, status)) {
        // After a failed call it is unknown whether the session was opened, so it is no longer
        // claimed.
        monitorSession_ = 0;
        return fail(EngineReader::TransportErrorText(connection_));
    }
    if (reply == kChangedReply)
        return fail("Creature or world changed while reading the monitor");
    // A reply that fills the buffer may have been cut. The size is asked for again after the call,
    // and the smaller of the two counts.
    if (sharedMemory &&
        FillsReplyBuffer(reply.size(), std::min<std::uint64_t>(capacity, connection_.MaxRequestSize())))
        return fail("The monitor reply exceeds the engine's shared-memory reply capacity");
    if (status != 0)
        return fail("Engine rejected the monitor query: " + reply);
    FieldCursor cursor(reply);
    std::uint32_t oldSession = 0;
    std::uint32_t newSession = 0;
    if (!cursor.ConsumePrefix("QLMON1|") || !cursor.NextUInt(oldSession) || !cursor.NextUInt(newSession) ||
        newSession == 0)
        return fail("Invalid monitor reply");

    // An engine without a session before this script means the new one is this reader's. If it
    // already had session 12, that stays this reader's only when monitorSession_ is 12 too;
    // otherwise it is left for its owner to close.
    if (oldSession == 0)
        monitorSession_ = newSession;
    else if (oldSession != monitorSession_)
        monitorSession_ = 0; // open before this read, and not by this reader

    // The first requested section after the ledger, with the events as the last resort because
    // they are always asked for.
    const std::string_view ledgerNext =
        request.instinctQueue ? "MONINSQ1|" : (request.dreamKnowledge ? "MONKNOW1|" : "MONEVT1|");
    C3Monitor::ChemicalLedger ledger;
    const bool ledgerRead = ReadChemicalLedger(cursor, capture, request.ledgerChemical.has_value(), ledger,
                                               newSession, ledgerNext);
    if (request.ledgerChemical && !ledgerRead)
        C3Monitor::DropLedger(capture, *request.ledgerChemical);
    ParseMonitorReply(cursor, capture, request, "MONEVT1|");
    sectionsParsed = true;

    C3Monitor::EventBatch batch;
    std::string error;
    if (!C3Monitor::ParseMonitorEvents(cursor, batch, error))
        return fail(error);
    // Leftover bytes or a batch of another session reject the read before any event or the ledger
    // is stored. Instincts and knowledge are already in the capture by now.
    if (!cursor.Empty() || batch.session != newSession)
        return fail("Incomplete monitor reply");

    // The emptied batch is still accumulated below, so it must carry no events, first sequence or
    // rejected count of the skipped backlog.
    if (skipBacklog) {
        batch.events.clear();
        batch.firstSequence = 0;
        batch.rejected = 0;
    }
    C3Monitor::AccumulateEvents(capture, batch);
    // A nextSequence of 501 sets lastSequence to 500, which the next script passes on. The maximum
    // keeps it from going back, and 0 is left out because no number precedes it.
    if (skipBacklog && capture.session == newSession && batch.nextSequence != 0)
        capture.lastSequence = std::max(capture.lastSequence, batch.nextSequence - 1);
    if (ledgerRead)
        C3Monitor::StoreLedger(capture, *request.ledgerChemical, std::move(ledger));
    Publish(snapshot);
}

void MonitorRead::ReadSectionsOnly(const CreatureIdentity& creature, std::int32_t worldTick,
                                   const MonitorRequest& request, EngineSnapshot& snapshot) {
    CloseMonitorSession(true);
    // Dropped before the early return below, so another creature's capture does not linger when no
    // section is asked for.
    if (capture_ && capture_->creature != creature) {
        CloseMonitorSession(true);
        capture_.reset();
    }
    const bool sections = request.instinctQueue || request.dreamKnowledge;
    // An existing capture goes on even without sections, since its recording flag, ledgers and old
    // sections still have to be cleared.
    if (!capture_ && !sections)
        return;

    C3Monitor::Capture& capture = MonitorCaptureFor(creature);
    capture.recording = false;
    capture.failures.erase("monitor");
    capture.ledgers.clear();
    capture.failures.erase("chemical");
    lastLedgerChemical_.reset();

    if (!sections) {
        // With neither section requested the parser never reads the cursor; the call just clears
        // both results and their failures.
        FieldCursor empty;
        ParseMonitorReply(empty, capture, request, "QLMONQEND|");
        Publish(snapshot);
        return;
    }

    std::string script = IdentityGuardScript(Guard(creature, worldTick));
    Line(script, "outs \"QLMONQ1|\"");
    if (request.instinctQueue)
        Line(script, "mon: insq");
    if (request.dreamKnowledge)
        Line(script, "mon: know");
    // The end marker takes the place the event section has in the other script: a failed section
    // can skip to it, and its presence shows that the reply was not cut.
    Line(script, "outs \"QLMONQEND|\"");
    script += ChangedTail();

    auto fail = [&](const std::string& message) {
        C3Monitor::RecordSectionFailure(capture, request, message);
        Publish(snapshot);
    };
    std::string reply;
    int status = 0;
    if (!connection_.Execute(script, reply, status))
        return fail(EngineReader::TransportErrorText(connection_));
    if (reply == kChangedReply)
        return fail("Creature or world changed while reading the instincts");
    if (status != 0)
        return fail("Engine rejected the instinct query: " + reply);
    FieldCursor cursor(reply);
    if (!cursor.ConsumePrefix("QLMONQ1|"))
        return fail("Invalid instinct reply");
    ParseMonitorReply(cursor, capture, request, "QLMONQEND|");
    // Exactly the end marker must remain. A failed section that found no marker leaves the cursor
    // at the end and is caught here too.
    if (cursor.Rest() != "QLMONQEND|")
        return fail("Incomplete instinct reply");
    Publish(snapshot);
}

void MonitorRead::ReadMonitorOnly(const InspectionRequest& request, bool supported) noexcept {
    const std::optional<bool> previous = lastMonitorWanted_;
    const bool wanted = request.monitor.recordEvents;
    lastMonitorWanted_ = wanted;
    // The first call only notes the switch. The new value is kept even when nothing is read, so a
    // change without a capture or support is not acted on later.
    if (!previous || *previous == wanted || !capture_ || !supported)
        return;
    try {
        const CreatureIdentity creature = capture_->creature;
        const auto worldTick = static_cast<std::int32_t>(capture_->worldTick);
        // Takes the published copies, which are then discarded. The results stay in capture_ and
        // reach a real snapshot with the next publish.
        EngineSnapshot scratch;
        MonitorRequest eventsOnly;
        if (wanted) {
            // Skipping the backlog lets recording start at the switch, without events from before
            // it.
            ReadMonitor(creature, worldTick, eventsOnly, scratch, true);
        } else {
            // The events recorded up to the switch are fetched before the session ends.
            if (capture_->session != 0)
                ReadMonitor(creature, worldTick, eventsOnly, scratch, false);
            MonitorRequest nothing;
            nothing.recordEvents = false;
            // With recording off this ends in ReadSectionsOnly, whose first step closes the
            // session.
            ReadMonitor(creature, worldTick, nothing, scratch, false);
        }
    } catch (const std::exception& e) {
        if (capture_)
            capture_->failures["monitor"] = std::string("Monitor read failed: ") + e.what();
    } catch (...) {
        if (capture_)
            capture_->failures["monitor"] = "Monitor read failed with an unknown error";
    }
}

void MonitorRead::CloseMonitorSession(bool supported) noexcept {
    // Forgotten before any early return or engine call, so no path can try to close the same
    // session twice.
    const std::uint32_t session = monitorSession_;
    monitorSession_ = 0;
    if (!capture_ || session == 0 || !supported)
        return;
    try {
        const CreatureIdentity& creature = capture_->creature;
        std::string script;
        // The session is shut only if the id still names a creature with the same moniker, in the
        // same world, and the engine's session is the one opened here. The null test comes before
        // the agent is targeted.
        Line(script, "seta va99 agnt " + DecimalText(creature.uniqueId));
        Line(script, "doif va99 <> null");
        Line(script, "targ va99");
        Line(script, "doif crea targ = 1");
        Line(script, "doif gtos 0 = " + CaosQuote(creature.moniker) + " and wnam = " +
                         CaosQuote(creature.worldName) + " and mon: sesn = " + DecimalText(session));
        Line(script, "mon: shut");
        Line(script, "endi");
        Line(script, "endi");
        Line(script, "endi");
        Line(script, "outs \"QLSHUT1\"");
        std::string reply;
        int status = 0;
        connection_.Execute(script, reply, status);
    } catch (...) {
        // Best effort, and never retried: the session number is already forgotten.
    }
    // Session 0 stands for none, so the next recording read matches no open session and starts
    // from sequence 0.
    capture_->session = 0;
}

void MonitorRead::RecordReadFailure(const std::string& message, EngineSnapshot& snapshot) {
    // Without a capture there is no place to keep the message, and the snapshot is left as it is.
    if (!capture_)
        return;
    capture_->failures["monitor"] = message;
    Publish(snapshot);
}
