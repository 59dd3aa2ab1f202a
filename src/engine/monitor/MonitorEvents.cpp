// The "MONEVT1|" batch: header, framed records with their payloads, trailer.

#include "engine/monitor/MonitorEvents.h"

#include <cstring>

#include "engine/monitor/MonitorFields.h"
#include "engine/monitor/MonitorSections.h"

namespace C3Monitor {

using namespace Fields;

namespace {

// Upper limits for the counts read from the text, checked before a list is resized to them.
constexpr std::uint32_t kMaxDecisionStates = 32;
constexpr std::uint32_t kMaxDendriteChanges = 8;

// Reads the fields in the order they stand in the record. The chain stops at the first field that
// is malformed or out of range, leaving the stimulus partly filled, which is harmless because
// ReadPayload then discards it.
bool ReadStimulus(FieldCursor& c, Stimulus& s) {
    if (!IntBetween(c, s.stimulus, -1, 255) || !c.NextUInt(s.sourceAgent) ||
        !IntAtLeast(c, s.sourceFamily, 0) || !IntAtLeast(c, s.sourceGenus, 0) ||
        !IntAtLeast(c, s.sourceSpecies, 0) || !IntAtLeast(c, s.sourceScript, -1) ||
        !c.NextInt(s.attentionCue) || !c.NextFloat(s.attentionCueAmount) || !c.NextInt(s.decisionCue) ||
        !c.NextFloat(s.decisionCueAmount) || !IntUpTo(c, s.flags, 255) || !c.NextFloat(s.strength) ||
        !Flag(c, s.learningDisabled) || !IntUpTo(c, s.delivery, 3) || !Flag(c, s.attentionOverride) ||
        !Flag(c, s.decisionOverride))
        return false;
    // The record carries no count for the adjustments: every slot of the member must be present,
    // each with its own learning outcome.
    for (auto& adjustment : s.adjustments) {
        if (!IntUpTo(c, adjustment.chemical, 255) || !c.NextFloat(adjustment.requested) ||
            !c.NextFloat(adjustment.change) || !ParseLearningOutcome(c, adjustment.learning))
            return false;
    }
    return true;
}

// The number of decision states is the last of the fixed fields, and that many floats follow it.
bool ReadDecision(FieldCursor& c, Decision& d) {
    std::int32_t count = 0;
    if (!c.NextInt(d.fromAction) || !c.NextInt(d.toAction) || !c.NextInt(d.chosenNeuron) ||
        !Flag(c, d.overridden) || !c.NextUInt(d.target) || !c.NextInt(d.targetCategory) ||
        !IntUpTo(c, d.outcome, 3) || !IntAtLeast(c, d.scriptEvent, -1) ||
        !IntUpTo(c, count, static_cast<std::int32_t>(kMaxDecisionStates)))
        return false;
    // The count has already passed the limit of 32, so a damaged record cannot ask for a huge
    // allocation.
    d.decisionStates.resize(static_cast<std::size_t>(count));
    for (auto& state : d.decisionStates) {
        if (!c.NextFloat(state))
            return false;
    }
    return true;
}

bool ReadAttention(FieldCursor& c, Attention& a) {
    return c.NextInt(a.fromCategory) && c.NextInt(a.toCategory) && c.NextUInt(a.fromAgent) &&
           c.NextUInt(a.target) && IntAtLeast(c, a.targetFamily, 0) && IntAtLeast(c, a.targetGenus, 0) &&
           IntAtLeast(c, a.targetSpecies, 0) && Flag(c, a.overridden) && Flag(c, a.outOfSight);
}

bool ReadInvoluntary(FieldCursor& c, Involuntary& i) {
    return IntUpTo(c, i.action, 7) && c.NextFloat(i.locus) && Flag(c, i.scriptStarted);
}

bool ReadLifeState(FieldCursor& c, LifeState& l) {
    return IntUpTo(c, l.fromState, 5) && IntUpTo(c, l.toState, 5) && IntUpTo(c, l.cause, 4);
}

bool ReadAged(FieldCursor& c, Aged& a) {
    return c.NextInt(a.fromStage) && c.NextInt(a.toStage);
}

// The queue entry comes first, in the form ParseInstinctEntry reads, followed by what became of
// it.
bool ReadInstinct(FieldCursor& c, Instinct& i) {
    return ParseInstinctEntry(c, i.entry) && Flag(c, i.applied) && c.NextInt(i.chosenNeuron) &&
           IntAtLeast(c, i.stillQueued, 0);
}

bool ReadKnowledge(FieldCursor& c, Knowledge& k) {
    return IntAtLeast(c, k.drive, 0) && c.NextInt(k.attention) && c.NextInt(k.decision) &&
           c.NextFloat(k.strength);
}

bool ReadChemical(FieldCursor& c, Chemical& h) {
    return IntUpTo(c, h.chemical, 255) && c.NextFloat(h.requested) && c.NextFloat(h.change);
}

bool ReadDrive(FieldCursor& c, Drive& d) {
    return IntUpTo(c, d.drive, 255) && IntUpTo(c, d.chemical, 255) && c.NextFloat(d.requested) &&
           c.NextFloat(d.change) && ParseLearningOutcome(c, d.learning);
}

// The number of changed dendrites and the number of listed changes are separate fields. At most 8
// changes are listed, so a record may report 20 changed dendrites and detail 8; the two are not
// compared here.
bool ReadReinforcement(FieldCursor& c, Reinforcement& r) {
    std::int32_t count = 0;
    if (!IntAtLeast(c, r.tract, 0) || !Flag(c, r.punishment) || !IntUpTo(c, r.chemical, 255) ||
        !c.NextFloat(r.level) || !c.NextFloat(r.threshold) || !c.NextFloat(r.rate) ||
        !IntAtLeast(c, r.dendritesChanged, 1) || !c.NextFloat(r.totalChange) ||
        !IntUpTo(c, count, static_cast<std::int32_t>(kMaxDendriteChanges)))
        return false;
    r.changes.resize(static_cast<std::size_t>(count));
    for (auto& change : r.changes) {
        if (!IntAtLeast(c, change.dendrite, 0) || !IntAtLeast(c, change.sourceNeuron, 0) ||
            !IntAtLeast(c, change.destinationNeuron, 0) || !c.NextFloat(change.sourceOutput) ||
            !c.NextFloat(change.weightBefore) || !c.NextFloat(change.weightAfter))
            return false;
    }
    return true;
}

// Runs one reader on a fresh record and hands the result to the payload only if the reader
// succeeds and no field is left over. A record with a surplus field is therefore refused, and a
// refused record leaves the payload as it was.
template <typename Record, typename Reader>
bool ReadPayload(FieldCursor& fields, Payload& payload, Reader read) {
    Record record;
    if (!read(fields, record) || !fields.Empty())
        return false;
    payload = std::move(record);
    return true;
}

// Reads the six fields that open every record, whatever its kind, before the payload's own fields.
bool ReadScriptFields(FieldCursor& c, Event& event) {
    if (!IntAtLeast(c, event.scriptFamily, -1) || !IntAtLeast(c, event.scriptGenus, -1) ||
        !IntAtLeast(c, event.scriptSpecies, -1) || !IntAtLeast(c, event.scriptEvent, -1))
        return false;
    // A family of -1 stands for no script, so genus, species and event must then be -1 too. The
    // owner and position that follow are not tied to this.
    if (event.scriptFamily < 0 &&
        (event.scriptGenus != -1 || event.scriptSpecies != -1 || event.scriptEvent != -1))
        return false;
    return c.NextUInt(event.scriptOwner) && IntAtLeast(c, event.scriptPosition, -1);
}

// Moves `cursor` behind `count` "|"-closed fields and gives a cursor over exactly them; false when
// fewer are left.
bool TakeFields(FieldCursor& cursor, std::uint64_t count, FieldCursor& record) {
    const char* const start = cursor.Data();
    const char* p = start;
    std::uint64_t left = cursor.Remaining();
    for (std::uint64_t i = 0; i < count; ++i) {
        // The search is skipped when nothing is left, so a record cut short ends in failure rather
        // than a read past the text.
        const void* bar = left == 0 ? nullptr : std::memchr(p, '|', static_cast<std::size_t>(left));
        if (bar == nullptr)
            return false;
        const auto* next = static_cast<const char*>(bar) + 1;
        left -= static_cast<std::uint64_t>(next - p);
        p = next;
    }
    // The length includes the closing bar of the last field. For "12|-1|7|" and a count of 2 it is
    // 6: the record is "12|-1|" and the cursor is left at "7|".
    const auto length = static_cast<std::uint64_t>(p - start);
    record = FieldCursor(start, length);
    // The caller's cursor moves only here, after all the fields were found.
    return cursor.Advance(length);
}

// Lets a caller set the message and return false in one statement.
bool Fail(std::string& error, const char* message) {
    error = message;
    return false;
}

} // namespace

// Four fields, shared by the stimulus adjustments and the drive payload.
bool ParseLearningOutcome(FieldCursor& cursor, LearningOutcome& outcome) {
    return IntUpTo(cursor, outcome.outcome, 9) && IntBetween(cursor, outcome.drive, -1, 255) &&
           IntAtLeast(cursor, outcome.expectedScript, -1) && IntAtLeast(cursor, outcome.sourceScript, -1);
}

// Picks the reader by the four-letter kind. The cursor must already be past the script fields and
// must cover one record only, since ReadPayload insists on reaching its end. An unknown kind gives
// false, which ParseMonitorEvents counts as a rejected record.
bool ParseMonitorEvent(FieldCursor& fields, std::string_view kind, Payload& payload) {
    if (kind.size() != 4)
        return false;
    if (kind == "STIM")
        return ReadPayload<Stimulus>(fields, payload, ReadStimulus);
    if (kind == "DECN")
        return ReadPayload<Decision>(fields, payload, ReadDecision);
    if (kind == "ATTN")
        return ReadPayload<Attention>(fields, payload, ReadAttention);
    if (kind == "INVL")
        return ReadPayload<Involuntary>(fields, payload, ReadInvoluntary);
    if (kind == "LIFE")
        return ReadPayload<LifeState>(fields, payload, ReadLifeState);
    if (kind == "AGED")
        return ReadPayload<Aged>(fields, payload, ReadAged);
    if (kind == "INST")
        return ReadPayload<Instinct>(fields, payload, ReadInstinct);
    if (kind == "KNOW")
        return ReadPayload<Knowledge>(fields, payload, ReadKnowledge);
    if (kind == "CHEM")
        return ReadPayload<Chemical>(fields, payload, ReadChemical);
    if (kind == "DRIV")
        return ReadPayload<Drive>(fields, payload, ReadDrive);
    if (kind == "RWRD")
        return ReadPayload<Reinforcement>(fields, payload, ReadReinforcement);
    return false;
}

// Two levels of failure are kept apart. Broken framing, order or totals fail the whole batch,
// while a well-framed record with unreadable contents is only counted as rejected. Everything is
// gathered in a local batch, so the caller's batch is unchanged on failure.
bool ParseMonitorEvents(FieldCursor& cursor, EventBatch& batch, std::string& error) {
    EventBatch working;
    if (!cursor.ConsumePrefix("MONEVT1|") || !UIntWithMore(cursor, working.session) ||
        !UIntWithMore(cursor, working.oldestSequence) || !UIntWithMore(cursor, working.nextSequence) ||
        !UIntWithMore(cursor, working.worldTick) || !cursor.NextUInt(working.engineTick))
        return Fail(error, "Invalid monitor event header");
    // Session 0 is exempt from the range check. Equal bounds are valid and mean that no event is
    // held: with both at 5, no sequence number fits and only the trailer can follow.
    if (working.session != 0 && (working.oldestSequence < 1 || working.oldestSequence > working.nextSequence))
        return Fail(error, "Invalid monitor event range");

    bool first = true;
    std::uint32_t previous = 0;
    for (;;) {
        // Tested before each record, so a batch without any records is valid.
        if (cursor.ConsumePrefix("END|")) {
            std::int32_t count = 0;
            if (!IntAtLeast(cursor, count, 0) || !cursor.NextUInt(working.lastSequence))
                return Fail(error, "Invalid monitor event trailer");
            // The trailer counts rejected records too: 4 events kept and 1 rejected must be
            // announced as 5.
            if (static_cast<std::uint64_t>(count) != working.events.size() + working.rejected)
                return Fail(error, "Monitor event count does not match its records");
            batch = std::move(working);
            error.clear();
            return true;
        }

        Event event;
        std::string kind;
        std::int32_t fieldCount = 0;
        // The smallest field count is 6 because ReadScriptFields takes that many from every
        // record.
        if (!cursor.NextUInt(event.sequence) || !cursor.NextUInt(event.worldTick) ||
            !cursor.NextUInt(event.engineTick) || !cursor.NextString(kind) ||
            !IntAtLeast(cursor, fieldCount, 6))
            return Fail(error, "Invalid monitor event framing");
        FieldCursor record;
        // Cutting the record out by its field count keeps the place in the text: whatever its
        // reader makes of the contents, the next record starts where this one ends.
        if (!TakeFields(cursor, static_cast<std::uint64_t>(fieldCount), record))
            return Fail(error, "Monitor event record is incomplete");
        // Numbers lie from oldestSequence up to, but not including, nextSequence. The first may be
        // anywhere in that range and each later one must follow directly, so 7 then 9 fails. The
        // sum is taken in 64 bits so that it cannot wrap to 0 after the largest number.
        if (event.sequence < working.oldestSequence || event.sequence >= working.nextSequence ||
            (!first && event.sequence != static_cast<std::uint64_t>(previous) + 1))
            return Fail(error, "Monitor event sequence is out of order");
        // Set before the contents are read, so that a rejected first record still counts as
        // received and AccumulateEvents does not take it for a lost event.
        if (first)
            working.firstSequence = event.sequence;
        first = false;
        previous = event.sequence;

        // The order matters: both readers advance the same record cursor, and the payload begins
        // where the script fields end.
        if (ReadScriptFields(record, event) && ParseMonitorEvent(record, kind, event.payload)) {
            working.events.push_back(std::move(event));
        } else {
            ++working.rejected;
            // Only the latest rejection is described, by sequence number and kind, as in "42
            // STIM".
            working.lastRejected = std::to_string(event.sequence) + " " + kind;
        }
    }
}

} // namespace C3Monitor
