// The "Eating" page: hunger and the signals of eating, how decisions and attention were spread over
// the last 200 BioTicks, remembered food, the stimuli that moved hunger chemicals, and the Eat neuron.
#include "ui/tabs/behavior/BehaviorRows.h"

#include "describe/ClassicNames.h"
#include "describe/ClassicSetting.h"
#include "describe/ClassicVocabulary.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/CreatureTexts.h"
#include "engine/model/EngineSnapshot.h"
#include "labels/GameLabels.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/behavior/BehaviorCapture.h"
#include "ui/theme/Palette.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <set>
#include <string>

namespace Behavior {

namespace {

using Describe::ClassicNames::Signed;
using Describe::ClassicNames::Unsigned;
using Describe::ClassicNames::Utf8;
using InspectorUi::DataRow;
using InspectorUi::FormatInteger;

constexpr GameKind kGame = GameKind::Creatures2;
// Index into the creature's drives; the three chemical numbers below index its chemical levels and
// are also compared with the chemicals of a stimulus.
constexpr std::size_t kHungerDrive = 2;
constexpr std::size_t kHungerChemical = 3;
constexpr std::size_t kHungerIncrease = 20;
constexpr std::size_t kHungerDecrease = 37;
constexpr std::int32_t kEatingStimulus = 26;
// Size of the tallies in AddActionChanges, so action numbers 0 to 15 are counted.
constexpr std::int32_t kDecisions = 16;
// Limits the list of recent targets only; the attention figures above that list go by the tick
// window.
constexpr std::size_t kRecentAttention = 10;
// Each number is used both as an index into the known objects and as the label number, and the
// rows appear in this order.
constexpr std::array<std::size_t, 7> kFoodCategories = {6, 7, 21, 22, 23, 24, 25};

// Shows the raw level without scaling: 128 gives "128 / 255".
wxString OutOf255(std::uint8_t level) {
    return FormatInteger(level) + " / 255";
}

wxString ActionName(std::int32_t action) {
    return Utf8(ActionNeuronLabel(kGame, action));
}

wxString ChemicalName(std::int32_t chemical) {
    return Utf8(C2Label("chemicals.txt", chemical, "Chemical"));
}

wxString ObjectText(const C2Details::Capture& capture, std::int32_t category, std::uint32_t id) {
    return Describe::ObjectReferenceText(kGame, &capture, category, id);
}

wxString Count(std::uint64_t value) {
    return wxString::FromUTF8(InspectorUi::DecimalText(value));
}

// Fills two tables, hunger and eating signals. Current levels, action and target come from the
// creature record, while the session counts and their latest ticks come from the capture. Ages are
// measured against the creature's counter.
void AddHungerRows(EatingPage& page, const C2Monitor::Snapshot& creature, const C2Details::Capture& capture) {
    const std::uint32_t now = creature.counter;
    AddFieldRow(page.hunger, "Hunger drive", OutOf255(creature.drives[kHungerDrive]));
    AddFieldRow(page.hunger, "Hunger chemical", OutOf255(creature.chemicals[kHungerChemical]));
    AddFieldRow(page.hunger, "Hunger Increase chemical", OutOf255(creature.chemicals[kHungerIncrease]));
    AddFieldRow(page.hunger, "Hunger Decrease chemical", OutOf255(creature.chemicals[kHungerDecrease]));
    AddFieldRow(page.hunger, "Observed drops in hunger drive",
                ObservedCountText(capture.hungerDrops, now, capture.lastHungerDrop));
    const auto action = static_cast<std::uint32_t>(creature.decision);
    AddFieldRow(page.hunger, "Current action",
                Describe::LabelWithNumber(static_cast<std::int32_t>(action),
                                          ActionNeuronLabel(kGame, static_cast<std::int32_t>(action))));
    const std::optional<C2Monitor::C2CreatureContext>& detail = creature.context;
    // Without a context the category is unknown and passed as -1, and the text below gets no word
    // on reachability, rather than a wrong "not reachable".
    wxString attending =
        ObjectText(capture, detail ? detail->attentionCategory : -1, creature.attentionTargetId);
    if (detail)
        attending += detail->canReach != 0 ? ", reachable" : ", not reachable";
    AddFieldRow(page.hunger, "Attending to", attending);

    AddFieldRow(page.eatingSignals, "Eating stimulus (26)",
                ObservedCountText(capture.eatingStimuli, now, capture.lastEatingStimulus));
    AddFieldRow(page.eatingSignals, "Hunger Decrease via stimuli",
                ObservedCountText(capture.hungerDecreases, now, capture.lastHungerDecrease));
    AddFieldRow(page.eatingSignals, "Hunger Increase via stimuli",
                ObservedCountText(capture.hungerIncreases, now, capture.lastHungerIncrease));
    AddFieldRow(page.eatingSignals, "Times Eat was chosen this session", Count(capture.eatDecisions));
}

// Tallies the switches to each action inside the window and how long each lasted. Relies on the
// events being listed oldest first, because a selection is taken to end at the next entry. With
// switches to Eat at 850, to another action at 870 and to Eat at 900, Eat has 2 selections, a
// share of 66% and an average of 20 from its one completed interval.
void AddActionChanges(EatingPage& page, const C2Details::Capture& capture, std::uint32_t windowStart) {
    std::array<std::uint64_t, kDecisions> selections{};
    std::array<std::uint64_t, kDecisions> duration{};
    std::array<std::uint64_t, kDecisions> intervals{};
    std::uint64_t total = 0;
    const C2Details::EventList& events = capture.eatActions;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const C2Details::Event& event = *events[i];
        // The range test keeps the decision within the 16-entry arrays used below; events before
        // the window are dropped here too.
        if (event.tick < windowStart || event.toDecision < 0 || event.toDecision >= kDecisions)
            continue;
        const auto d = static_cast<std::size_t>(event.toDecision);
        ++selections[d];
        ++total;
        // The next entry ends the interval whatever its decision is, even one outside the range.
        // The last event has no successor and adds no interval, so an action still going on does
        // not affect the average. The tick comparison keeps the unsigned subtraction from
        // wrapping.
        if (i + 1 < events.size() && events[i + 1]->tick >= event.tick) {
            duration[d] += events[i + 1]->tick - event.tick;
            ++intervals[d];
        }
    }
    std::array<std::int32_t, kDecisions> order{};
    std::iota(order.begin(), order.end(), 0);
    // Most selected first. The sort is stable over a list that starts in number order, so actions
    // with equal counts stay in ascending order.
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return selections[static_cast<std::size_t>(a)] > selections[static_cast<std::size_t>(b)];
    });
    for (const std::int32_t d : order) {
        const auto index = static_cast<std::size_t>(d);
        if (selections[index] == 0)
            continue;
        DataRow row;
        // Multiplying by 100 before the division keeps the whole percent: 2 of 3 gives 200 / 3 =
        // 66. Fractions are dropped, so the shares can add up to less than 100. An action chosen
        // only in the last event has no interval, and the text in the last cell stands in for a
        // division by zero.
        row.cells = {ActionName(d), Count(selections[index]),
                     Count(selections[index] * 100 / std::max<std::uint64_t>(total, 1)) + "%",
                     intervals[index] != 0 ? Count(duration[index] / intervals[index])
                                           : wxString("No completed interval recorded")};
        // The action number, not the position, so an action keeps its key when the order changes.
        row.key = static_cast<std::uint64_t>(d);
        if (d == kEatNeuron)
            row.colour = Theme::CurrentColour(Theme::Role::Accent);
        page.actionChanges.push_back(std::move(row));
    }
    // Both figures cover the window only, unlike the session total of Eat decisions on the eating
    // signals table.
    page.actionChangesCaption = "Action changes in the last 200 BioTicks (" + Count(total) + " total, " +
                                Count(selections[static_cast<std::size_t>(kEatNeuron)]) + " switched to Eat)";
}

