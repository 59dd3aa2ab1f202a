#pragma once
// The three label stores of the program, one per game, and the lookups built on them that turn game
// numbers into words. None fails: a missing label gives a numbered text ("Chemical 5"), a text built
// from the numbers, or an empty answer where the caller supplies its own. Label texts are UTF-8 byte
// strings; callers convert them for display.
//
// Lookups that take a game kind treat Creatures1 as Creatures 1 and every other value as Creatures 2.

#include "engine/model/Vocabulary.h"
#include "labels/LabelStore.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Each built on first call (once, whatever the threads), reading no file; loaded by FindDataFolder.
LabelStore& C1Labels();
LabelStore& C2Labels();
LabelStore& C3Labels();

// --- Creatures 2 ---------------------------------------------------------------------------------
// The label of index in a Creatures 2 label file, else the noun, a blank and the index.
std::string C2Label(const std::string& file, std::int32_t index, const std::string& noun);
// "Name (2 14 3)", or "(2 14 3)" when the classifier has no name.
std::string C2ClassifierText(std::int32_t family, std::int32_t genus, std::int32_t species);
// "Classifier: Event name (event 9)".
std::string C2ScriptEventText(std::int32_t family, std::int32_t genus, std::int32_t species,
                              std::int32_t event);
// The classifier text (family 0 is never looked up), then " UNID #id" when the id is not 0.
std::string C2ObjectText(std::int32_t family, std::int32_t genus, std::int32_t species,
                         std::uint32_t uniqueId);

// --- Creatures 1 ---------------------------------------------------------------------------------
std::string C1ChemicalLabel(std::int32_t n);
std::string C1DriveLabel(std::int32_t n);
std::string C1LobeLabel(std::int32_t n);
std::string C1CategoryLabel(std::int32_t n);
std::string C1AgeLabel(std::int32_t n);
std::string C1StimulusLabel(std::int32_t n);
std::string C1ScriptEventLabel(std::int32_t n);
// The Creatures 1 chemical label alone, absent when chemicals.txt has none.
std::optional<std::string> C1ChemicalLabels(std::int32_t n);
// The description column of the Creatures 1 chemicals.txt.
std::optional<std::string> C1ChemicalDescription(std::int32_t n);
// Like C2ClassifierText on the Creatures 1 store; family 0 gives the numbers without a lookup.
std::string C1ClassifierText(std::int32_t family, std::int32_t genus, std::int32_t species);

// --- By game kind --------------------------------------------------------------------------------
// Where a perception cell (lobe 0) copies its value from; empty for an unused cell.
struct PerceptionSource {
    std::int32_t lobe = 0;
    std::int32_t neuron = 0;
};
using PerceptionSources = std::vector<std::optional<PerceptionSource>>;

std::string LobeLabel(GameKind game, std::int32_t n);
std::string CategoryLabel(GameKind game, std::int32_t n);
// The neurons of lobe 6 stand for the creature's actions.
std::string ActionNeuronLabel(GameKind game, std::int32_t n);
std::string ExpressionLabel(GameKind game, std::int32_t n);
std::string DirectionLabel(GameKind game, std::int32_t n);
std::string ClassifierText(GameKind game, std::int32_t family, std::int32_t genus, std::int32_t species);
std::string ScriptEventDescription(GameKind game, std::int32_t family, std::int32_t genus,
                                   std::int32_t species, std::int32_t event);
std::string ObjectDescription(GameKind game, std::int32_t family, std::int32_t genus, std::int32_t species,
                              std::uint32_t id);
// The name of a brain cell; a perception cell is named after the cell it copies when the sources are
// given (one entry per perception cell).
std::string LobeNeuronText(GameKind game, std::int32_t lobe, std::int32_t neuron,
                           const PerceptionSources* perceptionSources = nullptr);
// A comma-separated list of cells as the engine reports them ("2:5,0:3"), each named; the text
// unchanged when it is not such a list. Old Creatures 2 engines (build 45 and below) report
// perception labels instead, read with PerceptionLabelListText.
std::string NeuronListText(GameKind game, std::int64_t engineBuild, const std::string& text,
                           std::optional<std::int32_t> perceptionWidth = std::nullopt);

// --- Creatures 3 / Docking Station ---------------------------------------------------------------
std::optional<std::string> RoomTypeLabel(std::int32_t n);
// Chemical number -> label of the Creatures 3 chemical file that the engine's game name selects:
// "Creatures Village", "Docking Station" / "Creatures 3", or a name holding "Sea-Monkeys" or
// "Sea Monkeys"; any other name gives an empty map.
std::map<std::int32_t, std::string> ChemicalLabelsForGame(const std::string& gameName);
// A list of Creatures 2 perception labels ("Dhot, Vappr") named by their perception cells.
std::string PerceptionLabelListText(const std::string& text, std::optional<std::int32_t> perceptionWidth);

// The 112 perception labels of Creatures 2, 16 rows of 7.
const std::vector<std::string>& PerceptionLabelTable();

// --- Built-in name tables ------------------------------------------------------------------------
// The words for Creatures 3 / Docking Station's life stages 0 to 7, expressions 0 to 5 and facing
// directions 0 to 3, as the Overview tab, the Diagnostics tab and the creature texts all write them;
// "Unknown" for any other number.
std::string C3LifeStageName(std::int32_t stage);
std::string C3ExpressionName(std::int32_t expression);
std::string C3DirectionName(std::int32_t direction);
std::string StimulusSourceKindName(std::uint32_t kind);
std::string SvOperandName(std::uint32_t operand);
std::string SpreadName(std::uint32_t spread);
std::string MigrationRuleText(std::uint32_t rule);
std::string DecisionCauseName(std::uint32_t cause);
// The explanation beside an SV-rule operand; the Brain view picks the mode 0, 1 or 2.
std::string SvOperandExplanation(std::uint32_t operand, std::int32_t mode);
// "Stock wiring", the names of the set bits joined by ", ", or "Wiring flags N" from 256 on.
std::string WiringFlagsText(std::uint32_t flags);
