/*
 * Turns brains held in memory into the byte layout of lobe and tract dumps, and into the
 * specification text that lists their sizes. The Append helpers add fields to the end of a string
 * in file order, so the order of calls in the two dump writers is the format itself. The size
 * functions state the same layout as arithmetic and have to change along with the writers. The Put
 * functions overwrite fields of a finished dump, and MakeSampleBrain supplies repeatable input.
 */
#include "standin/dumps/BrainDumpWriter.h"

#include <charconv>
#include <cstring>
#include <stdexcept>

namespace StandinDumps {
namespace {

constexpr char kTrailer[] = "END DUMP";

// Writes the lowest byte first whatever the machine's own byte order: 0x01020304 becomes 04 03 02
// 01.
void AppendUInt32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

void AppendInt32(std::string& out, std::int32_t value) {
    AppendUInt32(out, static_cast<std::uint32_t>(value));
}

std::uint32_t FloatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void AppendFloat(std::string& out, float value) {
    AppendUInt32(out, FloatBits(value));
}

void AppendByte(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFFu));
}

// An entry takes 3 + 4 = 7 bytes in V1_0 and 4 * 4 = 16 otherwise. The short form keeps just the
// low byte of the three codes, so 256 would be written as 0.
void AppendEntry(std::string& out, const SvEntry& entry, DumpVersion version) {
    if (version == DumpVersion::V1_0) {
        AppendByte(out, static_cast<std::uint32_t>(entry.opcode));
        AppendByte(out, static_cast<std::uint32_t>(entry.operandType));
        AppendByte(out, static_cast<std::uint32_t>(entry.operandArgument));
    } else {
        AppendInt32(out, entry.opcode);
        AppendInt32(out, entry.operandType);
        AppendInt32(out, entry.operandArgument);
    }
    AppendFloat(out, entry.value);
}

void AppendRule(std::string& out, const SvRule& rule, DumpVersion version) {
    for (const SvEntry& entry : rule)
        AppendEntry(out, entry, version);
}

void AppendTrailer(std::string& out) {
    out.push_back('\0');
    out.append(kTrailer);
}

void AppendLobeRef(std::string& out, const LobeRef& ref) {
    AppendInt32(out, ref.lobe);
    AppendInt32(out, ref.firstNeuron);
    AppendInt32(out, ref.lastNeuron);
    AppendByte(out, ref.countLowByte);
}

void AppendDecimal(std::string& out, std::uint64_t value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

// A side of zero or less means no neurons; without this check two negative sides would multiply to
// a positive count. Widening before the product keeps large sides from overflowing 32 bits.
std::uint64_t NeuronCount(const Lobe& lobe) {
    if (lobe.width <= 0 || lobe.height <= 0)
        return 0;
    return static_cast<std::uint64_t>(lobe.width) * static_cast<std::uint64_t>(lobe.height);
}

} // namespace

// Counts everything but the 9 bytes of the trailer. The fixed fields take 48 bytes; V1_0 adds one
// rule of 16 * 7 = 112, giving 160, and V1_1 adds two of 16 * 16 = 256 and the initialised byte,
// giving 561. A neuron is its input, its id and 8 states, 10 * 4 = 40 bytes.
std::uint64_t FullLobeDumpSize(DumpVersion version, std::uint64_t neurons) {
    return (version == DumpVersion::V1_0 ? 160 : 561) + 40 * neurons;
}

// Again without the trailer: 36 bytes up to the flags, two rules and the 4-byte count make 36 +
// 224 + 4 = 264 in V1_0, and 36 + 512 + 4 + 1 = 553 in V1_1. A dendrite is three integers and 8
// weights, 44 bytes.
std::uint64_t FullTractDumpSize(DumpVersion version, std::uint64_t dendrites) {
    return (version == DumpVersion::V1_0 ? 264 : 553) + 44 * dendrites;
}

std::uint64_t CompactLobeDumpSize(std::uint64_t neurons) {
    return 152 + 9 * neurons;
}

std::uint64_t CompactTractDumpSize(std::uint64_t dendrites) {
    return 264 + 16 * dendrites;
}

std::string WriteSvRule(const SvRule& rule, DumpVersion version) {
    std::string out;
    AppendRule(out, rule, version);
    return out;
}

