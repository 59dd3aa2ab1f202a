// A lobe dump read in one pass: its header is checked and kept as a view into the reply, then each
// neuron record is checked and handed on while its bytes are in the cache, so that the lobe batch
// builds its neurons straight from the reply without reading a dump twice or keeping an intermediate
// list.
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

// One neuron record, decoded once its checks passed.
struct LobeDumpRecord {
    float input = 0.0f;
    std::array<float, 8> states{};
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

// The whole dump in one pass, with the checks in the format's order: the header, then the neurons,
// then the initialisation flag. `start(view)` runs once the header has passed, before the first
// neuron, to size the caller's list; `take(h, record)` receives each neuron as it is read. A faulty
// neuron fails the call after its lobe has been read, with the message of the first fault: what
// `take` received is then the caller's to drop.
template <typename Start, typename Take>
bool ReadLobeDump(std::string_view dump, std::int32_t version, LobeDumpView& view, std::string& error,
                  Start&& start, Take&& take) {
    if (!CheckLobeDumpHeader(dump, version, view, error))
        return false;
    start(static_cast<const LobeDumpView&>(view));
    // The neurons' checks leave a trace in `carry` and `ids` that is looked at once, after the lobe,
    // rather than a branch per value; only a lobe that holds a fault is gone through again, record by
    // record, for the first fault's message. Adding one to an exponent of all ones (an infinity or a
    // NaN) carries into the sign bit, and only then, so two values are tested in one 64-bit word; an
    // id equal to its position (below 65025) has no exponent bits, so it takes part harmlessly.
    constexpr std::uint64_t kExponents = 0x7F8000007F800000u;
    constexpr std::uint64_t kOnes = 0x0080000000800000u;
    std::uint64_t carry = 0;
    std::uint32_t ids = 0;
    for (std::size_t h = 0; h < view.neuronCount; ++h) {
        LobeDumpRecord record;
        const char* r = view.Neuron(h);
        const auto pair = [r](std::size_t k) {
            return (DumpBytes::ReadUInt32Pair(r + 8 * k) & kExponents) + kOnes;
        };
        carry |= pair(0) | pair(1) | pair(2) | pair(3) | pair(4);
        ids |= DumpBytes::ReadUInt32(r + 4) ^ static_cast<std::uint32_t>(h);
        std::uint32_t states[8];
        DumpBytes::ReadUInt32s(r + 8, states, 8);
        record.input = DumpBytes::FloatFromBits(DumpBytes::ReadUInt32(r));
        std::memcpy(record.states.data(), states, sizeof record.states);
        take(h, static_cast<const LobeDumpRecord&>(record));
    }
    std::uint32_t any = ids | static_cast<std::uint32_t>((carry & 0x8000000080000000u) != 0);
    if (any != 0) {
        for (std::size_t h = 0; h < view.neuronCount; ++h) {
            std::uint32_t bits[10];
            DumpBytes::ReadUInt32s(view.Neuron(h), bits, 10);
            if (const char* message = LobeDumpNeuronFault(bits, h)) {
                error = message;
                return false;
            }
        }
    }
    if (version == 1 && static_cast<unsigned char>(*view.end) > 1) {
        error = "Lobe dump has an invalid initialization flag.";
        return false;
    }
    return true;
}
