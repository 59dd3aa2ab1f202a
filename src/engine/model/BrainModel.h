// The brain of the selected creature in one shape for all three games: lobes with their placement,
// colour, winner and neurons, and the perception map of Creatures 1 and 2. The views read only this,
// never a game's own replies.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "engine/model/Vocabulary.h"

// One neuron as the views read it, without its name (a lobe keeps the names of its neurons, see
// below) so that a brain of tens of thousands of neurons is made and copied as plain numbers.
struct BrainNeuron {
    // Provided rather than implicit so that making a neuron runs only the initialisers below: an
    // implicit one would first clear the whole record, and a brain makes tens of thousands per capture.
    BrainNeuron() {}
    // A Creatures 3 neuron, made in place from what its dump holds.
    BrainNeuron(std::int32_t index, float input, const std::array<float, 8>& values, bool winner)
        : index(index), input(input), values(values), winner(winner) {}
    // A neuron made by `write(neuron)`, which overwrites all of it: how a reader makes neurons in
    // bulk from records laid out nearly as they are, with a few wide stores each.
    template <typename Write> BrainNeuron(std::in_place_t, Write&& write) { write(*this); }

    std::int32_t index = 0; // position in the lobe
    float input = 0.0f;     // Creatures 3 only
    // Creatures 3: state variables 0 to 7. Creatures 1 and 2: state / 255, output / 255, then zeros.
    std::array<float, 8> values{};
    std::optional<std::int16_t> output; // Creatures 1 and 2: the raw output byte
    std::optional<std::int16_t> state;  // Creatures 1 and 2: the raw state byte
    bool winner = false;

    friend bool operator==(const BrainNeuron&, const BrainNeuron&) = default;
};

// The names of a lobe's neurons by index: the catalogue's entries (Creatures 3 / Docking Station) or
// the label files' names (Creatures 1 and 2). One list serves every snapshot read with the same
// catalogue, so a reading shares it rather than makes it. It may be shorter than the lobe: a neuron
// past its end, or with an empty entry, has no name of its own. Equal when the names are.
struct NeuronNames {
    std::shared_ptr<const std::vector<wxString>> list;

    friend bool operator==(const NeuronNames& a, const NeuronNames& b) {
        if (a.list == b.list)
            return true;
        const std::size_t size = a.list ? a.list->size() : 0;
        if (size != (b.list ? b.list->size() : 0))
            return false;
        return size == 0 || *a.list == *b.list;
    }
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
    NeuronNames neuronNames;          // read through NeuronEntryName and ShownNeuronName
    // Creatures 1, when the capture carries them: one per neuron, by index, of the type 0 dendrite
    // count, then the type 0 sums of susceptibility, short-term weight, long-term weight and strength.
    // Empty otherwise.
    std::vector<std::array<std::int32_t, 5>> dendriteSummaries;

    friend bool operator==(const BrainLobe&, const BrainLobe&) = default;
};

// The lobe's own name for its neuron `neuron`: the catalogue's or the label files' entry, empty when
// it has none (or `neuron` is not one of the lobe's).
const wxString& NeuronEntryName(const BrainLobe& lobe, std::int32_t neuron);
// The name a view shows for the lobe's neuron `neuron`: its own name, else "Neuron %d" with the index,
// as every view numbers a neuron without a name.
wxString ShownNeuronName(const BrainLobe& lobe, std::int32_t neuron);
// Gives the lobe's neuron `neuron` (0 or more) a name of its own. The names of other lobes or
// snapshots that shared the lobe's list keep theirs.
void SetNeuronName(BrainLobe& lobe, std::int32_t neuron, wxString name);
// The Creatures 1 dendrite sums of the lobe's neuron `neuron`, null when the capture carried none.
const std::array<std::int32_t, 5>* DendriteSummary(const BrainLobe& lobe, std::int32_t neuron);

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
