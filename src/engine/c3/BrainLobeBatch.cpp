#include "engine/c3/BrainLobeBatch.h"

#include "engine/c3/LobeDumpView.h"
#include "labels/Catalogue.h"

#include <string>
#include <vector>

namespace {

bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

} // namespace

bool ParseBrainLobeBatch(BrainModel& model, FieldCursor& cursor, const BrainSpecification& specification,
                         const Catalogue& catalogue, std::string& error) {
    FieldCursor rest = cursor;
    std::vector<BrainLobe> lobes;
    lobes.reserve(specification.lobeDumpSizes.size());
    LobeDumpView dump;
    std::string dumpError;
    for (std::size_t i = 0; i < specification.lobeDumpSizes.size(); ++i) {
        const std::uint64_t size = specification.lobeDumpSizes[i];
        if (rest.Remaining() < 9 || size > rest.Remaining() - 9)
            return Fail(error, "Incomplete brain lobe batch");
        // The header is known before the first neuron is read: the lobe is named and its list sized
        // then, and each neuron is made from its record right after the record's checks.
        BrainLobe lobe;
        std::int32_t known = -1;
        std::int32_t winner = -1;
        const auto start = [&](const LobeDumpView& header) {
            winner = header.winner;
            lobe.token.assign(header.token);
            known = LobeIndexForToken(catalogue, lobe.token);
            lobe.neurons.reserve(header.neuronCount);
        };
        const auto take = [&](std::size_t h, const LobeDumpRecord& record) {
            const auto index = static_cast<std::int32_t>(h);
            lobe.neurons.emplace_back(index, record.input, record.states, index == winner);
        };
        if (!ReadLobeDump(std::string_view(rest.Data(), static_cast<std::size_t>(size + 9)),
                          specification.version, dump, dumpError, start, take))
            return Fail(error, "Lobe " + std::to_string(i) + ": " + dumpError);
        if (dump.lobeId != static_cast<std::int32_t>(i))
            return Fail(error, "Brain lobe order does not match its specification");
        rest.Advance(size + 9);

        lobe.name = known >= 0 ? CatalogueLobeName(catalogue, known) : wxString::FromUTF8(lobe.token);
        // The catalogue's names, shared by every reading: a view names the few neurons it shows.
        if (known >= 0)
            lobe.neuronNames.list = catalogue.NeuronNameTable(known);
        lobe.winner = dump.winner;
        lobe.hasPlacement = true;
        lobe.x = dump.x;
        lobe.y = dump.y;
        lobe.width = dump.width;
        lobe.height = dump.height;
        lobe.hasColour = true;
        lobe.red = dump.red;
        lobe.green = dump.green;
        lobe.blue = dump.blue;
        lobes.push_back(std::move(lobe));
    }
    if (!rest.Empty())
        return Fail(error, "Unexpected data after the brain lobe batch");
    model.valid = true;
    model.game = GameKind::Creatures3;
    model.lobes = std::move(lobes);
    model.perceptionMap.clear();
    cursor = rest;
    error.clear();
    return true;
}
