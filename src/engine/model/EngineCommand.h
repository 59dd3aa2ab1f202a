// A command for the game, built by the tabs and the main window and queued by the session: fire a
// neuron, set a neuron state variable, set a chemical level, or move the game's camera to a position
// or to an agent. Every field its kind does not use is zero (texts empty).
#pragma once

#include <cstdint>

#include "engine/model/CreatureIdentity.h"
#include "engine/model/Vocabulary.h"

struct EngineCommand {
    CommandKind kind = CommandKind::FireNeuron;
    CreatureIdentity creature; // the creature it is meant for; empty for the two show kinds
    std::int32_t lobe = 0;     // the two neuron kinds
    std::int32_t neuron = 0;   // the two neuron kinds
    // FireNeuron: the neuron's column and row on the brain's grid; ShowPosition: the world position.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t variable = 0; // SetNeuronState: state variable 0 to 7
    std::int32_t chemical = 0; // SetChemical: 1 to 255
    // FireNeuron: fire strength 0 to 255; SetNeuronState: the new state -1 to 1; SetChemical: the new
    // level (0 to 1 on Creatures 3 / Docking Station, 0 to 255 on Creatures 1 and 2).
    double value = 0.0;
    std::uint32_t agent = 0; // ShowAgent: unique id of the agent to show, 0 none
    // The world tick of the snapshot the command was made from: a creature command runs only while the
    // game's world tick is at least this.
    std::int32_t worldTick = 0;

    friend bool operator==(const EngineCommand&, const EngineCommand&) = default;
};
