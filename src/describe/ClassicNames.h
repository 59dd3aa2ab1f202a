// The label lookups and small number texts that the Creatures 1 and 2 event texts share. Labels are
// UTF-8 from the label stores; engine texts (raw records, receptor lists, messages, script excerpts)
// are UTF-8 when they are valid UTF-8 and Windows-1252 otherwise.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/model/Vocabulary.h"
#include "labels/GameLabels.h"
#include "labels/NumberFormat.h"
#include "labels/Utf8.h"

namespace Describe::ClassicNames {

inline bool IsC1(GameKind game) {
    return game == GameKind::Creatures1;
}

inline wxString Utf8(const std::string& text) {
    return wxString::FromUTF8(text.data(), text.size());
}

inline wxString EngineText(const std::string& bytes) {
    return DecodeGameText(bytes);
}

inline wxString Unsigned(std::uint32_t value) {
    return InspectorUi::FormatInteger(static_cast<std::int64_t>(value));
}

// A number that is a change or an amount, always with its sign: "+5", "+0", "-5".
inline wxString Signed(std::int64_t value) {
    return (value < 0 ? wxString() : wxString("+")) + InspectorUi::FormatInteger(value);
}

// A neuron of the decision lobe (lobe 6), named after the action it stands for.
inline std::string DecisionName(GameKind game, std::int32_t neuron) {
    return ActionNeuronLabel(game, neuron);
}

inline std::string ChemicalLabel(GameKind game, std::int32_t chemical) {
    return IsC1(game) ? C1ChemicalLabel(chemical) : C2Label("chemicals.txt", chemical, "Chemical");
}

// Creatures 2's instinct motor that has no decision and trains the concept alone.
inline constexpr std::int32_t kConceptOnlyMotor = 16;

inline std::string MotorName(GameKind game, std::int32_t motor) {
    if (!IsC1(game) && motor == kConceptOnlyMotor)
        return "No decision (concept only)";
    return DecisionName(game, motor);
}

} // namespace Describe::ClassicNames
