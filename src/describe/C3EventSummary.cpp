/*
 * Builds the one-line text of an event from its payload. C3EventSummary visits the variant with
 * Summary, whose overloads join names from C3Names with texts and numbers from the vocabulary.
 * They mostly mention what departs from the ordinary and leave the rest to the detail rows.
 * C3Names::Decision is defined here too and also serves the detail rows.
 */
#include "describe/C3EventTexts.h"

#include "describe/C3EventNames.h"
#include "labels/NumberFormat.h"

namespace Describe {

// A negative neuron is not turned into "None" here, so callers that can have one test for it
// first.
wxString C3Names::Decision(const Catalogue& catalogue, std::int32_t neuron) {
    return NeuronLabelText(catalogue, "decn", neuron);
}

namespace {

using InspectorUi::FormatInteger;
using namespace C3Names;

// Deliveries 2 and 3: the stimulus was ignored and changed no chemical.
bool Ignored(std::int32_t delivery) {
    return delivery == 2 || delivery == 3;
}

// Like KindRows, this needs an overload for each payload alternative, or std::visit does not
// compile.
struct Summary {
    const Catalogue& catalogue;

    wxString operator()(const C3Monitor::Stimulus& d) const {
        const wxString head =
            C3StimulusName(d.stimulus) + " from " +
            AgentClassifierText(catalogue, d.sourceAgent, d.sourceFamily, d.sourceGenus, d.sourceSpecies);
        // The delivery text replaces the list of chemicals, since an ignored stimulus changed
        // none.
        if (Ignored(d.delivery))
            return head + ": " + StimulusDeliveryText(d.delivery);
        wxString list;
        for (const C3Monitor::ChemicalAdjustment& slot : d.adjustments) {
            // Chemical 0 is an empty slot. The separator below depends on the list built so far
            // and not on the slot's index, so skipped slots leave no stray commas.
            if (slot.chemical == 0)
                continue;
            if (!list.empty())
                list += ", ";
            list += catalogue.ChemicalName(slot.chemical) + " " +
                    RequestedChangeText(slot.requested, slot.change);
            if (slot.learning.outcome == C3Monitor::LearningOutcome::ToResponseLobe)
                list += " (to response lobe)";
        }
        return list.empty() ? head : head + ": " + list;
    }

    wxString operator()(const C3Monitor::Decision& d) const {
        wxString line = Action(catalogue, d.fromAction) + " -> " + Action(catalogue, d.toAction);
        if (d.overridden)
            line += " (overridden)";
        // Outcome 0 is "Script started", the ordinary case, and goes unmentioned.
        if (d.outcome != 0)
            line += ": " + ScriptOutcomeText(d.outcome);
        return line;
    }

    wxString operator()(const C3Monitor::Attention& d) const {
        wxString line = Category(catalogue, d.fromCategory) + " -> " + Category(catalogue, d.toCategory);
        // Out of sight is mentioned only when there is no target; a target takes precedence even
        // if the flag is set. The detail rows show both.
        if (d.target != 0)
            line += ": " +
                    AgentClassifierText(catalogue, d.target, d.targetFamily, d.targetGenus, d.targetSpecies);
        else if (d.outOfSight)
            line += ": out of sight";
        return line;
    }

    wxString operator()(const C3Monitor::Involuntary& d) const {
        wxString line = InvoluntaryActionName(d.action) + " (locus " + NumberText(d.locus) + ")";
        if (!d.scriptStarted)
            line += ": no script started";
        return line;
    }

    wxString operator()(const C3Monitor::LifeState& d) const {
        return CreatureStateName(d.fromState) + " -> " + CreatureStateName(d.toState) + " (" +
               StateChangeCauseName(d.cause) + ")";
    }

    wxString operator()(const C3Monitor::Aged& d) const {
        return LifeStageName(d.fromStage) + " -> " + LifeStageName(d.toStage);
    }

    wxString operator()(const C3Monitor::Instinct& d) const {
        wxString inputs;
        for (const C3Monitor::InstinctInput& input : d.entry.inputs) {
            // Inputs without a neuron are passed over; if none remains, the text reads "no
            // inputs".
            if (input.neuron < 0)
                continue;
            if (!inputs.empty())
                inputs += ", ";
            inputs += NeuronLabelText(catalogue, input.lobeToken, input.neuron);
        }
        if (inputs.empty())
            inputs = "no inputs";
        wxString line = Decision(catalogue, d.entry.decision) + " for " + inputs + ", " +
                        Drive(catalogue, d.entry.drive) + " " + SignedNumberText(d.entry.amount);
        // The winning neuron is named only for a rejected instinct, where it explains why the
        // instinct was not applied.
        if (d.applied)
            return line + ": applied";
        return line + ": rejected, the decision lobe chose " + Decision(catalogue, d.chosenNeuron);
    }

    wxString operator()(const C3Monitor::Knowledge& d) const {
        // Without a decision the attention and strength are left out as well.
        if (d.decision < 0)
            return "No decision recorded for " + Drive(catalogue, d.drive) + ".";
        return Drive(catalogue, d.drive) + ": " + Decision(catalogue, d.decision) + " on " +
               Category(catalogue, d.attention) + " (" + NumberText(d.strength) + ")";
    }

    wxString operator()(const C3Monitor::Chemical& d) const {
        return ChemicalWithNumber(catalogue, d.chemical) + " " + RequestedChangeText(d.requested, d.change);
    }

    wxString operator()(const C3Monitor::Drive& d) const {
        return Drive(catalogue, d.drive) + " " + RequestedChangeText(d.requested, d.change) + ": " +
               LearningOutcomeText(d.learning.outcome);
    }

    wxString operator()(const C3Monitor::Reinforcement& d) const {
        // The wxString around the choice is needed: two plain C strings cannot be joined with +.
        return wxString(d.punishment ? "Punishment" : "Reward") + " on tract " + FormatInteger(d.tract) +
               ": " + FormatInteger(d.dendritesChanged) + " dendrites, total " +
               SignedNumberText(d.totalChange);
    }
};

} // namespace

wxString C3EventSummary(const Catalogue& catalogue, const C3Monitor::Payload& detail) {
    return std::visit(Summary{catalogue}, detail);
}

} // namespace Describe
