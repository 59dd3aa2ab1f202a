// The SV rules a tract dump carries (the small programs the engine runs over a tract's dendrites),
// decoded into one shape for both dump versions, and the analysis of which state variables of a
// dendrite's source neuron they read. The Brain tab's firing filter relies on that mask.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

struct SvRuleEntry {
    std::int32_t opcode = 0; // 1..68 mean something to the analysis; anything else ends a path
    std::int32_t operandType = 0;
    std::int32_t operandArgument = 0;
    float value = 0.0f;

    friend bool operator==(const SvRuleEntry&, const SvRuleEntry&) = default;
};

struct SvRule {
    std::array<SvRuleEntry, 16> entries{};

    friend bool operator==(const SvRule&, const SvRule&) = default;
};

// Bytes one rule takes in a dump: 16 entries of 7 bytes (1.0) or of 16 bytes (1.1).
constexpr std::size_t SvRuleSize(bool version11) {
    return version11 ? 256 : 112;
}

// Decodes the rule at `offset` of a dump. A rule that would reach past the dump decodes as all zeros
// (a rule of no paths); the dump parsers never ask for one.
SvRule DecodeSvRule(std::string_view dump, std::size_t offset, bool version11);

// Bit n set when a path through the rule reads state variable n of the source neuron; bit 0 also
// when a path reads the accumulator while it still holds its starting value (the source's state 0).
std::uint8_t AnalyseSvRule(const SvRule& rule);