// Fills the summary from the shifts inside the window and the target list from the newest shifts
// of any age. Both rely on the events being listed oldest first.
void AddAttention(EatingPage& page, const C2Details::Capture& capture, std::uint32_t now,
                  std::uint32_t windowStart) {
    std::uint64_t shifts = 0;
    // A set, so looking back at an earlier target counts as another shift but not as another
    // target.
    std::set<std::uint32_t> targets;
    std::int64_t onTarget = 0;
    std::int64_t gaps = 0;
    const C2Details::Event* previous = nullptr;
    for (const C2Details::EventPtr& pointer : capture.eatAttention) {
        const C2Details::Event& event = *pointer;
        if (event.tick >= windowStart) {
            ++shifts;
            targets.insert(event.toId);
            // A gap counts only if both of its ends lie in the window. With a window from 800 and
            // shifts at 790, 850, 900 and 960, there are 3 shifts but 2 gaps, 50 and 60, so the
            // average is 55. Shifts within the same tick are left out, as they would add gaps of
            // length zero and pull the average down.
            if (previous != nullptr && previous->tick >= windowStart && previous->tick < event.tick) {
                onTarget += event.tick - previous->tick;
                ++gaps;
            }
        }
        // Moved on for events before the window too; the test above then rejects a gap that starts
        // there.
        previous = &event;
    }
    AddFieldRow(page.attention, "Attention shifts", Count(shifts));
    AddFieldRow(page.attention, "Different targets", Count(targets.size()));
    AddFieldRow(page.attention, "Average time on target",
                gaps > 0 ? FormatInteger(onTarget / gaps) + " ticks" : wxString("Not enough shifts"));

    const C2Details::EventList& events = capture.eatAttention;
    std::size_t listed = 0;
    // Walks backwards for newest first and stops after ten rows. The window is not applied, so the
    // list can show targets while the figures above report no shifts.
    for (auto it = events.rbegin(); it != events.rend() && listed < kRecentAttention; ++it, ++listed) {
        const C2Details::Event& event = **it;
        DataRow row;
        // A tick later than the counter shows as 0 ticks ago; the unsigned subtraction would
        // otherwise wrap to a huge number.
        row.cells = {Unsigned(event.tick), Unsigned(event.tick > now ? 0 : now - event.tick),
                     ObjectText(capture, event.toCategory, event.toId)};
        row.unids = {event.toId};
        row.key = event.sequence;
        page.attentionTargets.push_back(std::move(row));
    }
}

