/*
 * Turns a creature's remembered objects into summary facts and list rows, working only from the
 * snapshot passed in and keeping no state. ObjectRows drives the list: it asks ObjectMemoryReady,
 * gathers the category numbers that pass the filter, sorts those numbers through CompareObjectRows
 * and only then formats cells. EntryOf is the common way to a category's entry and answers null
 * when there is none. The layout picks the labels of the two games, while GoalScore goes by the
 * game stored in the creature record.
 */
#include "ui/tabs/senses/SensesObjectMemory.h"

#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/CreatureTexts.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/Catalogue.h"
#include "labels/GameLabels.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/diagnostics/DiagnosticFields.h"

#include <algorithm>
#include <utility>

namespace Senses {

using InspectorUi::Fact;
using InspectorUi::FormatInteger;

namespace {

constexpr std::int32_t kNoEvent = 255;
constexpr std::int32_t kC1EventLobe = 5;
constexpr std::size_t kAlwaysCountedDrives = 16; // drive 16 counts for Creatures 2 only

wxString EngineText(const std::string& text) {
    return FromEngineText(text.data(), text.size());
}

// A layout other than C1Objects, Agents included, is labelled as Creatures 2, so the answer fits
// only the two object layouts.
GameKind LabelGame(MemoryLayout layout) {
    return layout == MemoryLayout::C1Objects ? GameKind::Creatures1 : GameKind::Creatures2;
}

// The pointer leads into the snapshot and must not outlive it. The optional parts are tested in
// order before the category is indexed.
const C2Monitor::KnownObject* EntryOf(const EngineSnapshot& snapshot, std::size_t category) {
    const auto& record = snapshot.creatureRecord;
    if (!record || !record->knownObjects || category >= record->knownObjects->size())
        return nullptr;
    return &(*record->knownObjects)[category];
}

// Tells an empty goal cell from a score of 0: goals that were not captured, or whose section has
// an error, leave the cell empty, while a computed 0 is printed.
bool GoalCellShown(const EngineSnapshot& snapshot) {
    const auto& details = snapshot.classicDetails;
    return details && details->hasGoals && details->sectionErrors.count("goals") == 0;
}

wxString EventCell(MemoryLayout layout, std::int32_t event) {
    if (event == kNoEvent)
        return "None (255)";
    return EngineText(ObjectEventLabel(layout, event)) + " (" + FormatInteger(event) + ")";
}

} // namespace

// The tests stop at the first failure, so their order matters: null comes before every
// dereference, and the creature record before its object table. After a true answer callers may
// dereference the snapshot and its record unchecked.
bool ObjectMemoryReady(const EngineSnapshot* snapshot) {
    return snapshot != nullptr && snapshot->status == SnapshotStatus::CreatureData &&
           snapshot->creatureRecord && AnswersSenses(*snapshot) && snapshot->inspection.error.empty() &&
           snapshot->creatureRecord->knownObjects.has_value();
}

std::vector<Fact> ObjectsSummary(const EngineSnapshot* snapshot, MemoryLayout layout) {
    if (snapshot == nullptr)
        return {{wxString(), "Waiting for sensory data..."}};
    // The first reason that applies is shown: an inspection error, then a valid creature whose
    // memory has not arrived, then the state of the creature itself.
    if (!ObjectMemoryReady(snapshot)) {
        if (!snapshot->inspection.error.empty())
            return {{wxString(), EngineText(snapshot->inspection.error)}};
        if (snapshot->creature.valid)
            return {{wxString(), "Waiting for sensory memory..."}};
        return {{wxString(), CreatureStateSummary(snapshot->creature)}};
    }
    const bool c1 = layout == MemoryLayout::C1Objects;
    std::vector<Fact> facts = {{"Creature", snapshot->creature.name}};
    if (c1)
        facts.push_back({"BioTick", FormatInteger(snapshot->creatureRecord->counter)});
    else
        facts.push_back({"Creature data tick", FormatInteger(snapshot->creature.worldTick)});
    if (const auto& details = snapshot->classicDetails) {
        const wxString tickName = c1 ? "BioTick" : "STIK";
        // A section without a recorded tick adds no fact. With both recorded, the Creatures 1
        // layout gains "Memory BioTick" and "Goals BioTick", the other "Memory STIK" and "Goals
        // STIK".
        for (const auto& [section, title] : {std::pair<const char*, const char*>{"memory", "Memory"},
                                             std::pair<const char*, const char*>{"goals", "Goals"}}) {
            const auto found = details->sectionTicks.find(section);
            if (found != details->sectionTicks.end())
                facts.push_back({wxString(title) + " " + tickName, FormatInteger(found->second)});
        }
    }
    return facts;
}

std::vector<Fact> FocusFacts(const EngineSnapshot& snapshot, MemoryLayout layout) {
    const auto& record = snapshot.creatureRecord;
    if (!record || !record->context)
        return {{"Focus", "unavailable"}};
    const C2Monitor::C2CreatureContext& context = *record->context;
    // Tested before the labels are built, so the classifier and category fields are read only for
    // a target with a non-zero identifier.
    if (context.targetId == 0)
        return {{"Focus", "no target object"}};
    const GameKind game = LabelGame(layout);
    return {{"Focus", EngineText(ObjectDescription(game, context.targetFamily, context.targetGenus,
                                                   context.targetSpecies, context.targetId))},
            {"Category", EngineText(CategoryLabel(game, context.attentionCategory))},
            {"Reachable", context.canReach != 0 ? "yes" : "no"}};
}

std::string ObjectEventLabel(MemoryLayout layout, std::int32_t event) {
    // 255 is caught before the label tables, so it is never looked up as a neuron or sense number.
    if (event == kNoEvent)
        return "None";
    if (layout == MemoryLayout::C1Objects)
        return C1Labels().NeuronLabelOr(kC1EventLobe, event);
    return C2Label("senses.txt", event, "Sense");
}

wxString ObjectClassifierText(const EngineSnapshot& snapshot, MemoryLayout layout, std::uint32_t objectId) {
    const auto& details = snapshot.classicDetails;
    if (!details)
        return wxString();
    // The readers key the table by the identifier's 32 bits.
    const auto found = details->unidClasses.find(static_cast<std::int32_t>(objectId));
    // An object that is listed but not marked as known is treated like one that is missing.
    if (found == details->unidClasses.end() || !found->second.known)
        return wxString();
    const C2Details::UnidClass& classifier = found->second;
    return EngineText(
        ClassifierText(LabelGame(layout), classifier.family, classifier.genus, classifier.species));
}

// Sums, over the counted drives, the drive's level scaled by its weight and multiplied by the
// category's goal for that drive. Missing data gives 0, and so does category 0 or an entry with a
// negative lastX.
std::uint64_t GoalScore(const EngineSnapshot& snapshot, std::size_t category) {
    const auto& details = snapshot.classicDetails;
    const C2Monitor::KnownObject* entry = EntryOf(snapshot, category);
    if (!details || !details->hasGoals || entry == nullptr || category == 0 ||
        category >= details->goals.size() || entry->lastX < 0)
        return 0;
    // A non-null entry proves that the creature record is there, so this dereference needs no test
    // of its own.
    const C2Monitor::Snapshot& record = *snapshot.creatureRecord;
    // A negative lastY rules out a score in Creatures 2 only; a Creatures 1 entry is judged by
    // lastX alone.
    if (record.game == GameKind::Creatures2 && entry->lastY < 0)
        return 0;
    // Drives 0 to 15 for Creatures 1, 0 to 16 otherwise. 17 is also the size of kDriveGoalWeights,
    // so k stays inside that table.
    const std::size_t drives =
        record.game == GameKind::Creatures1 ? kAlwaysCountedDrives : kAlwaysCountedDrives + 1;
    const auto& goals = details->goals[category];
    std::uint64_t score = 0;
    for (std::size_t k = 0; k < drives && k < goals.size(); ++k) {
        // Both divisions by 256 drop the remainder for each drive. Drive 1 at level 200 has weight
        // 120: 200 * 120 / 256 gives 93, and a goal of 500 then adds 500 * 93 >> 8 = 181. At level
        // 2 the scaled weight is 0 and the drive adds nothing, however large the goal.
        const std::int32_t weight = static_cast<std::int32_t>(record.drives[k]) * kDriveGoalWeights[k] / 256;
        // The step through 32 unsigned bits stops sign extension: a goal of -1 counts as
        // 4294967295.
        const std::uint64_t goal = static_cast<std::uint32_t>(goals[k]);
        score += (goal * static_cast<std::uint64_t>(weight)) >> 8;
    }
    return score;
}

// The order of the ten cells is the column numbering that CompareObjectRows sorts by, so the two
// must change together. A category without an entry still yields ten cells, all empty.
std::vector<wxString> ObjectRowCells(const EngineSnapshot& snapshot, MemoryLayout layout,
                                     std::size_t category) {
    const C2Monitor::KnownObject* entry = EntryOf(snapshot, category);
    if (entry == nullptr)
        return std::vector<wxString>(10);
    // The catalogue is dereferenced untested, so a snapshot whose category has an entry must carry
    // one.
    const wxString name = snapshot.catalogue->CategoryName(static_cast<std::int32_t>(category));
    return {name + " (" + FormatInteger(static_cast<std::int64_t>(category)) + ")",
            FormatInteger(entry->agentId),
            EventCell(layout, entry->lastEvent),
            FormatInteger(entry->magnitude),
            FormatInteger(entry->lastX),
            FormatInteger(entry->lastY),
            entry->visible != 0 ? "Yes" : "No",
            entry->seen != 0 ? "Yes" : "No",
            ObjectClassifierText(snapshot, layout, entry->agentId),
            GoalCellShown(snapshot) ? FormatInteger(static_cast<std::int64_t>(GoalScore(snapshot, category)))
                                    : wxString()};
}

bool CompareObjectRows(const EngineSnapshot& snapshot, MemoryLayout layout, int sortColumn, bool ascending,
                       std::size_t a, std::size_t b) {
    // Descending order swaps the operands instead of negating the result: equal rows then still
    // compare false both ways, as std::stable_sort requires.
    if (!ascending)
        std::swap(a, b);
    const C2Monitor::KnownObject* first = EntryOf(snapshot, a);
    const C2Monitor::KnownObject* second = EntryOf(snapshot, b);
    // The category column needs no entries, so it is settled before they are tested.
    if (sortColumn == 0)
        return a < b;
    // ObjectRows drops categories without an entry before it sorts; a direct call with one gets
    // false in either direction.
    if (first == nullptr || second == nullptr)
        return false;
    switch (sortColumn) {
    case 1:
        return first->agentId < second->agentId;
    case 2:
        return first->lastEvent < second->lastEvent;
    case 3:
        return first->magnitude < second->magnitude;
    case 4:
        return first->lastX < second->lastX;
    case 5:
        return first->lastY < second->lastY;
    case 6:
        return first->visible < second->visible;
    case 7:
        return first->seen < second->seen;
    case 8:
        // std::string compares its bytes as unsigned characters, the shorter of two equal prefixes first.
        return ObjectClassifierText(snapshot, layout, first->agentId).utf8_string() <
               ObjectClassifierText(snapshot, layout, second->agentId).utf8_string();
    case 9:
        return GoalScore(snapshot, a) < GoalScore(snapshot, b);
    default:
        return false;
    }
}

std::vector<ListRow> ObjectRows(const EngineSnapshot* snapshot, MemoryLayout layout, const wxString& filter,
                                bool rememberedOnly, int sortColumn, bool ascending) {
    std::vector<ListRow> rows;
    if (!ObjectMemoryReady(snapshot))
        return rows;
    std::vector<std::size_t> visible;
    for (std::size_t category = 0; category < kObjectCategories; ++category) {
        const C2Monitor::KnownObject* entry = EntryOf(*snapshot, category);
        if (entry == nullptr || (rememberedOnly && entry->agentId == 0))
            continue;
        if (!filter.empty()) {
            // The filter sees the category's name and number, the object identifier, the event's
            // number and label, the magnitude and the classifier. Positions, flags and the goal
            // score are not searched.
            wxString search = snapshot->catalogue->CategoryName(static_cast<std::int32_t>(category));
            search += " " + FormatInteger(static_cast<std::int64_t>(category)) + " " +
                      FormatInteger(entry->agentId) + " " + FormatInteger(entry->lastEvent) + " " +
                      FormatInteger(entry->magnitude);
            search += " " + EngineText(ObjectEventLabel(layout, entry->lastEvent));
            const wxString classifier = ObjectClassifierText(*snapshot, layout, entry->agentId);
            if (!classifier.empty())
                search += " " + classifier;
            if (!MatchesFilter(search, filter))
                continue;
        }
        visible.push_back(category);
    }
    // A negative column keeps category order. The stable sort also leaves ties in that order in
    // both directions: categories 4 and 9 with the same event stay 4 before 9.
    if (sortColumn >= 0) {
        std::stable_sort(visible.begin(), visible.end(), [&](std::size_t a, std::size_t b) {
            return CompareObjectRows(*snapshot, layout, sortColumn, ascending, a, b);
        });
    }
    rows.reserve(visible.size());
    // Cells are formatted last, so only the categories that passed the filter pay for it.
    for (const std::size_t category : visible)
        rows.push_back({ObjectRowCells(*snapshot, layout, category), static_cast<long>(category), category});
    return rows;
}

} // namespace Senses
