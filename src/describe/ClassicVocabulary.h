// The words for the numbers of a Creatures 1 or Creatures 2 event, instinct or chemical injection:
// neuron, object, script and stimulus references, event kind names, instinct sources and the source
// of an injection. Names come from the game's label stores; the game kind picks the Creatures 1
// labels and wording for Creatures 1 and the Creatures 2 ones for every other value. A capture or a
// setting, where one is taken, is optional (nullptr): without it neurons and objects are named from
// the labels alone.
#pragma once

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "describe/ClassicSetting.h"
#include "engine/model/Vocabulary.h"

namespace C2Details {
struct Capture;
struct Event;
struct InstinctFields;
struct InjectionRecord;
} // namespace C2Details

namespace Describe {

// A script as the Creatures 1 and 2 events record it: family, genus, species, event; any negative
// member means the script was not recorded.
using ScriptReference = std::array<std::int32_t, 4>;

// "Hunger (2)": the UTF-8 label, " (", the number and ")".
wxString LabelWithNumber(std::int32_t number, const std::string& label);

// "Unconnected" for a negative lobe, else "Lobe name: neuron name (lobe:neuron)". A Perception cell
// without a label of its own is named after the cell that feeds it when the setting has the
// Perception lobe's sources.
wxString LobeNeuronReference(GameKind game, std::int32_t lobe, std::int32_t neuron,
                             const ClassicSetting* setting);

// The object's name when the capture knows its classifier; else its category label (when there is
// one), "object" (Creatures 1) or "UNID" (Creatures 2) and "#id"; for id 0 "No object" or the
// category with ", no object" / ", no UNID".
wxString ObjectReferenceText(GameKind game, const C2Details::Capture* capture, std::int32_t category,
                             std::uint32_t id);

// The classifier with its script event, or "Script not recorded".
wxString ScriptReferenceText(GameKind game, const ScriptReference& script);

// "Eat (#26)", the running script's text for a script-generated stimulus, or "Script-generated
// stimulus" when no script was recorded either.
wxString StimulusReferenceText(GameKind game, const C2Details::Event& event);

// "Action", "Reflex", "Instinct", "Rest interrupted", "Learning", "Stimulus", "Attention", "Sleep"; the
// letter itself for any other kind.
wxString C2EventKindName(char kind);

// The instinct's sources in order (lobe 0 is an empty slot) joined by " + "; "No sources" for none.
wxString SourcesText(GameKind game, const C2Details::InstinctFields& instinct);

// What injected a chemical: a stimulus, a script, a reaction, an emitter, an instinct and the rest.
wxString StimulusSourceText(GameKind game, const C2Details::InjectionRecord& injection);

// The concept cells that a learning event's trace names, each by its lobe and neuron labels. Old
// Creatures 2 engines (build 45 and below) trace the raw labels of Perception cells, which are named
// only when the Perception lobe is 1 to 7 cells wide and are otherwise returned as they are.
wxString PerceptionCellLabel(GameKind game, std::int64_t engineBuild, const std::string& conceptTrace,
                             std::optional<std::int32_t> perceptionWidth);

} // namespace Describe