std::string WriteLobeDump(const Lobe& lobe, DumpVersion version) {
    const std::uint64_t count = NeuronCount(lobe);
    std::string out;
    out.reserve(FullLobeDumpSize(version, count) + 9);
    AppendInt32(out, lobe.id);
    AppendInt32(out, lobe.winner);
    // The field is exactly four bytes: longer tokens are cut and shorter ones filled with zeros,
    // which keeps the later offsets fixed.
    std::string token = lobe.token.substr(0, 4);
    token.resize(4, '\0');
    out.append(token);
    AppendUInt32(out, 0);
    AppendInt32(out, lobe.x);
    AppendInt32(out, lobe.y);
    AppendInt32(out, lobe.width);
    AppendInt32(out, lobe.height);
    AppendInt32(out, lobe.red);
    AppendInt32(out, lobe.green);
    AppendInt32(out, lobe.blue);
    AppendUInt32(out, 0);
    AppendRule(out, lobe.rules[0], version);
    if (version == DumpVersion::V1_1)
        AppendRule(out, lobe.rules[1], version);
    // Width times height decides how many neurons are written, not the length of the vector. A 2
    // by 2 lobe holding 3 neurons gets a default fourth, and neurons beyond the grid are left out.
    // A neuron without an id of its own gets its index.
    for (std::uint64_t h = 0; h < count; ++h) {
        const Neuron neuron = h < lobe.neurons.size() ? lobe.neurons[h] : Neuron{};
        AppendFloat(out, neuron.input);
        AppendInt32(out, neuron.id.value_or(static_cast<std::int32_t>(h)));
        for (float state : neuron.states)
            AppendFloat(out, state);
    }
    if (version == DumpVersion::V1_1)
        AppendByte(out, lobe.initialised);
    AppendTrailer(out);
    return out;
}

std::string WriteTractDump(const Tract& tract, DumpVersion version) {
    std::string out;
    out.reserve(FullTractDumpSize(version, tract.dendrites.size()) + 9);
    AppendInt32(out, tract.id);
    AppendInt32(out, tract.updateOrder);
    AppendLobeRef(out, tract.source);
    AppendLobeRef(out, tract.destination);
    AppendByte(out, tract.connectionFlags[0]);
    AppendByte(out, tract.connectionFlags[1]);
    AppendRule(out, tract.initialisationRule, version);
    AppendRule(out, tract.updateRule, version);
    // A claimed count replaces the number in this field but not the records after it: claiming 10
    // with 4 dendrites writes 10 and then 4 records.
    AppendInt32(out, tract.claimedDendriteCount.value_or(static_cast<std::int32_t>(tract.dendrites.size())));
    for (std::size_t i = 0; i < tract.dendrites.size(); ++i) {
        const Dendrite& dendrite = tract.dendrites[i];
        AppendInt32(out, dendrite.id.value_or(static_cast<std::int32_t>(i)));
        AppendInt32(out, dendrite.sourceNeuron);
        AppendInt32(out, dendrite.destinationNeuron);
        for (float weight : dendrite.weights)
            AppendFloat(out, weight);
    }
    if (version == DumpVersion::V1_1)
        AppendByte(out, tract.initialised);
    AppendTrailer(out);
    return out;
}

// Numbers are decimal text, each ended by a zero byte: both counts, then the lobe sizes, then the
// tract sizes. One lobe of 200 bytes and no tracts gives "1", "0", "200" and the closing words.
// The version shows in those words here, while the trailer of a single dump is the same for both.
std::string WriteBrainSpecification(DumpVersion version, const std::vector<std::uint64_t>& lobeSizes,
                                    const std::vector<std::uint64_t>& tractSizes) {
    std::string out;
    AppendDecimal(out, lobeSizes.size());
    out.push_back('\0');
    AppendDecimal(out, tractSizes.size());
    out.push_back('\0');
    for (std::uint64_t size : lobeSizes) {
        AppendDecimal(out, size);
        out.push_back('\0');
    }
    for (std::uint64_t size : tractSizes) {
        AppendDecimal(out, size);
        out.push_back('\0');
    }
    out.append(version == DumpVersion::V1_0 ? "END DUMP" : "END DUMP V1.1");
    return out;
}

// Sizes come from NeuronCount, as in WriteLobeDump, so they agree with the bytes written even when
// the neuron vector has another length. The compact form ignores the version.
std::vector<std::uint64_t> LobeDumpSizes(const Brain& brain, DumpVersion version, SizeForm form) {
    std::vector<std::uint64_t> sizes;
    for (const Lobe& lobe : brain.lobes) {
        const std::uint64_t n = NeuronCount(lobe);
        sizes.push_back(form == SizeForm::Full ? FullLobeDumpSize(version, n) : CompactLobeDumpSize(n));
    }
    return sizes;
}

std::vector<std::uint64_t> TractDumpSizes(const Brain& brain, DumpVersion version, SizeForm form) {
    std::vector<std::uint64_t> sizes;
    for (const Tract& tract : brain.tracts) {
        const std::uint64_t g = tract.dendrites.size();
        sizes.push_back(form == SizeForm::Full ? FullTractDumpSize(version, g) : CompactTractDumpSize(g));
    }
    return sizes;
}

std::string WriteBrainSpecification(const Brain& brain, DumpVersion version, SizeForm form) {
    return WriteBrainSpecification(version, LobeDumpSizes(brain, version, form),
                                   TractDumpSizes(brain, version, form));
}

