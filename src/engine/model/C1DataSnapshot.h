#pragma once
// The parsed Creatures 1 creature record, filled by the Creatures 1 reader and read by the brain
// builder, the creature part and the tabs. Plain value; copies are deep.

#include "engine/model/C2MonitorSnapshot.h"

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

// An agent the creature relates to: the one it attends to (ATTN) or the one carrying it (TCAR).
// Absent (`present` false) when the game gave handle 0.
struct AgentRef {
    bool present = false;
    std::int32_t family = 0;
    std::int32_t genus = 0;
    std::int32_t species = 0;
    std::int32_t category = -1; // the agent's `neid` when its family is not 0, else -1
    std::int32_t handle = 0;

    bool operator==(const AgentRef&) const = default;
};
using Attention = AgentRef;
using Carrier = AgentRef;

// The creature's line of the game's overview table: its own words for age, pregnancy, life force
// and health (UTF-8, as received), and where it is.
struct Overview {
    bool present = false;
    std::string name;
    std::int32_t sex = -1; // 1 male, 2 any other value the game gave
    std::string ageText;
    std::string pregnancyText;
    std::string lifeForceText;
    std::string healthText;
    std::int32_t room = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const Overview&) const = default;
};

// Which game world the reading came from, as the game's CAOS socket described itself. An unidentified
// world (no socket answered, over OLE automation) has an empty name and process id 0.
struct WorldIdentity {
    std::string name;
    std::int32_t processId = 0;
    bool identified = false;

    bool operator==(const WorldIdentity&) const = default;
};

// The cell the brain view selected, read in detail.
struct NeuronDetail {
    std::int32_t lobe = 0;
    std::int32_t neuron = 0;
    NeuronRecord cell;

    bool operator==(const NeuronDetail&) const = default;
};

struct Snapshot {
    std::string worldName;
    std::int32_t worldProcessId = 0; // of the world's socket server; 0 when unidentified
    bool worldIdentified = false;
    std::string worldKey;         // the first text of the creature's identity
    std::int32_t engineBuild = 0; // `vrsn`
    std::string moniker;
    std::uint32_t objectPointer = 0; // the creature's handle in the game; never 0 in a usable record
    std::int32_t family = 0;
    std::int32_t genus = 0; // classifier genus
    std::int32_t species = 0;
    bool selected = false;       // selected in the game
    std::int32_t lifeStage = 0;  // CAGE, 0 to 7
    std::int32_t ageMinutes = 0; // CAMN
    std::uint8_t dead = 0;
    std::uint8_t asleep = 0;
    std::int32_t highestDrive = 0; // DRV!
    std::int32_t childMoniker = 0; // BABY: the unborn child's moniker number; 0 when not pregnant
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
    bool hasDendriteSums = false;       // the neuron records carry the five sums (the cells were read)
    bool cellsOverCommandLimit = false; // reading the cells would have taken too many commands
    std::optional<NeuronDetail> neuronDetail;
    std::int32_t brainReads = 0; // brain reads made for this snapshot

    bool operator==(const Snapshot&) const = default;
};

} // namespace C1Data
