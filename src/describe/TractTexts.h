// Texts for one end of a tract of a Creatures 3 / Docking Station brain dump, as the Connections tab
// shows it: the end's neuron range, and the dendrites-per-neuron count with what the dump's single
// byte of it can and cannot tell.
#pragma once

#include <wx/string.h>

#include <cstdint>

#include "engine/model/BrainDump.h"

namespace Describe {

// Passed as the lobe's neuron count when the end's lobe is not in the captured brain: nothing clips.
inline constexpr std::int32_t kUnknownLobeNeurons = 2147483647;

// "0 to 9 (10 neurons)", or with ", clipped to the lobe's 40 neurons" when the range runs past the lobe.
wxString NeuronRangeText(const TractLobeRef& end, std::int32_t lobeNeurons);

// The chosen end's count byte with a note on what it may stand for. The range counts are the number
// of neurons of each end's range, clipped to its lobe.
wxString DumpCountNote(const BrainDump::Tract& tract, bool destination, std::int32_t sourceRangeNeurons,
                       std::int32_t destinationRangeNeurons);

} // namespace Describe
