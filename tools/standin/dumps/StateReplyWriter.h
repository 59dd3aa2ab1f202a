// Writes the reply of the Creatures 3 / Docking Station state script as an engine writes it: the
// optional tract part, the creature's core state from "QLSTATE1|" to "ENDCORE|", every lobe dump and
// "ENDQLSNAP1". Numbers are written in the C locale's form whatever the process locale.
#pragma once

#include "standin/dumps/BrainDumpWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace StandinDumps {

// One creature's state as the state script reports it, in the script's field order. The defaults
// make a valid, living adult creature with no target and nothing carried.
struct CreatureState {
    std::string worldName = "Test World";
    std::string moniker = "001-alba-4kq2v-x9y8z-abcde-fghij";
    std::string name = "Alba";
    std::int32_t agent = 1001;
    std::int32_t worldTick = 123456;
    std::int32_t paused = 0;
    std::int32_t communityEdition = 0;
    std::int32_t invoCapable = 1;
    std::int32_t involuntary = -1;
    std::int32_t attention = 0;
    std::int32_t decision = 0;
    std::int32_t highestDrive = 0;
    std::int32_t ageStage = 2;
    std::int32_t ageTicks = 50000;
    std::int32_t dead = 0;
    std::int32_t asleep = 0;
    std::int32_t dreaming = 0;
    std::int32_t unconscious = 0;
    std::int32_t zombie = 0;
    std::int32_t mind = 1;
    std::int32_t motor = 1;
    std::int32_t direction = 0;
    std::int32_t expression = 0;
    std::int32_t reach = 0;
    std::int32_t instincts = 0;
    std::int32_t target = 0;
    std::int32_t targetFamily = 0;
    std::int32_t targetGenus = 0;
    std::int32_t targetSpecies = 0;
    std::int32_t scriptFamily = -1;
    std::int32_t scriptGenus = -1;
    std::int32_t scriptSpecies = -1;
    std::int32_t scriptEvent = -1;
    std::int32_t carrying = 0;
    std::int32_t carriedFamily = 0;
    std::int32_t carriedGenus = 0;
    std::int32_t carriedSpecies = 0;
    std::array<float, 20> drives{};
    std::array<float, 256> chemicals{};
    std::int32_t sex = 1;
    std::int32_t targetAgent = 0;
    std::int32_t carriedAgent = 0;
    std::int32_t biologicalGenus = 1;
};

// Number of fields of the core state, markers included.
constexpr std::size_t kStateCoreFieldCount = 319;

// The core state's fields one by one, each as written (a number with its "|", a counted string, or a
// marker): element k - 1 is field k, from the marker "QLSTATE1|" (1) to "ENDCORE|" (319). Tests
// replace single fields and join the rest.
std::vector<std::string> StateCoreFields(const CreatureState& state);
std::string JoinFields(const std::vector<std::string>& fields);
std::string WriteStateCore(const CreatureState& state);

// A counted string ("5:hello") and a number field ("12|").
std::string CountedString(const std::string& bytes);
std::string NumberField(std::int32_t value);
std::string NumberField(float value);

// The whole state reply. With tract indices, the reply starts with the tract part: "QLLINKS1|", the
// world tick, the tract dumps in the order given, "ENDLINKS|" and the world tick again.
std::string WriteStateReply(const CreatureState& state, const Brain& brain, DumpVersion version,
                            const std::vector<int>& tractIndices = {});

} // namespace StandinDumps
