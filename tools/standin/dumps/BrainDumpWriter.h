// Writes the Creatures Evolution Engine's binary brain dumps byte for byte: the brain specification
// (`brn: dmpb`), lobe dumps (`brn: dmpl`) and tract dumps (`brn: dmpt`), in dump versions 1.0 and 1.1.
// Written from the dump formats alone, so that the stand-in game and the parser tests share one
// writer and a misreading of the format cannot hide in both the writer and the parsers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace StandinDumps {

enum class DumpVersion { V1_0 = 0, V1_1 = 1 };

// Which sizes a specification lists: the dumps' real sizes, or the compact sizes some engines compute
// with a formula that does not count the bytes their dumps hold (152 + 9n per lobe, 264 + 16g per tract).
enum class SizeForm { Full, Compact };

// One entry of an SV rule. Version 1.0 stores the three integers as single bytes (their low bytes).
struct SvEntry {
    std::int32_t opcode = 0;
    std::int32_t operandType = 0;
    std::int32_t operandArgument = 0;
    float value = 0.0f;
};
using SvRule = std::array<SvEntry, 16>;

struct Neuron {
    float input = 0.0f;
    std::array<float, 8> states{};
    std::optional<std::int32_t> id; // its position when absent
};

struct Lobe {
    std::int32_t id = 0;
    std::int32_t winner = -1;
    std::string token = "lobe"; // the first four bytes are written, padded with NUL bytes
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    // Version 1.0 writes the first rule only; version 1.1 writes both.
    std::array<SvRule, 2> rules{};
    // Neurons beyond this list (up to width × height) are written as zeros with positional ids.
    std::vector<Neuron> neurons;
    std::uint8_t initialised = 1; // version 1.1 only
};

struct LobeRef {
    std::int32_t lobe = 0;
    std::int32_t firstNeuron = 0;
    std::int32_t lastNeuron = 0;
    std::uint8_t countLowByte = 0;
};

struct Dendrite {
    std::optional<std::int32_t> id; // its position when absent
    std::int32_t sourceNeuron = 0;
    std::int32_t destinationNeuron = 0;
    std::array<float, 8> weights{};
};

struct Tract {
    std::int32_t id = 0;
    std::int32_t updateOrder = 0;
    LobeRef source;
    LobeRef destination;
    std::array<std::uint8_t, 2> connectionFlags{};
    SvRule initialisationRule{};
    SvRule updateRule{};
    std::vector<Dendrite> dendrites;
    // When set, the dump claims this many dendrites although it holds the list above.
    std::optional<std::int32_t> claimedDendriteCount;
    std::uint8_t initialised = 1; // version 1.1 only
};

struct Brain {
    std::vector<Lobe> lobes;
    std::vector<Tract> tracts;
};

// Dump sizes as a specification lists them (without the 9-byte trailer).
std::uint64_t FullLobeDumpSize(DumpVersion version, std::uint64_t neurons);
std::uint64_t FullTractDumpSize(DumpVersion version, std::uint64_t dendrites);
std::uint64_t CompactLobeDumpSize(std::uint64_t neurons);
std::uint64_t CompactTractDumpSize(std::uint64_t dendrites);

// Whole dumps, each ended by its trailer: a NUL byte and "END DUMP".
std::string WriteLobeDump(const Lobe& lobe, DumpVersion version);
std::string WriteTractDump(const Tract& tract, DumpVersion version);
// A single SV rule in the layout of the version (112 or 256 bytes).
std::string WriteSvRule(const SvRule& rule, DumpVersion version);

// `brn: dmpb`: lobe count, tract count and each size as NUL-ended decimal texts, then the trailer
// "END DUMP" (1.0) or "END DUMP V1.1" (1.1).
std::string WriteBrainSpecification(DumpVersion version, const std::vector<std::uint64_t>& lobeSizes,
                                    const std::vector<std::uint64_t>& tractSizes);
std::string WriteBrainSpecification(const Brain& brain, DumpVersion version, SizeForm form);
std::vector<std::uint64_t> LobeDumpSizes(const Brain& brain, DumpVersion version, SizeForm form);
std::vector<std::uint64_t> TractDumpSizes(const Brain& brain, DumpVersion version, SizeForm form);

// Every lobe dump of the brain, in lobe order, as the state script's `brn: dmpl` lines write them.
std::string WriteLobeBatch(const Brain& brain, DumpVersion version);

// Little-endian stores into a written dump, for tests that damage one field.
void PutInt32(std::string& bytes, std::size_t offset, std::int32_t value);
void PutUInt32(std::string& bytes, std::size_t offset, std::uint32_t value);
void PutFloat(std::string& bytes, std::size_t offset, float value);
float FloatFromBits(std::uint32_t bits);

// A brain of `lobeCount` lobes holding about `neuronTotal` neurons between them, with tags "l000",
// "l001", ..., changing neuron values, and `tractCount` tracts of a few dendrites between neighbours.
Brain MakeSampleBrain(int lobeCount, int neuronTotal, int tractCount);

} // namespace StandinDumps
