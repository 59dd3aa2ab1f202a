/*
 * Turns lobes, neurons, tracts and numbers of a captured brain into short display strings. The
 * lobe and neuron texts share one bounds-checked lookup and fall back to bare numbers when an
 * index lies outside the brain, so a bad index still gives a readable cell. The functions keep no
 * state.
 */
#include "ui/tabs/c3learning/C3LearningTexts.h"

#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"

#include <charconv>
#include <system_error>

namespace C3Learning {

using InspectorUi::FormatInteger;

namespace {

// Returns null for a negative or too large index. The pointer refers into the snapshot and is
// valid only as long as it.
const BrainLobe* LobeAt(const EngineSnapshot& snapshot, std::int32_t lobe) {
    const auto& lobes = snapshot.brain.lobes;
    if (lobe < 0 || static_cast<std::size_t>(lobe) >= lobes.size())
        return nullptr;
    return &lobes[static_cast<std::size_t>(lobe)];
}

} // namespace

wxString LobeTokenText(const EngineSnapshot& snapshot, std::int32_t lobe) {
    if (const BrainLobe* found = LobeAt(snapshot, lobe))
        return wxString::FromUTF8(found->token);
    return FormatInteger(lobe);
}

wxString TractTitle(const EngineSnapshot& snapshot, const BrainDump::Tract& tract) {
    return LobeTokenText(snapshot, tract.source.lobe) + "->" +
           LobeTokenText(snapshot, tract.destination.lobe) + " (" + FormatInteger(tract.tractId) + ")";
}

wxString TractNeuronText(const EngineSnapshot& snapshot, std::int32_t lobe, std::int32_t neuron) {
    const BrainLobe* found = LobeAt(snapshot, lobe);
    if (found == nullptr)
        return "Lobe " + FormatInteger(lobe) + " neuron " + FormatInteger(neuron);
    const wxString number = FormatInteger(neuron);
    wxString text = wxString::FromUTF8(found->token) + " " + number;
    // The range is checked before the name is looked up; a neuron outside the lobe keeps its token
    // and number.
    if (neuron >= 0 && static_cast<std::size_t>(neuron) < found->neurons.size()) {
        // A neuron without a name of its own carries the default "Neuron 5", which would say nothing.
        const wxString& name = NeuronEntryName(*found, neuron);
        if (!name.empty() && name != "Neuron " + number)
            text += ": " + name;
    }
    return text;
}

wxString FormatSignedAmount(double value) {
    // printf's "%+.4f" in the C locale; a learning log holds tens of thousands of these.
    char buffer[400];
    // One character is left free in front of the digits for the plus sign.
    char* first = buffer + 1;
    const auto result = std::to_chars(first, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    if (result.ec != std::errc())
        return wxString();
    // 0.5 is written as 0.5000 and gets its plus in the spare character, while -0.25 already
    // carries its sign. Zero becomes +0.0000.
    if (*first != '-')
        *--first = '+';
    return wxString::FromAscii(first, static_cast<std::size_t>(result.ptr - first));
}

wxString FormatWeight(double value) {
    return InspectorUi::FormatFixedDecimals(value, 4);
}

wxString FormatCount(std::uint64_t value) {
    return wxString::FromAscii(InspectorUi::DecimalText(value).c_str());
}

} // namespace C3Learning
