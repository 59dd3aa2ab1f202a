// Event logs and snapshots of a Creatures 1 or 2 creature for the Events tab's tests and benchmark.
#pragma once

#include "engine/model/C2DetailsCapture.h"
#include "engine/model/EngineSnapshot.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace EventsTest {

// An event of a kind with its sequence; its tick is ten times the sequence.
inline C2Details::EventPtr MakeEvent(char kind, std::uint32_t sequence) {
    C2Details::Event event;
    event.kind = kind;
    event.sequence = sequence;
    event.tick = sequence * 10;
    event.text = std::string(1, kind) + "|" + std::to_string(sequence);
    switch (kind) {
    case 'S':
        event.sourceCategory = 4;
        event.sourceId = 501;
        event.stimulus = 26;
        break;
    case 'T':
        event.fromCategory = 4;
        event.toCategory = 5;
        event.fromId = 501;
        event.toId = 502;
        break;
    case 'R':
        event.lobe = 6;
        event.neuron = 3;
        event.linkedStimulus = sequence > 2 ? sequence - 2 : 0;
        event.linkedActionChange = 0;
        event.linkedAttentionShift = sequence > 1 ? sequence - 1 : 0;
        event.targetCategory = 4;
        event.targetId = 503;
        break;
    case 'P':
        event.triggerId = 504;
        event.triggerCategory = 7;
        break;
    default:
        break;
    }
    return std::make_shared<const C2Details::Event>(std::move(event));
}

// A capture of one creature holding the events whose kinds spell `kinds`, with sequences from `first`.
inline std::shared_ptr<C2Details::Capture> MakeCapture(const std::string& kinds, std::uint32_t first = 1,
                                                       const std::string& moniker = "001-norn") {
    auto capture = std::make_shared<C2Details::Capture>();
    capture->identity.worldName = "Albia";
    capture->identity.moniker = moniker;
    std::uint32_t sequence = first;
    for (const char kind : kinds)
        capture->events.push_back(MakeEvent(kind, sequence++));
    return capture;
}

inline std::shared_ptr<const EngineSnapshot>
ClassicSnapshot(std::shared_ptr<const C2Details::Capture> capture, GameKind game = GameKind::Creatures2) {
    auto snapshot = std::make_shared<EngineSnapshot>();
    snapshot->status = SnapshotStatus::CreatureData;
    snapshot->game = game;
    snapshot->engineBuild = game == GameKind::Creatures1 ? 6 : 45;
    snapshot->classicDetails = std::move(capture);
    snapshot->creature.valid = true;
    snapshot->creature.game = game;
    return snapshot;
}

} // namespace EventsTest
