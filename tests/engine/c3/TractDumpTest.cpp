#include "engine/c3/BrainDumpParsers.h"

#include "standin/dumps/BrainDumpWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using StandinDumps::DumpVersion;
using StandinDumps::PutFloat;
using StandinDumps::PutInt32;

// Lobe 0 has 4 neurons, lobe 1 has 6.
const std::vector<std::uint32_t> kCounts = {4, 6};

// Lobe 0 takes part with neurons 0 to 3 and lobe 1 with neurons 1 to 5, which fits the counts of 4
// and 6. The rejection cases rely on this: they change one field and expect the rest to pass.
StandinDumps::Tract SampleTract() {
    StandinDumps::Tract tract;
    tract.id = 7;
    tract.updateOrder = 2;
    tract.source = {0, 0, 3, 4};
    tract.destination = {1, 1, 5, 6};
    tract.connectionFlags = {1, 0};
    tract.updateRule[0] = {3, 1, 2, 0.0f};         // reads state 2
    tract.initialisationRule[0] = {3, 1, 6, 0.0f}; // reads state 6
    for (int d = 0; d < 3; ++d) {
        StandinDumps::Dendrite dendrite;
        // Sources run 0, 1, 2 and destinations 5, 4, 3, so swapped endpoints would be noticed.
        // Weights are d * 100 + w, which makes weight 7 of dendrite 2 equal to 207.
        dendrite.sourceNeuron = d;
        dendrite.destinationNeuron = 5 - d;
        for (int w = 0; w < 8; ++w)
            dendrite.weights[static_cast<std::size_t>(w)] = static_cast<float>(d * 100 + w);
        tract.dendrites.push_back(dendrite);
    }
    return tract;
}

// Success must use up the dump and failure must not move the cursor, whatever the reason for it.
// The counts are a parameter so that a case can spoil them as well.
bool Parse(const std::string& bytes, std::int32_t version, const std::vector<std::uint32_t>& counts,
           BrainDump::Tract& tract, std::string& error) {
    FieldCursor cursor(bytes);
    const bool ok = ParseTractDump(cursor, version, counts, tract, error);
    EXPECT_EQ(cursor.Remaining(), ok ? 0u : bytes.size());
    return ok;
}

TEST(TractDump, DecodesBothVersions) {
    for (DumpVersion version : {DumpVersion::V1_0, DumpVersion::V1_1}) {
        const std::string bytes = StandinDumps::WriteTractDump(SampleTract(), version);
        // For 1.0 this is 264 + 3 * 44 + 9 = 405 bytes, for 1.1 552 + 3 * 44 + 1 + 9 = 694, where
        // the 1 is the initialisation flag. FullTractDumpSize leaves out the trailer.
        ASSERT_EQ(bytes.size(), StandinDumps::FullTractDumpSize(version, 3) + 9);
        BrainDump::Tract tract;
        std::string error = "old";
        ASSERT_TRUE(Parse(bytes, static_cast<std::int32_t>(version), kCounts, tract, error)) << error;
        EXPECT_TRUE(error.empty());
        EXPECT_EQ(tract.tractId, 7);
        EXPECT_EQ(tract.updateOrder, 2);
        EXPECT_EQ(tract.source, (TractLobeRef{0, 0, 3, 4}));
        EXPECT_EQ(tract.destination, (TractLobeRef{1, 1, 5, 6}));
        EXPECT_EQ(tract.connectionFlags, (std::array<std::uint8_t, 2>{1, 0}));
        EXPECT_TRUE(tract.exactCounts);
        ASSERT_EQ(tract.dendrites.size(), 3u);
        // Id, source neuron, destination neuron and weights of the last dendrite: its destination
        // is 5 - 2 = 3.
        EXPECT_EQ(tract.dendrites[2],
                  (BrainDump::Dendrite{2, 2, 3, {200, 201, 202, 203, 204, 205, 206, 207}}));
        // A 1.0 dump has no flag, so `initialised` stays without a value, which is not the same as
        // false, and the initialisation rule adds nothing to the mask. State 2 gives 1 << 2 = 4,
        // and state 6 adds 64 in 1.1.
        if (version == DumpVersion::V1_0) {
            EXPECT_FALSE(tract.initialised.has_value());
            EXPECT_EQ(tract.sourceStateMask, 4); // the update rule only
        } else {
            EXPECT_EQ(tract.initialised, true);
            EXPECT_EQ(tract.sourceStateMask, 4 | 64); // both rules
        }
    }
}

TEST(TractDump, UninitialisedTractReadsTheUpdateRuleOnly) {
    StandinDumps::Tract written = SampleTract();
    // The initialisation rule is still in the dump and still reads state 6; the flag of 0 alone
    // must keep its 64 out of the mask.
    written.initialised = 0;
    BrainDump::Tract tract;
    std::string error;
    ASSERT_TRUE(Parse(StandinDumps::WriteTractDump(written, DumpVersion::V1_1), 1, kCounts, tract, error))
        << error;
    EXPECT_EQ(tract.initialised, false);
    EXPECT_EQ(tract.sourceStateMask, 4);
}

