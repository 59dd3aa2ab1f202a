// What the Creatures 1 and 2 Learning tab shows, as plain rows built from a snapshot: the
// reinforcement records, the summary above them, the detail of one record with the reward and
// punishment injections before it, the goal score changes and the instinct queue. Tests call these
// without a display; LearningPanel only hands the results to its controls.
#pragma once

#include "engine/model/Vocabulary.h"
#include "ui/widgets/DataRow.h"
#include "ui/widgets/FactLayout.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

struct EngineSnapshot;

namespace Learning {

// The capture's game; Creatures 2 when the snapshot carries no capture.
GameKind GameOf(const EngineSnapshot* snapshot);
std::int32_t RewardChemical(GameKind game);
std::int32_t PunishmentChemical(GameKind game);
// The goal table's labels of the game: object categories and drives.
wxString CategoryText(GameKind game, std::int32_t category);
wxString DriveText(GameKind game, std::int32_t drive);

// The facts above the records, or the one text shown instead of them.
struct Summary {
    std::optional<wxString> text;
    std::vector<InspectorUi::Fact> facts;
};
Summary SummaryOf(const EngineSnapshot* snapshot);

// One row per learning record, oldest first, keyed by its sequence.
std::vector<InspectorUi::DataRow> RecordRows(const EngineSnapshot* snapshot);

// What a detail row leads to when activated.
struct DetailLink {
    enum class Kind { None, InspectNeuron, OpenEvent };
    Kind kind = Kind::None;
    std::int32_t lobe = 0;
    std::int32_t neuron = 0;
    char eventKind = 0;
    std::uint32_t sequence = 0;

    friend bool operator==(const DetailLink&, const DetailLink&) = default;
};
struct DetailRows {
    std::vector<InspectorUi::DataRow> rows; // key = position
    std::vector<DetailLink> links;          // one per row, at the row's key
};
// The detail of the newest record with that sequence; no rows without one.
DetailRows DetailOf(const EngineSnapshot* snapshot, std::optional<std::uint32_t> selectedRecord);
inline constexpr const char* kInspectNeuronLabel = "Inspect neuron";
inline constexpr const char* kOpenLinkedEventLabel = "Open linked event";

// The goal changes, oldest first. Each row's category is also searched under the filter prefix
// "category:" in quotes, so that a quoted label stands for that category alone: Category 3 and not
// Category 30.
std::vector<InspectorUi::DataRow> GoalChangeRows(const EngineSnapshot* snapshot);
inline constexpr const char* kCategoryFilterPrefix = "category";
// What a click on a category's cell of the heat map puts into the filter of the goal changes.
wxString CategoryFilterText(GameKind game, std::int32_t category);

struct InstinctView {
    Summary facts;
    std::vector<InspectorUi::DataRow> rows;
};
InstinctView InstinctsOf(const EngineSnapshot* snapshot);

} // namespace Learning
