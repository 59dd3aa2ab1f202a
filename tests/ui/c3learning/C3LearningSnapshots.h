// Snapshots of a small Creatures 3 brain for the Learning tab's tests: four lobes (visn, comb, attn,
// decn), a catalogue that names drives, categories, chemicals and actions, a learning capture with
// one migrating tract and its neighbours, and monitor events of every learning-signal kind.
#pragma once

#include "engine/model/C3MonitorCapture.h"
#include "engine/model/EngineSnapshot.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace C3LearningTest {

// Lobe indexes of the brain.
inline constexpr std::int32_t kVisn = 0;
inline constexpr std::int32_t kComb = 1;
inline constexpr std::int32_t kAttn = 2;
inline constexpr std::int32_t kDecn = 3;
// The migrating tract, visn->comb.
inline constexpr std::int32_t kMigratingTract = 3;

std::shared_ptr<const Catalogue> MakeCatalogue(bool migrationParameters = true);

// A creature with the brain and the catalogue, no inspection and no monitor.
EngineSnapshot CreatureReading();

BrainDump::Dendrite Dendrite(std::int32_t id, std::int32_t source, std::int32_t destination, float shortTerm,
                             float longTerm = 0.0f);
BrainDump::Tract Tract(std::int32_t id, std::int32_t from, std::int32_t to,
                       std::vector<BrainDump::Dendrite> dendrites);

// The neighbours of the migrating tract: comb 1 feeds attn 3 (named "Norn") and decn 2 (named "Push").
SharedTractList ContextTracts();

// A tract capture of the migrating tract with two dendrites: 0 visn 1 -> comb 1, 1 visn 2 -> comb 0.
EngineSnapshot TractSnapshot();

// Events, each with its capture index.
std::shared_ptr<const C3Monitor::Event> StimulusEvent(std::uint64_t index,
                                                      std::vector<std::int32_t> drivesBySlot);
std::shared_ptr<const C3Monitor::Event> InstinctEvent(std::uint64_t index, bool applied);
std::shared_ptr<const C3Monitor::Event> DriveEvent(std::uint64_t index);
std::shared_ptr<const C3Monitor::Event> RewardEvent(std::uint64_t index, bool punishment);
std::shared_ptr<const C3Monitor::Event> KnowledgeEvent(std::uint64_t index, std::uint32_t engineTick);
std::shared_ptr<const C3Monitor::Event> DecisionEvent(std::uint64_t index);

// A monitor capture of log `serial` holding the events.
std::shared_ptr<C3Monitor::Capture>
MonitorCapture(std::uint64_t serial, std::vector<std::shared_ptr<const C3Monitor::Event>> events);
// The creature snapshot with the monitor supported and the capture.
EngineSnapshot MonitorSnapshot(std::shared_ptr<const C3Monitor::Capture> capture);

inline std::shared_ptr<const EngineSnapshot> Share(EngineSnapshot snapshot) {
    return std::make_shared<const EngineSnapshot>(std::move(snapshot));
}

} // namespace C3LearningTest
