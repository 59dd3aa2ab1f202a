// The rows of the Brain panel's "Neuron" page for the selected neuron: its raw or float values, and
// what each game and engine build adds (the Creatures 1 dendrite sums, the SV-rule variables the
// monitor reports on engines with dendrite endpoints). Plain functions over the snapshot.
#pragma once

#include "engine/model/EngineSnapshot.h"
#include "ui/tabs/brain/BrainMapTypes.h"
#include "ui/tabs/brain/BrainPanelRules.h"
#include "ui/widgets/DataRow.h"

#include <wx/string.h>

#include <optional>
#include <vector>

namespace BrainView {

inline constexpr const char* kNoNeuronTitle = "Select a neuron on the map";

// Appends a row of label, reading and meaning keyed by its position in the list.
void AddValueRow(std::vector<InspectorUi::DataRow>& rows, const wxString& label, const wxString& reading,
                 const wxString& meaning);

struct NeuronPageContent {
    wxString title;
    std::vector<InspectorUi::DataRow> rows;
};
NeuronPageContent BuildNeuronPage(const EngineSnapshot* snapshot, const std::optional<Selection>& selection,
                                  const GameSetup& setup);

} // namespace BrainView
