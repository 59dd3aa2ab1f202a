// The small texts the pages of the Creatures 3 / Docking Station Learning tab share: lobes and
// neurons of the captured brain by token and number, tract titles, and the number forms of weights,
// amounts and counters.
#pragma once

#include <wx/string.h>

#include <cstdint>

struct EngineSnapshot;
namespace BrainDump {
struct Tract;
}

namespace C3Learning {

// The lobe's token, or the bare number for an index outside the captured brain.
wxString LobeTokenText(const EngineSnapshot& snapshot, std::int32_t lobe);
// "visn->attn (3)".
wxString TractTitle(const EngineSnapshot& snapshot, const BrainDump::Tract& tract);
// "attn 3", "decn 2: push" for a neuron with a name of its own, "Lobe 40 neuron 1" outside the brain.
wxString TractNeuronText(const EngineSnapshot& snapshot, std::int32_t lobe, std::int32_t neuron);

// "%+.4f" and "%.4f" of a 32-bit value.
wxString FormatSignedAmount(double value);
wxString FormatWeight(double value);
// "%llu".
wxString FormatCount(std::uint64_t value);

} // namespace C3Learning
