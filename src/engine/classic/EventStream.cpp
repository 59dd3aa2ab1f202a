// The monitor event stream of Creatures 1 and 2 engines: framing, per-record layouts and the
// diagnostics of dropped records.

#include "engine/classic/EventStream.h"
#include "engine/classic/ClassicFields.h"

namespace C2Details {

namespace {

// Returns false only when no field is left. Otherwise the index moves on before the caller has
// parsed the field, so a rejected number leaves the cursor just past it. BodyRejection relies on
// that position.
bool TakeField(FieldListCursor& cursor, std::string_view& field) {
    if (cursor.AtEnd())
        return false;
    field = cursor.fields[cursor.index++];
    return true;
}

// Reads what follows the kind, sequence and tick, so the cursor must stand at index 3. The counts
// below include those three header fields: a 'W' record of 4 fields has one field of its own.
// Checking the count first keeps a short or long layout from being read into the wrong members. On
// false the event may be partly filled, and the caller drops it.
bool ReadBody(char kind, FieldListCursor& cursor, Event& event) {
    const std::size_t count = cursor.fields.size();
    switch (kind) {
    case 'S': {
        // 18 is 3 header fields, 3 for the source and stimulus, 4 bytes and 4 chemical/amount
        // pairs. 22 adds the four numbers of runningScript, which stand in the middle of the
        // record, so the count has to decide whether they are read.
        if (count != 18 && count != 22)
            return false;
        if (!NextInt(cursor, event.sourceCategory, -1, 39) || !NextUnsigned(cursor, event.sourceId) ||
            !NextInt(cursor, event.stimulus, -1, 255))
            return false;
        if (count == 22 && !NextShortQuad(cursor, event.runningScript))
            return false;
        if (!NextByte(cursor, event.significance) || !NextByte(cursor, event.senseInput) ||
            !NextByte(cursor, event.intensity) || !NextByte(cursor, event.features))
            return false;
        for (std::size_t i = 0; i < 4; ++i) {
            if (!NextByte(cursor, event.chemicals[i]) || !NextByte(cursor, event.amounts[i]))
                return false;
        }
        return true;
    }
    case 'R':
        if (count != 25)
            return false;
        // The && chain reads the fields in record order, so reordering the terms would assign
        // values to the wrong members. The oldStw/newStw comparison comes last, when both are
        // known and all 25 fields are consumed; BodyRejection recognises this case by the cursor
        // being at the end.
        return NextInt(cursor, event.lobe, 0, 255) && NextInt(cursor, event.neuron, 0, 4095) &&
               NextInt(cursor, event.dendriteType, 0, 1) && NextInt(cursor, event.dendriteIndex, 0, 254) &&
               NextUnsigned(cursor, event.linkedStimulus) && NextUnsigned(cursor, event.linkedActionChange) &&
               NextUnsigned(cursor, event.linkedAttentionShift) &&
               NextInt(cursor, event.actionAtReinforcement, -1, 15) &&
               NextInt(cursor, event.targetCategory, -1, 39) && NextUnsigned(cursor, event.targetId) &&
               NextText(cursor, event.conceptTrace, 255) && NextText(cursor, event.chem0Receptors, 255) &&
               NextText(cursor, event.chem1Receptors, 255) && NextByte(cursor, event.ruleOutput) &&
               NextByte(cursor, event.signalAfterSusceptibility) &&
               NextInt(cursor, event.stwMinusLtw, -255, 255) && NextByte(cursor, event.appliedIncrease) &&
               NextByte(cursor, event.oldStw) && NextByte(cursor, event.newStw) &&
               NextByte(cursor, event.susceptibility) && NextByte(cursor, event.chem0Input) &&
               NextByte(cursor, event.chem1Input) && event.oldStw != event.newStw;
    case 'A':
        if (count != 21)
            return false;
        if (!NextInt(cursor, event.fromDecision, 0, 15) || !NextInt(cursor, event.toDecision, 0, 15))
            return false;
        // 21 fields less 3 for the header and 2 decisions leaves 16 outputs. The loop follows the
        // array's own size, and a mismatch with the record shows up as a failed read here or as
        // leftover fields in ParseEventStream.
        for (auto& output : event.decisionOutputs) {
            if (!NextByte(cursor, output))
                return false;
        }
        return true;
    case 'T':
        return count == 7 && NextInt(cursor, event.fromCategory, -1, 39) &&
               NextInt(cursor, event.toCategory, -1, 39) && NextUnsigned(cursor, event.fromId) &&
               NextUnsigned(cursor, event.toId);
    case 'I':
        return count == 5 && NextInt(cursor, event.reflex, 0, 7) && NextByte(cursor, event.strength);
    case 'W':
        return count == 4 && NextInt(cursor, event.asleep, 0, 255);
    case 'N':
        return count == 12 && NextInstinctFields(cursor, event.instinct, false);
    case 'P': {
        // The optional 41st field is causeDetail. It sits between cause and the outputs rather
        // than at the end, so it must be read before the loop or every later field would shift by
        // one.
        if (count != 40 && count != 41)
            return false;
        if (!NextShortQuad(cursor, event.replacedScript) || !NextShortQuad(cursor, event.newScript) ||
            !NextUnsigned(cursor, event.triggerId) || !NextInt(cursor, event.triggerCategory, -1, 39) ||
            !NextInt(cursor, event.scriptOffset, -1, 2147483647) ||
            !NextInt(cursor, event.scriptLine, 0, 2147483647) || !NextByte(cursor, event.wasAsleep) ||
            !NextByte(cursor, event.wasDreaming) || !NextByte(cursor, event.instinctsPending) ||
            !NextByte(cursor, event.scriptImportance) || !NextByte(cursor, event.tiredness) ||
            !NextByte(cursor, event.sleepiness) || !NextInt(cursor, event.cause, 0, 3))
            return false;
        if (count == 41) {
            std::int32_t detail = 0;
            // The full 32-bit range is allowed. The lowest value is written as a subtraction
            // because 2147483648 does not fit an int literal.
            if (!NextInt(cursor, detail, -2147483647 - 1, 2147483647))
                return false;
            event.causeDetail = detail;
        }
        for (auto& output : event.outputsAtInterrupt) {
            if (!NextByte(cursor, output))
                return false;
        }
        return NextText(cursor, event.lastDbgmMessage, 95) && NextText(cursor, event.scriptExcerpt, 63);
    }
    default:
        return false;
    }
}

// Works out the reason after ReadBody has failed, from the state it left behind: the same cursor
// and the partly filled event must be passed on unchanged. Only reinforcement records get a
// specific reason.
std::string BodyRejection(char kind, const FieldListCursor& cursor, const Event& event) {
    if (kind != 'R')
        return "Invalid, unsupported, or truncated C2 event record";
    if (cursor.fields.size() != 25)
        return "Reinforcement field count " + std::to_string(cursor.fields.size()) + ", expected 25";
    // The cursor position is tested first because oldStw and newStw mean nothing when reading
    // stopped before them. A bad value in an earlier field leaves the cursor short of the end and
    // gets the general message below.
    if (cursor.AtEnd() && event.oldStw == event.newStw)
        return "oldSTW equals newSTW";
    return "Invalid C2 reinforcement field value";
}

} // namespace

bool NextUnsigned(FieldListCursor& cursor, std::uint32_t& value) {
    std::string_view field;
    if (!TakeField(cursor, field))
        return false;
    const auto parsed = ParseDecimalUnsigned(field);
    if (!parsed)
        return false;
    value = *parsed;
    return true;
}

// The range is inclusive at both ends. A field that does not parse leaves `value` untouched, while
// one out of range has already overwritten it: "300" read through NextByte stores 300 and returns
// false.
bool NextInt(FieldListCursor& cursor, std::int32_t& value, std::int32_t min, std::int32_t max) {
    std::string_view field;
    if (!TakeField(cursor, field))
        return false;
    const auto parsed = ParseDecimalInt(field);
    if (!parsed)
        return false;
    value = *parsed;
    return value >= min && value <= max;
}

bool NextByte(FieldListCursor& cursor, std::int32_t& value) {
    return NextInt(cursor, value, 0, 255);
}

// Four fields in the signed 16-bit range. Reading stops at the first bad one, with the earlier
// array entries already replaced.
bool NextShortQuad(FieldListCursor& cursor, std::array<std::int32_t, 4>& values) {
    for (auto& value : values) {
        if (!NextInt(cursor, value, -32768, 32767))
            return false;
    }
    return true;
}

bool NextText(FieldListCursor& cursor, std::string& text, std::size_t maximumLength) {
    if (cursor.AtEnd())
        return false;
    // Looks at the field without TakeField, since an overlong text must not be consumed. An empty
    // field is valid and clears `text`.
    const std::string_view field = cursor.fields[cursor.index];
    if (field.size() > maximumLength)
        return false;
    text.assign(field);
    ++cursor.index;
    return true;
}

// Consumes nine fields: three lobe/neuron pairs, alternating, then motor, reinforcer and amount.
// With `withPhase` a tenth follows. Event records pass false, which matches their 12 fields
// including the header.
bool NextInstinctFields(FieldListCursor& cursor, InstinctFields& fields, bool withPhase) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (!NextInt(cursor, fields.sourceLobes[i], 0, 255) ||
            !NextInt(cursor, fields.sourceNeurons[i], 0, 4095))
            return false;
    }
    if (!NextByte(cursor, fields.motor) || !NextByte(cursor, fields.reinforcer) ||
        !NextByte(cursor, fields.amount))
        return false;
    if (withPhase) {
        std::int32_t phase = 0;
        if (!NextInt(cursor, phase, -2147483647 - 1, 2147483647))
            return false;
        fields.phase = phase;
    }
    return true;
}

