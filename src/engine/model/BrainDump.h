// Records decoded from the engine's binary brain dumps: the brain specification (`brn: dmpb`), one
// lobe dump per lobe (`brn: dmpl`) and one tract dump per tract (`brn: dmpt`). Plain values; the
// parsers that check and fill them live beside the reader that sends the dump commands.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The brain specification: the dump version and the size of every lobe and tract dump, which the
// reader needs to cut the lobe and tract dumps out of one reply.
struct BrainSpecification {
    std::int32_t version = 0; // 0 for dump version 1.0, 1 for version 1.1
    // Sizes of each dump in lobe (tract) order, without the dump's 9-byte trailer.
    std::vector<std::uint64_t> lobeDumpSizes;
    std::vector<std::uint64_t> tractDumpSizes;
    // The sizes were converted from the compact form some engines report into the full form.
    bool normalised = false;

    friend bool operator==(const BrainSpecification&, const BrainSpecification&) = default;
};

struct LobeDumpNeuron {
    std::int32_t id = 0;
    float input = 0.0f;
    std::array<float, 8> states{};

    friend bool operator==(const LobeDumpNeuron&, const LobeDumpNeuron&) = default;
};

// One decoded lobe dump. The rule area and initialisation flag are checked by the parser, not kept.
struct LobeDump {
    std::int32_t lobeId = 0;
    std::int32_t winner = -1; // -1 when no neuron wins
    std::string token;        // exactly the dump's four tag bytes
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    std::vector<LobeDumpNeuron> neurons;

    friend bool operator==(const LobeDump&, const LobeDump&) = default;
};

// One end of a tract.
struct TractLobeRef {
    std::int32_t lobe = 0; // lobe number in the current brain
    std::int32_t firstNeuron = 0;
    std::int32_t lastNeuron = 0;
    // The dump keeps only the low byte of this count; it is shown as such, never used as a size.
    std::int32_t countLowByte = 0;

    friend bool operator==(const TractLobeRef&, const TractLobeRef&) = default;
};

namespace BrainDump {

struct Dendrite {
    std::int32_t id = 0; // its position in the tract
    std::int32_t sourceNeuron = 0;
    std::int32_t destinationNeuron = 0;
    std::array<float, 8> weights{};

    friend bool operator==(const Dendrite&, const Dendrite&) = default;
};

// One decoded tract dump. The reader keeps tracts in shared, immutable lists.
struct Tract {
    std::int32_t tractId = 0;     // 0..254
    std::int32_t updateOrder = 0; // 0 or more
    TractLobeRef source;
    TractLobeRef destination;
    std::array<std::uint8_t, 2> connectionFlags{}; // each 0 or 1
    // The dendrite and neuron counts are the engine's own (not recovered from a compact size).
    bool exactCounts = false;
    std::optional<bool> initialised; // dump version 1.1 only
    // Bit n set when the tract's rules read state variable n of the source neuron.
    std::uint8_t sourceStateMask = 0;
    std::vector<Dendrite> dendrites; // in id order

    friend bool operator==(const Tract&, const Tract&) = default;
};

} // namespace BrainDump
