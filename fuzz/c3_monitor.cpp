// The monitor reply parsers over arbitrary bytes: the event batch, each section, and a monitor reply
// read section after section as the reader does. Nothing may read past the input, and a success must
// leave a cursor inside it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/monitor/MonitorCapture.h"
#include "engine/monitor/MonitorEvents.h"
#include "engine/monitor/MonitorSections.h"

namespace {

void Check(const FieldCursor& cursor, const FieldCursor& start) {
    if (cursor.Data() < start.Data() ||
        cursor.Data() + cursor.Remaining() != start.Data() + start.Remaining())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FieldCursor start(reinterpret_cast<const char*>(data), size);
    std::string error;

    {
        FieldCursor cursor = start;
        C3Monitor::EventBatch batch;
        if (C3Monitor::ParseMonitorEvents(cursor, batch, error)) {
            Check(cursor, start);
            if (batch.events.size() + batch.rejected == 0 && batch.firstSequence != 0)
                __builtin_trap();
            C3Monitor::Capture capture;
            C3Monitor::AccumulateEvents(capture, batch);
            C3Monitor::AccumulateEvents(capture, batch);
        }
    }
    {
        FieldCursor cursor = start;
        C3Monitor::ChemicalLedger ledger;
        if (C3Monitor::ParseChemicalLedger(cursor, ledger, error))
            Check(cursor, start);
    }
    {
        FieldCursor cursor = start;
        C3Monitor::InstinctQueue queue;
        if (C3Monitor::ParseInstinctQueue(cursor, queue, error))
            Check(cursor, start);
    }
    {
        FieldCursor cursor = start;
        std::vector<C3Monitor::DreamKnowledge> knowledge;
        if (C3Monitor::ParseDreamKnowledge(cursor, knowledge, error))
            Check(cursor, start);
    }
    // A payload of any kind: the first four bytes name it.
    if (size >= 4) {
        FieldCursor fields(reinterpret_cast<const char*>(data) + 4, size - 4);
        C3Monitor::Payload payload;
        C3Monitor::ParseMonitorEvent(fields, std::string_view(reinterpret_cast<const char*>(data), 4),
                                     payload);
    }
    // Sections in the reply's order, each from where the last one ended.
    {
        FieldCursor cursor = start;
        C3Monitor::ChemicalLedger ledger;
        C3Monitor::InstinctQueue queue;
        std::vector<C3Monitor::DreamKnowledge> knowledge;
        C3Monitor::EventBatch batch;
        if (C3Monitor::ParseChemicalLedger(cursor, ledger, error) &&
            C3Monitor::ParseInstinctQueue(cursor, queue, error) &&
            C3Monitor::ParseDreamKnowledge(cursor, knowledge, error) &&
            C3Monitor::ParseMonitorEvents(cursor, batch, error))
            Check(cursor, start);
    }
    return 0;
}
