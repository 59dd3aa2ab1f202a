/*
 * Recasts a dendrite record as a general brain connection, with DendriteWeights filling the
 * measures that ConnectionOfDendrite stores.
 */
#include "engine/model/DendriteConnection.h"

namespace C2Details {

std::array<float, 8> DendriteWeights(const DendriteRecord& record) {
    return {static_cast<float>(record.strength),
            static_cast<float>(record.shortTermWeight),
            static_cast<float>(record.longTermWeight),
            static_cast<float>(record.susceptibility),
            0.0f,
            0.0f,
            0.0f,
            0.0f};
}

BrainConnection ConnectionOfDendrite(const DendriteRecord& record, std::int32_t lobe, std::int32_t neuron,
                                     std::int32_t type) {
    BrainConnection connection;
    // The record supplies only the source end; the destination and the type come from the caller.
    connection.sourceLobe = record.sourceLobe;
    connection.sourceNeuron = record.sourceNeuron;
    connection.destinationLobe = lobe;
    connection.destinationNeuron = neuron;
    connection.group = type;
    connection.weights = DendriteWeights(record);
    connection.sourceStateMask = 0;
    // The flag is what tells this zero mask, known to be empty, from an unknown one.
    connection.hasSourceStateMask = true;
    return connection;
}

} // namespace C2Details
