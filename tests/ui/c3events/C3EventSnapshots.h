// Monitor logs and snapshots of a Creatures 3 / Docking Station creature for the Events tab's tests and
// benchmark: events of chosen kinds with running numbers, in captures that stand for one log.
#pragma once

#include "engine/model/C3MonitorCapture.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/Catalogue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace C3EventsTest {

// An event of a payload kind (0 to 10) with its number in the log; ticks and sequence follow it.
inline std::shared_ptr<const C3Monitor::Event> MakeEvent(std::size_t kind, std::uint64_t id) {
    C3Monitor::Event event;
    event.id = id;
    event.sequence = static_cast<std::uint32_t>(id + 100);
    event.worldTick = static_cast<std::uint32_t>(id * 2);
    event.engineTick = static_cast<std::uint32_t>(id * 3);
    event.session = 1;
    switch (kind) {
    case 0: {
        C3Monitor::Stimulus stimulus;
        stimulus.stimulus = 3;
        stimulus.sourceAgent = 77;
        event.payload = stimulus;
        break;
    }
    case 1: {
        C3Monitor::Decision decision;
        decision.toAction = 2;
        decision.target = 88;
        event.payload = decision;
        break;
    }
    case 2: {
        C3Monitor::Attention attention;
        attention.fromAgent = 5;
        attention.target = 6;
        event.payload = attention;
        break;
    }
    case 3:
        event.payload = C3Monitor::Involuntary{};
        break;
    case 4:
        event.payload = C3Monitor::LifeState{1, 2, 0};
        break;
    case 5:
        event.payload = C3Monitor::Aged{1, 2};
        break;
    case 6:
        event.payload = C3Monitor::Instinct{};
        break;
    case 7:
        event.payload = C3Monitor::Knowledge{};
        break;
    case 8:
        event.payload = C3Monitor::Chemical{};
        break;
    case 9:
        event.payload = C3Monitor::Drive{};
        break;
    default:
        event.payload = C3Monitor::Reinforcement{};
        break;
    }
    return std::make_shared<const C3Monitor::Event>(std::move(event));
}

// A log (its serial) holding events with the numbers first..last, of kinds cycling through `kinds`
// (by number: event n is of kind kinds[n % size]).
inline std::shared_ptr<C3Monitor::Capture>
MakeLog(std::uint64_t serial, std::uint64_t first, std::uint64_t last,
        const std::vector<std::size_t>& kinds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
    auto capture = std::make_shared<C3Monitor::Capture>();
    capture->serial = serial;
    for (std::uint64_t id = first; id <= last && first != 0; ++id)
        capture->events.push_back(MakeEvent(kinds[id % kinds.size()], id));
    return capture;
}

inline std::shared_ptr<const EngineSnapshot>
MonitorSnapshot(std::shared_ptr<const C3Monitor::Capture> capture,
                std::shared_ptr<const Catalogue> catalogue) {
    auto snapshot = std::make_shared<EngineSnapshot>();
    snapshot->status = SnapshotStatus::CreatureData;
    snapshot->game = GameKind::Creatures3;
    snapshot->monitorSupported = true;
    snapshot->monitorCapture = std::move(capture);
    snapshot->catalogue = std::move(catalogue);
    snapshot->creature.valid = true;
    return snapshot;
}

} // namespace C3EventsTest
