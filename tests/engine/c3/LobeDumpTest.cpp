#include "engine/c3/BrainDumpParsers.h"

#include "standin/dumps/BrainDumpWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace {

using StandinDumps::DumpVersion;

// The values are picked to show what the parser must let through: a negative position, colours
// outside 0 to 255 that must come back unclamped, the last neuron as winner, and the largest
// finite float in the last entry of the second rule. Width times height must equal the number of
// neurons added below, 3 * 2 = 6.
StandinDumps::Lobe SampleLobe() {
    StandinDumps::Lobe lobe;
    lobe.id = 3;
    lobe.token = "driv";
    lobe.x = -4;
    lobe.y = 17;
    lobe.width = 3;
    lobe.height = 2;
    lobe.red = 300;
    lobe.green = -1;
    lobe.blue = 90;
    lobe.winner = 5;
    lobe.rules[1][15].value = std::numeric_limits<float>::max();
    for (int h = 0; h < 6; ++h) {
        StandinDumps::Neuron neuron;
        // Inputs and states differ by position, so a record read from the wrong place shows up:
        // neuron 4 has input 0.25 * 4 = 1 and state 7 equal to 4 * 10 + 7 = 47.
        neuron.input = 0.25f * static_cast<float>(h);
        for (int s = 0; s < 8; ++s)
            neuron.states[static_cast<std::size_t>(s)] = static_cast<float>(h * 10 + s);
        lobe.neurons.push_back(neuron);
    }
    return lobe;
}

// A successful parse must consume the dump to its last byte, trailer included, and a failed one
// must leave the cursor where it began. The caller still judges the result itself.
bool Parse(const std::string& bytes, std::int32_t version, LobeDump& lobe, std::string& error) {
    FieldCursor cursor(bytes);
    const bool ok = ParseLobeDump(cursor, version, lobe, error);
    EXPECT_EQ(cursor.Remaining(), ok ? 0u : bytes.size());
    return ok;
}

TEST(LobeDump, DecodesEveryKeptFieldInBothVersions) {
    for (DumpVersion version : {DumpVersion::V1_0, DumpVersion::V1_1}) {
        const std::string bytes = StandinDumps::WriteLobeDump(SampleLobe(), version);
        // FullLobeDumpSize leaves out the 9-byte trailer, hence the addition.
        ASSERT_EQ(bytes.size(), StandinDumps::FullLobeDumpSize(version, 6) + 9);
        LobeDump lobe;
        // Stale text goes in to show that success clears the error.
        std::string error = "old";
        ASSERT_TRUE(Parse(bytes, static_cast<std::int32_t>(version), lobe, error)) << error;
        EXPECT_TRUE(error.empty());
        EXPECT_EQ(lobe.lobeId, 3);
        EXPECT_EQ(lobe.winner, 5);
        EXPECT_EQ(lobe.token, "driv");
        EXPECT_EQ(lobe.x, -4);
        EXPECT_EQ(lobe.y, 17);
        EXPECT_EQ(lobe.width, 3);
        EXPECT_EQ(lobe.height, 2);
        EXPECT_EQ(lobe.red, 300);
        EXPECT_EQ(lobe.green, -1);
        EXPECT_EQ(lobe.blue, 90);
        ASSERT_EQ(lobe.neurons.size(), 6u);
        // A neuron's id equals its index in the dump; the parser rejects any other order.
        EXPECT_EQ(lobe.neurons[4].id, 4);
        EXPECT_EQ(lobe.neurons[4].input, 1.0f);
        EXPECT_EQ(lobe.neurons[4].states[7], 47.0f);
    }
}

// No neuron is added to this lobe, yet its dump holds one 40-byte record, as the size shows: 48 +
// 16 * 7 + 40 + 9 = 209.
TEST(LobeDump, OneNeuronVersion10DumpIsExactly209Bytes) {
    StandinDumps::Lobe one;
    one.winner = 0;
    std::string bytes = StandinDumps::WriteLobeDump(one, DumpVersion::V1_0);
    ASSERT_EQ(bytes.size(), 209u);
    LobeDump lobe;
    std::string error;
    EXPECT_TRUE(Parse(bytes, 0, lobe, error)) << error;
    // One byte short and one byte long, 208 and 210. Both are long enough for the fixed parts, so
    // the answer is a size mismatch and not a truncation.
    for (const std::string& wrong : {bytes.substr(0, 208), bytes + '\0'}) {
        EXPECT_FALSE(Parse(wrong, 0, lobe, error));
        EXPECT_EQ(error, "Lobe dump size does not match its dimensions and version.");
    }
    // The same bytes are no 1.1 dump.
    EXPECT_FALSE(Parse(bytes, 1, lobe, error));
    // A 1.1 dump has 560 bytes before its first neuron, so 209 bytes cannot even hold its fixed
    // parts and the truncation message comes first.
    EXPECT_EQ(error, "Lobe dump is truncated.");
}

