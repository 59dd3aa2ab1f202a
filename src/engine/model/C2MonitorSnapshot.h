#pragma once
// The parsed Creatures 1 and 2 creature reply and the smaller replies the readers store beside it
// (lobe layout, creature context, known objects, organs): records a snapshot carries and the tabs
// read. Plain values: copies are deep. The parsers that fill them are engine/classic/C2SnapshotReply.h
// and engine/classic/C2SmallReplies.h.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/Vocabulary.h"

namespace C2Monitor {

// One lobe's place on the brain grid and its dendrite geometry.
struct LobeGeometry {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t flags = 0; // bit 0: winner takes all
    std::int32_t sixth = 0;
    std::array<std::array<std::int32_t, 3>, 2> dendriteGeometry{}; // [type][value]
    std::optional<std::int32_t> perceptible;

    bool operator==(const LobeGeometry&) const = default;
};

struct C2CreatureContext {
    std::int32_t expression = 0;
    std::int32_t direction = 0;
    std::int32_t canReach = 0;
    std::int32_t attentionCategory = -1; // -1: the target is known by its agent id only
    std::int32_t targetFamily = 0;
    std::int32_t targetGenus = 0;
    std::int32_t targetSpecies = 0;
    std::uint32_t targetId = 0;
    std::int32_t carrierFamily = 0;
    std::int32_t carrierGenus = 0;
    std::int32_t carrierSpecies = 0;
    std::uint32_t carrierId = 0;

    bool operator==(const C2CreatureContext&) const = default;
};

// One slot of the known-object memory; slot k belongs to object category k.
struct KnownObject {
    std::uint32_t agentId = 0;
    std::int32_t lastEvent = 255; // 255: no event waiting
    std::int32_t magnitude = 0;
    std::int32_t lastX = -1; // -1: position unknown
    std::int32_t lastY = -1;
    std::uint8_t visible = 0;
    std::uint8_t seen = 0;

    bool operator==(const KnownObject&) const = default;
};

constexpr std::size_t KnownObjectSlots = 40;
using KnownObjects = std::array<KnownObject, KnownObjectSlots>;

struct C2Organ {
    std::int32_t organClass = -1; // -1: empty slot
    std::uint8_t functioning = 0;
    std::uint8_t lifeForce = 0;
    std::uint8_t energyAvailable = 0;

    bool operator==(const C2Organ&) const = default;
};

// One lobe of the creature reply: an output and a state byte per neuron, lists of equal length.
struct LobeBytes {
    std::vector<std::uint8_t> outputs;
    std::vector<std::uint8_t> states;

    bool operator==(const LobeBytes&) const = default;
};

// The parsed creature reply of Creatures 2 (game 2), also the context record of a Creatures 1
// creature on engines that answer the monitor commands (game 1). The members marked "reader" are
// filled by the readers; the parsers leave them at their defaults.
struct Snapshot {
    GameKind game = GameKind::None;
    std::string readerText;                      // reader
    std::array<std::int32_t, 2> readerNumbers{}; // reader
    std::string worldName;                       // reader
    std::string moniker;                         // reader
    std::int32_t agentId = 0;                    // reader; 1 or more in a usable record
    std::int32_t classifierGenus = 0;            // reader
    std::int32_t worldTick = 0;                  // reader
    std::int32_t engineBuild = 0;                // reader
    std::uint8_t paused = 0;                     // reader
    std::uint32_t counter = 0;
    std::int32_t ageTicks = 0;
    std::int32_t sex = 0;
    std::int32_t lifeStage = 0;
    std::int32_t ageMinutes = 0; // reader
    bool hasAgeMinutes = false;  // reader
    std::uint8_t dead = 0;
    std::uint8_t asleep = 0;
    std::uint8_t zombie = 0;
    std::int32_t unconscious = 0;
    std::int32_t dreaming = 0;
    std::int32_t instincts = 0;
    std::int32_t decision = 0;
    std::int32_t involuntary = -1;
    std::uint32_t attentionTargetId = 0;
    std::string name;
    std::array<std::uint8_t, 17> drives{};
    std::array<std::uint8_t, 256> chemicals{};
    std::vector<LobeBytes> lobes;
    std::optional<std::vector<LobeGeometry>> lobeLayout; // reader
    std::optional<C2CreatureContext> context;            // reader
    std::optional<KnownObjects> knownObjects;            // reader
    std::optional<std::vector<C2Organ>> organs;          // reader

    bool operator==(const Snapshot&) const = default;
};

} // namespace C2Monitor
