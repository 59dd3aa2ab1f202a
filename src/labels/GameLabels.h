#pragma once
// The three label stores of the program, one per game, and the lookups built on them that turn game
// numbers into words. None fails: a missing label gives a numbered text or an empty answer. Label
// texts are UTF-8 byte strings; callers convert them for display.

#include "labels/LabelStore.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

LabelStore& C1Labels();
LabelStore& C2Labels();
LabelStore& C3Labels();

// Chemical number -> label of the Creatures 3 chemical file that the engine's game name selects.
std::map<std::int32_t, std::string> ChemicalLabelsForGame(const std::string& gameName);
