/*
 * Turns one Creatures 1 or 2 event into name and value rows. C2EventFieldRows pushes the rows
 * shared by all kinds, switches on the kind letter to append that kind's rows, and closes with the
 * raw record. The helpers append to the same vector, so the order of the calls is the order of the
 * rows. The capture and the setting may be null; this code only hands them on and does not read
 * through them.
 */
#include "describe/C2EventTexts.h"

#include "describe/C2KindRows.h"
#include "describe/ClassicNames.h"
#include "describe/ClassicVocabulary.h"
#include "engine/model/C2DetailsEvent.h"
#include "labels/LabelStore.h"

namespace Describe {
namespace {

using InspectorUi::FormatInteger;
using namespace ClassicNames;

// A stimulus that reached no sense neuron.
constexpr std::int32_t kNoSenseInput = 255;
// The Creatures 1 sense lobe, whose neurons name the senses.
constexpr std::int32_t kC1SenseLobe = 5;

// The two games keep their sense names apart: Creatures 1 reads the neuron labels of lobe 5, any
// other game value reads senses.txt.
std::string SenseName(GameKind game, std::int32_t sense) {
    return IsC1(game) ? C1Labels().NeuronLabelOr(kC1SenseLobe, sense) : C2Label("senses.txt", sense, "Sense");
}

void StimulusRows(GameKind game, const C2Details::Capture* capture, const C2Details::Event& event,
                  FieldRows& rows) {
    rows.push_back({"Stimulus", StimulusReferenceText(game, event)});
    rows.push_back({"Source", ObjectReferenceText(game, capture, event.sourceCategory, event.sourceId)});
    // A negative first number means no script was running, and the row is left out instead of
    // reading None.
    if (event.runningScript[0] >= 0)
        rows.push_back({"Running script", ScriptReferenceText(game, event.runningScript)});
    rows.push_back({"Significance", FormatInteger(event.significance)});
    rows.push_back(
        {"Sense input", event.senseInput == kNoSenseInput
                            ? wxString("None")
                            : LabelWithNumber(event.senseInput, SenseName(game, event.senseInput))});
    rows.push_back({"Intensity", FormatInteger(event.intensity)});
    rows.push_back({"Features", FormatInteger(event.features)});
    // Unlike the summary, this keeps empty slots: chemicals {0, 5} give a Chemical 0 row reading
    // None and a Chemical 1 row for chemical 5 with amounts[1]. Both arrays share the slot index,
    // so amounts must be at least as long as chemicals.
    for (std::size_t slot = 0; slot < event.chemicals.size(); ++slot) {
        const std::int32_t chemical = event.chemicals[slot];
        rows.push_back({"Chemical " + FormatInteger(static_cast<std::int64_t>(slot)),
                        chemical == 0 ? wxString("None")
                                      : LabelWithNumber(chemical, ChemicalLabel(game, chemical)) + " " +
                                            Signed(event.amounts[slot])});
    }
}

void ActionRows(GameKind game, const C2Details::Event& event, FieldRows& rows) {
    rows.push_back({"From", LabelWithNumber(event.fromDecision, DecisionName(game, event.fromDecision))});
    rows.push_back({"To", LabelWithNumber(event.toDecision, DecisionName(game, event.toDecision))});
    for (std::size_t i = 0; i < event.decisionOutputs.size(); ++i) {
        const auto neuron = static_cast<std::int32_t>(i);
        wxString value = FormatInteger(event.decisionOutputs[i]);
        // The position in the output list is the decision number; a toDecision outside the list
        // marks no row.
        if (neuron == event.toDecision)
            value += " (chosen)";
        rows.push_back({"Output: " + Utf8(DecisionName(game, neuron)), value});
    }
}

void InstinctRows(GameKind game, const C2Details::Event& event, FieldRows& rows) {
    const C2Details::InstinctFields& instinct = event.instinct;
    rows.push_back({"Sources", SourcesText(game, instinct)});
    rows.push_back({"Motor", LabelWithNumber(instinct.motor, MotorName(game, instinct.motor))});
    rows.push_back(
        {"Reinforcer", LabelWithNumber(instinct.reinforcer, ChemicalLabel(game, instinct.reinforcer))});
    rows.push_back({"Amount", FormatInteger(instinct.amount)});
    // An event without a phase gets no row, so a missing phase cannot be mistaken for 0.
    if (instinct.phase)
        rows.push_back({"Phase", FormatInteger(*instinct.phase)});
}

} // namespace

FieldRows C2EventFieldRows(GameKind game, const C2Details::Capture* capture, const C2Details::Event& event,
                           const ClassicSetting* setting) {
    FieldRows rows;
    rows.push_back({"Type", C2EventKindName(event.kind)});
    rows.push_back({"Sequence", Unsigned(event.sequence)});
    rows.push_back({"BioTick", Unsigned(event.tick)});
    switch (event.kind) {
    case 'S':
        StimulusRows(game, capture, event, rows);
        break;
    case 'A':
        ActionRows(game, event, rows);
        break;
    case 'T':
        rows.push_back({"From", ObjectReferenceText(game, capture, event.fromCategory, event.fromId)});
        rows.push_back({"To", ObjectReferenceText(game, capture, event.toCategory, event.toId)});
        break;
    case 'I':
        rows.push_back({"Reflex", FormatInteger(event.reflex)});
        rows.push_back({"Strength", FormatInteger(event.strength)});
        break;
    case 'N':
        InstinctRows(game, event, rows);
        break;
    case 'W':
        rows.push_back({"State", event.asleep != 0 ? "Asleep" : "Awake"});
        break;
    case 'R':
        C2KindRows::Learning(game, capture, setting, event, rows);
        break;
    case 'P':
        C2KindRows::RestInterrupted(game, capture, event, rows);
        break;
    // An unknown kind still yields type, sequence, tick and raw record.
    default:
        break;
    }
    // Stays after the switch so that it is last for every kind; the CSV export finds the row by
    // this name and leaves it out of its fields column.
    rows.push_back({kRawRecordField, EngineText(event.text)});
    return rows;
}

} // namespace Describe
