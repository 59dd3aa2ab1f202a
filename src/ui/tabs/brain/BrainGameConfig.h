// What the Brain panel's controls hold for each game: Creatures 1 and 2 brains have whole-number
// outputs and states and two dendrite types per lobe; Creatures 3 / Docking Station brains have a
// float input, eight state variables, tracts and eight weights per dendrite. One plain record per
// setup, which the panel applies when the game or the endpoint support changes.
#pragma once

#include "engine/model/Vocabulary.h"
#include "ui/tabs/brain/BrainPanelRules.h"
#include "ui/widgets/DataRow.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace BrainView {

struct GameConfiguration {
    std::vector<wxString> metricItems; // "Neuron color": the map's metric by position
    std::int32_t defaultMetric = 0;
    std::vector<wxString> measureItems; // "Line shading": the dendrite weight by position
    bool typeChecksShown = false;
    wxString activeSourcesLabel;
    wxString activeSourcesTooltip;
    wxString activeOnlyTooltip;
    bool connectionsEnabled = false; // otherwise the mode goes back to "None"
    wxString connectionsTooltip;
    bool includeOutgoingShown = false;
    bool lobePropertiesShown = false;
};

GameConfiguration ConfigurationFor(const GameSetup& setup);

// The columns of "Neuron connections": 11 for Creatures 3 / Docking Station, 10 for any other game.
std::vector<InspectorUi::DataColumn> MakeConnectionColumns(GameKind game);

} // namespace BrainView
