// The event texts and both event-log exports over whatever the monitor parsers accept: the first
// byte chooses the Creatures 3 / Docking Station monitor batch or the Creatures 1 or 2 event stream
// (and which game names it), the rest is the reply. Every event is summarised, listed and exported;
// each text must be valid and each export must end its last row.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "describe/C2EventTexts.h"
#include "describe/C3EventTexts.h"
#include "describe/EventLogCsv.h"
#include "engine/classic/DetailCapture.h"
#include "engine/classic/EventStream.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/EngineSnapshot.h"
#include "engine/monitor/MonitorCapture.h"
#include "engine/monitor/MonitorEvents.h"
#include "labels/Utf8.h"

namespace {

void CheckExport(const std::string& csv) {
    if (csv.size() < 2 || csv.compare(csv.size() - 2, 2, "\r\n") != 0 || !DecodeUtf8(csv))
        __builtin_trap();
}

void MonitorBatch(std::string_view reply) {
    FieldCursor cursor(reply.data(), reply.size());
    C3Monitor::EventBatch batch;
    std::string error;
    if (!C3Monitor::ParseMonitorEvents(cursor, batch, error))
        return;
    auto capture = std::make_shared<C3Monitor::Capture>(CreatureIdentity{"world", "moniker", 1});
    C3Monitor::AccumulateEvents(*capture, batch);
    EngineSnapshot snapshot;
    snapshot.monitorCapture = capture;
    for (const auto& event : capture->events) {
        (void)Describe::C3EventSummary(*snapshot.catalogue, event->payload);
        (void)Describe::C3EventFieldRows(*snapshot.catalogue, *event);
        (void)Describe::C3EventAgentIds(*event);
    }
    std::ostringstream out;
    if (!Describe::ExportC3EventsCsv(out, snapshot))
        __builtin_trap();
    CheckExport(out.str());
}

void ClassicStream(std::string_view reply, GameKind game) {
    std::vector<C2Details::Event> events;
    std::string error;
    auto capture = std::make_shared<C2Details::Capture>();
    if (!C2Details::ParseEventStream(reply, events, error, &capture->diagnostics))
        return;
    C2Details::BuildEventRecords(*capture, events, true);
    auto creature = std::make_shared<C2Monitor::Snapshot>();
    creature->game = game;
    EngineSnapshot snapshot;
    snapshot.game = game;
    snapshot.creatureRecord = creature;
    snapshot.classicDetails = capture;
    for (const auto& event : capture->events) {
        (void)Describe::C2EventSummary(game, capture.get(), *event);
        (void)Describe::C2EventFieldRows(game, capture.get(), *event);
    }
    std::ostringstream out;
    if (!Describe::ExportC2EventsCsv(out, snapshot))
        __builtin_trap();
    CheckExport(out.str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0:
        MonitorBatch(reply);
        break;
    case 1:
        ClassicStream(reply, GameKind::Creatures1);
        break;
    default:
        ClassicStream(reply, GameKind::Creatures2);
        break;
    }
    return 0;
}
