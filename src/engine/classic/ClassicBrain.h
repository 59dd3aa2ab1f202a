#pragma once
// Creatures 1 and 2 report a brain as raw output and state bytes per neuron plus a lobe layout;
// these builders turn that into the common BrainModel with names, winners, placement and the
// perception map of lobe 0. ResolveFireNeuron (engine/model/FireTarget.h) works out the grid cell
// the game fires a neuron by.

#include "engine/model/BrainModel.h"
#include "engine/model/C1DataSnapshot.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/FireTarget.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Catalogue;

// Both replace the model and empty `error` only on success.
bool BuildC2Brain(BrainModel& model, const C2Monitor::Snapshot& snapshot, const Catalogue& catalogue,
                  std::string& error);
bool BuildC1Brain(BrainModel& model, const C1Data::Snapshot& snapshot, const Catalogue& catalogue,
                  std::string& error);

// Lobe 0 mirrors the neurons of the perceptible lobes, in lobe order; none without perceptible values.
std::optional<std::vector<PerceptionCell>>
BuildPerceptionMap(const std::vector<C2Monitor::LobeGeometry>& layout);
wxString C1C2NeuronName(const Catalogue& catalogue, GameKind game,
                        const std::optional<std::vector<PerceptionCell>>& perceptionMap, std::int32_t lobe,
                        std::int32_t neuron);
std::string C2LobeToken(std::int32_t lobe);
std::string C1LobeToken(std::int32_t lobe);