void RejectEventRecord(EventStreamDiagnostics* diagnostics, std::string_view line, std::string_view message) {
    if (diagnostics == nullptr)
        return;
    const std::string_view kept = line.substr(0, MaxEventRecordBytes);
    ++diagnostics->rejectedRecords;
    diagnostics->lastRejectedRecord.assign(kept);
    diagnostics->lastRejectError.assign(message);
    // Tests the raw line instead of a parsed kind, because a record can be dropped before its
    // header is read. "R|" alone has too few fields for a header and still counts as a rejected
    // reinforcement.
    if (line.size() >= 2 && line[0] == 'R' && line[1] == '|') {
        ++diagnostics->rejectedReinforcements;
        diagnostics->lastRejectedReinforcement.assign(kept);
        diagnostics->lastReinforcementError.assign(message);
    }
}

bool ParseEventStream(std::string_view& text, std::vector<Event>& events, std::string& error,
                      EventStreamDiagnostics* diagnostics) {
    // The empty test must come first, as back() needs at least one character. A carriage return
    // fails the whole stream, since lines are split at line feeds alone.
    if (text.empty() || text.size() > MaxEventStreamBytes || text.find('\0') != std::string_view::npos ||
        text.find('\r') != std::string_view::npos || text.back() != '|') {
        error = "Invalid C2 event stream framing";
        return false;
    }
    // A reply of "|" alone becomes empty here and succeeds with no events, which replaces the
    // caller's list by an empty one.
    text.remove_suffix(1);
    std::vector<std::string_view> lines;
    bool truncated = false;
    if (!text.empty()) {
        // A complete reply ends in a line feed and "|". Removing that last line feed before the
        // split keeps it from producing an extra empty line, which would be counted as a rejected
        // record.
        if (text.back() == '\n') {
            text.remove_suffix(1);
            lines = SplitFields(text, '\n');
        } else {
            // The engine's reply limit cut the last line short: keep the complete lines only.
            truncated = true;
            // With "first\nsec" left, only "first" is kept. Without any line feed the single cut
            // line is discarded, and the stream still succeeds with no events.
            const std::size_t lastFeed = text.rfind('\n');
            if (lastFeed == std::string_view::npos) {
                text = text.substr(0, 0);
            } else {
                text = text.substr(0, lastFeed);
                lines = SplitFields(text, '\n');
            }
        }
    }
    if (lines.size() > MaxEventStreamLines) {
        error = "C2 event stream exceeds the engine ring size";
        return false;
    }
    // Recorded only after the last check that can fail the stream, so a failure leaves the
    // diagnostics alone. The cut line raises truncatedReplies but not rejectedRecords.
    if (truncated && diagnostics != nullptr) {
        ++diagnostics->truncatedReplies;
        diagnostics->lastRejectError = "Engine reply cut the final event record short";
    }

    std::vector<Event> accepted;
    accepted.reserve(lines.size());
    // The sequence of the last line whose header was valid, whether or not its body was accepted.
    // It is empty until the first such line, which may therefore start at any number.
    std::optional<std::uint32_t> previous;
    for (const std::string_view line : lines) {
        if (line.empty()) {
            RejectEventRecord(diagnostics, line, "Empty C2 event record");
            continue;
        }
        if (line.size() > MaxEventRecordBytes) {
            RejectEventRecord(diagnostics, line, "Oversized C2 event record");
            continue;
        }
        const std::vector<std::string_view> fields = SplitFields(line, '|');
        if (fields.size() < 3 || fields[0].size() != 1) {
            RejectEventRecord(diagnostics, line, "Invalid C2 event header");
            continue;
        }
        Event event;
        event.kind = fields[0][0];
        FieldListCursor cursor{fields, 1};
        // The signed difference keeps the order across wrap-around: 0 after 4294967295 gives 1 and
        // passes, a repeated number gives 0 and fails, and 5 after 7 gives -2 and fails.
        if (!NextUnsigned(cursor, event.sequence) || !NextUnsigned(cursor, event.tick) ||
            (previous && static_cast<std::int32_t>(event.sequence - *previous) <= 0)) {
            RejectEventRecord(diagnostics, line, "Invalid C2 event sequence");
            continue;
        }
        // Set before the body is read, so a record dropped for its body still moves the sequence
        // on, and a later line repeating its number is rejected.
        previous = event.sequence;
        // The AtEnd test catches fields that ReadBody left unread, so a record passes only when
        // every field was used.
        if (!ReadBody(event.kind, cursor, event) || !cursor.AtEnd()) {
            RejectEventRecord(diagnostics, line, BodyRejection(event.kind, cursor, event));
            continue;
        }
        // Copies the line, because the views point into the caller's buffer and the event may
        // outlive it.
        event.text.assign(line);
        accepted.push_back(std::move(event));
    }
    events = std::move(accepted);
    error.clear();
    return true;
}

} // namespace C2Details
