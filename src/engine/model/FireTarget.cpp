/*
 * Works out the grid cell of a neuron, then plays the game's own lookup backwards from that cell
 * to see which neuron it would hit. The cell is returned only when both agree.
 */
#include "engine/model/FireTarget.h"

#include <algorithm>

std::optional<FireTarget> ResolveFireNeuron(const BrainModel& model, std::int32_t lobe, std::int32_t neuron,
                                            std::string& error) {
    if (lobe < 0 || neuron < 0 || static_cast<std::size_t>(lobe) >= model.lobes.size() ||
        static_cast<std::size_t>(neuron) >= model.lobes[static_cast<std::size_t>(lobe)].neurons.size()) {
        error = "No such neuron";
        return std::nullopt;
    }
    // Every lobe is checked, not just the target, because the search below compares the cell with
    // each lobe's rectangle. A positive width also keeps the divisions below valid.
    for (const BrainLobe& each : model.lobes) {
        if (!each.hasPlacement || each.width <= 0 ||
            static_cast<std::int64_t>(each.width) * each.height !=
                static_cast<std::int64_t>(each.neurons.size())) {
            error = "The game did not report this brain's layout, so its neurons cannot be fired";
            return std::nullopt;
        }
    }
    const BrainLobe& target = model.lobes[static_cast<std::size_t>(lobe)];
    // The game addresses a cell with byte-sized offsets inside a lobe.
    const std::int64_t column = ((neuron % target.width) % 256) + static_cast<std::int64_t>(target.x);
    // Neuron 45 of a lobe 40 wide at (10, 5) gives column 5 + 10 = 15 and row 1 + 5 = 6.
    const std::int64_t row = ((neuron / target.width) % 256) + static_cast<std::int64_t>(target.y);
    for (std::size_t l = 0; l < model.lobes.size(); ++l) {
        const BrainLobe& candidate = model.lobes[l];
        const std::int64_t dx = column - candidate.x;
        const std::int64_t dy = row - candidate.y;
        if (dx < 0 || dx >= std::min<std::int64_t>(candidate.width, 256) || dy < 0 ||
            dy >= std::min<std::int64_t>(candidate.height, 256))
            continue;
        const std::int64_t hit = dx + static_cast<std::int64_t>(candidate.width) * dy;
        // The first lobe covering the cell decides. In a lobe 300 wide, neuron 260 wraps to column
        // offset 4, so neuron 4 would be hit and the request is refused.
        if (static_cast<std::int32_t>(l) != lobe || hit != neuron) {
            error = "The game would fire " + std::string(candidate.name.ToUTF8().data()) + " neuron " +
                    std::to_string(hit) + " instead";
            return std::nullopt;
        }
        break;
    }
    error.clear();
    return FireTarget{static_cast<std::int32_t>(column), static_cast<std::int32_t>(row)};
}