TEST(TractDump, EmptyTractHasNoDendrites) {
    StandinDumps::Tract written = SampleTract();
    written.dendrites.clear();
    const std::string bytes = StandinDumps::WriteTractDump(written, DumpVersion::V1_0);
    // The 264 bytes up to the end of the dendrite count plus the 9-byte trailer. A count of 0 is
    // valid, unlike a lobe with no neurons.
    EXPECT_EQ(bytes.size(), 273u);
    BrainDump::Tract tract;
    std::string error;
    ASSERT_TRUE(Parse(bytes, 0, kCounts, tract, error)) << error;
    EXPECT_TRUE(tract.dendrites.empty());
}

// One rejection case with two hooks. `change` edits the tract and leaves the layout to the writer;
// `damage` edits the finished bytes, for faults the fields cannot express, such as a cut or a bad
// trailer. A case may leave either or both null and spoil the counts instead; without counts of
// its own it gets kCounts.
struct Damage {
    const char* what;
    DumpVersion version;
    std::function<void(StandinDumps::Tract&)> change; // before writing
    std::function<void(std::string&)> damage;         // after writing
    const char* error;
    std::vector<std::uint32_t> counts = kCounts;
};

class TractDumpDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(TractDumpDamage, IsRejectedWithItsMessageAndLeavesTheOutput) {
    const Damage& c = GetParam();
    StandinDumps::Tract written = SampleTract();
    // An empty std::function throws when called, so both hooks are tested before use.
    if (c.change)
        c.change(written);
    std::string bytes = StandinDumps::WriteTractDump(written, c.version);
    if (c.damage)
        c.damage(bytes);
    BrainDump::Tract tract;
    // The sample's id is 7, so 99 survives only if the parser leaves the output alone until its
    // last check has passed.
    tract.tractId = 99;
    std::string error;
    EXPECT_FALSE(Parse(bytes, static_cast<std::int32_t>(c.version), c.counts, tract, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    // The comparison is with a default tract carrying the marker, so a dendrite list or rule mask
    // left half filled would fail it as well.
    EXPECT_EQ(tract, [] {
        BrainDump::Tract kept;
        kept.tractId = 99;
        return kept;
    }()) << c.what;
}

using T = StandinDumps::Tract;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// The first dendrite record follows 4 bytes later, at 264 or 552. The offsets differ by 288
// because the 32 rule entries grow from 7 to 16 bytes each, 32 * 9.
constexpr std::size_t kCount10 = 260, kCount11 = 548; // offset of the dendrite count

INSTANTIATE_TEST_SUITE_P(
    Cases, TractDumpDamage,
    ::testing::Values(
        Damage{"truncated 1.1", DumpVersion::V1_1, nullptr, [](std::string& b) { b.resize(561); },
               "Tract dump is truncated."},
        Damage{"no lobe counts",
               DumpVersion::V1_0,
               nullptr,
               nullptr,
               "Tract dump requires the current brain's lobe dimensions.",
               {}},
        Damage{"256 lobe counts", DumpVersion::V1_0, nullptr, nullptr,
               "Tract dump requires the current brain's lobe dimensions.",
               std::vector<std::uint32_t>(256, 4)},
        Damage{"tract id 255", DumpVersion::V1_0, [](T& t) { t.id = 255; }, nullptr,
               "Tract dump has an invalid tract ID."},
        Damage{"update order -1", DumpVersion::V1_1, [](T& t) { t.updateOrder = -1; }, nullptr,
               "Tract dump has an invalid update order."},
        Damage{"destination lobe is the lobe count", DumpVersion::V1_0, [](T& t) { t.destination.lobe = 2; },
               nullptr, "Tract dump refers to an unknown current lobe."},
        Damage{"negative source lobe", DumpVersion::V1_1, [](T& t) { t.source.lobe = -1; }, nullptr,
               "Tract dump refers to an unknown current lobe."},
        Damage{"lobe of no neurons",
               DumpVersion::V1_0,
               nullptr,
               nullptr,
               "Tract dump refers to invalid current lobe dimensions.",
               {0, 6}},
        Damage{"lobe beyond the neuron limit",
               DumpVersion::V1_0,
               nullptr,
               nullptr,
               "Tract dump refers to invalid current lobe dimensions.",
               {4, 65026}},
        Damage{"negative first neuron", DumpVersion::V1_0, [](T& t) { t.source.firstNeuron = -1; }, nullptr,
               "Tract dump has an invalid neuron range."},
        Damage{"last neuron below first", DumpVersion::V1_1, [](T& t) { t.destination.lastNeuron = 0; },
               nullptr, "Tract dump has an invalid neuron range."},
        Damage{"connection flag 2", DumpVersion::V1_0, [](T& t) { t.connectionFlags[1] = 2; }, nullptr,
               "Tract dump has an invalid connection flag."},
        Damage{"negative dendrite count", DumpVersion::V1_0, [](T& t) { t.claimedDendriteCount = -1; },
               nullptr, "Tract dump size does not match its dendrite count and version."},
        Damage{"dendrite count beyond the limit", DumpVersion::V1_1,
               [](T& t) { t.claimedDendriteCount = 65026; }, nullptr,
               "Tract dump size does not match its dendrite count and version."},
        Damage{"huge dendrite count in a small dump", DumpVersion::V1_1,
               [](T& t) { t.claimedDendriteCount = 2147483647; }, nullptr,
               "Tract dump size does not match its dendrite count and version."},
        Damage{"count one more than the dendrites", DumpVersion::V1_0,
               [](T& t) { t.claimedDendriteCount = 4; }, nullptr,
               "Tract dump size does not match its dendrite count and version."},
        Damage{"oversized dump", DumpVersion::V1_1, nullptr, [](std::string& b) { b += '\0'; },
               "Tract dump size does not match its dendrite count and version."},
        Damage{"bad trailer", DumpVersion::V1_0, nullptr, [](std::string& b) { b[b.size() - 8] = 'e'; },
               "Tract dump has an invalid trailer."},
        Damage{"NaN in the initialisation rule", DumpVersion::V1_0,
               [](T& t) { t.initialisationRule[4].value = kNaN; }, nullptr,
               "Tract dump contains a non-finite rule value."},
        Damage{"infinity in the last update entry", DumpVersion::V1_1,
               [](T& t) { t.updateRule[15].value = std::numeric_limits<float>::infinity(); }, nullptr,
               "Tract dump contains a non-finite rule value."},
        Damage{"dendrite id 65025", DumpVersion::V1_0, nullptr,
               [](std::string& b) { PutInt32(b, kCount10 + 4, 65025); },
               "Dendrite dump has an invalid dendrite ID."},
        Damage{"destination neuron -1", DumpVersion::V1_1,
               [](T& t) { t.dendrites[1].destinationNeuron = -1; }, nullptr,
               "Dendrite endpoint is outside its current lobe."},
        Damage{"source neuron at the lobe's count", DumpVersion::V1_0,
               [](T& t) { t.dendrites[2].sourceNeuron = 4; }, nullptr,
               "Dendrite endpoint is outside its current lobe."},
        Damage{"NaN weight", DumpVersion::V1_1, nullptr,
               [](std::string& b) { PutFloat(b, kCount11 + 4 + 44 * 2 + 12 + 28, kNaN); },
               "Dendrite dump contains a non-finite weight."},
        Damage{"dendrite id out of place", DumpVersion::V1_0, [](T& t) { t.dendrites[1].id = 2; }, nullptr,
               "Tract dump dendrite IDs do not match their positions."},
        Damage{"initialisation flag 2", DumpVersion::V1_1, [](T& t) { t.initialised = 2; }, nullptr,
               "Tract dump has an invalid initialization flag."}));

TEST(TractDump, UnsupportedVersion) {
    const std::string bytes = StandinDumps::WriteTractDump(SampleTract(), DumpVersion::V1_1);
    BrainDump::Tract tract;
    std::string error;
    // The bytes are a sound 1.1 dump and the counts fit it, so the version number is the one thing
    // wrong.
    EXPECT_FALSE(Parse(bytes, 2, kCounts, tract, error));
    EXPECT_EQ(error, "Unsupported brain dump version.");
}

TEST(Dendrite, RequiresValidLobeDimensions) {
    const std::string bytes = StandinDumps::WriteTractDump(SampleTract(), DumpVersion::V1_0);
    // The first dendrite of a 1.0 dump, cut out without count or trailer. The view points into
    // `bytes`, which must outlive it.
    const std::string_view record(bytes.data() + 264, 44);
    BrainDump::Dendrite dendrite;
    std::string error;
    // The two numbers are the neuron counts of the source and destination lobes. Dendrite 0 goes
    // from neuron 0 to neuron 5, the last one that a lobe of 6 has.
    EXPECT_TRUE(ParseDendrite(record, 4, 6, dendrite, error)) << error;
    EXPECT_FALSE(ParseDendrite(record, 0, 6, dendrite, error));
    EXPECT_EQ(error, "Dendrite dump requires valid current lobe dimensions.");
    // The destination lobe has the same bounds as the source: 65026 neurons is beyond the limit,
    // as in the tract cases, and is refused although the record's own endpoints would fit.
    EXPECT_FALSE(ParseDendrite(record, 4, 65026, dendrite, error));
    EXPECT_EQ(error, "Dendrite dump requires valid current lobe dimensions.");
}

} // namespace
