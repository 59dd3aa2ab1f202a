// Brains and lines for the brain map's tests and benchmark: a Creatures 3 norn brain in the stand-in
// game's arrangement (15 lobes, 992 neurons, lobes at their own grid positions), a Creatures 2 brain
// without grid positions (flowed), the norn's dendrites as map lines, and a fixed measure.
#pragma once

#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/brain/BrainMapTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace BrainFixtures {

// A small linear congruential generator: the same numbers on every machine.
class Numbers {
public:
    explicit Numbers(std::uint32_t seed) : state_(seed) {}
    std::uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    float Unit() { return static_cast<float>(Next() % 20001) / 10000.0f - 1.0f; } // -1 .. 1
    float Share() { return static_cast<float>(Next() % 10001) / 10000.0f; }       // 0 .. 1

private:
    std::uint32_t state_;
};

struct LobeShape {
    const char* token;
    const char* name;
    int x, y, width, height;
    int red, green, blue;
};

inline const LobeShape kNornLobes[] = {
    {"driv", "Drive", 2, 2, 20, 1, 255, 128, 128},
    {"verb", "Verb", 2, 6, 14, 1, 128, 255, 128},
    {"noun", "Noun", 2, 10, 40, 1, 128, 128, 255},
    {"visn", "Vision", 2, 14, 40, 1, 200, 200, 64},
    {"smel", "Smell", 2, 18, 40, 1, 64, 200, 200},
    {"sitn", "Situation", 2, 22, 9, 1, 200, 64, 200},
    {"detl", "Detail", 2, 26, 11, 1, 160, 96, 32},
    {"resp", "Response", 2, 30, 20, 1, 32, 160, 96},
    {"prox", "Proximity", 2, 34, 20, 1, 96, 32, 160},
    {"stim", "Stimulus source", 2, 38, 40, 1, 220, 160, 40},
    {"forf", "Friend or foe", 2, 42, 36, 1, 40, 220, 160},
    {"comb", "Combination", 48, 8, 32, 20, 180, 180, 180},
    {"attn", "Attention", 86, 10, 40, 1, 255, 200, 0},
    {"decn", "Decision", 86, 20, 14, 1, 0, 200, 255},
    {"move", "Motion", 86, 30, 8, 1, 120, 120, 255},
};

inline std::shared_ptr<EngineSnapshot> NornBrain(std::uint32_t seed = 7) {
    auto snapshot = std::make_shared<EngineSnapshot>();
    snapshot->game = GameKind::Creatures3;
    snapshot->status = SnapshotStatus::CreatureData;
    snapshot->brain.valid = true;
    snapshot->brain.game = GameKind::Creatures3;
    Numbers numbers(seed);
    for (const LobeShape& shape : kNornLobes) {
        BrainLobe lobe;
        lobe.token = shape.token;
        lobe.name = shape.name;
        lobe.hasPlacement = true;
        lobe.x = shape.x;
        lobe.y = shape.y;
        lobe.width = shape.width;
        lobe.height = shape.height;
        lobe.hasColour = true;
        lobe.red = shape.red;
        lobe.green = shape.green;
        lobe.blue = shape.blue;
        const int count = shape.width * shape.height;
        for (int n = 0; n < count; ++n) {
            BrainNeuron neuron;
            neuron.index = n;
            neuron.input = numbers.Unit() * 0.5f;
            for (float& value : neuron.values)
                value = numbers.Unit();
            lobe.neurons.push_back(neuron);
        }
        lobe.winner = static_cast<std::int32_t>(numbers.Next() % static_cast<std::uint32_t>(count));
        lobe.neurons[static_cast<std::size_t>(lobe.winner)].winner = true;
        snapshot->brain.lobes.push_back(std::move(lobe));
    }
    // A few neurons carry labels, as the label files give them.
    SetNeuronName(snapshot->brain.lobes[13], 0, "quiescent");
    SetNeuronName(snapshot->brain.lobes[13], 1, "push");
    SetNeuronName(snapshot->brain.lobes[13], 2, "pull");
    SetNeuronName(snapshot->brain.lobes[0], 0, "pain");
    SetNeuronName(snapshot->brain.lobes[0], 1, "hunger for protein");
    return snapshot;
}

