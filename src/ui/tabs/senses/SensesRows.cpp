/*
 * Turns a snapshot into the texts and rows of the Senses tab and resolves a row's key back to an
 * object and a position. The layout chosen from game and build decides the columns, labels and
 * note, and how a key is read: as a category in the Agents layout, as an index into the known
 * objects for Creatures 2. Readings pass through two gates, one for creature data that answers a
 * senses request and a stricter one that also demands a tick. The functions keep no state, and
 * those that take a snapshot pointer accept null.
 */
#include "ui/tabs/senses/SensesRows.h"

#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/CreatureTexts.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/Catalogue.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/diagnostics/DiagnosticFields.h"

#include <cmath>
#include <limits>

namespace Senses {

using InspectorUi::Fact;
using InspectorUi::FormatInteger;

namespace {

// First builds, inclusive, that get an object layout: Creatures 1 build 5 still gets Agents, build
// 6 gets C1Objects.
constexpr std::int32_t kFirstC1ObjectBuild = 6;
constexpr std::int32_t kFirstC2ObjectBuild = 45;

wxString NumberedName(const wxString& name, std::int64_t number) {
    return name + " (" + FormatInteger(number) + ")";
}

wxString EngineText(const std::string& text) {
    return FromEngineText(text.data(), text.size());
}

} // namespace

MemoryLayout ChooseMemoryLayout(const EngineSnapshot& snapshot) {
    if (snapshot.game == GameKind::Creatures1 && snapshot.engineBuild >= kFirstC1ObjectBuild)
        return MemoryLayout::C1Objects;
    if (snapshot.game == GameKind::Creatures2 && snapshot.engineBuild >= kFirstC2ObjectBuild)
        return MemoryLayout::C2Objects;
    return MemoryLayout::Agents;
}

bool IsObjectLayout(MemoryLayout layout) {
    return layout == MemoryLayout::C1Objects || layout == MemoryLayout::C2Objects;
}

// The order here is a contract with the row builders, which fill cells purely by position:
// AgentRows supplies exactly eight cells for the eight Agents columns. Adding or moving a column
// means changing the cells there too.
std::vector<ColumnSpec> MemoryColumns(MemoryLayout layout) {
    if (!IsObjectLayout(layout)) {
        return {{"Category"},   {"Remembered agent"}, {"ID"},      {"Can see"},
                {"Classifier"}, {"X", true},          {"Y", true}, {"Room"}};
    }
    const wxString object =
        layout == MemoryLayout::C1Objects ? "Remembered object" : "Remembered object ID (UNID)";
    return {{"Category"}, {object},         {"Last event"}, {"Magnitude"},         {"Last X"},
            {"Last Y"},   {"Visible flag"}, {"Seen flag"},  {"Object classifier"}, {"Goal score"}};
}

std::vector<ColumnSpec> SignalColumns() {
    return {{"CA #", true}, {"CA Name"}, {"Raw level", true}};
}

wxString RememberedOnlyLabel(MemoryLayout layout) {
    return IsObjectLayout(layout) ? "Remembered objects only" : "Remembered agents only";
}

wxString MemoryNote(MemoryLayout layout) {
    if (!IsObjectLayout(layout))
        return wxString();
    return "The Visible and Seen flags come from the creature's memory. Event 255 means no event is "
           "waiting. A coordinate of -1 means the position is unknown.";
}

// Lower-cases both sides and looks for a plain substring. Spaces in the filter count, so a
// trailing space typed by the user must also be found in the text.
bool MatchesFilter(const wxString& searchText, const wxString& filter) {
    return filter.empty() || searchText.Lower().Find(filter.Lower()) != wxNOT_FOUND;
}

bool AnswersSenses(const EngineSnapshot& snapshot) {
    return snapshot.inspection.request.page == InspectionPage::SensoryDetail;
}

// The page is checked because the inspection held by a snapshot may answer another tab's request.
// The returned pointer points into the snapshot and is valid only as long as that lives.
const SensesInspection* SensesReadingOf(const EngineSnapshot* snapshot) {
    if (snapshot == nullptr || snapshot->status != SnapshotStatus::CreatureData ||
        !AnswersSenses(*snapshot) || !snapshot->inspection.senses)
        return nullptr;
    return &*snapshot->inspection.senses;
}

const SensesInspection* CompleteSensesReading(const EngineSnapshot* snapshot) {
    const SensesInspection* reading = SensesReadingOf(snapshot);
    // A non-null reading implies a non-null snapshot, so the tick can be tested without another
    // check.
    return reading != nullptr && snapshot->inspection.tick ? reading : nullptr;
}

// The order of the tests sets which message wins: a complete reading, then no snapshot, paused
// updates, an error, waiting for a valid creature, and last the creature's state. The tick is
// dereferenced unchecked because CompleteSensesReading guarantees it.
std::vector<Fact> AgentsSummary(const EngineSnapshot* snapshot) {
    if (CompleteSensesReading(snapshot) != nullptr) {
        return {{"Creature", snapshot->creature.name},
                {"Sensory data tick", FormatInteger(*snapshot->inspection.tick)},
                {"Creature data tick", FormatInteger(snapshot->creature.worldTick)}};
    }
    if (snapshot == nullptr)
        return {{wxString(), "Waiting for sensory data..."}};
    const InspectionResult& inspection = snapshot->inspection;
    if (inspection.needsRefresh)
        return {{wxString(), "Updates are paused. Click Refresh to load sensory data."}};
    // An error counts only if the inspection answers this tab's request; one that belongs to
    // another page is not shown here.
    if (AnswersSenses(*snapshot) && !inspection.error.empty())
        return {{wxString(), EngineText(inspection.error)}};
    if (snapshot->creature.valid)
        return {{wxString(), "Waiting for sensory data..."}};
    return {{wxString(), CreatureStateSummary(snapshot->creature)}};
}

wxString AgentClassifierText(const SeenAgent& agent) {
    return FormatInteger(agent.family) + " " + FormatInteger(agent.genus) + " " +
           FormatInteger(agent.species);
}

wxString AgentDisplayName(const Catalogue& catalogue, const SeenAgent& agent) {
    // An agent name that is present but empty is treated like a missing one and falls through to
    // the catalogue.
    if (agent.name && !agent.name->empty())
        return *agent.name;
    const wxString named = catalogue.AgentName(agent.family, agent.genus, agent.species);
    if (!named.empty())
        return named;
    return "Agent (" + AgentClassifierText(agent) + ")";
}

// Uses the looser gate, so rows appear even before the reading has its tick.
std::vector<ListRow> AgentRows(const EngineSnapshot* snapshot, const wxString& filter, bool rememberedOnly) {
    std::vector<ListRow> rows;
    const SensesInspection* reading = SensesReadingOf(snapshot);
    if (reading == nullptr)
        return rows;
    const Catalogue& catalogue = *snapshot->catalogue;
    for (std::size_t index = 0; index < reading->seen.size(); ++index) {
        const SeenEntry& entry = reading->seen[index];
        if (rememberedOnly && !entry.agent)
            continue;
        const wxString category = catalogue.CategoryName(entry.category);
        ListRow row;
        // The key is the category, which lets the selection stay on it between readings, while the
        // index is the place in the unfiltered capture and so has gaps when rows are filtered out.
        row.key = entry.category;
        row.index = index;
        row.cells.push_back(NumberedName(category, entry.category));
        wxString search = category;
        if (const auto& agent = entry.agent) {
            const wxString name = AgentDisplayName(catalogue, *agent);
            const wxString classifier = AgentClassifierText(*agent);
            // The filter sees the category name, agent name, classifier and identifier, but not
            // visibility, position or room. The "#" lets a search aim at identifiers: "#12" finds
            // agent 123 but not a classifier containing 12.
            search += " " + name + " " + classifier + " #" + FormatInteger(agent->uniqueId);
            row.cells.push_back(name);
            row.cells.push_back(FormatInteger(agent->uniqueId));
            row.cells.push_back(agent->visible ? "Yes" : "No");
            row.cells.push_back(classifier);
            row.cells.push_back(InspectorUi::FormatFixedDecimals(agent->x, 3));
            row.cells.push_back(InspectorUi::FormatFixedDecimals(agent->y, 3));
            row.cells.push_back(RoomNumberText(agent->room));
        } else {
            row.cells.push_back("None");
            // Pads the row with empty cells to the eight Agents columns, so that the in-place
            // rewrite clears the text of an agent shown at this position before.
            row.cells.resize(8);
        }
        if (!MatchesFilter(search, filter))
            continue;
        rows.push_back(std::move(row));
    }
    return rows;
}

// For example, 2.5 gives 3, -2.5 gives -3 and 3e9 gives 2147483647.
std::int32_t RoundHalfAway(float value) {
    if (std::isnan(value))
        return 0;
    // The limits are compared in double because it holds both 32-bit bounds exactly, which float
    // does not for the upper one. They must be tested before the cast, since converting an
    // out-of-range value to an integer is undefined.
    const double rounded = std::round(static_cast<double>(value));
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

// An unusable key or missing data gives the default target, with identifier 0 and no position. The
// C1Objects layout matches neither branch and ends there too.
MenuTarget MenuTargetOf(const EngineSnapshot* snapshot, MemoryLayout layout, long key) {
    MenuTarget target;
    if (snapshot == nullptr)
        return target;
    if (layout == MemoryLayout::C2Objects) {
        const auto& record = snapshot->creatureRecord;
        // The key comes from a list row and may be older than this snapshot, so it is checked
        // against the current record; the negative test must precede the cast to an unsigned
        // index.
        if (!record || !record->knownObjects || key < 0 ||
            key >= static_cast<long>(record->knownObjects->size()))
            return target;
        const C2Monitor::KnownObject& entry = (*record->knownObjects)[static_cast<std::size_t>(key)];
        target.agentId = entry.agentId;
        // A coordinate of -1 marks an unknown position, so both must be non-negative before a
        // camera move is offered. A last position of 120 and -1 gives none, though the identifier
        // is still set.
        if (entry.lastX >= 0 && entry.lastY >= 0)
            target.position = std::make_pair(entry.lastX, entry.lastY);
        return target;
    }
    if (layout == MemoryLayout::Agents) {
        const SensesInspection* reading = CompleteSensesReading(snapshot);
        if (reading == nullptr)
            return target;
        // Finds the entry by category instead of by index. The loop runs on after a match, so if
        // several entries share the category, the last one with an agent decides.
        for (const SeenEntry& entry : reading->seen) {
            if (entry.category != key || !entry.agent)
                continue;
            const SeenAgent& agent = *entry.agent;
            // A negative identifier becomes 0, meaning nothing to show, instead of wrapping to a
            // large unsigned number.
            target.agentId = agent.uniqueId < 0 ? 0u : static_cast<std::uint32_t>(agent.uniqueId);
            target.position = std::make_pair(RoundHalfAway(agent.x), RoundHalfAway(agent.y));
        }
    }
    return target;
}

std::optional<std::uint32_t> ActivationObject(const EngineSnapshot* snapshot, MemoryLayout layout, long key) {
    if (snapshot == nullptr || layout != MemoryLayout::C2Objects)
        return std::nullopt;
    const auto& record = snapshot->creatureRecord;
    // An empty result sends the activation to copying, whereas an identifier of 0 from a valid
    // entry still comes back engaged.
    if (!record || !record->knownObjects || key < 0 || key >= static_cast<long>(record->knownObjects->size()))
        return std::nullopt;
    return (*record->knownObjects)[static_cast<std::size_t>(key)].agentId;
}

wxString CopyText(const std::vector<wxString>& cells) {
    wxString text;
    for (std::size_t column = 0; column < cells.size(); ++column) {
        // Tabs go only between cells, so empty cells keep their place: "A", "" and "B" give A, two
        // tabs and B.
        if (column > 0)
            text += '\t';
        text += cells[column];
    }
    return text;
}

} // namespace Senses
