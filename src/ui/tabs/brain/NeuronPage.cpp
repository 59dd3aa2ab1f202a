/*
 * Builds the title and table rows for one selected neuron. BuildNeuronPage checks the selection
 * once, and the helpers rely on that check while they append to the same row list, so the order of
 * calls is the order on the page. The neuron's own values come first; then the setup picks at most
 * one further block, dendrite sums or captured variables. Those blocks draw on captures that may
 * not have arrived yet, in which case a waiting text takes the place of the numbers.
 */
#include "ui/tabs/brain/NeuronPage.h"

#include "describe/ClassicVocabulary.h"
#include "engine/model/C1DataSnapshot.h"
#include "engine/model/C2DetailsCapture.h"
#include "labels/GameLabels.h"
#include "labels/NumberFormat.h"

#include <array>

namespace BrainView {

namespace {

using InspectorUi::FormatDecimal;
using InspectorUi::FormatInteger;

wxString Utf8(const std::string& text) {
    return wxString::FromUTF8(text);
}

// The fifteen SV-rule operands in the monitor's order.
std::array<std::int32_t, 15> OperandValues(const C2Details::NeuronFields& f) {
    // The position is the operand number passed to SvOperandName and SvOperandExplanation and
    // tested by the filters in AddVariables, so a changed order would put names on the wrong
    // values.
    return {f.state,   f.output,  f.threshold, f.type0Input, f.type1Input, f.andType0, f.andType1, f.chem[0],
            f.chem[1], f.chem[2], f.chem[3],   f.chem[4],    f.chem[5],    f.leakIn,   f.leakOut};
}

bool ShownForCreatures1(std::uint32_t operand) {
    // Keeps state, output, threshold, the two inputs and chem[0] to chem[3]; drops the two AND
    // operands, chem[4], chem[5] and both leak values.
    return operand <= 4 || (operand >= 7 && operand <= 10);
}

// The sums are read by position: count, susceptibility, short-term weight, long-term weight,
// strength. Callers must fill the array in that order.
void AddSums(std::vector<InspectorUi::DataRow>& rows, int type, const std::array<std::int32_t, 5>& sums) {
    const wxString prefix = "Type " + FormatInteger(type) + " ";
    AddValueRow(rows, prefix + "dendrites", FormatInteger(sums[0]), {});
    AddValueRow(rows, prefix + "susceptibility sum", FormatInteger(sums[1]),
                "Summed over this neuron's type " + FormatInteger(type) + " dendrites");
    AddValueRow(rows, prefix + "STW sum", FormatInteger(sums[2]), {});
    AddValueRow(rows, prefix + "LTW sum", FormatInteger(sums[3]), {});
    AddValueRow(rows, prefix + "strength sum", FormatInteger(sums[4]), {});
}

void AddCreatures1Sums(std::vector<InspectorUi::DataRow>& rows, const EngineSnapshot& snapshot,
                       const Selection& selection, const BrainLobe& lobe) {
    const std::array<std::int32_t, 5>* sums = DendriteSummary(lobe, selection.neuron);
    // Without a summary for this neuron no rows are added at all, not even the type 1 waiting row.
    if (sums == nullptr)
        return;
    AddSums(rows, 0, *sums);
    const C1Data::Snapshot* record = snapshot.c1Record.get();
    // The record details a single neuron, which may still be the one selected before; its sums are
    // shown just when both lobe and neuron match.
    if (record != nullptr && record->neuronDetail && record->neuronDetail->lobe == selection.lobe &&
        record->neuronDetail->neuron == selection.neuron) {
        const C1Data::NeuronRecord& cell = record->neuronDetail->cell;
        AddSums(rows, 1,
                {cell.dendriteCount, cell.susceptibilitySum, cell.shortTermWeightSum, cell.longTermWeightSum,
                 cell.strengthSum});
    } else {
        AddValueRow(rows, "Type 1 dendrites", kWaitingForCapture, {});
    }
}

void AddVariables(std::vector<InspectorUi::DataRow>& rows, const EngineSnapshot& snapshot,
                  const Selection& selection, GameKind game) {
    const bool c1 = game == GameKind::Creatures1;
    const wxString section = c1 ? "Neuron variables" : "SVRule variables";
    const C2Details::Capture* details = snapshot.classicDetails.get();
    if (details == nullptr) {
        AddValueRow(rows, section, kWaitingForCapture, {});
        return;
    }
    // Errors and ticks are both filed under this text, such as "neuron:2:5" for neuron 5 of lobe
    // 2, so its form must match the one used where those maps are filled.
    const std::string key =
        "neuron:" + std::to_string(selection.lobe) + ":" + std::to_string(selection.neuron);
    const auto found = details->neuronDetails.find({selection.lobe, selection.neuron});
    if (found == details->neuronDetails.end()) {
        // A recorded error for this neuron explains the gap better than the waiting text, so it
        // takes precedence.
        const auto note = details->sectionErrors.find(key);
        AddValueRow(rows, section,
                    note != details->sectionErrors.end() ? Utf8(note->second) : wxString(kWaitingForCapture),
                    {});
        return;
    }
    const C2Details::NeuronFields& fields = found->second.fields;
    // Selects the wording of the explanations. Creatures 1 is tested first, so its build number
    // plays no part; for other games build 45 gives 0 and build 46 gives 2.
    const std::int32_t variant = c1 ? 1 : snapshot.engineBuild < 46 ? 0 : 2;
    bool hideInputs = false;
    if (variant == 2) {
        const auto lobe = details->lobeDetails.find(selection.lobe);
        // Inputs are hidden when the lobe is known to have no dendrites; a lobe without captured
        // details keeps them.
        hideInputs = lobe != details->lobeDetails.end() && lobe->second.dendriteCount == 0;
    }
    const std::array<std::int32_t, 15> values = OperandValues(fields);
    for (std::uint32_t i = 0; i < values.size(); ++i) {
        if (c1 && !ShownForCreatures1(i))
            continue;
        // Operands 3 to 6 are the type 0 and type 1 inputs and their two AND forms.
        if (hideInputs && i >= 3 && i <= 6)
            continue;
        AddValueRow(rows, Utf8(SvOperandName(i)), FormatInteger(values[i]),
                    Utf8(SvOperandExplanation(i, variant)));
    }
    AddValueRow(rows, "Type 0 dendrites", FormatInteger(fields.type0Dendrites), {});
    AddValueRow(rows, "Type 1 dendrites", FormatInteger(fields.type1Dendrites), {});
    AddValueRow(rows, "WTA disabled", fields.wtaDisabled != 0 ? "Yes" : "No",
                "Excluded from winner-takes-all");
    AddValueRow(
        rows, "Exclusive",
        fields.exclusiveGroup == 0
            ? wxString("No")
            : Describe::LabelWithNumber(fields.exclusiveGroup, LobeLabel(game, fields.exclusiveGroup)),
        "Mutually exclusive Perception group");
    const auto tick = details->sectionTicks.find(key);
    // A capture without a recorded tick shows 0.
    AddValueRow(rows, c1 ? "Captured at BioTick" : "Captured at world tick",
                FormatInteger(tick != details->sectionTicks.end() ? tick->second : 0), {});
}

} // namespace

void AddValueRow(std::vector<InspectorUi::DataRow>& rows, const wxString& label, const wxString& reading,
                 const wxString& meaning) {
    InspectorUi::DataRow row;
    row.cells = {label, reading, meaning};
    // Taken before the row is appended, so the key equals the row's index: 0 for the first row, 1
    // for the next. Keys stay unique as long as rows are only added at the end.
    row.key = rows.size();
    rows.push_back(std::move(row));
}

NeuronPageContent BuildNeuronPage(const EngineSnapshot* snapshot, const std::optional<Selection>& selection,
                                  const GameSetup& setup) {
    NeuronPageContent page;
    const bool has = snapshot != nullptr && selection && selection->lobe >= 0 &&
                     static_cast<std::size_t>(selection->lobe) < snapshot->brain.lobes.size() &&
                     selection->neuron >= 0 &&
                     static_cast<std::size_t>(selection->neuron) <
                         snapshot->brain.lobes[static_cast<std::size_t>(selection->lobe)].neurons.size();
    // Everything below dereferences the snapshot and the selection and indexes both lists without
    // further checks, so this return has to stay ahead of it.
    if (!has) {
        page.title = kNoNeuronTitle;
        return page;
    }
    const BrainLobe& lobe = snapshot->brain.lobes[static_cast<std::size_t>(selection->lobe)];
    const BrainNeuron& neuron = lobe.neurons[static_cast<std::size_t>(selection->neuron)];
    // The number shown is the neuron's own index field, while its name is looked up by its
    // position in the lobe.
    page.title = lobe.name + " neuron " + FormatInteger(neuron.index);
    if (const wxString& name = NeuronEntryName(lobe, selection->neuron); !name.empty())
        page.title += ": " + name;
    if (neuron.winner)
        page.title += " (winner)";

    std::vector<InspectorUi::DataRow>& rows = page.rows;
    // Both raw values must be present for the classic rows; a neuron with just one of them is
    // shown by its input and state variables.
    if (neuron.output && neuron.state) {
        AddValueRow(rows, "Output", FormatInteger(*neuron.output), "Raw value (0-255)");
        AddValueRow(rows, "State", FormatInteger(*neuron.state), "Raw value (0-255)");
    } else {
        AddValueRow(rows, "Input", FormatDecimal(neuron.input), {});
        for (std::size_t i = 0; i < neuron.values.size(); ++i)
            AddValueRow(rows, "State " + FormatInteger(static_cast<std::int64_t>(i)),
                        FormatDecimal(neuron.values[i]), {});
    }
    // The two conditions exclude each other through dendriteEndpoints. A game other than Creatures
    // 1 without endpoints gets neither block, and its page ends with the neuron's own values.
    if (setup.game == GameKind::Creatures1 && !setup.dendriteEndpoints)
        AddCreatures1Sums(rows, *snapshot, *selection, lobe);
    if (setup.dendriteEndpoints)
        AddVariables(rows, *snapshot, *selection, setup.game);
    return page;
}

} // namespace BrainView