// The dumps follow each other with nothing between them, so the next one starts at the listed full
// size plus 9 bytes of trailer.
std::string WriteLobeBatch(const Brain& brain, DumpVersion version) {
    std::string out;
    for (const Lobe& lobe : brain.lobes)
        out += WriteLobeDump(lobe, version);
    return out;
}

// Overwrites four bytes in place and never grows the dump. The check comes before the loop, so a
// refused write changes nothing: in 8 bytes, offset 4 fits and 5 throws. In a lobe dump, for
// example, the winner is at offset 4 and the width at 24.
void PutUInt32(std::string& bytes, std::size_t offset, std::uint32_t value) {
    if (offset + 4 > bytes.size())
        throw std::out_of_range("PutUInt32 past the end of the dump");
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
}

void PutInt32(std::string& bytes, std::size_t offset, std::int32_t value) {
    PutUInt32(bytes, offset, static_cast<std::uint32_t>(value));
}

void PutFloat(std::string& bytes, std::size_t offset, float value) {
    PutUInt32(bytes, offset, FloatBits(value));
}

float FloatFromBits(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Uses no random source, so equal arguments give equal brains. The early return also guards the
// divisions by lobeCount below. The neuron total is a target: 100 over 3 lobes gives 33 each, and
// a lobe that wraps is filled up to whole rows, so 100 per lobe becomes 40 by 3, or 120.
Brain MakeSampleBrain(int lobeCount, int neuronTotal, int tractCount) {
    Brain brain;
    if (lobeCount <= 0)
        return brain;
    const int perLobe = neuronTotal / lobeCount > 0 ? neuronTotal / lobeCount : 1;
    for (int i = 0; i < lobeCount; ++i) {
        Lobe lobe;
        lobe.id = i;
        char tag[5] = {'l', static_cast<char>('0' + i / 100 % 10), static_cast<char>('0' + i / 10 % 10),
                       static_cast<char>('0' + i % 10), '\0'};
        lobe.token = tag;
        // Lobes of one row of cells, wrapped at 40 columns where they are long.
        lobe.width = perLobe > 40 ? 40 : perLobe;
        lobe.height = (perLobe + lobe.width - 1) / lobe.width;
        lobe.x = (i % 8) * 45;
        lobe.y = (i / 8) * 30;
        lobe.red = 40 + i;
        lobe.green = 200 - i;
        lobe.blue = 128;
        const int n = lobe.width * lobe.height;
        lobe.winner = n > 0 ? (i * 7) % n : -1;
        lobe.neurons.resize(static_cast<std::size_t>(n));
        for (int h = 0; h < n; ++h) {
            Neuron& neuron = lobe.neurons[static_cast<std::size_t>(h)];
            neuron.input = static_cast<float>((h * 13 + i) % 100) / 100.0f;
            for (int s = 0; s < 8; ++s)
                neuron.states[static_cast<std::size_t>(s)] =
                    static_cast<float>((h + s * 31 + i) % 97) / 97.0f;
        }
        lobe.rules[0][0] = SvEntry{3, 1, 0, 0.0f};
        lobe.rules[1][0] = SvEntry{16, 1, 1, 0.5f};
        brain.lobes.push_back(std::move(lobe));
    }
    for (int t = 0; t < tractCount; ++t) {
        Tract tract;
        tract.id = t;
        tract.updateOrder = t;
        // Tracts link each lobe to the next in a ring, and a single lobe to itself. The lobes must
        // exist by now, because their sizes bound the neuron ranges and the dendrite ends.
        const int from = t % lobeCount;
        const int to = (t + 1) % lobeCount;
        const int fromCount = brain.lobes[static_cast<std::size_t>(from)].width *
                              brain.lobes[static_cast<std::size_t>(from)].height;
        const int toCount = brain.lobes[static_cast<std::size_t>(to)].width *
                            brain.lobes[static_cast<std::size_t>(to)].height;
        tract.source = LobeRef{from, 0, fromCount - 1, static_cast<std::uint8_t>(fromCount & 0xFF)};
        tract.destination = LobeRef{to, 0, toCount - 1, static_cast<std::uint8_t>(toCount & 0xFF)};
        tract.connectionFlags = {1, 0};
        // Reads state variable 2 of the source neuron, then the fresh accumulator.
        tract.updateRule[0] = SvEntry{3, 1, 2, 0.0f};
        tract.initialisationRule[0] = SvEntry{16, 0, 0, 0.25f};
        for (int d = 0; d < 4 + t % 3; ++d) {
            Dendrite dendrite;
            dendrite.sourceNeuron = d % fromCount;
            dendrite.destinationNeuron = (d * 3) % toCount;
            for (int w = 0; w < 8; ++w)
                dendrite.weights[static_cast<std::size_t>(w)] = static_cast<float>(d + w) / 16.0f;
            tract.dendrites.push_back(dendrite);
        }
        brain.tracts.push_back(std::move(tract));
    }
    return brain;
}

} // namespace StandinDumps
