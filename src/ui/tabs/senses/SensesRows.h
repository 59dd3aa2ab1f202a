// The Senses tab's rules as plain functions of the snapshot: which column set the remembered list has,
// the summary, the remembered agents of a Creatures 3 / Docking Station creature, its room context and
// room signals, and what the remembered list's pop-up menu and activation may ask of the game. The
// object memory of Creatures 1 and 2 is in SensesObjectMemory.h. Tests call them without a display.
#pragma once

#include "engine/model/InspectionResult.h"
#include "ui/widgets/FactLayout.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct EngineSnapshot;
class Catalogue;

namespace Senses {

// The column set of the remembered list. Creatures 1 from build 6 and Creatures 2 from build 45 report
// the creature's object memory; every other game reports the agents it remembers per category.
enum class MemoryLayout : int {
    Agents = 0,
    C1Objects = 1,
    C2Objects = 2,
};

MemoryLayout ChooseMemoryLayout(const EngineSnapshot& snapshot);
bool IsObjectLayout(MemoryLayout layout);

struct ColumnSpec {
    wxString title;
    bool alignRight = false;
};
std::vector<ColumnSpec> MemoryColumns(MemoryLayout layout);
std::vector<ColumnSpec> SignalColumns();

// The remembered-only box's label and the note under the lists, per layout.
wxString RememberedOnlyLabel(MemoryLayout layout);
wxString MemoryNote(MemoryLayout layout);

// One row of either list: its cells in column order, its item data (the category or the CA number) and
// the index of the record it shows.
struct ListRow {
    std::vector<wxString> cells;
    long key = -1;
    std::size_t index = 0;

    friend bool operator==(const ListRow&, const ListRow&) = default;
};

// The filter as the search box's text is applied: lower-cased, not trimmed; an empty filter keeps all.
bool MatchesFilter(const wxString& searchText, const wxString& filter);

// The inspection answers the Senses tab's request.
bool AnswersSenses(const EngineSnapshot& snapshot);
// The reading of a snapshot that holds creature data and answers a senses request; null otherwise.
const SensesInspection* SensesReadingOf(const EngineSnapshot* snapshot);
// The reading when the sensory capture is complete (it also has its tick); null otherwise.
const SensesInspection* CompleteSensesReading(const EngineSnapshot* snapshot);

// The summary facts in the Agents layout; a single text is one fact without a label.
std::vector<InspectorUi::Fact> AgentsSummary(const EngineSnapshot* snapshot);

// "family genus species".
wxString AgentClassifierText(const SeenAgent& agent);
// The agent's own name, else its catalogue name, else "Agent (family genus species)".
wxString AgentDisplayName(const Catalogue& catalogue, const SeenAgent& agent);
// The rows of the Agents layout, in capture order; the list is never sorted.
std::vector<ListRow> AgentRows(const EngineSnapshot* snapshot, const wxString& filter, bool rememberedOnly);

// "%d", or "No room at this position".
wxString RoomNumberText(const std::optional<std::int32_t>& room);
// Position, Room, Room type and Metaroom.
std::vector<InspectorUi::Fact> RoomContextFacts(const SensesInspection& reading, const std::string& gameName);
// The room's CA levels in CA order; a level that equals 0 only when zero levels are shown. None
// without a reading or without room signals.
std::vector<ListRow> SignalRows(const SensesInspection* reading, const Catalogue& catalogue,
                                bool includeZero);

// Half away from zero, clamped to the 32-bit range; NaN gives 0.
std::int32_t RoundHalfAway(float value);

// What the pop-up menu of a row offers besides copying: the identifier of the object to show (0 none)
// and the world position to move the camera to.
struct MenuTarget {
    std::uint32_t agentId = 0;
    std::optional<std::pair<std::int32_t, std::int32_t>> position;

    friend bool operator==(const MenuTarget&, const MenuTarget&) = default;
};
MenuTarget MenuTargetOf(const EngineSnapshot* snapshot, MemoryLayout layout, long key);

// Activating a Creatures 2 object row shows its object in the game (an identifier of 0 does nothing);
// engaged exactly when the activation takes that path instead of copying.
std::optional<std::uint32_t> ActivationObject(const EngineSnapshot* snapshot, MemoryLayout layout, long key);

// The cells joined by tabs, as the clipboard receives a row.
wxString CopyText(const std::vector<wxString>& cells);

} // namespace Senses
