#include "engine/c3/SvRule.h"

#include "standin/dumps/BrainDumpWriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using StandinDumps::DumpVersion;
using StandinDumps::SvEntry;

// The last argument of DecodeSvRule selects the 16-byte entries of 1.1 over the 7-byte entries of
// 1.0; it must match the version written.
SvRule Decode(const StandinDumps::SvRule& written, DumpVersion version) {
    const std::string bytes = StandinDumps::WriteSvRule(written, version);
    return DecodeSvRule(bytes, 0, version == DumpVersion::V1_1);
}

struct MaskCase {
    const char* what;
    std::vector<SvEntry> entries;
    std::uint8_t mask;
};

class SvRuleMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(SvRuleMask, BothVersionsGiveTheMask) {
    // Zeroed entries follow the case's own, and opcode 0 ends a path, so a case lists just the
    // entries that matter.
    StandinDumps::SvRule written{};
    for (std::size_t i = 0; i < GetParam().entries.size(); ++i)
        written[i] = GetParam().entries[i];
    for (DumpVersion version : {DumpVersion::V1_0, DumpVersion::V1_1})
        EXPECT_EQ(AnalyseSvRule(Decode(written, version)), GetParam().mask)
            << GetParam().what << " (version " << static_cast<int>(version) << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SvRuleMask,
    ::testing::Values(
        MaskCase{"first opcode 0 ends the only path", {{0, 1, 3, 0}, {16, 1, 5, 0}}, 0},
        MaskCase{"load of state 3", {{3, 1, 3, 0}, {0, 0, 0, 0}}, 8},
        MaskCase{"add of state 3 reads the fresh accumulator too", {{16, 1, 3, 0}, {0, 0, 0, 0}}, 9},
        MaskCase{"accumulator read after a load is not the source's state", {{3, 9, 0, 0}, {16, 0, 0, 0}}, 0},
        MaskCase{"jump by value 0 goes forward, not back", {{52, 11, 0, 0}, {3, 1, 4, 0}}, 16},
        MaskCase{"jump to entry 19 ends the path", {{52, 11, 0, 20.0f}, {3, 1, 4, 0}}, 0},
        MaskCase{"jump of unknown target reaches every later entry",
                 {{52, 2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {3, 1, 6, 0}},
                 64},
        MaskCase{"conditional skips one entry or not", {{4, 9, 0, 0}, {3, 1, 1, 0}, {3, 1, 2, 0}}, 1 | 2 | 4},
        MaskCase{"store into state 5 with a fresh accumulator", {{34, 1, 5, 0}}, 1 | 32},
        MaskCase{"plain store reads nothing", {{1, 1, 5, 0}}, 0},
        MaskCase{"jump target 2.5 rounds to even, so entry 1",
                 {{52, 11, 0, 2.5f}, {3, 1, 1, 0}, {3, 1, 7, 0}},
                 2 | 128},
        MaskCase{"jump by value x 248", {{52, 15, 0, 0.75f / 248.0f}, {3, 1, 1, 0}, {3, 1, 7, 0}}, 2 | 128},
        MaskCase{"a state argument of 8 names no state variable", {{3, 1, 8, 0}}, 0}));

TEST(SvRule, ConditionalOnTheLastEntryEndsTheRule) {
    StandinDumps::SvRule written{};
    for (auto& entry : written)
        entry = SvEntry{30, 0, 0, 0}; // no-ops up to the end
    // The last entry reads the accumulator and state 2, giving 1 | 4. Both ways on from it, the
    // next entry and the one after, lie past the end.
    written[15] = SvEntry{4, 1, 2, 0};
    EXPECT_EQ(AnalyseSvRule(Decode(written, DumpVersion::V1_1)), 1 | 4);
}

TEST(SvRule, HugeOrNonFiniteJumpTargetsEndThePathWithoutOverflow) {
    // The walk must judge the target as a number before making an entry index of it.
    for (float value :
         {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
          std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1e20f}) {
        // Two outcomes are accepted: 0 if the path ends at the jump, 2 if it goes on to entry 1,
        // which reads state 1.
        for (std::int32_t type : {11, 12, 13, 14, 15}) {
            SvRule rule;
            rule.entries[0] = SvRuleEntry{52, type, 0, value};
            rule.entries[1] = SvRuleEntry{3, 1, 1, 0};
            const std::uint8_t mask = AnalyseSvRule(rule);
            EXPECT_TRUE(mask == 0 || mask == 2) << value << " " << type;
        }
    }
}

TEST(SvRule, NegativeStateArgumentOfVersion11NamesNoStateVariable) {
    SvRule rule;
    rule.entries[0] = SvRuleEntry{3, 1, -1, 0};
    // The load before it means the accumulator is no longer fresh, so this store adds no bit 0, as
    // it would in first place.
    rule.entries[1] = SvRuleEntry{34, 1, -31, 0};
    EXPECT_EQ(AnalyseSvRule(rule), 0);
}

// The arguments run from 200 to 215: they fit the single byte of 1.0 but have its top bit set, so
// a signed reading would turn 215 into -41.
TEST(SvRule, VersionsDecodeToTheSameRule) {
    StandinDumps::SvRule written{};
    for (std::size_t i = 0; i < written.size(); ++i)
        written[i] = SvEntry{static_cast<std::int32_t>(i * 4), static_cast<std::int32_t>(i % 16),
                             static_cast<std::int32_t>(200 + i), 0.5f * static_cast<float>(i)};
    const SvRule old = Decode(written, DumpVersion::V1_0);
    EXPECT_EQ(old, Decode(written, DumpVersion::V1_1));
    EXPECT_EQ(old.entries[15].operandArgument, 215); // bytes widen without sign
}

TEST(SvRule, RuleReachingPastTheDumpDecodesAsZeros) {
    const std::string bytes(100, '\x05');
    // A 1.0 rule needs 16 * 7 = 112 bytes and there are 100. The entries that would fit are not
    // decoded either; the result is the zero rule. In the next line the offset itself is past the
    // end.
    EXPECT_EQ(DecodeSvRule(bytes, 0, false), SvRule{});
    EXPECT_EQ(DecodeSvRule(bytes, 200, true), SvRule{});
}

} // namespace
