/*
 * Reads one locus with a guarded script and accepts the reply only when it is complete and not
 * older than the body inspection; otherwise just the body's locus error is set.
 */
#include "engine/reader/LocusRead.h"

#include <charconv>

#include "engine/model/FieldCursor.h"
#include "engine/reader/EngineReader.h"

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

namespace {} // namespace

std::string LocusScript(const GuardIdentity& guard, const LocusQuery& locus) {
    std::string script = IdentityGuardScript(guard);
    script += "outs \"QLLOCUS1|\"\n";
    script += CaosNumberField("loci " + DecimalText(locus.type) + " " + DecimalText(locus.organ) + " " +
                              DecimalText(locus.tissue) + " " + DecimalText(locus.id));
    script += CaosNumberField("wtik");
    script += ChangedTail();
    return script;
}

void ReadLocus(CreatureConnection::IConnection& connection, const GuardIdentity& guard,
               const LocusQuery& locus, std::int32_t inspectionTick, BodyInspection& body) {
    std::string reply;
    int status = 0;
    if (!connection.Execute(LocusScript(guard, locus), reply, status)) {
        body.locusError = EngineReader::TransportErrorText(connection);
        return;
    }
    // The guard's reply is told apart from a bad status first, so that a changed world is not
    // reported as a missing locus.
    if (reply == kChangedReply) {
        body.locusError = "Creature or world changed while reading the locus";
        return;
    }
    if (status != 0) {
        body.locusError = "The creature has no such locus";
        return;
    }
    FieldCursor cursor(reply);
    float value = 0.0f;
    std::int32_t tick = 0;
    // With an inspection at tick 500, a reply from 499 is rejected and one from 500 accepted.
    // Bytes left after the tick also make it invalid.
    if (reply.size() < 9 || !cursor.ConsumePrefix("QLLOCUS1|") || !cursor.NextFloat(value) ||
        !cursor.NextInt(tick) || tick < inspectionTick || !cursor.Empty()) {
        body.locusError = "Invalid locus reply";
        return;
    }
    // Stored only once both fields have passed, so a bad reply never leaves half a value.
    body.locusValue = value;
    body.locusTick = tick;
    body.locusError.clear();
}
