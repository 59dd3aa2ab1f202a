/*
 * Fills the Overview's rows and first card for a Creatures 1 or 2 creature, picking for each fact
 * between the engine's monitor record and the plainer data of the snapshot. AddCreatures1Facts and
 * AddCreatures2Facts are the ways in; each checks which records exist and how new the engine build
 * is. With a monitor record from a new enough build they pass control to UpdateClassicDetails,
 * which also appends the instinct queue, and then add the rows that differ by game. All results go
 * into the caller's OverviewFacts, and a row that no branch sets stays as the caller left it.
 */
#include "ui/tabs/overview/ClassicFacts.h"

#include "describe/ClassicVocabulary.h"
#include "engine/model/C1DataSnapshot.h"
#include "engine/model/C2DetailsCapture.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/CreatureTexts.h"
#include "engine/model/EngineSnapshot.h"
#include "engine/model/Vocabulary.h"
#include "labels/GameLabels.h"
#include "labels/NumberFormat.h"
#include "labels/Utf8.h"

namespace Overview {
namespace {

using Describe::LabelWithNumber;
using InspectorUi::FormatInteger;

// The first builds whose engines answer the monitor commands.
constexpr std::int32_t kFirstC1MonitorBuild = 6;
// Compared with >=, so build 45 itself takes the monitor path and build 44 the older one.
constexpr std::int32_t kFirstC2MonitorBuild = 45;
// The motor neuron an instinct names when it teaches a concept without a decision.
constexpr std::int32_t kConceptOnlyMotor = 16;
// Lobe 6 holds the decision neurons, one per action.
constexpr std::int32_t kDecisionLobe = 6;

// Both numbers serve directly as indexes into the monitor record's chemicals.
struct LearningChemicals {
    std::size_t reward;
    std::size_t punishment;
};

// Anything but Creatures 1 gets the Creatures 2 pair, so the game must be settled before the call.
LearningChemicals LearningChemicalsOf(GameKind game) {
    return game == GameKind::Creatures1 ? LearningChemicals{49, 50} : LearningChemicals{52, 53};
}

const LabelStore& LabelsOf(GameKind game) {
    return game == GameKind::Creatures1 ? C1Labels() : C2Labels();
}

// Motor 16 is special in Creatures 2 alone; in Creatures 1 the same number goes through the
// ordinary label lookup.
wxString MotorText(GameKind game, std::int32_t motor) {
    if (game == GameKind::Creatures2 && motor == kConceptOnlyMotor)
        return "No decision (concept only)";
    return DecodeGameText(LabelsOf(game).NeuronLabelOr(kDecisionLobe, motor));
}

wxString ReinforcerText(GameKind game, std::int32_t chemical) {
    const std::string label = game == GameKind::Creatures1 ? C1ChemicalLabel(chemical)
                                                           : C2Label("chemicals.txt", chemical, "Chemical");
    return LabelWithNumber(chemical, label);
}

// Without a capture, without a queue in it or with an empty queue, the facts stay untouched, so no
// heading with a zero count is produced.
void AddInstinctQueue(OverviewFacts& facts, GameKind game, const C2Details::Capture* details) {
    if (details == nullptr || !details->hasInstinctQueue || details->instinctQueue.entries.empty())
        return;
    InstinctQueueFacts& queue = facts.instinctQueue;
    const auto& entries = details->instinctQueue.entries;
    queue.rows.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const C2Details::InstinctFields& instinct = entries[i];
        InspectorUi::DataRow row;
        // The position is the key, so two identical instincts still have distinct rows, in the
        // queue's own order.
        row.key = i;
        row.cells = {Describe::SourcesText(game, instinct), MotorText(game, instinct.motor),
                     ReinforcerText(game, instinct.reinforcer), FormatInteger(instinct.amount)};
        queue.rows.push_back(std::move(row));
    }
    queue.heading = "Instinct queue (" + FormatInteger(static_cast<std::int64_t>(entries.size())) + ")";
    queue.shown = true;
}

// Creatures 2 before the monitor build, and either classic game without its record: the motor action
// the creature part carries, when there is one.
void SetMotorActionCard(OverviewFacts& facts, const CreatureSnapshot& creature) {
    // A negative decision means there is no motor action: the card is hidden, though its text is
    // still set.
    facts.cards[0].shown = creature.decision >= 0;
    facts.cards[0].Set("Motor action", MotorActionText(creature));
}

// Widening to 64 bits first keeps large counters positive: 4294967295 is formatted as that number
// and not as -1.
wxString UnsignedText(std::uint32_t value) {
    return FormatInteger(static_cast<std::int64_t>(value));
}

} // namespace

