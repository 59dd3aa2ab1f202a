// The Body tab's two views of the selected chemical's history as plain functions: the chemical sources
// ledger of Creatures 3 / Docking Station, with each source's change since the previous sample, and the
// recorded injections of Creatures 1 and 2. Each gives the facts of the section's status line and the
// rows of its table.
#pragma once

#include "ui/widgets/DataRow.h"
#include "ui/widgets/FactLayout.h"

#include <wx/colour.h>

#include <optional>
#include <vector>

struct EngineSnapshot;

namespace Body {

struct SectionView {
    // None: leave the status line as it is (the section is hidden).
    std::optional<std::vector<InspectorUi::Fact>> status;
    std::vector<InspectorUi::DataRow> rows;
};

// `layoutHasSourceData`: the section is laid out; `stale` colours the rows of a sample that a later
// read failed to renew.
SectionView ChemicalSourcesView(const EngineSnapshot* snapshot, bool layoutHasSourceData,
                                std::optional<unsigned> selected, const wxColour& stale);

SectionView InjectionsView(const EngineSnapshot* snapshot, std::optional<unsigned> selected);

} // namespace Body
