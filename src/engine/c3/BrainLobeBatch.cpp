#include "engine/c3/BrainLobeBatch.h"

#include "engine/c3/BrainDumpParsers.h"
#include "labels/Catalogue.h"

#include <charconv>

namespace {

// "Neuron %d" without a trip through the printf machinery: a brain has tens of thousands of them.
wxString NumberedNeuron(std::int32_t index) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, index);
    wchar_t text[24] = L"Neuron ";
    std::size_t length = 7;
    for (const char* p = digits; p < end; ++p)
        text[length++] = static_cast<wchar_t>(*p);
    return wxString(text, length);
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
    LobeDump dump;
    std::string dumpError;
    for (std::size_t i = 0; i < specification.lobeDumpSizes.size(); ++i) {
        const std::uint64_t size = specification.lobeDumpSizes[i];
        if (rest.Remaining() < 9 || size > rest.Remaining() - 9)
            return Fail(error, "Incomplete brain lobe batch");
        FieldCursor one(rest.Data(), size + 9);
        if (!ParseLobeDump(one, specification.version, dump, dumpError))
            return Fail(error, "Lobe " + std::to_string(i) + ": " + dumpError);
        if (dump.lobeId != static_cast<std::int32_t>(i))
            return Fail(error, "Brain lobe order does not match its specification");
        rest.Advance(size + 9);

        BrainLobe& lobe = lobes.emplace_back();
        const std::int32_t known = LobeIndexForToken(catalogue, dump.token);
        lobe.name = known >= 0 ? CatalogueLobeName(catalogue, known) : wxString::FromUTF8(dump.token);
        lobe.token = std::move(dump.token);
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
        lobe.neurons.resize(dump.neurons.size());
        for (std::size_t h = 0; h < dump.neurons.size(); ++h) {
            const LobeDumpNeuron& from = dump.neurons[h];
            BrainNeuron& neuron = lobe.neurons[h];
            neuron.index = from.id;
            neuron.name = known >= 0 ? NeuronName(catalogue, known, from.id) : NumberedNeuron(from.id);
            neuron.input = from.input;
            neuron.values = from.states;
            neuron.winner = from.id == lobe.winner;
        }
    }
    if (!rest.Empty())
        return Fail(error, "Unexpected data after the brain lobe batch");
    model.valid = true;
    model.game = 3;
    model.lobes = std::move(lobes);
    model.perceptionMap.clear();
    cursor = rest;
    error.clear();
    return true;
}
