#pragma once
// The parsed Creatures 1 creature record, filled by the Creatures 1 reader and read by the brain
// builder and the creature part. Plain value; copies are deep.

#include "engine/classic/C2Monitor.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace C1Data {

// One neuron record of 24 bytes: output, state, then five 32-bit type 0 dendrite sums.
struct NeuronRecord {
    std::uint8_t output = 0;
    std::uint8_t state = 0;
    std::int32_t dendriteCount = 0;
    std::int32_t susceptibilitySum = 0;
    std::int32_t shortTermWeightSum = 0;
    std::int32_t longTermWeightSum = 0;
    std::int32_t strengthSum = 0;

    bool operator==(const NeuronRecord&) const = default;
};

// The attended agent (ATTN).
struct Attention {
    bool present = false;
    std::int32_t family = 0;
    std::int32_t genus = 0;
    std::int32_t species = 0;
    std::int32_t category = -1;

    bool operator==(const Attention&) const = default;
};

// The agent carrying the creature (TCAR).
struct Carrier {
    bool present = false;
    std::int32_t family = 0;
    std::int32_t genus = 0;
    std::int32_t species = 0;

    bool operator==(const Carrier&) const = default;
};

// The creature's line of the game's overview table: its own words for age, pregnancy, life force
// and health (UTF-8, as received), and where it is.
struct Overview {
    bool present = false;
    std::string name;
    std::int32_t sex = -1;
    std::string ageText;
    std::string pregnancyText;
    std::string lifeForceText;
    std::string healthText;
    std::int32_t room = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const Overview&) const = default;
};

struct Snapshot {
    std::string worldName;
    std::string moniker;
    std::uint32_t objectPointer = 0; // the creature's identity; never 0 in a usable record
    std::int32_t genus = 0;          // classifier genus
    bool selected = false;           // selected in the game
    std::int32_t lifeStage = 0;      // CAGE, 0 to 7
    std::int32_t ageMinutes = 0;     // CAMN
    std::uint8_t dead = 0;
    std::uint8_t asleep = 0;
    std::int32_t highestDrive = 0; // DRV!
    std::int32_t boundsLeft = 0;   // POSL, POST, POSR, POSB
    std::int32_t boundsTop = 0;
    std::int32_t boundsRight = 0;
    std::int32_t boundsBottom = 0;
    std::int32_t worldTimeMinutes = 0; // the world clock: HOUR × 60 + MINS
    Attention attention;
    Carrier carrier;
    std::array<std::uint8_t, 16> drives{};
    std::array<std::uint8_t, 256> chemicals{};
    Overview overview;
    std::vector<std::vector<NeuronRecord>> lobes;
    std::optional<std::vector<C2Monitor::LobeGeometry>> lobeLayout;
    bool hasDendriteSums = false; // the neuron records carry the five sums

    bool operator==(const Snapshot&) const = default;
};

} // namespace C1Data
