// A lobe dump checked in place and kept as a view into the reply, so that the lobe batch builds its
// neurons straight from the reply's records without an intermediate list.
#pragma once

#include "engine/c3/DumpBytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

struct LobeDumpView {
    std::int32_t lobeId = 0;
    std::int32_t winner = -1;
    std::string_view token;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    std::size_t neuronCount = 0;
    const char* neurons = nullptr; // neuronCount records of 40 bytes: input, id, eight states
    const char* end = nullptr;     // what follows the neurons: version 1.1's initialisation flag

    const char* Neuron(std::size_t h) const { return neurons + 40 * h; }
};

// One neuron record in the reply, read where it lies: a receiver copies its values straight into
// its own neuron rather than through a decoded copy.
struct LobeDumpRecord {
    const char* bytes = nullptr;

    float Input() const { return DumpBytes::FloatFromBits(DumpBytes::ReadUInt32(bytes)); }
    // The eight states, into `out`.
    void States(float* out) const { DumpBytes::ReadFloats(bytes + 8, out, 8); }
};

// Every check of the lobe dump format that comes before its neurons, in order, with the message of the
// first that fails; fills `view` on success. Nothing in `view` is sized: the neuron count has been
// checked against the dump's length.
bool CheckLobeDumpHeader(std::string_view dump, std::int32_t version, LobeDumpView& view, std::string& error);

// The message of the first check that neuron record h fails: its id must be h, its input and then
// its states finite. Null when it passes.
inline const char* LobeDumpNeuronFault(const std::uint32_t (&bits)[10], std::size_t h) {
    if (bits[1] != h)
        return "Lobe dump neuron IDs do not match their positions.";
    if (!DumpBytes::FiniteBits(bits[0]))
        return "Lobe dump contains a non-finite neuron input.";
    for (std::size_t s = 0; s < 8; ++s)
        if (!DumpBytes::FiniteBits(bits[2 + s]))
            return "Lobe dump contains a non-finite neuron state.";
    return nullptr;
}

// Every check of the whole dump, in the format's order: the header, then the neurons, then the
// initialisation flag, with the message of the first that fails. On success `view` describes the
// dump and every neuron record is known to be sound, so that a caller builds its neurons from them
// in one pass with no check left to make.
bool CheckLobeDump(std::string_view dump, std::int32_t version, LobeDumpView& view, std::string& error);
