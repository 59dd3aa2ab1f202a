// The Body tab's rules for its summary, organs and locus, as plain functions over the snapshot: which
// sections a game and engine build show, the identity that decides when the tab forgets its selections,
// the summary facts, the rows of the two organ lists and the reading of the chosen locus. The panel only
// puts what they return into its controls; tests call them without a display.
#pragma once

#include "engine/model/CreatureIdentity.h"
#include "engine/model/LocusQuery.h"
#include "engine/model/Vocabulary.h"
#include "ui/widgets/FactLayout.h"

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct EngineSnapshot;

namespace Body {

// "%.1f%%" of value × 100 / start, or "Unavailable" unless start is positive and finite and value finite.
wxString FormatPercent(float value, float start);
// "%.6g", or "Unavailable" for a value that is not finite.
wxString FormatNumber(float value);
// "%+.6g".
wxString FormatSignedNumber(double value);

// The loci the tab offers, in the order of its choice (item i + 1 is row i).
struct LocusRow {
    const char* label;
    LocusQuery query; // type 1 emitter, 0 receptor
    const char* description;
};
inline constexpr std::size_t kLocusCount = 14;
extern const std::array<LocusRow, kLocusCount> kLocusTable;

// Whose state the tab holds: a change of any member forgets the selections and the command state.
struct CreatureKey {
    std::uint64_t generation = 0;
    std::string worldName;
    std::optional<CreatureIdentity> pinned;
    bool present = false;
    std::int32_t agentId = 0;
    wxString moniker;

    friend bool operator==(const CreatureKey&, const CreatureKey&) = default;
};
std::optional<CreatureKey> KeyOf(const EngineSnapshot* snapshot);

// What the sections are laid out for: the game, and whether the engine reports chemical injections,
// offers the chemical ledger, and is the Creatures 2 build whose injection list may hold the previous
// creature's.
struct LayoutKey {
    GameKind game = GameKind::None;
    bool hasInjectionData = false;
    bool hasSourceData = false;
    bool injectionNote = false;

    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
};
LayoutKey LayoutKeyOf(const EngineSnapshot& snapshot);
// Creatures 2 from build 45 and Creatures 1 from build 6 record injections.
bool ReportsInjections(GameKind game, std::int32_t build);

// The organ area is shown for Creatures 3 / Docking Station and for the Creatures 2 builds that read
// organ slots.
bool ShowsOrgans(const LayoutKey& layout, GameKind shownGame);
// The organ list's column titles and which of them are right-aligned.
struct ListColumn {
    const char* title;
    bool alignRight;
};
std::vector<ListColumn> OrganColumns(GameKind shownGame);
wxString OrganListTooltip(GameKind shownGame);
// The title of the chemical list's value column.
wxString ChemicalValueTitle(GameKind layoutGame);

inline constexpr const char* kCopyHint =
    "Select a row and press Cmd+C on Mac or Ctrl+C on Windows and Linux. "
    "You can also copy the row from its right-click menu.";

// Creatures 3 / Docking Station: the inspection answers a body request and read the organs.
bool OrgansUsable(const EngineSnapshot& snapshot);
// Creatures 2: the creature record holds organ slots and the inspection answers a body request.
bool OrganSlotsUsable(const EngineSnapshot& snapshot);

// The summary of a snapshot (the creature state alone when there is no creature).
std::vector<InspectorUi::Fact> SummaryFacts(const EngineSnapshot& snapshot);

// One row of a report list: its cells and the number its item data holds.
struct ListRow {
    std::vector<wxString> cells;
    unsigned key = 0;

    friend bool operator==(const ListRow&, const ListRow&) = default;
};

// The organ list's rows for the snapshot's game and the organ selection after its repair: a selection
// the rows do not hold moves to the first row.
struct OrganList {
    std::vector<ListRow> rows;
    std::optional<unsigned> selected;
};
OrganList OrganRows(const EngineSnapshot& snapshot, std::optional<unsigned> selected);

// The heading over the organ values and their rows (value, reading, meaning).
struct OrganValues {
    wxString heading;
    std::vector<ListRow> rows;
};
OrganValues OrganValuesOf(const EngineSnapshot* snapshot, std::optional<unsigned> selected);

// The reading of the chosen locus: the address and the value or why there is none; no facts when no
// locus is chosen (choice 0 or no query).
std::vector<InspectorUi::Fact> LocusFacts(const EngineSnapshot* snapshot, int choice,
                                          const std::optional<LocusQuery>& query);
// The description of choice item c, empty for "None".
wxString LocusDescription(int choice);

} // namespace Body
