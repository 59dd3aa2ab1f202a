// The dendrites read for a captured brain. Published as a shared, immutable record beside the
// snapshot's brain model, so successive snapshots share it while it does not change.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct BrainConnection {
    std::int32_t sourceLobe = 0;
    std::int32_t sourceNeuron = 0;
    std::int32_t destinationLobe = 0;
    std::int32_t destinationNeuron = 0;
    // Creatures 3: the tract number; Creatures 1 and 2: the dendrite type (0 or 1).
    std::int32_t group = 0;
    std::array<float, 8> weights{};
    // Creatures 3: bit n set when the tract's rules read state variable n of the source neuron.
    std::uint8_t sourceStateMask = 0;
    bool hasSourceStateMask = false;

    friend bool operator==(const BrainConnection&, const BrainConnection&) = default;
};

// Views treat a record with an empty `note` and a `worldTick` as complete; a `note` is shown to the
// user instead of the dendrites.
struct BrainConnections {
    std::vector<BrainConnection> connections;
    // Creatures 3: the requested lobes (ascending) when the tracts were chosen by lobe; absent when
    // all tracts or none were asked for. A lobe missing from the list was not asked for.
    std::optional<std::vector<std::int32_t>> requestedLobes;
    std::vector<std::int32_t> tracts; // Creatures 3: the tracts whose dendrites were read
    std::optional<std::int32_t> worldTick;
    std::string note; // why dendrites are missing or incomplete; empty when complete

    friend bool operator==(const BrainConnections&, const BrainConnections&) = default;
};
