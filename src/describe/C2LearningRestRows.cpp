/*
 * Appends the rows of learning (R) and rest-interrupted (P) events to a list that the caller has
 * begun and will close. Both functions push through a small lambda onto the caller's rows, so call
 * order is row order. The numbers are printed as the event carries them, apart from the weight
 * change and the sleep shield, which are computed here. A missing cause detail, trace or
 * Perception width becomes an explanatory text instead of a missing row.
 */
#include "describe/C2KindRows.h"

#include "describe/ClassicNames.h"
#include "describe/ClassicVocabulary.h"
#include "engine/model/C2DetailsEvent.h"

namespace Describe::C2KindRows {
namespace {

using InspectorUi::FormatInteger;
using namespace ClassicNames;

// Engines from this build on trace the concept cells by lobe and neuron.
constexpr std::int64_t kFirstCellTracingBuild = 46;
// Inclusive limit: a lobe of 7 cells can still be mapped, one of 8 cannot.
constexpr std::int32_t kWidestMappablePerception = 7;

// The fixed underlying type makes the cast from any std::int32_t well defined, so unlisted causes
// reach the default branch in CauseDetail.
enum class Cause : std::int32_t { Action = 1, External = 2 };

// Sequence 0 stands for no link; 12 reads #12.
wxString Linked(std::uint32_t sequence) {
    return sequence == 0 ? wxString("None") : "#" + Unsigned(sequence);
}

wxString ConceptReinforced(GameKind game, const ClassicSetting* setting, const std::string& trace) {
    if (trace.empty())
        return "Trace unavailable. The engine only traces Action lobe dendrites.";
    // Without a setting the build counts as 0 and the width as unknown.
    const std::int64_t build = setting != nullptr ? setting->engineBuild : 0;
    const std::optional<std::int32_t> width = setting != nullptr ? setting->perceptionWidth : std::nullopt;
    const wxString cells = PerceptionCellLabel(game, build, trace, width);
    // Any one of the three conditions is enough for labels without a note. A Creatures 2 event
    // from build 45 gets them with width 7; with width 9 the note names the width, and with no
    // width it says the layout is unavailable.
    if (IsC1(game) || build >= kFirstCellTracingBuild ||
        (width && *width >= 1 && *width <= kWidestMappablePerception))
        return cells;
    if (width) {
        return cells +
               " (raw labels. Mapping requires a Perception lobe no more than 7 cells wide. This lobe is " +
               FormatInteger(*width) + " cells wide.)";
    }
    return cells + " (raw labels. The Perception layout is unavailable.)";
}

wxString CauseDetail(GameKind game, const C2Details::Event& event) {
    // An event that carries no detail is told apart from one whose detail is 0.
    if (!event.causeDetail)
        return "Not reported by this engine";
    const std::int32_t detail = *event.causeDetail;
    // The cause decides what the detail number means: a decision for Action, a script event for
    // External, otherwise just a number.
    switch (static_cast<Cause>(event.cause)) {
    case Cause::Action:
        return LabelWithNumber(detail, DecisionName(game, detail));
    case Cause::External:
        // Both games report the Creatures 2 script event of an external cause.
        return LabelWithNumber(detail, C2Label("script_events.txt", detail, "Event"));
    default:
        return FormatInteger(detail);
    }
}

} // namespace

void Learning(GameKind game, const C2Details::Capture* capture, const ClassicSetting* setting,
              const C2Details::Event& event, FieldRows& rows) {
    const auto add = [&rows](const char* name, wxString value) { rows.push_back({name, std::move(value)}); };
    add("Neuron", LobeNeuronReference(game, event.lobe, event.neuron, setting));
    add("Dendrite",
        "Type " + FormatInteger(event.dendriteType) + ", index " + FormatInteger(event.dendriteIndex));
    add("Short-term weight", FormatInteger(event.oldStw) + " -> " + FormatInteger(event.newStw) + " (" +
                                 Signed(std::int64_t{event.newStw} - event.oldStw) + ")");
    // Decision 0 is labelled like any other action, so only negative values read None.
    add("Action at reinforcement",
        event.actionAtReinforcement < 0
            ? wxString("None")
            : LabelWithNumber(event.actionAtReinforcement, DecisionName(game, event.actionAtReinforcement)));
    add("Target at reinforcement", ObjectReferenceText(game, capture, event.targetCategory, event.targetId));
    add("Concept reinforced", ConceptReinforced(game, setting, event.conceptTrace));
    // From here to the applied increase the rows follow the signal: inputs, receptors, rule
    // output, susceptibility, then the weight difference and the increase.
    add("Chem 0 input", FormatInteger(event.chem0Input));
    add("Chem 1 input", FormatInteger(event.chem1Input));
    add("Chem 0 receptors", EngineText(event.chem0Receptors));
    add("Chem 1 receptors", EngineText(event.chem1Receptors));
    add("Reinforcement rule output", FormatInteger(event.ruleOutput));
    add("Susceptibility", FormatInteger(event.susceptibility));
    add("Signal after susceptibility", FormatInteger(event.signalAfterSusceptibility));
    add("Short-term minus long-term weight before reinforcement", FormatInteger(event.stwMinusLtw));
    add("Applied increase", FormatInteger(event.appliedIncrease));
    // Each link is the sequence number of another event, the number that event shows in its own
    // Sequence row.
    add("Linked stimulus", Linked(event.linkedStimulus));
    add("Linked action change", Linked(event.linkedActionChange));
    add("Linked attention shift", Linked(event.linkedAttentionShift));
}

void RestInterrupted(GameKind game, const C2Details::Capture* capture, const C2Details::Event& event,
                     FieldRows& rows) {
    const auto add = [&rows](const char* name, wxString value) { rows.push_back({name, std::move(value)}); };
    // Doubled in 64 bits, so that an importance near the 32-bit limit neither wraps nor hides outputs.
    const std::int64_t shield = 2 * std::int64_t{event.scriptImportance};
    add("Replaced script", ScriptReferenceText(game, event.replacedScript));
    add("New script", ScriptReferenceText(game, event.newScript));
    add("Triggered by", ObjectReferenceText(game, capture, event.triggerCategory, event.triggerId));
    add("Cause", Utf8(DecisionCauseName(static_cast<std::uint32_t>(event.cause))));
    add("Cause detail", CauseDetail(game, event));
    add("Script position",
        "Offset " + FormatInteger(event.scriptOffset) + ", line " + FormatInteger(event.scriptLine));
    add("Was asleep", event.wasAsleep != 0 ? "Yes" : "No");
    add("Was dreaming", event.wasDreaming != 0 ? "Yes" : "No");
    add("Instincts pending", FormatInteger(event.instinctsPending));
    add("Script importance", FormatInteger(event.scriptImportance));
    add("Sleep shield (importance x 2)", FormatInteger(shield));
    add("Tiredness", FormatInteger(event.tiredness));
    add("Sleepiness", FormatInteger(event.sleepiness));
    add("Last DBGM message", EngineText(event.lastDbgmMessage));
    add("Script excerpt around the instruction pointer", EngineText(event.scriptExcerpt));
    // The index serves as the decision number, so the outputs must be stored in decision order.
    for (std::size_t i = 0; i < event.outputsAtInterrupt.size(); ++i) {
        const std::int32_t output = event.outputsAtInterrupt[i];
        wxString value = FormatInteger(output);
        // An importance of 60 gives a shield of 120: an output of 121 is marked, one of exactly
        // 120 is not.
        if (output > shield)
            value += " (exceeds shield)";
        rows.push_back({"Output: " + Utf8(DecisionName(game, static_cast<std::int32_t>(i))), value});
    }
}

} // namespace Describe::C2KindRows
