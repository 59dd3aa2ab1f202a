/*
 * Checks how a brain specification is read from bytes and how its dump sizes are brought to one
 * form. ParseBrainSpecification takes a lobe count, a tract count, one size per lobe and then per
 * tract, each ended by a NUL, and a version trailer that must end the input. NormaliseDumpSizes
 * works on the version and sizes so obtained and turns compact sizes into full ones, for the whole
 * specification or not at all. The normalised flag ties the two together: parsing clears it,
 * conversion sets it, and once set it makes a further call leave the sizes alone.
 */
#include "engine/c3/BrainDumpParsers.h"

#include "standin/dumps/BrainDumpWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using StandinDumps::DumpVersion;

struct SpecificationCase {
    const char* what;
    // Held as std::string and written with the s suffix because the fields contain NULs; a plain C
    // string would end at the first one.
    std::string bytes;
    const char* error; // nullptr: accepted
};

class SpecificationParsing : public ::testing::TestWithParam<SpecificationCase> {};

TEST_P(SpecificationParsing, AcceptsOrRejectsWithItsMessage) {
    const SpecificationCase& c = GetParam();
    BrainSpecification specification;
    // A size put in beforehand, so that a rejected input that cleared or partly filled the
    // specification would differ from the copy taken next.
    specification.lobeDumpSizes = {7};
    const BrainSpecification before = specification;
    // Stale text on purpose: an accepted input has to clear it and a rejected one has to replace
    // it with its own message.
    std::string error = "old";
    FieldCursor cursor(c.bytes);
    const bool ok = ParseBrainSpecification(cursor, specification, error);
    // The null test has to come before the comparison with c.error below, since a std::string must
    // not be compared with a null pointer.
    if (c.error == nullptr) {
        EXPECT_TRUE(ok) << c.what << ": " << error;
        EXPECT_TRUE(error.empty());
        // Acceptance means the whole input was consumed, trailer included.
        EXPECT_TRUE(cursor.Empty());
    } else {
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        // Rejection has no side effects: the specification equals its copy and the cursor still
        // has every byte ahead of it, even when the fault lies in the last field.
        EXPECT_EQ(specification, before) << c.what;
        EXPECT_EQ(cursor.Remaining(), c.bytes.size()) << c.what;
    }
}

// Covers a count that is absent, empty, signed, not ended by a NUL, or too large for 64 bits.
// 18446744073709551616 is 2^64 and fails here, while one less is still a readable number and fails
// on the limit instead.
const char* const kCounts = "Brain specification has invalid or missing component counts.";
// The limit is 255 for lobes and for tracts. It is checked before any size is read: 256 lobes with
// no sizes give this message, whereas 255 and 255 with no sizes get past it and give the size
// message.
const char* const kLimits = "Brain specification exceeds the engine's component limits.";
// A size must lie between 1 and 2147483647. Only the range counts at this stage; whether the
// number suits a lobe or a tract is left to normalisation.
const char* const kSize = "Brain specification has an invalid or missing dump size.";
const char* const kTrailer = "Brain specification has an invalid version trailer or extra data.";

