#include "labels/GameLabels.h"

std::map<std::int32_t, std::string> ChemicalLabelsForGame(const std::string& gameName) {
    return {};
}
