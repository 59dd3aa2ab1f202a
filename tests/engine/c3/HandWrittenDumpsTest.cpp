// Dumps written by hand, byte by byte, from the dump formats: they check the dump writer and the
// parsers against a reading of the format that neither of them made.
#include "engine/c3/BrainDumpParsers.h"

#include "standin/dumps/BrainDumpWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using StandinDumps::DumpVersion;

// Hex bytes separated by blanks, "zeros:N" for a run of N zero bytes, "#" to the end of a line.
std::string ReadHexFixture(const std::string& name) {
    // A missing fixture does not stop here: the EXPECT records a failure and the function goes on
    // to return an empty string, on which the callers' own comparisons then fail too.
    std::ifstream in(std::string(QUORLIN_FIXTURES) + "/c3/" + name);
    EXPECT_TRUE(in.good()) << name;
    std::string bytes;
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#' in the line, find gives npos and substr keeps the whole line.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        while (words >> word) {
            // The count after "zeros:" is read as decimal, while a plain word is read as
            // hexadecimal, so "zeros:10" adds ten bytes and "10" adds the single byte 16.
            if (word.rfind("zeros:", 0) == 0)
                bytes.append(std::stoul(word.substr(6)), '\0');
            else
                bytes.push_back(static_cast<char>(std::stoul(word, nullptr, 16)));
        }
    }
    return bytes;
}

TEST(HandWrittenDumps, LobeDumpOfVersion10) {
    const std::string bytes = ReadHexFixture("lobe_1x1_version_1_0.hex");
    // 48 bytes of header, 16 rule entries of 7 bytes, one neuron record of 40 and a trailer of 9:
    // 48 + 112 + 40 + 9 = 209.
    ASSERT_EQ(bytes.size(), 209u);

    StandinDumps::Lobe written;
    written.id = 2;
    written.winner = 0;
    written.token = "attn";
    written.x = 1;
    written.y = 2;
    written.red = 255;
    written.blue = 128;
    written.rules[0][0] = {3, 1, 2, 0.5f};
    StandinDumps::Neuron neuron;
    neuron.input = 1.0f;
    neuron.states[1] = 0.25f;
    written.neurons.push_back(neuron);
    // The writer is held to the fixture first. The parser then reads the fixture's bytes, so an
    // error shared by writer and parser cannot cancel out.
    EXPECT_EQ(StandinDumps::WriteLobeDump(written, DumpVersion::V1_0), bytes);

    FieldCursor cursor(bytes);
    LobeDump lobe;
    std::string error;
    ASSERT_TRUE(ParseLobeDump(cursor, 0, lobe, error)) << error;
    EXPECT_EQ(lobe.lobeId, 2);
    EXPECT_EQ(lobe.token, "attn");
    EXPECT_EQ(lobe.y, 2);
    EXPECT_EQ(lobe.red, 255);
    EXPECT_EQ(lobe.blue, 128);
    ASSERT_EQ(lobe.neurons.size(), 1u);
    EXPECT_EQ(lobe.neurons[0].input, 1.0f);
    EXPECT_EQ(lobe.neurons[0].states[1], 0.25f);
}

TEST(HandWrittenDumps, TractDumpOfVersion11) {
    const std::string bytes = ReadHexFixture("tract_one_dendrite_version_1_1.hex");
    // The dendrite count ends at byte 552; one dendrite of 44 bytes, the one-byte initialisation
    // flag and the 9-byte trailer make 606.
    ASSERT_EQ(bytes.size(), 606u);

    StandinDumps::Tract written;
    written.id = 5;
    written.updateOrder = 1;
    written.source = {0, 0, 0, 1};
    written.destination = {1, 0, 2, 3};
    written.connectionFlags = {1, 0};
    written.initialisationRule[0] = {3, 1, 6, 0.0f};
    written.updateRule[0] = {16, 1, 1, 0.0f};
    StandinDumps::Dendrite dendrite;
    dendrite.destinationNeuron = 2;
    dendrite.weights[0] = 1.0f;
    dendrite.weights[1] = -1.0f;
    written.dendrites.push_back(dendrite);
    EXPECT_EQ(StandinDumps::WriteTractDump(written, DumpVersion::V1_1), bytes);

    // Neuron counts of the current brain's lobes, indexed by lobe. The destination is lobe 1 with
    // neurons 0 to 2, so it needs the count of 3 to be in range.
    const std::vector<std::uint32_t> counts = {1, 3};
    FieldCursor cursor(bytes);
    BrainDump::Tract tract;
    std::string error;
    ASSERT_TRUE(ParseTractDump(cursor, 1, counts, tract, error)) << error;
    EXPECT_EQ(tract.tractId, 5);
    EXPECT_EQ(tract.destination, (TractLobeRef{1, 0, 2, 3}));
    EXPECT_EQ(tract.initialised, true);
    // Update rule: state 1 and the fresh accumulator; initialisation rule: state 6.
    EXPECT_EQ(tract.sourceStateMask, 1 | 2 | 64);
    ASSERT_EQ(tract.dendrites.size(), 1u);
    EXPECT_EQ(tract.dendrites[0].destinationNeuron, 2);
    EXPECT_EQ(tract.dendrites[0].weights[1], -1.0f);
}

TEST(HandWrittenDumps, CompactSpecificationOfVersion10IsNormalised) {
    const std::string bytes = ReadHexFixture("specification_compact_version_1_0.hex");
    EXPECT_EQ(StandinDumps::WriteBrainSpecification(
                  DumpVersion::V1_0,
                  {StandinDumps::CompactLobeDumpSize(1), StandinDumps::CompactLobeDumpSize(40)},
                  {StandinDumps::CompactTractDumpSize(5)}),
              bytes);
    FieldCursor cursor(bytes);
    BrainSpecification specification;
    std::string error;
    ASSERT_TRUE(ParseBrainSpecification(cursor, specification, error)) << error;
    // Normalising replaces the compact sizes by those of full 1.0 dumps without their trailer: 160
    // + 40 * 1 = 200 and 160 + 40 * 40 = 1760 for the lobes, 264 + 44 * 5 = 484 for the tract.
    NormaliseDumpSizes(specification, false);
    EXPECT_TRUE(specification.normalised);
    EXPECT_EQ(specification.lobeDumpSizes, (std::vector<std::uint64_t>{200, 1760}));
    EXPECT_EQ(specification.tractDumpSizes, (std::vector<std::uint64_t>{484}));
}

} // namespace
