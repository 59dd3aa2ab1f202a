#pragma once
// Every dendrite of a Creatures 1 brain in one gated macro: per lobe a loop of `dde: mden` over its
// neurons, both dendrite types, each lobe closed by its own section marker. The macro is sized against
// the engine's limits before it is sent, from the neuron counts of the layout and the dendrite counts
// of the lobe properties the capture read.

#include "engine/classic/DetailSections.h"
#include "engine/model/BrainConnections.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace C1Connections {

// The gated macro, or false with the reason when a lobe's properties are unknown or the macro or its
// reply would be over the engine's limits.
bool BuildMacro(std::int32_t handle, const std::vector<std::int32_t>& lobeSizes,
                const std::map<std::int32_t, C2Details::LobeMetadata>& lobeDetails, std::string& macro,
                std::string& error);

// The dendrites of the reply, ordered by destination lobe, neuron and type; false with the reason.
bool ParseReply(std::string_view reply, const std::vector<std::int32_t>& lobeSizes,
                std::vector<BrainConnection>& connections, std::string& error);

} // namespace C1Connections