// One rejection case: `damage` edits the bytes of a sound dump of the given version, and `error`
// is the full message expected, so a case also fails if a different check rejects it first.
struct Damage {
    const char* what;
    DumpVersion version;
    std::function<void(std::string&)> damage;
    const char* error;
};

class LobeDumpDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(LobeDumpDamage, IsRejectedWithItsMessageAndLeavesTheOutput) {
    const Damage& c = GetParam();
    std::string bytes = StandinDumps::WriteLobeDump(SampleLobe(), c.version);
    c.damage(bytes);
    // The output starts with a marker that the dump would overwrite with "driv", so a parser that
    // fills the result before its last check is caught.
    LobeDump lobe;
    lobe.token = "keep";
    std::string error;
    EXPECT_FALSE(Parse(bytes, static_cast<std::int32_t>(c.version), lobe, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    // Comparing with a whole default lobe plus the marker covers the other fields too, not just
    // the token.
    EXPECT_EQ(lobe, [] {
        LobeDump kept;
        kept.token = "keep";
        return kept;
    }()) << c.what;
}

using StandinDumps::PutFloat;
using StandinDumps::PutInt32;

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// The 48 header bytes plus the rule entries: 16 of 7 bytes give 48 + 112 = 160 here, 32 of 16
// bytes give 48 + 512 = 560 in 1.1.
constexpr std::size_t kNeurons10 = 160; // first neuron record, 1.0
constexpr std::size_t kNeurons11 = 560; // first neuron record, 1.1

// Offsets used below: lobe id at 0, winner at 4, width at 24, height at 28, rules from 48. A
// neuron record is 40 bytes, with its input at 0, its id at 4 and its states from 8, so + 8 + 28
// is state 7. The 1.1 flag follows the sixth neuron and the trailer starts with a NUL 9 bytes
// before the end. Cutting a 1.0 dump to 168 bytes leaves one less than 160 + 9. Width 255 with
// height 2 asks for 510 neurons, within the limit, so the size check answers.
INSTANTIATE_TEST_SUITE_P(
    Cases, LobeDumpDamage,
    ::testing::Values(
        Damage{"truncated 1.0", DumpVersion::V1_0, [](std::string& b) { b.resize(168); },
               "Lobe dump is truncated."},
        Damage{"lobe id 255", DumpVersion::V1_0, [](std::string& b) { PutInt32(b, 0, 255); },
               "Lobe dump has an invalid lobe ID."},
        Damage{"negative lobe id", DumpVersion::V1_1, [](std::string& b) { PutInt32(b, 0, -1); },
               "Lobe dump has an invalid lobe ID."},
        Damage{"width 0", DumpVersion::V1_0, [](std::string& b) { PutInt32(b, 24, 0); },
               "Lobe dump dimensions must be positive."},
        Damage{"negative height", DumpVersion::V1_1, [](std::string& b) { PutInt32(b, 28, -2); },
               "Lobe dump dimensions must be positive."},
        Damage{"256 by 255", DumpVersion::V1_0,
               [](std::string& b) {
                   // 256 * 255 = 65280 neurons, rejected by the limit before the size is compared.
                   PutInt32(b, 24, 256);
                   PutInt32(b, 28, 255);
               },
               "Lobe dump dimensions exceed the engine's neuron limit."},
        Damage{"huge dimensions whose product wraps", DumpVersion::V1_1,
               [](std::string& b) {
                   // 65536 * 65536 is 2^32, which is 0 in 32 bits; a product taken in that width
                   // would slip under the limit.
                   PutInt32(b, 24, 65536);
                   PutInt32(b, 28, 65536);
               },
               "Lobe dump dimensions exceed the engine's neuron limit."},
        Damage{"more neurons than bytes", DumpVersion::V1_0, [](std::string& b) { PutInt32(b, 24, 255); },
               "Lobe dump size does not match its dimensions and version."},
        Damage{"bad trailer", DumpVersion::V1_1, [](std::string& b) { b.back() = 'p'; },
               "Lobe dump has an invalid trailer."},
        Damage{"trailer without its NUL", DumpVersion::V1_0, [](std::string& b) { b[b.size() - 9] = ' '; },
               "Lobe dump has an invalid trailer."},
        Damage{"winner -2", DumpVersion::V1_0, [](std::string& b) { PutInt32(b, 4, -2); },
               "Lobe dump has an invalid winning neuron ID."},
        Damage{"winner n", DumpVersion::V1_1, [](std::string& b) { PutInt32(b, 4, 6); },
               "Lobe dump has an invalid winning neuron ID."},
        Damage{"infinite 1.0 rule value", DumpVersion::V1_0,
               [](std::string& b) { PutFloat(b, 48 + 15 * 7 + 3, kInf); },
               "Lobe dump contains a non-finite rule value."},
        Damage{
            "NaN in the second 1.1 rule", DumpVersion::V1_1,
            [](std::string& b) { PutFloat(b, 48 + 31 * 16 + 12, StandinDumps::FloatFromBits(0x7F800001u)); },
            "Lobe dump contains a non-finite rule value."},
        Damage{"neuron id out of place", DumpVersion::V1_0,
               [](std::string& b) { PutInt32(b, kNeurons10 + 40 * 2 + 4, 3); },
               "Lobe dump neuron IDs do not match their positions."},
        Damage{"negative neuron id", DumpVersion::V1_1,
               [](std::string& b) { PutInt32(b, kNeurons11 + 4, -1); },
               "Lobe dump neuron IDs do not match their positions."},
        Damage{"NaN input", DumpVersion::V1_1, [](std::string& b) { PutFloat(b, kNeurons11 + 40 * 5, kNaN); },
               "Lobe dump contains a non-finite neuron input."},
        Damage{"infinite state", DumpVersion::V1_0,
               [](std::string& b) { PutFloat(b, kNeurons10 + 40 * 5 + 8 + 28, -kInf); },
               "Lobe dump contains a non-finite neuron state."},
        Damage{"initialisation flag 2", DumpVersion::V1_1, [](std::string& b) { b[kNeurons11 + 40 * 6] = 2; },
               "Lobe dump has an invalid initialization flag."}));

// Every rule value of either version is checked, the first entry's to the last's, and none of the
// other bytes of its entry: an infinity or a NaN in a value fails the dump, all ones anywhere else in
// the entry do not.
TEST(LobeDump, EveryRuleValueIsCheckedAndNothingElseOfItsEntry) {
    for (const DumpVersion version : {DumpVersion::V1_0, DumpVersion::V1_1}) {
        const bool v11 = version == DumpVersion::V1_1;
        // In 1.1 an entry is three 32-bit integers and then the value, so the value is at 12 of 16
        // bytes. In 1.0 the three are single bytes and the value is at 3 of 7.
        const std::size_t entries = v11 ? 32 : 16;
        const std::size_t size = v11 ? 16 : 7;
        const std::size_t valueAt = v11 ? 12 : 3;
        const std::string sound = StandinDumps::WriteLobeDump(SampleLobe(), version);
        for (std::size_t e = 0; e < entries; ++e) {
            const std::size_t entry = 48 + e * size;
            // Both infinities and two NaNs; they share an exponent field of all ones, which is
            // what makes a float non-finite.
            for (const std::uint32_t bits : {0x7F800000u, 0xFF800000u, 0x7FC00001u, 0xFFFFFFFFu}) {
                std::string bytes = sound;
                // Copied as bytes because a 1.0 value has no alignment: the first one sits at 48 +
                // 3 = 51.
                std::memcpy(bytes.data() + entry + valueAt, &bits, 4);
                LobeDump parsed;
                std::string error;
                EXPECT_FALSE(Parse(bytes, v11 ? 1 : 0, parsed, error)) << "entry " << e;
                EXPECT_EQ(error, "Lobe dump contains a non-finite rule value.") << "entry " << e;
            }
            // A fresh copy, so that the bad value written above does not fail this half. The loop
            // then sets the bytes around the value to ones, which read as 255 in 1.0 and as -1 in
            // 1.1.
            std::string bytes = sound;
            for (std::size_t k = 0; k < size; ++k)
                if (k < valueAt || k >= valueAt + 4)
                    bytes[entry + k] = '\xFF';
            LobeDump parsed;
            std::string error;
            EXPECT_TRUE(Parse(bytes, v11 ? 1 : 0, parsed, error)) << "entry " << e << ": " << error;
        }
    }
}

// -1 is the lowest winner accepted. With the damage cases for -2 and for 6 of six neurons, it
// fixes the range as -1 to one below the neuron count.
TEST(LobeDump, WinnerMinusOneIsAccepted) {
    StandinDumps::Lobe lobe = SampleLobe();
    lobe.winner = -1;
    LobeDump parsed;
    std::string error;
    EXPECT_TRUE(Parse(StandinDumps::WriteLobeDump(lobe, DumpVersion::V1_1), 1, parsed, error)) << error;
    EXPECT_EQ(parsed.winner, -1);
}

TEST(LobeDump, UnsupportedVersion) {
    const std::string bytes = StandinDumps::WriteLobeDump(SampleLobe(), DumpVersion::V1_1);
    LobeDump parsed;
    std::string error;
    // Versions are passed as 0 for 1.0 and 1 for 1.1, so these are the nearest numbers on either
    // side. The bytes are a sound dump, which leaves the version as the sole ground for refusal.
    for (std::int32_t version : {2, -1}) {
        EXPECT_FALSE(Parse(bytes, version, parsed, error));
        EXPECT_EQ(error, "Unsupported brain dump version.");
    }
}

} // namespace
