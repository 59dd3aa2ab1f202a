// The rows of the Brain panel's "Lobe" page (the selected neuron's lobe: title, summary, one row per
// neuron and, where the monitor reports them, the lobe's properties) and of the "All lobes" page (one
// row per lobe). Plain functions over the snapshot.
#pragma once

#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/brain/BrainMapTypes.h"
#include "ui/tabs/brain/BrainPanelRules.h"
#include "ui/widgets/DataRow.h"
#include "ui/widgets/FactLayout.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <optional>
#include <vector>

namespace BrainView {

inline constexpr const char* kNoLobeTitle = "No lobe selected";

// "Neuron", "ID" and the values of the game: 11 columns for Creatures 3 / Docking Station, 9 for
// Creatures 1, 4 for Creatures 2.
std::vector<InspectorUi::DataColumn> LobeGridColumns(GameKind game);

struct LobePageContent {
    bool hasLobe = false;
    wxString title;
    std::vector<InspectorUi::Fact> facts;
    std::vector<InspectorUi::DataRow> neuronRows; // keyed by neuron index
    std::vector<InspectorUi::DataRow> propertyRows;
};
// `winnerColour` colours the winner's row (the palette's warning colour).
LobePageContent BuildLobePage(const EngineSnapshot* snapshot, const std::optional<Selection>& selection,
                              const GameSetup& setup, bool activeOnly, const wxColour& winnerColour);

// One row per lobe of a captured brain, keyed by lobe position.
std::vector<InspectorUi::DataRow> AllLobesRows(const EngineSnapshot* snapshot, const GameSetup& setup);

} // namespace BrainView
