// The brains of the stand-in's creatures: a norn's (15 lobes, about 1,000 neurons, 30 tracts with
// thousands of dendrites, so that dumps have the sizes a game's have) and a large one for benchmarks.

#include "standin/world/World.h"

namespace Standin {
namespace {

using StandinDumps::Brain;
using StandinDumps::Dendrite;
using StandinDumps::Lobe;
using StandinDumps::LobeRef;
using StandinDumps::SvEntry;
using StandinDumps::Tract;

struct LobeLayout {
    const char* token;
    int x, y, width, height;
    int red, green, blue;
};

// Inputs on the left, the combination lobe in the middle, attention and decision on the right.
const LobeLayout nornLobes[] = {
    {"driv", 2, 2, 20, 1, 255, 128, 128},  {"verb", 2, 6, 14, 1, 128, 255, 128},
    {"noun", 2, 10, 40, 1, 128, 128, 255}, {"visn", 2, 14, 40, 1, 200, 200, 64},
    {"smel", 2, 18, 40, 1, 64, 200, 200},  {"sitn", 2, 22, 9, 1, 200, 64, 200},
    {"detl", 2, 26, 11, 1, 160, 96, 32},   {"resp", 2, 30, 20, 1, 32, 160, 96},
    {"prox", 2, 34, 20, 1, 96, 32, 160},   {"stim", 2, 38, 40, 1, 220, 160, 40},
    {"forf", 2, 42, 36, 1, 40, 220, 160},  {"comb", 48, 8, 32, 20, 180, 180, 180},
    {"attn", 86, 10, 40, 1, 255, 200, 0},  {"decn", 86, 20, 14, 1, 0, 200, 255},
    {"move", 86, 30, 8, 1, 120, 120, 255},
};

int Count(const Lobe& lobe) {
    return lobe.width * lobe.height;
}

Lobe MakeLobe(int id, const LobeLayout& layout, std::mt19937& random) {
    Lobe lobe;
    lobe.id = id;
    lobe.token = layout.token;
    lobe.x = layout.x;
    lobe.y = layout.y;
    lobe.width = layout.width;
    lobe.height = layout.height;
    lobe.red = layout.red;
    lobe.green = layout.green;
    lobe.blue = layout.blue;
    // Keeps its state, then adds the input (the usual shape of a lobe's update rule).
    lobe.rules[0][0] = SvEntry{1, 0, 0, 0.0f};
    lobe.rules[1][0] = SvEntry{3, 1, 0, 0.0f};
    lobe.rules[1][1] = SvEntry{16, 1, 1, 0.5f};
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    lobe.neurons.resize(static_cast<std::size_t>(Count(lobe)));
    for (auto& neuron : lobe.neurons) {
        neuron.input = unit(random) * 0.5f;
        for (float& state : neuron.states) {
            state = unit(random);
        }
    }
    lobe.winner = 0;
    return lobe;
}

// `perSource` dendrites from each source neuron to destination neurons spread over the destination lobe.
Tract MakeTract(int id, const Brain& brain, int from, int to, int perSource, std::mt19937& random) {
    const Lobe& source = brain.lobes[static_cast<std::size_t>(from)];
    const Lobe& destination = brain.lobes[static_cast<std::size_t>(to)];
    Tract tract;
    tract.id = id;
    tract.updateOrder = id;
    tract.source = LobeRef{from, 0, Count(source) - 1, static_cast<std::uint8_t>(Count(source) & 0xFF)};
    tract.destination =
        LobeRef{to, 0, Count(destination) - 1, static_cast<std::uint8_t>(Count(destination) & 0xFF)};
    tract.connectionFlags = {1, 0};
    // Reads the source neuron's state 0 and strengthens the weight towards it.
    tract.updateRule[0] = SvEntry{3, 1, 0, 0.0f};
    tract.updateRule[1] = SvEntry{16, 1, 1, 0.1f};
    tract.initialisationRule[0] = SvEntry{16, 0, 0, 0.25f};
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const int sourceCount = Count(source);
    const int destinationCount = Count(destination);
    const int total = std::min(65025, sourceCount * perSource);
    tract.dendrites.reserve(static_cast<std::size_t>(total));
    for (int d = 0; d < total; ++d) {
        Dendrite dendrite;
        dendrite.sourceNeuron = d / perSource % sourceCount;
        dendrite.destinationNeuron = static_cast<std::int32_t>(
            (static_cast<long long>(d) * 7 + d / perSource * 13) % destinationCount);
        for (float& weight : dendrite.weights) {
            weight = unit(random);
        }
        tract.dendrites.push_back(dendrite);
    }
    return tract;
}

} // namespace

Brain MakeNornBrain(std::mt19937& random) {
    Brain brain;
    int id = 0;
    for (const LobeLayout& layout : nornLobes) {
        brain.lobes.push_back(MakeLobe(id++, layout, random));
    }
    const int comb = 11;
    const int attn = 12;
    const int decn = 13;
    const int move = 14;
    struct Link {
        int from, to, perSource;
    };
    // Every input lobe feeds the combination lobe and attention; the combination lobe decides.
    std::vector<Link> links;
    for (int input = 0; input <= 10; ++input) {
        links.push_back({input, comb, 8});
    }
    for (int input : {0, 2, 3, 4, 8, 9, 10}) {
        links.push_back({input, attn, 2});
    }
    links.push_back({comb, attn, 2});
    links.push_back({comb, decn, 2});
    for (int input : {0, 1, 5, 6, 7}) {
        links.push_back({input, decn, 1});
    }
    links.push_back({attn, move, 1});
    links.push_back({3, move, 1});
    links.push_back({4, move, 1});
    links.push_back({decn, move, 1});
    links.push_back({attn, decn, 1});
    int tractId = 0;
    for (const Link& link : links) {
        brain.tracts.push_back(MakeTract(tractId++, brain, link.from, link.to, link.perSource, random));
    }
    return brain;
}

Brain MakeLargeBrain(std::mt19937& random) {
    Brain brain;
    for (int i = 0; i < 64; ++i) {
        char token[5] = {'b', static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10), 'x', '\0'};
        const LobeLayout layout{token, (i % 8) * 45, (i / 8) * 30, 40, 25, 40 + i * 3, 200 - i * 2, 128};
        brain.lobes.push_back(MakeLobe(i, layout, random));
    }
    // 32 tracts of 20,000 dendrites each.
    for (int t = 0; t < 32; ++t) {
        brain.tracts.push_back(MakeTract(t, brain, t * 2, t * 2 + 1, 20, random));
    }
    return brain;
}

} // namespace Standin
