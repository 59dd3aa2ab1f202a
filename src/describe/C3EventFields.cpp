/*
 * Turns one monitor event into rows of name and value, and collects the ids of the agents it
 * refers to. C3EventFieldRows writes the rows common to every event and then passes the payload to
 * C3EventKindRows, where std::visit picks the KindRows overload for the payload's type. The
 * overloads append to the one FieldRows list the caller owns, so the order of the calls is the
 * order of the rows shown. The stimulus overload hands its work to StimulusRows, which can also be
 * called directly. No state is kept between calls.
 */
#include "describe/C3EventTexts.h"

#include "describe/C3EventNames.h"
#include "labels/NumberFormat.h"
#include "labels/Utf8.h"

#include <algorithm>

namespace Describe {
namespace {

using InspectorUi::FormatInteger;
using namespace C3Names;

// A signed 64-bit integer holds every 32-bit unsigned value, so an id or tick such as 4000000000
// keeps its value and does not turn negative.
wxString Unsigned(std::uint32_t value) {
    return FormatInteger(static_cast<std::int64_t>(value));
}

wxString YesNo(bool flag) {
    return flag ? "Yes" : "No";
}

// One number that is not negative is enough to make this false. With expected 17 and source -1 the
// callers still show both numbers, the -1 included.
bool BothNegative(const C3Monitor::LearningOutcome& learning) {
    return learning.expectedScript < 0 && learning.sourceScript < 0;
}

// Visitor for std::visit, which needs a call operator for each payload alternative; a new event
// type without one here does not compile. It holds references only, so the catalogue and the row
// list must outlive it, as they do for the temporary made in C3EventKindRows.
struct KindRows {
    const Catalogue& catalogue;
    FieldRows& rows;

    // This can be const although it appends: the member is a reference, and constness does not
    // extend to the list behind it. The const call operators depend on that.
    void Add(const char* name, wxString value) const { rows.push_back({name, std::move(value)}); }

    void operator()(const C3Monitor::Stimulus& d) const { StimulusRows(catalogue, d, rows); }

    void operator()(const C3Monitor::Decision& d) const {
        Add("From", Action(catalogue, d.fromAction) + " (" + FormatInteger(d.fromAction) + ")");
        Add("To", Action(catalogue, d.toAction) + " (" + FormatInteger(d.toAction) + ")");
        // The negative case is tested here because Decision, unlike Action, Category and Drive,
        // has no "None" of its own and would build a label around the negative number.
        Add("Decision lobe winner",
            d.chosenNeuron < 0 ? wxString("None") : Decision(catalogue, d.chosenNeuron));
        Add("Overridden", YesNo(d.overridden));
        // Id 0 stands for no target.
        Add("IT", d.target == 0 ? wxString("None") : "#" + Unsigned(d.target));
        Add("Target category (IT)", Category(catalogue, d.targetCategory));
        Add("Outcome", ScriptOutcomeText(d.outcome));
        Add("Script event", C3ScriptEventText(d.scriptEvent));
        // The index doubles as the neuron number of the Decision lobe, so decisionStates must stay
        // in neuron order; entry 2 gets the label of neuron 2.
        for (std::size_t i = 0; i < d.decisionStates.size(); ++i) {
            rows.push_back({"State: " + Decision(catalogue, static_cast<std::int32_t>(i)),
                            NumberText(d.decisionStates[i])});
        }
    }

    void operator()(const C3Monitor::Attention& d) const {
        wxString from = Category(catalogue, d.fromCategory);
        // The category is shown in any case; the id follows only when a particular agent was
        // attended to, as 0 means none.
        if (d.fromAgent != 0)
            from += ", #" + Unsigned(d.fromAgent);
        Add("From", from);
        Add("To", Category(catalogue, d.toCategory));
        // With a target of 0 this reads "None", whatever the three classifier numbers hold.
        Add("IT", AgentClassifierText(catalogue, d.target, d.targetFamily, d.targetGenus, d.targetSpecies));
        Add("Overridden", YesNo(d.overridden));
        Add("Out of sight", YesNo(d.outOfSight));
    }

    void operator()(const C3Monitor::Involuntary& d) const {
        Add("Action", InvoluntaryActionName(d.action) + " (" + FormatInteger(d.action) + ")");
        Add("Locus", NumberText(d.locus));
        Add("Script started", YesNo(d.scriptStarted));
    }

    void operator()(const C3Monitor::LifeState& d) const {
        Add("From", CreatureStateName(d.fromState));
        Add("To", CreatureStateName(d.toState));
        Add("Cause", StateChangeCauseName(d.cause));
    }

