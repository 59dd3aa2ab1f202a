#include "engine/reader/LocusRead.h"

#include <charconv>

#include "engine/model/FieldCursor.h"
#include "engine/reader/EngineReader.h"

namespace {

std::string Decimal(std::int32_t value) {
    char buffer[16];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

} // namespace

std::string LocusScript(const GuardIdentity& guard, const LocusQuery& locus) {
    std::string script = IdentityGuardScript(guard);
    script += "outs \"QLLOCUS1|\"\n";
    script += CaosNumberField("loci " + Decimal(locus.type) + " " + Decimal(locus.organ) + " " +
                              Decimal(locus.tissue) + " " + Decimal(locus.id));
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
    if (reply.size() < 9 || !cursor.ConsumePrefix("QLLOCUS1|") || !cursor.NextFloat(value) ||
        !cursor.NextInt(tick) || tick < inspectionTick || !cursor.Empty()) {
        body.locusError = "Invalid locus reply";
        return;
    }
    body.locusValue = value;
    body.locusTick = tick;
    body.locusError.clear();
}
