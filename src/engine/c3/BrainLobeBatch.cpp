#include "engine/c3/BrainLobeBatch.h"

#include "engine/c3/LobeDumpView.h"
#include "labels/Catalogue.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// How many leading neurons of catalogue lobe `lobe` the catalogue can name: no further than the
// lobe's own name section, and an action lobe's no further than its 14 mapped neurons. Every neuron
// past it stays unnamed, which spares a catalogue lookup per neuron of a large lobe.
std::size_t CatalogueNamedNeurons(const Catalogue& catalogue, std::int32_t lobe) {
    const std::vector<std::string>& sections = catalogue.LobeNeuronSections();
    if (lobe < 0 || static_cast<std::size_t>(lobe) >= sections.size())
        return 0;
    const auto section = catalogue.Sections().find(sections[static_cast<std::size_t>(lobe)]);
    if (section == catalogue.Sections().end())
        return 0;
    return std::max<std::size_t>(section->second.size(), 14);
}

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
        std::size_t catalogueNamed = 0;
        const auto start = [&](const LobeDumpView& header) {
            lobe.token.assign(header.token);
            known = LobeIndexForToken(catalogue, lobe.token);
            catalogueNamed = known >= 0 ? CatalogueNamedNeurons(catalogue, known) : 0;
            lobe.neurons.reserve(header.neuronCount);
        };
        const auto take = [&](std::size_t h, const LobeDumpRecord& record) {
            BrainNeuron& neuron = lobe.neurons.emplace_back();
            neuron.index = static_cast<std::int32_t>(h);
            // Only the catalogue's own names are kept: the views make "Neuron %d" for the few
            // neurons they show, where making it here cost an allocation for each of tens of
            // thousands of neurons on every reading.
            if (h < catalogueNamed) {
                if (std::optional<wxString> name = catalogue.NeuronEntry(known, neuron.index))
                    neuron.name.swap(*name);
            }
            neuron.input = record.input;
            neuron.values = record.states;
            neuron.winner = neuron.index == dump.winner;
        };
        if (!ReadLobeDump(std::string_view(rest.Data(), static_cast<std::size_t>(size + 9)),
                          specification.version, dump, dumpError, start, take))
            return Fail(error, "Lobe " + std::to_string(i) + ": " + dumpError);
        if (dump.lobeId != static_cast<std::int32_t>(i))
            return Fail(error, "Brain lobe order does not match its specification");
        rest.Advance(size + 9);

        lobe.name = known >= 0 ? CatalogueLobeName(catalogue, known) : wxString::FromUTF8(lobe.token);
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