// Gives one row per food category, including those without a remembered object, and counts the
// known and visible ones for the caption.
void AddRememberedFood(EatingPage& page, const C2Details::Capture& capture) {
    // Without memory data the table stays empty and the caption says why, so this is not mistaken
    // for a creature that knows no food.
    if (!capture.hasKnownObjects) {
        page.rememberedFoodCaption = "Remembered food (waiting for memory data)";
        return;
    }
    std::uint64_t known = 0;
    std::uint64_t visibleNow = 0;
    for (const std::size_t category : kFoodCategories) {
        // The categories go up to 25, so the known objects need at least 26 entries.
        const C2Monitor::KnownObject& memory = capture.knownObjects[category];
        const auto c = static_cast<std::int32_t>(category);
        // Agent id 0 marks a category without a remembered object. Visibility is tied to this, so
        // the caption's visible count cannot exceed its known count.
        const bool seen = memory.agentId != 0;
        const bool visible = seen && memory.visible != 0;
        known += seen ? 1 : 0;
        visibleNow += visible ? 1 : 0;
        DataRow row;
        // Only the object and visibility cells depend on the category having been seen; event,
        // magnitude and position come from the record in either case. A last event of 255 is shown
        // as none, and a negative coordinate on either axis makes the whole position unknown.
        row.cells = {Utf8(C2Label("object_categories.txt", c, "Category")),
                     seen ? ObjectText(capture, c, memory.agentId) : wxString("Never seen"),
                     !seen     ? wxString()
                     : visible ? wxString("Visible")
                               : wxString("Remembered"),
                     memory.lastEvent == 255
                         ? wxString("None")
                         : Describe::LabelWithNumber(memory.lastEvent,
                                                     C2Label("senses.txt", memory.lastEvent, "Sense")),
                     FormatInteger(memory.magnitude),
                     memory.lastX < 0 || memory.lastY < 0
                         ? wxString("Unknown")
                         : FormatInteger(memory.lastX) + ", " + FormatInteger(memory.lastY)};
        row.unids = {memory.agentId};
        row.key = category;
        if (visible)
            row.colour = Theme::CurrentColour(Theme::Role::Accent);
        page.rememberedFood.push_back(std::move(row));
    }
    page.rememberedFoodCaption =
        "Remembered food (" + Count(known) + " known, " + Count(visibleNow) + " visible now)";
}

// Hunger itself counts as well as its increase and decrease chemicals. The casts are needed
// because the constants are unsigned indexes while stimuli carry signed numbers.
bool IsHungerChemical(std::int32_t chemical) {
    return chemical == static_cast<std::int32_t>(kHungerChemical) ||
           chemical == static_cast<std::int32_t>(kHungerIncrease) ||
           chemical == static_cast<std::int32_t>(kHungerDecrease);
}

