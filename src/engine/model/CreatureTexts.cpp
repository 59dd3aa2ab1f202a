/*
 * Words single facts of a creature snapshot for display, without changing it. Each function tests
 * `valid` first, because the defaults of an empty snapshot would otherwise read as real data. Two
 * dashes then stand for missing data, except in the state summary, which gives the error or says
 * that nothing is selected. "None" is kept for a valid creature that has no such action, reflex,
 * attention or target.
 */
#include "engine/model/CreatureTexts.h"
#include "labels/GameLabels.h"
#include "labels/NumberFormat.h"

#include "labels/Utf8.h"

namespace {

using InspectorUi::FormatInteger;

const wxString kNoData = "--";

} // namespace

wxString GenusName(const CreatureSnapshot& creature) {
    if (!creature.valid)
        return kNoData;
    // The genus sits in a different member depending on the game, and number 4 also changes its
    // name: Geat in Creatures 3, Shee in the other games.
    const int genus = creature.game == GameKind::Creatures3 ? creature.genus : creature.classifierGenus;
    switch (genus) {
    case 0:
        return "Type unknown";
    case 1:
        return "Norn";
    case 2:
        return "Grendel";
    case 3:
        return "Ettin";
    case 4:
        return creature.game == GameKind::Creatures3 ? "Geat" : "Shee";
    default:
        return "Unknown genus (" + FormatInteger(genus) + ")";
    }
}

wxString LifeStageText(const CreatureSnapshot& creature) {
    if (!creature.valid)
        return kNoData;
    // The stage name comes from the Creatures 3 table whatever the game.
    const wxString stage = wxString::FromUTF8(C3LifeStageName(creature.ageStage));
    return stage + " (tick " + FormatInteger(creature.ageTicks) + ")";
}

wxString CreatureStateSummary(const CreatureSnapshot& creature) {
    if (!creature.valid) {
        if (creature.error.empty())
            return "No creature selected";
        // An error may carry an engine's own message; one that is not UTF-8 is Windows-1252, and is
        // shown rather than lost.
        return DecodeGameText(creature.error);
    }
    // Several flags may be set at once and the first match wins, so the order matters: a creature
    // both asleep and dreaming reads "Dreaming", and a dead one reads "Dead" whatever else is set.
    wxString summary;
    if (creature.dead)
        summary = "Dead";
    else if (creature.unconscious)
        summary = "Unconscious";
    else if (creature.dreaming)
        summary = "Dreaming";
    else if (creature.asleep)
        summary = "Asleep";
    else if (creature.zombie)
        summary = "Zombie";
    else
        summary = "Awake";
    // These add to the state instead of replacing it, and both may apply: "Awake, Mind disabled,
    // Motor disabled".
    if (creature.game == GameKind::Creatures3) {
        if (!creature.mindEnabled)
            summary += ", Mind disabled";
        if (!creature.motorEnabled)
            summary += ", Motor disabled";
    }
    return summary;
}

// A negative winner means no lobe result, so it shows dashes here, whereas the motor counterpart
// shows "None".
wxString BrainAttentionText(const CreatureSnapshot& creature) {
    if (!creature.valid || creature.brainAttention < 0)
        return kNoData;
    return creature.brainAttentionName + " (" + FormatInteger(creature.brainAttention) + ")";
}

wxString MotorAttentionText(const CreatureSnapshot& creature) {
    if (!creature.valid)
        return kNoData;
    if (creature.attention < 0)
        return "None";
    return creature.attentionName + " (" + FormatInteger(creature.attention) + ")";
}

wxString BrainDecisionText(const CreatureSnapshot& creature) {
    if (!creature.valid || creature.brainDecision < 0)
        return kNoData;
    return creature.brainDecisionName + " (neuron " + FormatInteger(creature.brainDecision) + ")";
}

wxString MotorActionText(const CreatureSnapshot& creature) {
    if (!creature.valid)
        return kNoData;
    if (creature.decision < 0)
        return "None";
    return creature.decisionName + " (" + FormatInteger(creature.decision) + ")";
}

wxString ReflexText(const CreatureSnapshot& creature) {
    if (!creature.valid)
        return kNoData;
    // Must come before the test for a negative code: `involuntary` defaults to -1, so an
    // unreadable reflex would otherwise be reported as "None".
    if (!creature.invoCapable)
        return "Unavailable";
    if (creature.involuntary < 0)
        return "None";
    if (creature.game != GameKind::Creatures3)
        return "Reflex " + FormatInteger(creature.involuntary);
    // Indexed by the reflex code, so the order is fixed: 5 gives "Sleep (5)".
    static const char* const kReflexes[] = {"Flinch", "Lay Egg", "Sneeze", "Cough",
                                            "Shiver", "Sleep",   "Faint",  "Drown"};
    // Negative codes have already returned, so only the upper end needs a bound; 9 gives "None
    // (9)" and keeps the raw number visible.
    const wxString name = creature.involuntary < 8 ? kReflexes[creature.involuntary] : "None";
    return name + " (" + FormatInteger(creature.involuntary) + ")";
}

wxString TargetText(const CreatureSnapshot& creature) {
    if (!creature.valid)
        return kNoData;
    // The Creatures 1 reader explains a missing target in `targetText` without setting `hasTarget`.
    if (creature.hasTarget || !creature.targetText.empty())
        return creature.targetText;
    // Reached only when there is neither a target nor an explanation.
    return "None";
}
