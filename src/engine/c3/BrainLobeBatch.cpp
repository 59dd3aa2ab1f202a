#include "engine/c3/BrainLobeBatch.h"

#include "engine/c3/DumpBytes.h"
#include "engine/c3/LobeDumpView.h"
#include "labels/Catalogue.h"

#include <charconv>

namespace {

// "Neuron %d" written straight into the neuron's name: a brain has tens of thousands of them, and a
// copy of a text costs an allocation.
void SetNumberedNeuronName(wxString& name, std::size_t index) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, index);
    wchar_t text[32] = L"Neuron ";
    std::size_t length = 7;
    for (const char* p = digits; p < end; ++p)
        text[length++] = static_cast<wchar_t>(*p);
    name.assign(text, length);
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
        if (!CheckLobeDump(std::string_view(rest.Data(), static_cast<std::size_t>(size + 9)),
                           specification.version, dump, dumpError))
            return Fail(error, "Lobe " + std::to_string(i) + ": " + dumpError);
        if (dump.lobeId != static_cast<std::int32_t>(i))
            return Fail(error, "Brain lobe order does not match its specification");
        rest.Advance(size + 9);

        BrainLobe& lobe = lobes.emplace_back();
        lobe.token.assign(dump.token);
        const std::int32_t known = LobeIndexForToken(catalogue, lobe.token);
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
        // Sized once, then each neuron made in place and filled while its record is in the cache.
        lobe.neurons.reserve(dump.neuronCount);
        for (std::size_t h = 0; h < dump.neuronCount; ++h) {
            const char* record = dump.Neuron(h);
            BrainNeuron& neuron = lobe.neurons.emplace_back();
            neuron.index = static_cast<std::int32_t>(h);
            if (known >= 0) {
                wxString name = NeuronName(catalogue, known, neuron.index);
                neuron.name.swap(name);
            } else {
                SetNumberedNeuronName(neuron.name, h);
            }
            neuron.input = DumpBytes::FloatFromBits(DumpBytes::ReadUInt32(record));
            for (std::size_t s = 0; s < 8; ++s)
                neuron.values[s] = DumpBytes::FloatFromBits(DumpBytes::ReadUInt32(record + 8 + 4 * s));
            neuron.winner = neuron.index == lobe.winner;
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