// Lists the stimuli that changed a hunger chemical, and each eating stimulus whatever it changed.
// It goes through all captured stimuli from the newest back, without a window or a row limit.
void AddHungerStimuli(EatingPage& page, const C2Details::Capture& capture) {
    const C2Details::EventList& stimuli = capture.stimuli;
    for (auto it = stimuli.rbegin(); it != stimuli.rend(); ++it) {
        const C2Details::Event& event = **it;
        wxString chemicals;
        for (std::size_t slot = 0; slot < event.chemicals.size(); ++slot) {
            // Chemicals and amounts are parallel, so one slot indexes both. An amount of 0 changes
            // nothing and is left out even if the slot names a hunger chemical.
            if (event.amounts[slot] == 0 || !IsHungerChemical(event.chemicals[slot]))
                continue;
            if (!chemicals.empty())
                chemicals += ", ";
            // The amount keeps its own sign.
            chemicals += ChemicalName(event.chemicals[slot]) + " " + Signed(event.amounts[slot]);
        }
        // Stimulus 26 is kept with an empty chemicals cell. Another stimulus whose only hunger
        // slot has amount 0 is dropped.
        if (event.stimulus != kEatingStimulus && chemicals.empty())
            continue;
        DataRow row;
        row.cells = {Unsigned(event.tick), Describe::StimulusReferenceText(kGame, event), chemicals,
                     ObjectText(capture, event.sourceCategory, event.sourceId)};
        row.unids = {event.sourceId};
        row.key = event.sequence;
        page.hungerStimuli.push_back(std::move(row));
    }
}

// Packs the source into one number that the panel splits again to open the neuron: lobe 6, neuron
// 12 gives 6 * 2^32 + 12 = 25769803788. The casts to uint32 keep a negative neuron from spreading
// its sign bits into the lobe half. The key names the source rather than the dendrite, so two
// dendrites from one neuron share it, as do all unconnected ones.
std::uint64_t DendriteKey(const C2Details::DendriteRecord& dendrite) {
    if (dendrite.sourceLobe < 0)
        return kUnconnectedKey;
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(dendrite.sourceLobe)) << 32 |
           static_cast<std::uint32_t>(dendrite.sourceNeuron);
}

// The live output comes from the creature record, and the rest from the neuron details in the
// capture. Either can be absent without the other, so the output row can appear while the wiring
// is still awaited.
void AddEatNeuron(EatingPage& page, const EngineSnapshot& snapshot, const C2Monitor::Snapshot& creature,
                  const C2Details::Capture& capture) {
    const auto lobe = static_cast<std::size_t>(kEatNeuronLobe);
    const auto cell = static_cast<std::size_t>(kEatNeuron);
    // The lobe count is tested before the lobe is indexed, and its output count before the cell.
    // If either is too small, the row is simply left out.
    if (creature.lobes.size() > lobe && creature.lobes[lobe].outputs.size() > cell)
        AddFieldRow(page.eatNeuron, "Live output", FormatInteger(creature.lobes[lobe].outputs[cell]));
    const auto found = capture.neuronDetails.find({kEatNeuronLobe, kEatNeuron});
    if (found == capture.neuronDetails.end()) {
        // Missing details may have a recorded error, filed under "neuron:", the lobe, a colon and
        // the cell. If there is one its text is shown; otherwise the row says that data is
        // awaited. Both dendrite tables stay empty.
        const auto note = capture.sectionErrors.find("neuron:" + std::to_string(kEatNeuronLobe) + ":" +
                                                     std::to_string(kEatNeuron));
        AddFieldRow(page.eatNeuron, "Wiring",
                    note != capture.sectionErrors.end() ? Utf8(note->second)
                                                        : wxString("Waiting for Eat neuron data..."));
        return;
    }
    const C2Details::NeuronFields& fields = found->second.fields;
    AddFieldRow(page.eatNeuron, "State / output / threshold",
                FormatInteger(fields.state) + " / " + FormatInteger(fields.output) + " / " +
                    FormatInteger(fields.threshold));
    AddFieldRow(page.eatNeuron, "Leak in / out",
                FormatInteger(fields.leakIn) + " / " + FormatInteger(fields.leakOut));
    wxString receptors;
    for (std::size_t i = 0; i < fields.chem.size(); ++i)
        receptors += (i == 0 ? wxString() : wxString(" ")) + FormatInteger(fields.chem[i]);
    AddFieldRow(page.eatNeuron, "Chemical receptors 0-5", receptors);
    AddFieldRow(page.eatNeuron, "Dendrites",
                "Type 0: " + FormatInteger(fields.type0Dendrites) +
                    ", type 1: " + FormatInteger(fields.type1Dendrites));

    const Describe::ClassicSetting setting = Describe::ClassicSettingOf(snapshot);
    for (std::size_t type = 0; type < 2; ++type) {
        // A copy, because the capture is const and the sort must not reorder it. Dendrites of
        // equal strength keep their captured order.
        std::vector<C2Details::DendriteRecord> dendrites = found->second.dendrites[type];
        std::stable_sort(dendrites.begin(), dendrites.end(),
                         [](const auto& a, const auto& b) { return a.strength > b.strength; });
        for (const C2Details::DendriteRecord& dendrite : dendrites) {
            DataRow row;
            // The cells follow the order of DendriteColumns. The proximity goes under
            // "Conductance" and is blank when the capture has none, which keeps it distinct from a
            // value of 0.
            row.cells = {
                Describe::LobeNeuronReference(kGame, dendrite.sourceLobe, dendrite.sourceNeuron, &setting),
                FormatInteger(dendrite.strength),
                FormatInteger(dendrite.shortTermWeight),
                FormatInteger(dendrite.longTermWeight),
                FormatInteger(dendrite.susceptibility),
                dendrite.proximity ? FormatInteger(*dendrite.proximity) : wxString()};
            row.key = DendriteKey(dendrite);
            // Zero strength is picked out in the warning colour; the row is still listed and keeps
            // its link to the source neuron.
            if (dendrite.strength == 0)
                row.colour = Theme::CurrentColour(Theme::Role::Warning);
            page.dendrites[type].push_back(std::move(row));
        }
    }
}

