// The brain of the selected creature in one shape for all three games: lobes with their placement,
// colour, winner and neurons, and the perception map of Creatures 1 and 2. The views read only this,
// never a game's own replies.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "engine/model/Vocabulary.h"

struct BrainNeuron {
    // Provided rather than implicit so that making a neuron runs only the initialisers below: an
    // implicit one would first clear the whole record, and a brain makes tens of thousands per capture.
    BrainNeuron() {}

    std::int32_t index = 0; // position in the lobe
    // The game's or the label files' name. Creatures 3 / Docking Station: the catalogue's entry, empty
    // when it has none (a view that shows a neuron says "Neuron %d" then).
    wxString name;
    float input = 0.0f; // Creatures 3 only
    // Creatures 3: state variables 0 to 7. Creatures 1 and 2: state / 255, output / 255, then zeros.
    std::array<float, 8> values{};
    bool winner = false;
    std::optional<std::int32_t> output; // Creatures 1 and 2: the raw output byte
    std::optional<std::int32_t> state;  // Creatures 1 and 2: the raw state byte
    // Creatures 1, when the capture carries it: type 0 dendrite count, then the type 0 sums of
    // susceptibility, short-term weight, long-term weight and strength.
    std::optional<std::array<std::int32_t, 5>> dendriteSummary;

    friend bool operator==(const BrainNeuron&, const BrainNeuron&) = default;
};

struct BrainLobe {
    // Creatures 3: the four-letter tag; Creatures 2 and 1: "c2:" or "c1:" and the lobe number.
    std::string token;
    wxString name;
    std::int32_t winner = -1; // index of the winning neuron, -1 for none
    bool hasPlacement = false;
    std::int32_t x = 0; // grid column and row of the top-left cell
    std::int32_t y = 0;
    std::int32_t width = 0; // in cells
    std::int32_t height = 0;
    // Creatures 3 only, as the engine reports it; views clamp to 0..255 when drawing.
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    bool hasColour = false;
    std::vector<BrainNeuron> neurons; // in index order

    friend bool operator==(const BrainLobe&, const BrainLobe&) = default;
};

// A mapped cell says that this neuron of lobe 0 mirrors neuron `neuron` of lobe `lobe`.
struct PerceptionCell {
    std::int32_t lobe = 0;
    std::int32_t neuron = 0;
    bool mapped = false;

    friend bool operator==(const PerceptionCell&, const PerceptionCell&) = default;
};

struct BrainModel {
    bool valid = false; // a builder has filled the model
    GameKind game = GameKind::Creatures3;
    // The position in this list is the lobe number used by commands, connections and selections.
    std::vector<BrainLobe> lobes;
    // Creatures 1 and 2: one cell per neuron of lobe 0; empty for Creatures 3.
    std::vector<PerceptionCell> perceptionMap;

    friend bool operator==(const BrainModel&, const BrainModel&) = default;
};