// The literals are split after a \0 wherever a digit follows, because "2\01" would be read as the
// octal escape \01 instead of a NUL and a 1. Keep the split when adding cases. The trailer cases
// show that the match is exact: one newline or NUL after END DUMP is enough to reject the input.
INSTANTIATE_TEST_SUITE_P(Cases, SpecificationParsing,
                         ::testing::Values(SpecificationCase{"two lobes and a tract, version 1.0",
                                                             "2\0"s
                                                             "1\0"s
                                                             "209\0"s
                                                             "249\0"s
                                                             "308\0END DUMP"s,
                                                             nullptr},
                                           SpecificationCase{"empty brain, version 1.1",
                                                             "0\0"s
                                                             "0\0END DUMP V1.1"s,
                                                             nullptr},
                                           SpecificationCase{"trailer followed by a newline",
                                                             "2\0"s
                                                             "1\0"s
                                                             "209\0"s
                                                             "249\0"s
                                                             "308\0END DUMP\n"s,
                                                             kTrailer},
                                           SpecificationCase{"trailer followed by a NUL",
                                                             "0\0"s
                                                             "0\0END DUMP\0"s,
                                                             kTrailer},
                                           SpecificationCase{"no trailer",
                                                             "0\0"s
                                                             "0\0"s,
                                                             kTrailer},
                                           SpecificationCase{"unknown version",
                                                             "0\0"s
                                                             "0\0END DUMP V1.2"s,
                                                             kTrailer},
                                           SpecificationCase{"nothing at all", ""s, kCounts},
                                           SpecificationCase{"lobe count without its NUL", "2"s, kCounts},
                                           SpecificationCase{"empty tract count", "2\0\0END DUMP"s, kCounts},
                                           SpecificationCase{"signed count",
                                                             "+2\0"s
                                                             "0\0END DUMP"s,
                                                             kCounts},
                                           SpecificationCase{"count past 64 bits",
                                                             "18446744073709551616\0"s
                                                             "0\0END DUMP"s,
                                                             kCounts},
                                           SpecificationCase{"256 lobes",
                                                             "256\0"s
                                                             "0\0END DUMP"s,
                                                             kLimits},
                                           SpecificationCase{"count near 64 bits",
                                                             "18446744073709551615\0"s
                                                             "0\0END DUMP"s,
                                                             kLimits},
                                           SpecificationCase{"255 lobes and 255 tracts with no sizes",
                                                             "255\0"s
                                                             "255\0END DUMP"s,
                                                             kSize},
                                           SpecificationCase{"missing size",
                                                             "2\0"s
                                                             "0\0"s
                                                             "209\0END DUMP"s,
                                                             kSize},
                                           SpecificationCase{"size 0",
                                                             "1\0"s
                                                             "0\0"s
                                                             "0\0END DUMP"s,
                                                             kSize},
                                           SpecificationCase{"size past 31 bits",
                                                             "1\0"s
                                                             "0\0"s
                                                             "2147483648\0END DUMP"s,
                                                             kSize},
                                           SpecificationCase{"largest size",
                                                             "1\0"s
                                                             "0\0"s
                                                             "2147483647\0END DUMP"s,
                                                             nullptr},
                                           SpecificationCase{"size with a blank",
                                                             "1\0"s
                                                             "0\0"s
                                                             " 209\0END DUMP"s,
                                                             kSize}));

TEST(BrainSpecification, ReadsVersionAndSizesInOrder) {
    const std::string bytes = StandinDumps::WriteBrainSpecification(DumpVersion::V1_1, {601, 641}, {597});
    FieldCursor cursor(bytes);
    BrainSpecification specification;
    // Set beforehand to show that parsing resets it. If it stayed true in a reused specification,
    // NormaliseDumpSizes would skip the newly read sizes.
    specification.normalised = true;
    std::string error;
    ASSERT_TRUE(ParseBrainSpecification(cursor, specification, error)) << error;
    // Version 1 stands for 1.1; the cases further down use 0 for 1.0.
    EXPECT_EQ(specification.version, 1);
    EXPECT_EQ(specification.lobeDumpSizes, (std::vector<std::uint64_t>{601, 641}));
    EXPECT_EQ(specification.tractDumpSizes, (std::vector<std::uint64_t>{597}));
    EXPECT_FALSE(specification.normalised);
}

struct NormaliseCase {
    const char* what;
    std::int32_t version;
    std::vector<std::uint64_t> lobes;
    std::vector<std::uint64_t> tracts;
    // Decides only when every size fits both forms. In 1.1, 881 is 152 + 9 * 81 but also 561 + 40
    // * 8, so it stays with false and becomes 561 + 40 * 81 = 3801 with true. A single size that
    // can only be compact settles the matter: in the 1.0 compact brain, 161 gets the tract of 264
    // converted too, although 264 fits both forms.
    bool convertWhenAmbiguous;
    // A size must also give a count within the limit to pass as compact. 152 + 9 * 65026 stays as
    // it is even when ambiguous sizes are to be converted, while a tract of 65025 dendrites is
    // still converted.
    std::vector<std::uint64_t> expectedLobes;
    std::vector<std::uint64_t> expectedTracts;
    // Tells that conversion took place, not that a number changed. An empty brain has no size to
    // contradict either form, so it counts as ambiguous and convertWhenAmbiguous alone decides
    // this flag.
    bool normalised;
};

class Normalisation : public ::testing::TestWithParam<NormaliseCase> {};