// Lists only the queued instincts whose motor is the Eat action, in queue order. Without a
// captured queue the table stays empty.
void AddEatInstincts(EatingPage& page, const C2Details::Capture& capture) {
    if (!capture.hasInstinctQueue)
        return;
    for (const C2Details::InstinctFields& instinct : capture.instinctQueue.entries) {
        if (instinct.motor != kEatNeuron)
            continue;
        DataRow row;
        row.cells = {Describe::SourcesText(kGame, instinct),
                     Describe::LabelWithNumber(instinct.reinforcer,
                                               C2Label("chemicals.txt", instinct.reinforcer, "Chemical")),
                     FormatInteger(instinct.amount),
                     instinct.phase ? FormatInteger(*instinct.phase) : wxString()};
        // Read before the row is appended, so it is the row's position among those listed: the
        // first Eat instinct gets 0 even if it is third in the queue.
        row.key = page.eatInstincts.size();
        page.eatInstincts.push_back(std::move(row));
    }
}

} // namespace

// The wording depends on whether there is a latest tick, not on the count. A tick after now counts
// as age 0: with now 120 and last 125 the text ends in "0 BioTicks ago". Only an age of exactly 1
// takes the singular.
wxString ObservedCountText(std::uint64_t count, std::uint32_t now, std::optional<std::uint32_t> last) {
    if (!last)
        return "None observed this session";
    const std::uint32_t age = now >= *last ? now - *last : 0;
    return Count(count) + " observed (most recent " + Unsigned(age) + (age == 1 ? " BioTick" : " BioTicks") +
           " ago)";
}

// Each helper fills its own fields of the page and reads nothing the others wrote, so the order of
// the calls below does not affect the result.
EatingPage EatingRows(const EngineSnapshot* snapshot) {
    EatingPage page;
    const C2Monitor::Snapshot* creature = snapshot != nullptr ? snapshot->creatureRecord.get() : nullptr;
    const C2Details::Capture* capture = snapshot != nullptr ? snapshot->classicDetails.get() : nullptr;
    // Both the creature record and the capture are needed. Without either, the hunger table gets
    // one row, with the creature's state if there is a snapshot or a waiting text if there is
    // none. The other tables come back empty and both captions unset.
    if (creature == nullptr || capture == nullptr) {
        AddFieldRow(page.hunger, "Hunger",
                    snapshot != nullptr ? CreatureStateSummary(snapshot->creature)
                                        : wxString("Waiting for creature data..."));
        return page;
    }
    const std::uint32_t now = creature->counter;
    // Early in a session the window starts at 0, since an unsigned subtraction would wrap: a
    // counter of 150 gives 0, and 1000 gives 800. The start tick itself belongs to the window.
    const std::uint32_t windowStart = now >= kWindowTicks ? now - kWindowTicks : 0;
    AddHungerRows(page, *creature, *capture);
    AddActionChanges(page, *capture, windowStart);
    AddAttention(page, *capture, now, windowStart);
    AddRememberedFood(page, *capture);
    AddHungerStimuli(page, *capture);
    AddEatNeuron(page, *snapshot, *creature, *capture);
    AddEatInstincts(page, *capture);
    return page;
}

} // namespace Behavior
