// The three ways the Creatures 1 and 2 Learning tab and the Behavior tab reach the rest of the
// program: the main window installs the same handler objects on both. An empty handler makes the
// action it serves do nothing.
#pragma once

#include <cstdint>
#include <functional>

namespace ClassicTabs {

// Opens one event of the Events tab by its kind letter and sequence; true when it was found.
using OpenEventHandler = std::function<bool(char kind, std::uint32_t sequence)>;
using ShowAgentHandler = std::function<void(std::uint32_t agent)>;
using InspectNeuronHandler = std::function<void(std::int32_t lobe, std::int32_t neuron)>;

} // namespace ClassicTabs
