/*
 * Turns an engine snapshot into the summary facts, organ rows, organ readings and locus reading of
 * the Body tab, and into the keys that tell when to lay out again or forget a selection. Nothing
 * is remembered between calls: each result depends on the arguments alone. OrgansUsable and
 * OrganSlotsUsable are the gates for Creatures 3 organs and Creatures 2 slots, and the other
 * functions pass them before they dereference the optional body or slot data. OrganRows corrects a
 * stale organ selection while OrganValuesOf does not, so the selection OrganRows returns is the
 * one to hand on.
 */
#include "ui/tabs/body/BodyRules.h"

#include "describe/ClassicVocabulary.h"
#include "engine/model/C1DataSnapshot.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/CreatureTexts.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/GameLabels.h"
#include "labels/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace Body {

namespace {

// Formats with six significant digits. With `sign`, the plus is written by hand because to_chars
// only ever writes a minus. The test is on the sign bit, so 0.0 becomes "+0" and -0.0 becomes
// "-0", never "+-0".
wxString General(double value, bool sign) {
    char buffer[64];
    char* start = buffer;
    if (sign && !std::signbit(value))
        *start++ = '+';
    // to_chars ignores the locale, so the decimal separator is a point on every system; 0.5019608
    // gives "0.501961".
    const auto result = std::to_chars(start, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (result.ec != std::errc())
        return wxString();
    // to_chars writes no terminating zero, so the length must be passed. It is measured from
    // `buffer`, not `start`, to include the plus.
    return wxString::FromAscii(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

wxString Integer(std::int64_t value) {
    return InspectorUi::FormatInteger(value);
}

wxString Utf8(const std::string& text) {
    return wxString::FromUTF8(text.data(), text.size());
}

// The Creatures 3 / Docking Station organ values: rows 0 to 9 are the organ's ten numbers, in the
// engine's order.
struct ValueRow {
    const char* value;
    const char* meaning;
};
// Rows 10 to 12 have no number in the organ's values: OrganValuesOf fills them from the receptor,
// emitter and reaction counts by row number. Reordering or inserting rows here means changing that
// code too.
const std::array<ValueRow, 13> kC3OrganValues{{
    {"Clock rate", "Activation-clock increment per biochemistry update; threshold 1 triggers an activation. "
                   "Metabolic fairness can raise the effective body rate."},
    {"Life-force locus", "Short-term life force divided by initial life force."},
    {"Repair-rate locus", "When energy is available, the organ adds this fraction of the difference between "
                          "long- and short-term life force to short-term life force."},
    {"Pending injury", "Pending injury signal, cleared after the organ applies it."},
    {"Initial life force", "Initial life force in engine life-force units."},
    {"Short-term life force", "Current short-term life force in engine life-force units."},
    {"Long-term life force", "Current long-term life force in engine life-force units."},
    {"Genetic repair rate",
     "Fraction of the long/short-term life-force gap deducted from long-term life force per activation."},
    {"Energy cost", "ATP concentration consumed by an organ activation; converted into ADP."},
    {"Zero-energy damage", "Life-force units of injury applied when an organ activation lacks energy."},
    {"Receptors", ""},
    {"Emitters", ""},
    {"Reactions", ""},
}};

// Row r is paired with text r of SlotTexts, so both must keep the same order.
const std::array<ValueRow, 4> kC2OrganValues{{
    {"Organ class", "Native C2 organ class; -1 denotes an empty slot."},
    {"Functioning", "Native C2 functioning flag."},
    {"Life force", "Native C2 life-force byte, 0-255."},
    {"Energy available", "Native C2 energy-available flag."},
}};

// Indices of the organ values the organ list shows.
constexpr std::size_t kInitialLifeForce = 4;
constexpr std::size_t kShortTermLifeForce = 5;
constexpr std::size_t kLongTermLifeForce = 6;
constexpr std::size_t kEnergyCost = 8;

wxString YesNo(std::uint8_t flag) {
    return flag != 0 ? "Yes" : "No";
}

wxString OrganClassLabel(std::int32_t organClass) {
    return Describe::LabelWithNumber(organClass, C2Label("organ_classes.txt", organClass, "Organ"));
}

// The four texts of a Creatures 2 slot after its number: class, functioning, life force, energy.
std::array<wxString, 4> SlotTexts(const C2Monitor::C2Organ& slot) {
    // A negative class marks an empty slot. Its other fields are not read, so that leftover values
    // do not appear as readings.
    if (slot.organClass < 0)
        return {"Empty", "Unavailable", "Unavailable", "Unavailable"};
    return {OrganClassLabel(slot.organClass), YesNo(slot.functioning), Integer(slot.lifeForce),
            YesNo(slot.energyAvailable)};
}

// An inspection carries the request it answers. One made for another page must not be read as
// organ data, even if it has no error.
bool AnswersBody(const EngineSnapshot& snapshot) {
    return snapshot.inspection.request.page == InspectionPage::BodyDetail;
}

// Null unless the slots are usable. The pointer refers into the snapshot's creature record, so use
// it only while that snapshot is held.
const std::vector<C2Monitor::C2Organ>* OrganSlots(const EngineSnapshot& snapshot) {
    if (!OrganSlotsUsable(snapshot))
        return nullptr;
    return &*snapshot.creatureRecord->organs;
}

} // namespace

wxString FormatPercent(float value, float start) {
    // A start of zero would divide by zero and a negative one would flip the sign, so both count
    // as no reading.
    if (!std::isfinite(start) || !(start > 0.0f) || !std::isfinite(value))
        return "Unavailable";
    // The work is done in double, where a large float times 100 cannot overflow. There is no upper
    // limit: value 0.75 with start 0.5 gives "150.0%".
    return InspectorUi::FormatFixedDecimals(static_cast<double>(value) * 100.0 / static_cast<double>(start),
                                            1) +
           "%";
}

wxString FormatNumber(float value) {
    if (!std::isfinite(value))
        return "Unavailable";
    return General(static_cast<double>(value), false);
}

wxString FormatSignedNumber(double value) {
    return General(value, true);
}

// The order is what LocusDescription relies on: choice 1 reads row 0 and choice 14 reads row 13.
// When adding a row, raise kLocusCount with it; a count larger than the list would compile and
// leave rows with null texts.
const std::array<LocusRow, kLocusCount> kLocusTable{{
    {"Emitter | Air quality",
     {1, 1, 4, 9},
     "1 if the creature's head was out of water at the last update, 0 if it was in water."},
    {"Emitter | Crowdedness",
     {1, 1, 4, 5},
     "How strongly its room smells of its kind, from 0 to 1, not counting itself."},
    {"Emitter | Asleep",
     {1, 1, 4, 1},
     "At the last update, 1 means asleep and 0 means any other state, including dreaming. The reading may "
     "stop changing after death."},
    {"Emitter | Constant", {1, 1, 4, 0}, "Constant signal that starts at 1."},
    {"Emitter | Fertile",
     {1, 1, 2, 0},
     "1 if a gamete was available at the last update, 0 otherwise. The reading may stop changing after "
     "death."},
    {"Emitter | Pregnant",
     {1, 1, 2, 1},
     "1 if pregnant at the last update, 0 otherwise. The reading may stop changing after death."},
    {"Emitter | Ovulation", {1, 1, 2, 2}, "Same value as the Ovulation receptor."},
    {"Emitter | Receptivity", {1, 1, 2, 3}, "Same value as the Receptivity receptor."},
    {"Emitter | Death trigger",
     {1, 1, 3, 0},
     "Death trigger signal shared by the emitter (LOC_DEAD) and receptor (LOC_DIE). See the creature's "
     "life state for its current status."},
    {"Receptor | Ovulation", {0, 1, 2, 0}, "Signal received by the ovulation receptor (LOC_OVULATE)."},
    {"Receptor | Receptivity",
     {0, 1, 2, 1},
     "Signal received by the mating receptivity receptor (LOC_RECEPTIVE)."},
    {"Receptor | Mutation chance",
     {0, 1, 2, 2},
     "Signal that controls how likely mutations are (LOC_CHANCEOFMUTATION)."},
    {"Receptor | Mutation degree",
     {0, 1, 2, 3},
     "Signal that controls how much genes can change when they mutate (LOC_DEGREEOFMUTATION)."},
    {"Receptor | Death trigger",
     {0, 1, 3, 0},
     "Read the death trigger signal (LOC_DIE), which shares its value with the emitter (LOC_DEAD)."},
}};

// No snapshot gives no key, which differs from a key whose `present` is false, the case of a
// snapshot without a valid creature. The creature's world tick is left out on purpose of the
// comparison: a member that moves with every reading would make the tab forget its selections each
// time.
std::optional<CreatureKey> KeyOf(const EngineSnapshot* snapshot) {
    if (snapshot == nullptr)
        return std::nullopt;
    CreatureKey key;
    key.generation = snapshot->generation;
    key.worldName = snapshot->worldName;
    key.pinned = snapshot->pinned;
    key.present = snapshot->creature.valid;
    key.agentId = snapshot->creature.uniqueId;
    key.moniker = snapshot->creature.moniker;
    return key;
}

bool ReportsInjections(GameKind game, std::int32_t build) {
    return (game == GameKind::Creatures2 && build >= 45) || (game == GameKind::Creatures1 && build >= 6);
}

LayoutKey LayoutKeyOf(const EngineSnapshot& snapshot) {
    LayoutKey key;
    key.game = snapshot.game;
    // For Creatures 2, build 44 gives hasInjectionData false and injectionNote true, build 45
    // gives both true, and build 46 leaves only hasInjectionData.
    key.hasInjectionData = ReportsInjections(snapshot.game, snapshot.engineBuild);
    key.hasSourceData = snapshot.game == GameKind::Creatures3 && snapshot.monitorSupported;
    key.injectionNote = snapshot.game == GameKind::Creatures2 && snapshot.engineBuild < 46;
    return key;
}

// For Creatures 2 the injection flag doubles as the test for organ slots, since both start at
// build 45. Changing the build limit in ReportsInjections therefore also changes when the organ
// area appears.
bool ShowsOrgans(const LayoutKey& layout, GameKind shownGame) {
    return layout.game == GameKind::Creatures3 ||
           (shownGame == GameKind::Creatures2 && layout.hasInjectionData);
}

// The number and order of columns must match the cells OrganRows builds: five for Creatures 2,
// four otherwise. Creatures 1 also gets the four columns, but OrganRows gives it no rows.
std::vector<ListColumn> OrganColumns(GameKind shownGame) {
    if (shownGame == GameKind::Creatures2)
        return {{"Organ index", false},
                {"Class", false},
                {"Functioning", false},
                {"Life force", false},
                {"Energy available", false}};
    return {{"Organ index", false},
            {"Short-term life force (%)", true},
            {"Long-term life force (%)", true},
            {"ATP cost", true}};
}

wxString OrganListTooltip(GameKind shownGame) {
    if (shownGame == GameKind::Creatures2)
        return kCopyHint;
    return wxString("Life force is shown as a percentage of the organ's starting value. ") + kCopyHint;
}

wxString ChemicalValueTitle(GameKind layoutGame) {
    return layoutGame == GameKind::Creatures3 ? "Concentration" : "Raw (0-255) / scaled (0-1)";
}

// True guarantees that both `tick` and `body` hold a value; callers dereference them with no
// further test.
bool OrgansUsable(const EngineSnapshot& snapshot) {
    const InspectionResult& inspection = snapshot.inspection;
    return AnswersBody(snapshot) && inspection.error.empty() && inspection.tick.has_value() &&
           inspection.body.has_value();
}

// The record is tested before its `organs` are touched, so the order of these conditions matters.
bool OrganSlotsUsable(const EngineSnapshot& snapshot) {
    return snapshot.creatureRecord && snapshot.creatureRecord->organs.has_value() && AnswersBody(snapshot) &&
           snapshot.inspection.error.empty();
}

std::vector<InspectorUi::Fact> SummaryFacts(const EngineSnapshot& snapshot) {
    const CreatureSnapshot& creature = snapshot.creature;
    // Without a valid creature the other fields describe nothing, so the state sentence stands
    // alone. An empty label marks a fact that is a sentence rather than a named value.
    if (!creature.valid)
        return {{wxString(), CreatureStateSummary(creature)}};
    std::vector<InspectorUi::Fact> facts{{"Creature", creature.name}};
    const wxString error = Utf8(snapshot.inspection.error);
    switch (snapshot.game) {
    case GameKind::Creatures1:
        if (snapshot.c1Record) {
            // Hours are not wrapped at 24: 125 minutes read "2:05" and 1500 minutes read "25:00".
            const std::int32_t minutes = snapshot.c1Record->worldTimeMinutes;
            wxString twoDigits = Integer(minutes % 60); // "%02d"
            if (twoDigits.length() < 2)
                twoDigits.Prepend("0");
            facts.push_back({"Chemicals at", Integer(minutes / 60) + ":" + twoDigits + " world time"});
        }
        break;
    case GameKind::Creatures2:
        facts.push_back({"Agent", Integer(creature.uniqueId)});
        // OrganSlots also returns null when the inspection failed, so the error is looked at next,
        // and waiting is reported only when there is neither data nor error.
        if (const auto* slots = OrganSlots(snapshot))
            facts.push_back({"Organ slots", Integer(static_cast<std::int64_t>(slots->size()))});
        else if (!error.empty())
            facts.push_back({"Could not read organ data", error});
        else
            facts.push_back({"Organs", "waiting for organ data"});
        facts.push_back({"Captured at tick", Integer(creature.worldTick)});
        break;
    default:
        facts.push_back({"Agent", Integer(creature.uniqueId)});
        // The order sets which reason wins: usable organs first, then the paused state, then an
        // error. While a refresh is needed, the error text is not shown.
        if (OrgansUsable(snapshot)) {
            facts.push_back(
                {"Organs", Integer(static_cast<std::int64_t>(snapshot.inspection.body->organs.size()))});
            facts.push_back({"Organs at tick", Integer(*snapshot.inspection.tick)});
        } else if (snapshot.inspection.needsRefresh) {
            facts.push_back({wxString(), "Updates are paused. Click Refresh to read the organs."});
        } else if (!error.empty()) {
            facts.push_back({"Could not read organ data", error});
        } else {
            facts.push_back({"Organs", "waiting for organ data"});
        }
        // Organs come from the inspection and chemicals from the creature snapshot. The two can be
        // read at different ticks, so each tick is shown under its own label.
        facts.push_back({"Chemicals at tick", Integer(creature.worldTick)});
        break;
    }
    return facts;
}

OrganList OrganRows(const EngineSnapshot& snapshot, std::optional<unsigned> selected) {
    OrganList list;
    // The returns below that come before any repair hand the selection back unchanged, so a
    // reading without organ data does not lose the user's choice.
    list.selected = selected;
    if (snapshot.game == GameKind::Creatures1)
        return list;
    if (snapshot.game == GameKind::Creatures2) {
        const auto* slots = snapshot.creature.valid ? OrganSlots(snapshot) : nullptr;
        if (slots == nullptr)
            return list;
        // A Creatures 2 selection is a position in the slot list. With 4 slots, a selection of 5
        // moves to 0; with no slots at all it is cleared.
        if (!selected || *selected >= slots->size())
            list.selected = slots->empty() ? std::nullopt : std::optional<unsigned>(0);
        // Empty slots get a row too, so that row j stays slot j and the key equals the position.
        for (std::size_t j = 0; j < slots->size(); ++j) {
            const std::array<wxString, 4> texts = SlotTexts((*slots)[j]);
            list.rows.push_back(
                {{Integer(static_cast<std::int64_t>(j)), texts[0], texts[1], texts[2], texts[3]},
                 static_cast<unsigned>(j)});
        }
        return list;
    }
    if (!snapshot.creature.valid || !OrgansUsable(snapshot))
        return list;
    const std::vector<OrganState>& organs = snapshot.inspection.body->organs;
    if (organs.empty())
        return list;
    // A Creatures 3 selection is matched by the organ's own index, not by its position: with
    // organs 0, 1 and 3, a selection of 2 is not found and moves to organ 0. The test for a
    // negative index comes before the cast, which would turn -1 into a huge unsigned number.
    bool found = false;
    for (const OrganState& organ : organs)
        found = found || (selected && organ.index >= 0 && static_cast<unsigned>(organ.index) == *selected);
    if (!found)
        list.selected = static_cast<unsigned>(organs.front().index);
    for (const OrganState& organ : organs) {
        // Both percentages are taken against the initial life force, so short-term and long-term
        // can be compared directly.
        const auto& v = organ.values;
        list.rows.push_back(
            {{Integer(organ.index), FormatPercent(v[kShortTermLifeForce], v[kInitialLifeForce]),
              FormatPercent(v[kLongTermLifeForce], v[kInitialLifeForce]), FormatNumber(v[kEnergyCost])},
             static_cast<unsigned>(organ.index)});
    }
    return list;
}

// Starts from the "unavailable" heading and replaces it only when there is something to say. A
// selection that matches no organ or slot is not repaired here: the result keeps that heading and
// has no rows.
OrganValues OrganValuesOf(const EngineSnapshot* snapshot, std::optional<unsigned> selected) {
    OrganValues values{"Organ values unavailable", {}};
    if (snapshot == nullptr || !snapshot->creature.valid)
        return values;
    if (snapshot->game == GameKind::Creatures2) {
        const auto* slots = OrganSlots(*snapshot);
        if (slots == nullptr)
            return values;
        // The bound is checked before indexing because the selection may come from an earlier
        // reading with more slots.
        if (selected && *selected < slots->size()) {
            const C2Monitor::C2Organ& slot = (*slots)[*selected];
            const std::array<wxString, 4> texts = SlotTexts(slot);
            values.heading = "Organ slot " + Integer(*selected);
            for (std::size_t r = 0; r < kC2OrganValues.size(); ++r)
                values.rows.push_back({{kC2OrganValues[r].value, texts[r], kC2OrganValues[r].meaning}, 0});
        } else if (slots->empty()) {
            values.heading = "No organs reported for this creature";
        }
        return values;
    }
    if (!OrgansUsable(*snapshot))
        return values;
    const std::vector<OrganState>& organs = snapshot->inspection.body->organs;
    if (organs.empty()) {
        values.heading = "No organs reported for this creature";
        return values;
    }
    const OrganState* chosen = nullptr;
    // Uses the same match as OrganRows, so a key from its rows finds the same organ here.
    for (const OrganState& organ : organs)
        if (selected && organ.index >= 0 && static_cast<unsigned>(organ.index) == *selected)
            chosen = &organ;
    if (chosen == nullptr)
        return values;
    values.heading = "Organ " + Integer(chosen->index);
    for (std::size_t r = 0; r < kC3OrganValues.size(); ++r) {
        wxString reading;
        // The organ's numbers fill the first rows and the counts the rest: row 8 reads values[8],
        // the energy cost, and row 10 reads the receptor count.
        if (r < chosen->values.size())
            reading = FormatNumber(chosen->values[r]);
        else if (r == 10)
            reading = Integer(chosen->receptorCount);
        else if (r == 11)
            reading = Integer(chosen->emitterCount);
        else
            reading = Integer(chosen->reactionCount);
        values.rows.push_back({{kC3OrganValues[r].value, reading, kC3OrganValues[r].meaning}, 0});
    }
    return values;
}

// For a chosen locus the result is two facts: the address, then one line with the value or the
// reason it is missing.
std::vector<InspectorUi::Fact> LocusFacts(const EngineSnapshot* snapshot, int choice,
                                          const std::optional<LocusQuery>& query) {
    if (choice <= 0 || !query)
        return {};
    const LocusQuery& q = *query;
    std::vector<InspectorUi::Fact> facts{
        {"LOCI", Integer(q.type) + " " + Integer(q.organ) + " " + Integer(q.tissue) + " " + Integer(q.id)}};
    const wxString waiting = "Waiting for locus data...";
    const wxString refresh = "Click Refresh to read this locus.";
    if (snapshot == nullptr) {
        facts.push_back({wxString(), waiting});
        return facts;
    }
    const InspectionResult& inspection = snapshot->inspection;
    if (!snapshot->creature.valid) {
        facts.push_back({wxString(), inspection.needsRefresh ? refresh : waiting});
        return facts;
    }
    // The inspection must answer this very query. Just after the user picks another locus, the
    // snapshot can still hold the previous one's value, which would otherwise appear under the new
    // address.
    const bool answered = OrgansUsable(*snapshot) && inspection.request.locus == query;
    // A value comes first, then the locus's own error, then a failed inspection. A failed
    // inspection never counts as answered, because OrgansUsable requires an empty error.
    if (answered && inspection.body->locusValue) {
        facts.push_back({"Value", FormatNumber(*inspection.body->locusValue)});
    } else if (answered && !inspection.body->locusError.empty()) {
        facts.push_back({"Unavailable", Utf8(inspection.body->locusError)});
    } else if (!inspection.error.empty()) {
        facts.push_back({wxString(), "Could not read the locus value"});
    } else {
        facts.push_back({wxString(), inspection.needsRefresh ? refresh : waiting});
    }
    return facts;
}

wxString LocusDescription(int choice) {
    // The lower bound is tested first, so the cast to an unsigned size never sees a negative
    // choice.
    if (choice < 1 || static_cast<std::size_t>(choice) > kLocusTable.size())
        return wxString();
    return wxString::FromUTF8(kLocusTable[static_cast<std::size_t>(choice - 1)].description);
}

} // namespace Body