// The stand-in norn's tracts: every input lobe feeds the combination lobe (8 dendrites per source
// neuron) and some feed attention and decision; 5,600 dendrites in all. Larger counts repeat the
// pattern with other destinations.
inline std::vector<BrainView::BrainMapLine> NornLines(const EngineSnapshot& brain, std::size_t count,
                                                      std::uint32_t seed = 11) {
    struct Link {
        int from, to, perSource;
    };
    std::vector<Link> links;
    for (int input = 0; input <= 10; ++input)
        links.push_back({input, 11, 8});
    for (int input : {0, 2, 3, 4, 8, 9, 10})
        links.push_back({input, 12, 2});
    links.push_back({11, 12, 2});
    links.push_back({11, 13, 2});
    for (int input : {0, 1, 5, 6, 7})
        links.push_back({input, 13, 1});
    for (const Link& link :
         std::initializer_list<Link>{{12, 14, 1}, {3, 14, 1}, {4, 14, 1}, {13, 14, 1}, {12, 13, 1}})
        links.push_back(link);
    Numbers numbers(seed);
    std::vector<BrainView::BrainMapLine> lines;
    lines.reserve(count);
    for (std::uint32_t round = 0; lines.size() < count; ++round) {
        for (const Link& link : links) {
            const int sources =
                static_cast<int>(brain.brain.lobes[static_cast<std::size_t>(link.from)].neurons.size());
            const int targets =
                static_cast<int>(brain.brain.lobes[static_cast<std::size_t>(link.to)].neurons.size());
            const int total = sources * link.perSource;
            for (int d = 0; d < total && lines.size() < count; ++d) {
                BrainView::BrainMapLine line;
                line.sourceLobe = link.from;
                line.sourceNeuron = d / link.perSource % sources;
                line.targetLobe = link.to;
                line.targetNeuron = static_cast<std::int32_t>(
                    (static_cast<long long>(d) * 7 + d / link.perSource * 13 + round * 5) % targets);
                const float weight = numbers.Unit();
                line.strength = weight < 0 ? -weight : weight;
                line.negative = weight < 0;
                lines.push_back(line);
            }
        }
    }
    return lines;
}

inline std::shared_ptr<EngineSnapshot> Creatures2Brain(std::uint32_t seed = 5) {
    auto snapshot = std::make_shared<EngineSnapshot>();
    snapshot->game = GameKind::Creatures2;
    snapshot->status = SnapshotStatus::CreatureData;
    snapshot->brain.valid = true;
    snapshot->brain.game = GameKind::Creatures2;
    struct Shape {
        const char* name;
        int count;
    };
    const Shape shapes[] = {{"Perception", 112}, {"Drive", 16},     {"Source", 40},
                            {"Verb", 16},        {"Noun", 40},      {"General Sense", 32},
                            {"Decision", 16},    {"Attention", 40}, {"Concept", 640}};
    Numbers numbers(seed);
    int lobeNumber = 0;
    for (const Shape& shape : shapes) {
        BrainLobe lobe;
        lobe.token = "c2:" + std::to_string(lobeNumber++);
        lobe.name = shape.name;
        for (int n = 0; n < shape.count; ++n) {
            BrainNeuron neuron;
            neuron.index = n;
            const int output = numbers.Next() % 3 == 0 ? static_cast<int>(numbers.Next() % 256) : 0;
            const int state = static_cast<int>(numbers.Next() % 256);
            neuron.output = output;
            neuron.state = state;
            neuron.values[0] = state / 255.0f;
            neuron.values[1] = output / 255.0f;
            lobe.neurons.push_back(neuron);
        }
        lobe.winner = static_cast<std::int32_t>(numbers.Next() % static_cast<std::uint32_t>(shape.count));
        lobe.neurons[static_cast<std::size_t>(lobe.winner)].winner = true;
        snapshot->brain.lobes.push_back(std::move(lobe));
    }
    return snapshot;
}

// Every character `charWidth` pixels wide, text `charHeight` high, one DIP one pixel.
class FixedMeasure : public BrainView::MapMeasure {
public:
    explicit FixedMeasure(int charWidth = 6, int charHeight = 12, double scale = 1.0)
        : charWidth_(charWidth), charHeight_(charHeight), scale_(scale) {}
    int FromDIP(int value) const override { return static_cast<int>(value * scale_ + 0.5); }
    wxSize SmallTextExtent(const wxString& text) const override {
        return wxSize(static_cast<int>(text.length()) * charWidth_, charHeight_);
    }
    int SmallCharHeight() const override { return charHeight_; }
    bool SmallPartialExtents(const wxString& text, std::vector<int>& widths) const override {
        widths.clear();
        for (std::size_t i = 1; i <= text.length(); ++i)
            widths.push_back(static_cast<int>(i) * charWidth_);
        return true;
    }

private:
    int charWidth_;
    int charHeight_;
    double scale_;
};

} // namespace BrainFixtures