    void operator()(const C3Monitor::Aged& d) const {
        Add("From", LifeStageName(d.fromStage));
        Add("To", LifeStageName(d.toStage));
    }

    void operator()(const C3Monitor::Instinct& d) const {
        // Rows are numbered from 1 for the reader, so index 0 becomes "Input 1".
        for (std::size_t i = 0; i < d.entry.inputs.size(); ++i) {
            const C3Monitor::InstinctInput& input = d.entry.inputs[i];
            // The lobe number is the one the instinct gives, not a lobe of the catalogue.
            wxString value = DecodeGameText(input.lobeToken) + " " + FormatInteger(input.lobe);
            // A negative neuron leaves the value at the lobe token and number. The input still
            // gets its row here, whereas the one-line summary skips it.
            if (input.neuron >= 0)
                value += " -> " + NeuronLabelText(catalogue, input.lobeToken, input.neuron);
            rows.push_back({"Input " + FormatInteger(static_cast<std::int64_t>(i) + 1), value});
        }
        Add("Decision", Decision(catalogue, d.entry.decision));
        Add("Reinforced drive", Drive(catalogue, d.entry.drive));
        Add("Gene amount", SignedNumberText(d.entry.amount));
        Add("Applied", YesNo(d.applied));
        Add("Decision lobe winner",
            d.chosenNeuron < 0 ? wxString("None") : Decision(catalogue, d.chosenNeuron));
        Add("Instincts still queued", FormatInteger(d.stillQueued));
    }

    void operator()(const C3Monitor::Knowledge& d) const {
        Add("Drive", Drive(catalogue, d.drive));
        // Only this row changes to "None" when there is no decision; the other rows still appear,
        // while the summary replaces its whole line in that case.
        Add("Decision", d.decision < 0 ? wxString("None") : Decision(catalogue, d.decision));
        Add("Attention", Category(catalogue, d.attention));
        Add("Strength", NumberText(d.strength));
    }

    void operator()(const C3Monitor::Chemical& d) const {
        Add("Chemical", ChemicalWithNumber(catalogue, d.chemical));
        // What was asked for and what the concentration did are kept as two rows even when equal;
        // the summary folds equal values into one.
        Add("Requested", SignedNumberText(d.requested));
        Add("Concentration change", SignedNumberText(d.change));
    }

    void operator()(const C3Monitor::Drive& d) const {
        Add("Drive", Drive(catalogue, d.drive));
        Add("Chemical", ChemicalWithNumber(catalogue, d.chemical));
        Add("Requested", SignedNumberText(d.requested));
        Add("Concentration change", SignedNumberText(d.change));
        Add("Learning", LearningOutcomeText(d.learning.outcome));
        // The row is left out when neither script number is set, so its absence means there was
        // nothing to compare.
        if (!BothNegative(d.learning)) {
            Add("Scripts compared", "Expected " + FormatInteger(d.learning.expectedScript) + ", from " +
                                        FormatInteger(d.learning.sourceScript));
        }
    }