// Labels and chemical numbers follow the monitor record's own game. The card gets its text here
// but not its shown flag, which stays as the caller left it.
void UpdateClassicDetails(OverviewFacts& facts, const CreatureSnapshot& creature,
                          const C2Monitor::Snapshot& monitor, const C2Details::Capture* details) {
    const auto game = monitor.game;
    facts.cards[0].Set("Action", LabelWithNumber(monitor.decision, LabelsOf(game).NeuronLabelOr(
                                                                       kDecisionLobe, monitor.decision)));

    // Without a context only the target row is written; reach, expression and facing keep their
    // earlier state.
    if (monitor.context) {
        const C2Monitor::C2CreatureContext& context = *monitor.context;
        const std::uint32_t target = context.targetId;
        facts.SetRow(FactRowId::Target, target != 0 ? Describe::ObjectReferenceText(
                                                          game, details, context.attentionCategory, target)
                                                    : wxString("No target object"));
        // Creatures 1 gets its carrier row from AddCreatures1Facts instead, which sets it with or
        // without a monitor record.
        if (game == GameKind::Creatures2) {
            // The agent number travels as its 32 bits; the game's unique ids are positive.
            facts.showTargetAgent = static_cast<std::int32_t>(target);
            facts.showTargetVisible = target != 0;
            facts.SetRow(FactRowId::CarriedBy, creature.carrierText);
        }
        // Reach says nothing when there is no target, so the row's condition is a target id other
        // than 0.
        facts.SetRow(FactRowId::CanReachTarget, context.canReach != 0 ? "Yes" : "No", target != 0);
        facts.SetRow(FactRowId::Expression,
                     LabelWithNumber(context.expression, ExpressionLabel(monitor.game, context.expression)));
        facts.SetRow(FactRowId::Facing,
                     LabelWithNumber(context.direction, DirectionLabel(monitor.game, context.direction)));
    } else {
        facts.SetRow(FactRowId::Target, "Unavailable");
    }

    // Reflex 0 is a real reflex; only negative numbers read as "None".
    facts.SetRow(FactRowId::InvoluntaryAction,
                 monitor.involuntary < 0 ? wxString("None") : "Reflex " + FormatInteger(monitor.involuntary));
    wxString instincts = FormatInteger(monitor.instincts) + " pending";
    // With 3 instincts and a dreaming value of 12 the row reads "3 pending, dreaming (countdown
    // 12)"; with 0 it stops after "pending".
    if (monitor.dreaming != 0)
        instincts += ", dreaming (countdown " + FormatInteger(monitor.dreaming) + ")";
    facts.SetRow(FactRowId::Instincts, instincts);
    const LearningChemicals learning = LearningChemicalsOf(game);
    facts.SetRow(FactRowId::LearningSignals, "Reward " + FormatInteger(monitor.chemicals[learning.reward]) +
                                                 ", punishment " +
                                                 FormatInteger(monitor.chemicals[learning.punishment]));
    // The pending count above comes from the monitor record and this queue from the detail
    // capture, so the two need not agree.
    AddInstinctQueue(facts, game, details);
}

// Three levels of detail: no record gives the motor action alone, a record from an older build
// adds reflex, world tick and pending instincts, and one from build 45 on gives the full set.
void AddCreatures2Facts(OverviewFacts& facts, const EngineSnapshot& snapshot) {
    const CreatureSnapshot& creature = snapshot.creature;
    if (!snapshot.creatureRecord) {
        SetMotorActionCard(facts, creature);
        return;
    }
    const C2Monitor::Snapshot& monitor = *snapshot.creatureRecord;
    // The record can exist for older builds too, so its presence alone does not open the monitor
    // path.
    if (snapshot.engineBuild >= kFirstC2MonitorBuild) {
        UpdateClassicDetails(facts, creature, monitor, snapshot.classicDetails.get());
        facts.SetRow(FactRowId::WorldTime, "BioTick " + UnsignedText(monitor.counter) + ", world tick " +
                                               FormatInteger(monitor.worldTick));
        return;
    }
    SetMotorActionCard(facts, creature);
    // The reflex is taken from the creature part here, not from the record's involuntary field as
    // on the monitor path.
    facts.SetRow(FactRowId::InvoluntaryAction, ReflexText(creature), creature.invoCapable);
    facts.SetRow(FactRowId::WorldTime, "World tick " + FormatInteger(monitor.worldTick));
    facts.SetRow(FactRowId::Instincts, FormatInteger(monitor.instincts) + " pending");
}

void AddCreatures1Facts(OverviewFacts& facts, const EngineSnapshot& snapshot) {
    const CreatureSnapshot& creature = snapshot.creature;
    if (!snapshot.c1Record) {
        SetMotorActionCard(facts, creature);
        return;
    }
    const C1Data::Snapshot& record = *snapshot.c1Record;
    // Both conditions matter: the flag also guards the use of creatureRecord for the BioTick at
    // the end.
    const bool monitored = snapshot.engineBuild >= kFirstC1MonitorBuild && snapshot.creatureRecord != nullptr;
    if (monitored) {
        UpdateClassicDetails(facts, creature, *snapshot.creatureRecord, snapshot.classicDetails.get());
    } else {
        // A record without monitor data hides the action card, whereas a missing record falls back
        // to the motor action above.
        facts.cards[0].shown = false;
        facts.SetRow(FactRowId::Target, TargetText(creature));
    }
    facts.SetRow(FactRowId::CarriedBy, creature.carrierText);
    if (record.overview.present) {
        const C1Data::Overview& overview = record.overview;
        // The game's own life-force text: the record carries no glycogen byte.
        facts.SetRow(FactRowId::LifeForce, DecodeGameText(overview.lifeForceText));
        facts.SetRow(FactRowId::Health, DecodeGameText(overview.healthText));
        facts.SetRow(FactRowId::Pregnancy, DecodeGameText(overview.pregnancyText), creature.sex == 2);
        facts.SetRow(FactRowId::Position, "Room " + FormatInteger(overview.room) + " at " +
                                              FormatInteger(overview.x) + ", " + FormatInteger(overview.y));
    } else {
        // Without the overview part the position is the bounds, left and top to right and bottom,
        // and the life force, health and pregnancy rows are not written.
        facts.SetRow(FactRowId::Position,
                     FormatInteger(record.boundsLeft) + ", " + FormatInteger(record.boundsTop) + " to " +
                         FormatInteger(record.boundsRight) + ", " + FormatInteger(record.boundsBottom));
    }
    wxString worldTime = MinutesClockText(record.worldTimeMinutes) + " elapsed";
    if (monitored)
        worldTime += ", BioTick " + UnsignedText(snapshot.creatureRecord->counter);
    facts.SetRow(FactRowId::WorldTime, worldTime);
}

} // namespace Overview
