#pragma once
// The monitor sections of the Creatures 1 and 2 capture as records: goal table, neuron fields,
// dendrites, lobe metadata, instinct queue, sleep state, chemical injections and agent classifiers.
// Their parsers are engine/classic/DetailSections.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/C2DetailsEvent.h"
#include "engine/model/Vocabulary.h"

namespace C2Details {

constexpr std::size_t GoalCategories = 40;
constexpr std::size_t GoalDrives = 17;

// Row = object category, column = drive; values are unsigned decimals stored in the 32 bits.
using GoalTable = std::array<std::array<std::int32_t, GoalDrives>, GoalCategories>;

struct NeuronFields {
    GameKind game = GameKind::None;
    std::int32_t state = 0;
    std::int32_t output = 0;
    std::int32_t threshold = 0;
    std::int32_t type0Input = 0;
    std::int32_t type1Input = 0;
    std::int32_t andType0 = 0;
    std::int32_t andType1 = 0;
    std::array<std::int32_t, 6> chem{};
    std::int32_t leakIn = 0;
    std::int32_t leakOut = 0;
    std::int32_t type0Dendrites = 0;
    std::int32_t type1Dendrites = 0;
    std::int32_t wtaDisabled = 0;
    std::int32_t exclusiveGroup = 0;

    bool operator==(const NeuronFields&) const = default;
};

struct DendriteRecord {
    std::int32_t sourceLobe = 0; // -1: a loose dendrite
    std::int32_t sourceNeuron = 0;
    std::int32_t anchorColumn = 0;
    std::int32_t anchorRow = 0;
    std::optional<std::int32_t> proximity;
    std::int32_t strength = 0;
    std::int32_t shortTermWeight = 0;
    std::int32_t longTermWeight = 0;
    std::int32_t susceptibility = 0;

    bool operator==(const DendriteRecord&) const = default;
};

// One dendrite type of a lobe: sourceLobe, spread, fanWidth, migration, and for Creatures 2
// wiring and extendedFanWidth.
using DendriteTypeMetadata = std::array<std::int32_t, 6>;

struct LobeMetadata {
    GameKind game = GameKind::None;
    std::int32_t neuronCount = 0;
    std::int32_t dendriteCount = 0;
    std::int32_t activeNeurons = 0;
    std::int32_t activity = 0;
    std::array<std::int32_t, 2> looseLocus{};
    std::array<std::int32_t, 6> chemicalReceptors{};
    std::int32_t threshold = 0;
    std::int32_t leakage = 0;
    std::int32_t restState = 0;
    std::int32_t flags = 0;
    DendriteTypeMetadata type0{};
    DendriteTypeMetadata type1{};

    bool operator==(const LobeMetadata&) const = default;
};

struct InstinctQueue {
    std::int32_t pending = 0;
    std::int32_t dreamCountdown = 0;
    std::vector<InstinctFields> entries;

    bool operator==(const InstinctQueue&) const = default;
};

struct SleepState {
    bool asleep = false;
    std::int32_t scriptOffset = 0;
    std::int32_t scriptLine = 0;
    std::string lastDbgmMessage;
    std::string scriptExcerpt;
    std::int32_t restScript = 0; // 41 voluntary rest, 69 involuntary nap, 0 awake

    bool operator==(const SleepState&) const = default;
};

struct InjectionRecord {
    std::uint32_t tick = 0;
    std::int32_t chemical = 0;
    std::int32_t change = 0;
    std::int32_t concentration = 0;
    std::int32_t source = 0;
    std::int32_t sourceDetail1 = 0;
    std::int32_t sourceDetail2 = 0;

    bool operator==(const InjectionRecord&) const = default;
};

struct UnidClass {
    std::int32_t family = 0;
    std::int32_t genus = 0;
    std::int32_t species = 0;
    bool known = false;

    bool operator==(const UnidClass&) const = default;
};

} // namespace C2Details
