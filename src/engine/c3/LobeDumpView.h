// A lobe dump read in one pass: its header is checked and kept as a view into the reply, then each
// neuron record is checked and handed on while its bytes are in the cache, so that the lobe batch
// builds its neurons straight from the reply without reading a dump twice or keeping an intermediate
// list.
#pragma once

#include "engine/c3/DumpBytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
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

// One neuron record, decoded once its checks passed.
struct LobeDumpRecord {
    float input = 0.0f;
    std::array<float, 8> states{};
};

// Every check of the lobe dump format that comes before its neurons, in order, with the message of the
// first that fails; fills `view` on success. Nothing in `view` is sized: the neuron count has been
// checked against the dump's length.
bool CheckLobeDumpHeader(std::string_view dump, std::int32_t version, LobeDumpView& view, std::string& error);

// Checks neuron record h (its id must be h, its input and states finite) and decodes it. Returns the
// message of the first check that fails, or null.
inline const char* ReadLobeDumpNeuron(const char* record, std::size_t h, LobeDumpRecord& out) {
    std::uint32_t bits[10];
    for (std::size_t i = 0; i < 10; ++i)
        bits[i] = DumpBytes::ReadUInt32(record + 4 * i);
    if (bits[1] != h)
        return "Lobe dump neuron IDs do not match their positions.";
    if (!DumpBytes::FiniteBits(bits[0]))
        return "Lobe dump contains a non-finite neuron input.";
    // Tested all at once: a state with its exponent bits all ones in any of the eight.
    bool finite = true;
    for (std::size_t s = 0; s < 8; ++s)
        finite &= DumpBytes::FiniteBits(bits[2 + s]);
    if (!finite)
        return "Lobe dump contains a non-finite neuron state.";
    out.input = DumpBytes::FloatFromBits(bits[0]);
    for (std::size_t s = 0; s < 8; ++s)
        out.states[s] = DumpBytes::FloatFromBits(bits[2 + s]);
    return nullptr;
}

// The whole dump in one pass, with the checks in the format's order: the header, then each neuron as
// it is read, then the initialisation flag. `start(view)` runs once the header has passed, before the
// first neuron, to size the caller's list; `take(h, record)` receives each neuron after its checks.
// On failure the error text holds the first failing check's message; what `take` received is the
// caller's to drop.
template <typename Start, typename Take>
bool ReadLobeDump(std::string_view dump, std::int32_t version, LobeDumpView& view, std::string& error,
                  Start&& start, Take&& take) {
    if (!CheckLobeDumpHeader(dump, version, view, error))
        return false;
    start(static_cast<const LobeDumpView&>(view));
    LobeDumpRecord record;
    for (std::size_t h = 0; h < view.neuronCount; ++h) {
        if (const char* message = ReadLobeDumpNeuron(view.Neuron(h), h, record)) {
            error = message;
            return false;
        }
        take(h, static_cast<const LobeDumpRecord&>(record));
    }
    if (version == 1 && static_cast<unsigned char>(*view.end) > 1) {
        error = "Lobe dump has an invalid initialization flag.";
        return false;
    }
    return true;
}
