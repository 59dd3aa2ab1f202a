// Small brains with dendrites for the tests of the Brain tab's lines, pathways, connections and menu:
// lobes of chosen sizes and tokens, dendrites given by their ends and weight, and a seeded brain of
// 1,000 neurons with any number of dendrites for the benchmark.
#pragma once

#include "engine/model/C2DetailsCapture.h"
#include "engine/model/EngineSnapshot.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace DendriteFixtures {

// Builds brain snapshots in memory so that tests need no running engine. Brain comes first and
// makes the lobes and neurons; Attach and Inspect then write dendrites into that same snapshot.
// Dendrites name their ends by zero-based lobe and neuron numbers, in the order the lobes were
// passed to Brain, and nothing here checks that those numbers exist. SeededBrain runs the same
// steps with generated numbers.
struct LobeSpec {
    std::string token;
    // Zero or less gives a lobe without neurons, because the filling loop then never runs.
    int neurons;
};

inline std::shared_ptr<EngineSnapshot> Brain(GameKind game, std::initializer_list<LobeSpec> lobes) {
    auto s = std::make_shared<EngineSnapshot>();
    s->game = game;
    s->status = SnapshotStatus::CreatureData;
    s->brain.valid = true;
    // The game is stored on the snapshot and again on its brain, so a test that changes one must
    // change the other to keep them equal.
    s->brain.game = game;
    for (const LobeSpec& spec : lobes) {
        BrainLobe lobe;
        lobe.token = spec.token;
        lobe.name = wxString::FromUTF8(spec.token.c_str());
        for (int n = 0; n < spec.neurons; ++n) {
            BrainNeuron neuron;
            neuron.index = n;
            // Only the classic games get an explicit zero output and state; for other games the
            // neuron keeps its default values.
            if (IsClassicGame(game)) {
                neuron.output = 0;
                neuron.state = 0;
            }
            lobe.neurons.push_back(neuron);
        }
        s->brain.lobes.push_back(std::move(lobe));
    }
    return s;
}

inline BrainConnection Dendrite(int sl, int sn, int tl, int tn, float weight = 0.5f, int group = 0) {
    BrainConnection d;
    d.sourceLobe = sl;
    d.sourceNeuron = sn;
    d.destinationLobe = tl;
    d.destinationNeuron = tn;
    d.group = group;
    // Slot 0 alone carries the given weight and the other slots are zero. LineRecordsTest relies
    // on this when it switches to measure 3 and expects no strength.
    d.weights.fill(0.0f);
    d.weights[0] = weight;
    d.sourceStateMask = 1;
    // The mask and its flag are set together; a caller that wants another mask overwrites only the
    // mask, as SeededBrain does.
    d.hasSourceStateMask = true;
    return d;
}

// Attaches the dendrites as a capture of the whole brain (level 2), or of `lobes` (level 1).
inline void Attach(EngineSnapshot& s, std::vector<BrainConnection> dendrites,
                   std::optional<std::vector<std::int32_t>> lobes = std::nullopt, std::string note = {}) {
    auto c = std::make_shared<BrainConnections>();
    c->connections = std::move(dendrites);
    c->requestedLobes = lobes;
    c->note = std::move(note);
    // The scope depends on whether a list was passed, not on its content: an empty list still
    // gives LobeTracts, and only nullopt gives AllTracts.
    s.inspection.request.connections = lobes ? ConnectionsScope::LobeTracts : ConnectionsScope::AllTracts;
    s.connections = std::move(c);
}

// The record names only the source end; the receiving neuron is the lobe and neuron given to
// Inspect.
inline C2Details::DendriteRecord Classic(int sourceLobe, int sourceNeuron, int strength, int stw = 0,
                                         int ltw = 0, int susc = 0) {
    C2Details::DendriteRecord r;
    r.sourceLobe = sourceLobe;
    r.sourceNeuron = sourceNeuron;
    r.strength = strength;
    r.shortTermWeight = stw;
    r.longTermWeight = ltw;
    r.susceptibility = susc;
    return r;
}

// Stores the inspected dendrites of one Creatures 1 or 2 neuron.
inline void Inspect(EngineSnapshot& s, int lobe, int neuron, std::vector<C2Details::DendriteRecord> type0,
                    std::vector<C2Details::DendriteRecord> type1 = {}) {
    // Works on a copy of the existing capture, so details of other neurons survive repeated calls
    // and holders of the old pointer see no change. A second call for the same neuron replaces its
    // first.
    auto details = s.classicDetails ? std::make_shared<C2Details::Capture>(*s.classicDetails)
                                    : std::make_shared<C2Details::Capture>();
    C2Details::NeuronDetail detail;
    detail.dendrites[0] = std::move(type0);
    detail.dendrites[1] = std::move(type1);
    details->neuronDetails[{lobe, neuron}] = detail;
    s.classicDetails = details;
}

// 1,000 neurons in ten lobes of 100 and `count` dendrites with seeded ends and weights.
inline std::shared_ptr<EngineSnapshot> SeededBrain(std::size_t count, std::uint32_t seed = 3) {
    auto s = Brain(GameKind::Creatures3, {{"driv", 100},
                                          {"verb", 100},
                                          {"noun", 100},
                                          {"visn", 100},
                                          {"smel", 100},
                                          {"stim", 100},
                                          {"comb", 100},
                                          {"attn", 100},
                                          {"decn", 100},
                                          {"move", 100}});
    std::uint32_t state = seed;
    // A linear congruential generator that relies on unsigned wraparound. The low 8 bits are
    // dropped because they repeat with short periods, which the small remainders taken below would
    // show.
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (auto& lobe : s->brain.lobes)
        for (auto& neuron : lobe.neurons)
            for (float& v : neuron.values)
                v = static_cast<float>(next() % 3) - 1.0f;
    std::vector<BrainConnection> dendrites;
    dendrites.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        BrainConnection d = Dendrite(static_cast<int>(next() % 10), static_cast<int>(next() % 100),
                                     static_cast<int>(next() % 10), static_cast<int>(next() % 100),
                                     static_cast<float>(static_cast<int>(next() % 20001) - 10000) / 10000.0f,
                                     static_cast<int>(i % 30));
        d.weights[1] = static_cast<float>(next() % 1000) / 1000.0f;
        d.sourceStateMask = static_cast<std::uint8_t>(next() & 0xFF);
        dendrites.push_back(d);
    }
    Attach(*s, std::move(dendrites));
    return s;
}

} // namespace DendriteFixtures
