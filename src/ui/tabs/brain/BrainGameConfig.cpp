/*
 * Fills the choices, labels, tooltips and table columns of the Brain panel from the game setup
 * alone. The lists are read by position, so the order of the pushes is part of their meaning and
 * has to change together with the code that interprets an index.
 */
#include "ui/tabs/brain/BrainGameConfig.h"

#include "labels/NumberFormat.h"

namespace BrainView {

GameConfiguration ConfigurationFor(const GameSetup& setup) {
    GameConfiguration c;
    const bool c3 = setup.game == GameKind::Creatures3;
    if (c3) {
        c.metricItems.push_back("Input");
        for (int i = 0; i < 8; ++i)
            c.metricItems.push_back("State " + InspectorUi::FormatInteger(i));
        // Position 0 is "Input", so 1 selects "State 0".
        c.defaultMetric = 1;
        // The first two weights have names of their own and the loop adds 2 to 7, which makes
        // eight entries with weight i at position i.
        c.measureItems = {"Weight 0 (short-term)", "Weight 1 (long-term)"};
        for (int i = 2; i < 8; ++i)
            c.measureItems.push_back("Weight " + InspectorUi::FormatInteger(i));
        c.activeSourcesLabel = "Active sources only";
        c.activeSourcesTooltip =
            "Show dendrites in updating tracts whose rules can read a non-zero state from "
            "the source neuron. This estimates which dendrites carry a signal.";
        c.activeOnlyTooltip = "Show neurons with non-zero input or at least one non-zero state.";
    } else {
        c.metricItems = {"Output", "State"};
        c.defaultMetric = 0;
        c.measureItems = {"Strength", "Short-term weight", "Long-term weight", "Susceptibility"};
        c.activeSourcesLabel = "Firing only";
        c.activeSourcesTooltip = "Only show dendrites when both neurons have a non-zero output.";
        c.activeOnlyTooltip = "Show neurons with non-zero output or state.";
    }
    c.typeChecksShown = !c3;
    c.connectionsEnabled = ConnectionsUsable(setup);
    c.connectionsTooltip = c.connectionsEnabled
                               ? "Choose which dendrites to draw on the map."
                               : "Dendrite inspection requires the Community Edition monitor";
    // Needs usable connections and a game other than Creatures 3.
    c.includeOutgoingShown = c.connectionsEnabled && !c3;
    // Depends on endpoint support alone, whatever the game.
    c.lobePropertiesShown = setup.dendriteEndpoints;
    return c;
}

// Direction and Neuron come first for each game. Creatures 3 adds Tract and eight weights, 2 + 1 +
// 8 = 11 columns; the others add Type, six values and Home, 2 + 1 + 6 + 1 = 10.
std::vector<InspectorUi::DataColumn> MakeConnectionColumns(GameKind game) {
    std::vector<InspectorUi::DataColumn> columns = {{"Direction", false, {}}, {"Neuron", false, {}}};
    if (game == GameKind::Creatures3) {
        columns.push_back({"Tract", false, {}});
        for (int i = 0; i < 8; ++i)
            columns.push_back({"Weight " + InspectorUi::FormatInteger(i), true, {}});
    } else {
        columns.push_back({"Type", false, {}});
        for (const char* title : {"Strength", "STW", "LTW", "STW-LTW", "Susceptibility", "Conductance"})
            columns.push_back({title, true, {}});
        columns.push_back({"Home", false, {}});
    }
    return columns;
}

} // namespace BrainView