// One size that is not compact keeps all the others as they are. In 1.0, 200 - 152 = 48 is no
// multiple of 9, so the 161 beside it is not converted either.
TEST_P(Normalisation, ConvertsOnlyWhollyCompactSpecifications) {
    const NormaliseCase& c = GetParam();
    BrainSpecification specification;
    specification.version = c.version;
    specification.lobeDumpSizes = c.lobes;
    specification.tractDumpSizes = c.tracts;
    NormaliseDumpSizes(specification, c.convertWhenAmbiguous);
    EXPECT_EQ(specification.lobeDumpSizes, c.expectedLobes) << c.what;
    EXPECT_EQ(specification.tractDumpSizes, c.expectedTracts) << c.what;
    EXPECT_EQ(specification.normalised, c.normalised) << c.what;
    EXPECT_EQ(specification.version, c.version);
}

using Sizes = std::vector<std::uint64_t>;

// Each size is a base plus a fixed amount per neuron or dendrite. Compact lobes are 152 + 9n and
// compact tracts 264 + 16n in both versions. Full ones are 160 + 40n and 264 + 44n in 1.0, and 561
// + 40n and 553 + 44n in 1.1. So 161 means one neuron and becomes 200 in 1.0 but 601 in 1.1, and
// 280 means one dendrite and becomes 597 in 1.1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Normalisation,
    ::testing::Values(
        NormaliseCase{"1.1 empty brain, convert", 1, {}, {}, true, {}, {}, true},
        NormaliseCase{"1.1 empty brain, keep ambiguous", 1, {}, {}, false, {}, {}, false},
        NormaliseCase{"1.1 compact lobes", 1, {161, 170}, {}, false, {601, 641}, {}, true},
        NormaliseCase{"1.1 compact lobes, convert", 1, {161, 170}, {}, true, {601, 641}, {}, true},
        NormaliseCase{"1.1 full tract is not compact", 1, {161}, {553}, true, {161}, {553}, false},
        NormaliseCase{"1.1 ambiguous lobe kept", 1, {881}, {}, false, {881}, {}, false},
        NormaliseCase{"1.1 ambiguous lobe converted", 1, {881}, {}, true, {3801}, {}, true},
        NormaliseCase{"1.1 compact tracts", 1, {161}, {264, 280}, false, {601}, {553, 597}, true},
        NormaliseCase{"1.1 compact lobe past the neuron limit",
                      1,
                      {152 + 9 * 65026},
                      {},
                      true,
                      {152 + 9 * 65026},
                      {},
                      false},
        NormaliseCase{"1.0 compact brain",
                      0,
                      {161, 170, 152 + 9 * 1000},
                      {264 + 16 * 5, 264},
                      false,
                      {200, 240, 160 + 40 * 1000},
                      {264 + 44 * 5, 264},
                      true},
        NormaliseCase{
            "1.0 exact brain", 0, {200, 240}, {264 + 44 * 5}, true, {200, 240}, {264 + 44 * 5}, false},
        NormaliseCase{"1.0 exact lobe among compact ones", 0, {161, 200}, {}, true, {161, 200}, {}, false},
        // 440 is a 7-neuron lobe and a 32-neuron compact size; as a tract, 4 or 11 dendrites.
        NormaliseCase{"1.0 ambiguous kept", 0, {440}, {440, 264}, false, {440}, {440, 264}, false},
        NormaliseCase{"1.0 ambiguous converted", 0, {440}, {440, 264}, true, {1440}, {748, 264}, true},
        NormaliseCase{"1.0 compact lobe past the neuron limit",
                      0,
                      {152 + 9 * 65026},
                      {},
                      true,
                      {152 + 9 * 65026},
                      {},
                      false},
        NormaliseCase{"1.0 compact tract at the dendrite limit",
                      0,
                      {161},
                      {264 + 16 * 65025},
                      false,
                      {200},
                      {264 + 44 * 65025},
                      true}));

// Guards against converting twice, since a full size can look compact: a 7-neuron lobe of 440 in
// 1.0 would grow to 1440 on a second pass.
TEST(Normalisation, RunsOnceOnly) {
    BrainSpecification specification;
    specification.version = 0;
    specification.lobeDumpSizes = {161};
    NormaliseDumpSizes(specification, true);
    ASSERT_EQ(specification.lobeDumpSizes, Sizes{200});
    // The compact size is put back because 200 is not compact and would survive a second pass
    // anyway; only 161 shows that the flag stops the call.
    specification.lobeDumpSizes = {161};
    NormaliseDumpSizes(specification, true);
    EXPECT_EQ(specification.lobeDumpSizes, Sizes{161});
}

} // namespace
