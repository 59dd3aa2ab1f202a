// A lobe dump checked in place: its header fields and where its neuron records start, so that the
// lobe batch can build its neurons straight from the reply bytes without an intermediate list.
#pragma once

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

    // Record h of the dump, which has been checked to hold id h and finite values.
    const char* Neuron(std::size_t h) const { return neurons + 40 * h; }
};

// Every check of the lobe dump format, in order, with the message of the first that fails.
bool CheckLobeDump(std::string_view dump, std::int32_t version, LobeDumpView& view, std::string& error);