    void operator()(const C3Monitor::Reinforcement& d) const {
        Add("Kind", d.punishment ? "Punishment" : "Reward");
        Add("Tract", FormatInteger(d.tract));
        Add("Chemical", ChemicalWithNumber(catalogue, d.chemical) + " at " + NumberText(d.level));
        Add("Threshold", NumberText(d.threshold));
        Add("Rate", NumberText(d.rate));
        Add("Dendrites changed", FormatInteger(d.dendritesChanged));
        Add("Total change", SignedNumberText(d.totalChange));
        // The count row above comes from dendritesChanged and not from the size of this list, so
        // do not take one for the other. An entry for dendrite 5 from neuron 3 to 7 reads "Neuron
        // 3 -> 7, source output 0.5, weight 0.25 -> 0.3".
        for (const C3Monitor::DendriteChange& change : d.changes) {
            rows.push_back({"Dendrite " + FormatInteger(change.dendrite),
                            "Neuron " + FormatInteger(change.sourceNeuron) + " -> " +
                                FormatInteger(change.destinationNeuron) + ", source output " +
                                NumberText(change.sourceOutput) + ", weight " +
                                NumberText(change.weightBefore) + " -> " + NumberText(change.weightAfter)});
        }
    }
};

} // namespace

// The values are passed by position, so their order has to follow that of RunningScript: family,
// genus, species, event, owner, position.
RunningScript RunningScriptOf(const C3Monitor::Event& event) {
    return RunningScript{event.scriptFamily, event.scriptGenus, event.scriptSpecies,
                         event.scriptEvent,  event.scriptOwner, event.scriptPosition};
}

void StimulusRows(const Catalogue& catalogue, const C3Monitor::Stimulus& d, FieldRows& rows) {
    const auto add = [&rows](const char* name, wxString value) { rows.push_back({name, std::move(value)}); };
    // Negative numbers share one fixed text, so no number is added to it. Stimulus 7 reads "Bump
    // (7)".
    add("Stimulus", d.stimulus < 0 ? C3StimulusName(d.stimulus)
                                   : C3StimulusName(d.stimulus) + " (" + FormatInteger(d.stimulus) + ")");
    add("From",
        AgentClassifierText(catalogue, d.sourceAgent, d.sourceFamily, d.sourceGenus, d.sourceSpecies));
    add("Source script event", C3ScriptEventText(d.sourceScript));
    add("Delivery", StimulusDeliveryText(d.delivery));
    // The amount is shown even without a category, so a negative cue with amount 0 reads "None,
    // 0". The decision cue below works the same way.
    add("Attention cue", Category(catalogue, d.attentionCue) + ", " + NumberText(d.attentionCueAmount));
    add("Decision cue", Action(catalogue, d.decisionCue) + ", " + NumberText(d.decisionCueAmount));
    add("Attention override", YesNo(d.attentionOverride));
    add("Decision override", YesNo(d.decisionOverride));
    add("Flags", FormatInteger(d.flags));
    add("Strength", NumberText(d.strength));
    add("Learning disabled by script", YesNo(d.learningDisabled));
    for (const C3Monitor::ChemicalAdjustment& slot : d.adjustments) {
        // Chemical 0 marks an empty slot. Each slot in use gives two rows, the amounts first and
        // then what became of the learning.
        if (slot.chemical == 0)
            continue;
        const wxString chemical = catalogue.ChemicalName(slot.chemical);
        rows.push_back({chemical, "Requested " + SignedNumberText(slot.requested) +
                                      ", concentration change " + SignedNumberText(slot.change)});
        wxString learning = LearningOutcomeText(slot.learning.outcome);
        // Drive 0 is a valid drive; only a negative number means there is none to name.
        if (slot.learning.drive >= 0)
            learning += " (" + catalogue.DriveName(slot.learning.drive) + ")";
        if (!BothNegative(slot.learning)) {
            learning += ", expected script " + FormatInteger(slot.learning.expectedScript) +
                        ", from script " + FormatInteger(slot.learning.sourceScript);
        }
        rows.push_back({chemical + " learning", learning});
    }
}

// Appends without clearing, so rows already in the list stay in front.
void C3EventKindRows(const Catalogue& catalogue, const C3Monitor::Payload& detail, FieldRows& rows) {
    std::visit(KindRows{catalogue, rows}, detail);
}

FieldRows C3EventFieldRows(const Catalogue& catalogue, const C3Monitor::Event& event) {
    FieldRows rows;
    rows.push_back({"Session and sequence", Unsigned(event.session) + ", " + Unsigned(event.sequence)});
    rows.push_back({"World tick", Unsigned(event.worldTick)});
    rows.push_back({"Engine tick", Unsigned(event.engineTick)});
    rows.push_back({"Script running at the time", ScriptOwnerText(catalogue, RunningScriptOf(event))});
    C3EventKindRows(catalogue, event.payload, rows);
    return rows;
}

// The ids come out in the order they are offered, each once. For an Attention event with target
// 12, previous agent 0 and script owner 12 the result is just 12.
std::vector<std::uint32_t> C3EventAgentIds(const C3Monitor::Event& event) {
    std::vector<std::uint32_t> ids;
    // A linear search is enough, as no event offers more than three ids.
    const auto offer = [&ids](std::uint32_t id) {
        if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    };
    if (const auto* stimulus = std::get_if<C3Monitor::Stimulus>(&event.payload)) {
        offer(stimulus->sourceAgent);
    } else if (const auto* decision = std::get_if<C3Monitor::Decision>(&event.payload)) {
        offer(decision->target);
    } else if (const auto* attention = std::get_if<C3Monitor::Attention>(&event.payload)) {
        offer(attention->target);
        offer(attention->fromAgent);
    }
    // Offered for every kind of event and after the payload's agents, so those keep the front
    // places. Kinds not tested above yield at most this id.
    offer(event.scriptOwner);
    return ids;
}

} // namespace Describe
