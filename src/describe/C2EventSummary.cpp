/*
 * Condenses one event into a single line of text. The kind letter alone picks the wording, and the
 * names come from the shared vocabulary helpers that the field rows use too. Only a stimulus is
 * put together in steps, because its chemical list may turn out empty.
 */
#include "describe/C2EventTexts.h"

#include "describe/ClassicNames.h"
#include "describe/ClassicVocabulary.h"
#include "engine/model/C2DetailsEvent.h"

namespace Describe {
namespace {

using InspectorUi::FormatInteger;
using namespace ClassicNames;

// A stimulus's chemicals: the slots that name a chemical and change it.
wxString ChemicalList(GameKind game, const C2Details::Event& event) {
    wxString list;
    for (std::size_t slot = 0; slot < event.chemicals.size(); ++slot) {
        // Either zero drops the slot: with chemicals {0, 3, 7} and amounts {10, 0, 5} only
        // chemical 7 is listed, with its 5.
        if (event.chemicals[slot] == 0 || event.amounts[slot] == 0)
            continue;
        if (!list.empty())
            list += ", ";
        list += Utf8(ChemicalLabel(game, event.chemicals[slot])) + " " + Signed(event.amounts[slot]);
    }
    return list;
}

} // namespace

wxString C2EventSummary(GameKind game, const C2Details::Capture* capture, const C2Details::Event& event,
                        const ClassicSetting* setting) {
    switch (event.kind) {
    case 'A':
        return Utf8(DecisionName(game, event.fromDecision)) + " -> " +
               Utf8(DecisionName(game, event.toDecision));
    case 'I':
        return "Reflex " + FormatInteger(event.reflex) + ", strength " + FormatInteger(event.strength);
    case 'N':
        return SourcesText(game, event.instinct) + " -> " + Utf8(MotorName(game, event.instinct.motor));
    case 'P':
        return ScriptReferenceText(game, event.replacedScript) + " replaced by " +
               ScriptReferenceText(game, event.newScript) + " (" +
               Utf8(DecisionCauseName(static_cast<std::uint32_t>(event.cause))) + ")";
    // Widening newStw first makes the whole subtraction 64-bit: from -2147483648 to 2147483647 the
    // change is 4294967295, which a signed 32-bit number could not hold.
    case 'R':
        // The change in 64 bits: the weights are the engine's 32-bit numbers.
        return LobeNeuronReference(game, event.lobe, event.neuron, setting) + " type " +
               FormatInteger(event.dendriteType) + " dendrite " + FormatInteger(event.dendriteIndex) +
               " STW " + FormatInteger(event.oldStw) + " -> " + FormatInteger(event.newStw) + " (" +
               Signed(std::int64_t{event.newStw} - event.oldStw) + ")";
    case 'S': {
        wxString line = StimulusReferenceText(game, event) + " from " +
                        ObjectReferenceText(game, capture, event.sourceCategory, event.sourceId);
        const wxString chemicals = ChemicalList(game, event);
        // No brackets are added when no slot changes a chemical.
        if (!chemicals.empty())
            line += " (" + chemicals + ")";
        return line;
    }
    case 'T':
        return ObjectReferenceText(game, capture, event.fromCategory, event.fromId) + " -> " +
               ObjectReferenceText(game, capture, event.toCategory, event.toId);
    case 'W':
        return event.asleep != 0 ? "Fell asleep" : "Woke up";
    // An unknown kind is shown as its raw record text, so it still has a readable line.
    default:
        return EngineText(event.text);
    }
}

} // namespace Describe
