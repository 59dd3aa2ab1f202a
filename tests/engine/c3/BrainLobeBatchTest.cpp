/*
 * Writes sample brains as the engine's replies, reads them back and compares the result with the
 * brain they came from. For a state reply the order is fixed: parse the specification, normalise
 * its dump sizes, cut the reply by them, then read the state, the lobe batch and the tracts, which
 * need the neuron counts of the lobes. The failure tests damage a sound batch at computed offsets
 * and expect the exact message. The remaining tests cover how lobes and neurons get their names
 * from a catalogue, and that readings can share its lists.
 */
#include "engine/c3/BrainLobeBatch.h"
#include "engine/c3/BrainStorage.h"

#include "engine/c3/BrainDumpParsers.h"
#include "engine/c3/C3CreatureSnapshot.h"
#include "labels/Catalogue.h"
#include "standin/dumps/StateReplyWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using StandinDumps::DumpVersion;
using StandinDumps::SizeForm;

// The pieces of a state reply, cut as the reader cuts it: the tract part from the front by the
// tract sizes, then the lobe batch from the end by the lobe sizes; the rest is the core state.
struct CutReply {
    // Views into the reply, in the order in which the tracts were asked for; the reply's string
    // must outlive them. A piece includes the nine bytes that follow its dump.
    std::vector<std::string_view> tracts;
    std::string_view state;
    std::string_view batch;
};

// Yields nothing when a marker is not where the sizes put it, or when a size runs past the reply.
// Sizes that do not fit the dumps are noticed in this way, without looking inside a dump.
std::optional<CutReply> Cut(std::string_view reply, const BrainSpecification& specification,
                            const std::vector<int>& tractIndices) {
    CutReply cut;
    // The part with the tracts is expected just when some were asked for; otherwise the reply
    // begins with the core state.
    if (!tractIndices.empty()) {
        const std::string_view head = "QLLINKS1|";
        if (reply.substr(0, head.size()) != head)
            return std::nullopt;
        reply.remove_prefix(head.size());
        // Skips the field after the marker, up to and including its bar, without reading it.
        // Without a bar, npos + 1 wraps to 0 and nothing is removed.
        reply.remove_prefix(reply.find('|') + 1);
        for (int index : tractIndices) {
            // The listed size leaves out nine bytes that follow each dump. An index outside the
            // specification throws from at().
            const std::uint64_t size = specification.tractDumpSizes.at(static_cast<std::size_t>(index)) + 9;
            if (size > reply.size())
                return std::nullopt;
            cut.tracts.push_back(reply.substr(0, size));
            reply.remove_prefix(size);
        }
        // Tract sizes that are too small or too large leave the front of the reply somewhere other
        // than at this marker, so the cut fails here.
        const std::string_view tail = "ENDLINKS|";
        if (reply.substr(0, tail.size()) != tail)
            return std::nullopt;
        reply.remove_prefix(tail.size());
        reply.remove_prefix(reply.find('|') + 1);
    }
    const std::string_view end = "ENDQLSNAP1";
    if (reply.size() < end.size() || reply.substr(reply.size() - end.size()) != end)
        return std::nullopt;
    reply.remove_suffix(end.size());
    // Nothing tells the length of the core state, so the lobes are taken off the end and the state
    // is what remains. With 2000 bytes here and lobes of 601 and 641, the batch takes 610 + 650 =
    // 1260 bytes and the state 740.
    std::uint64_t unassigned = reply.size();
    for (std::uint64_t size : specification.lobeDumpSizes) {
        // The first test keeps the unsigned subtraction from wrapping: with 5 bytes left, 5 - 9
        // would be a huge number and any size would seem to fit.
        if (unassigned <= 8 || unassigned - 9 < size)
            return std::nullopt;
        unassigned -= 9 + size;
    }
    cut.state = reply.substr(0, unassigned);
    cut.batch = reply.substr(unassigned);
    return cut;
}

BrainSpecification ParseSpecification(const std::string& bytes) {
    FieldCursor cursor(bytes);
    BrainSpecification specification;
    std::string error;
    // A failed parse is reported but does not stop the test; the caller then goes on with whatever
    // the specification holds.
    EXPECT_TRUE(ParseBrainSpecification(cursor, specification, error)) << error;
    return specification;
}

// Five lobes of different sizes and four tracts between them.
StandinDumps::Brain SampleBrain() {
    StandinDumps::Brain brain = StandinDumps::MakeSampleBrain(5, 200, 4);
    // The lobe's neuron list is not resized along with its dimensions. The dump goes by width
    // times height, here 41 * 2 = 82 neurons, and ExpectBrainMatches allows for the difference.
    brain.lobes[1].width = 41;
    brain.lobes[1].height = 2;
    brain.lobes[3].width = 3;
    brain.lobes[3].height = 1;
    // The last of this lobe's three neurons, the highest winner it can have.
    brain.lobes[3].winner = 2;
    for (auto& tract : brain.tracts)
        for (auto& dendrite : tract.dendrites) {
            // Brings the neuron numbers down to 0 to 2, so that they exist even in lobe 3 with its
            // three neurons.
            dendrite.sourceNeuron %= 3;
            dendrite.destinationNeuron %= 3;
        }
    return brain;
}

// Compares a model with the brain that was written. An assert that fails here ends just this
// comparison, and the calling test goes on.
void ExpectBrainMatches(const BrainModel& model, const StandinDumps::Brain& brain) {
    EXPECT_TRUE(model.valid);
    EXPECT_EQ(model.game, GameKind::Creatures3);
    ASSERT_EQ(model.lobes.size(), brain.lobes.size());
    for (std::size_t i = 0; i < brain.lobes.size(); ++i) {
        const BrainLobe& lobe = model.lobes[i];
        const StandinDumps::Lobe& written = brain.lobes[i];
        EXPECT_EQ(lobe.token, written.token);
        EXPECT_EQ(lobe.winner, written.winner);
        EXPECT_TRUE(lobe.hasPlacement);
        EXPECT_EQ(lobe.width, written.width);
        EXPECT_EQ(lobe.height, written.height);
        EXPECT_EQ(lobe.x, written.x);
        EXPECT_TRUE(lobe.hasColour);
        EXPECT_EQ(lobe.red, written.red);
        // The number of neurons follows from the dimensions, not from the list the brain was
        // written from, which may be shorter or longer.
        ASSERT_EQ(lobe.neurons.size(), static_cast<std::size_t>(written.width * written.height));
        for (std::size_t h = 0; h < lobe.neurons.size(); ++h) {
            const BrainNeuron& neuron = lobe.neurons[h];
            EXPECT_EQ(neuron.index, static_cast<std::int32_t>(h));
            EXPECT_EQ(neuron.winner, neuron.index == written.winner);
            // A place past the end of the written list is expected to read as a default neuron.
            const StandinDumps::Neuron expected =
                h < written.neurons.size() ? written.neurons[h] : StandinDumps::Neuron{};
            // Exact comparison is right for these floats, since the batch carries their bytes and
            // no text form that could round them.
            EXPECT_EQ(neuron.input, expected.input);
            EXPECT_EQ(neuron.values, expected.states);
            // A lobe batch sets no output, so the member must stay without a value.
            EXPECT_FALSE(neuron.output.has_value());
        }
    }
}

// ParseTractDump takes these counts in lobe order, so the lobe batch has to be read before the
// tracts.
std::vector<std::uint32_t> NeuronCounts(const BrainModel& model) {
    std::vector<std::uint32_t> counts;
    for (const BrainLobe& lobe : model.lobes)
        counts.push_back(static_cast<std::uint32_t>(lobe.neurons.size()));
    return counts;
}

// An engine that writes 1.0 dumps but lists compact sizes: without normalising, no capture fits.
TEST(StateReply, Version10CompactSizesAreNormalisedAndTheReplyParses) {
    const StandinDumps::Brain brain = SampleBrain();
    // Out of ascending order and with tract 1 left out, so a reader that assumed index order would
    // pair dumps with the wrong tracts.
    const std::vector<int> tracts = {3, 0, 2};
    // Bytes and sizes disagree on purpose: the sizes are listed in compact form while the reply
    // below holds full dumps.
    BrainSpecification specification = ParseSpecification(
        StandinDumps::WriteBrainSpecification(brain, DumpVersion::V1_0, SizeForm::Compact));
    ASSERT_EQ(specification.version, 0);
    StandinDumps::CreatureState state;
    const std::string reply = StandinDumps::WriteStateReply(state, brain, DumpVersion::V1_0, tracts);

    EXPECT_FALSE(Cut(reply, specification, tracts).has_value());

    // Has to run before the reply is cut. It replaces the compact sizes with the full ones and
    // records in the flag that it did.
    NormaliseDumpSizes(specification, true);
    EXPECT_TRUE(specification.normalised);
    EXPECT_EQ(specification.lobeDumpSizes,
              StandinDumps::LobeDumpSizes(brain, DumpVersion::V1_0, SizeForm::Full));
    EXPECT_EQ(specification.tractDumpSizes,
              StandinDumps::TractDumpSizes(brain, DumpVersion::V1_0, SizeForm::Full));
    // The same call that failed above now succeeds, with nothing changed but the sizes.
    const std::optional<CutReply> cut = Cut(reply, specification, tracts);
    ASSERT_TRUE(cut.has_value());

    const Catalogue catalogue;
    CreatureSnapshot creature;
    std::string error;
    FieldCursor stateCursor(cut->state);
    ASSERT_TRUE(ParseC3CreatureSnapshot(stateCursor, catalogue, creature, error)) << error;
    EXPECT_EQ(creature.moniker, wxString::FromUTF8(state.moniker));

    BrainModel model;
    FieldCursor batch(cut->batch);
    ASSERT_TRUE(ParseBrainLobeBatch(model, batch, specification, catalogue, error)) << error;
    // Nothing may be left over: the cut and the parser must agree on where the batch ends.
    EXPECT_TRUE(batch.Empty());
    ExpectBrainMatches(model, brain);

    const std::vector<std::uint32_t> counts = NeuronCounts(model);
    for (std::size_t k = 0; k < tracts.size(); ++k) {
        FieldCursor dump(cut->tracts[k]);
        BrainDump::Tract tract;
        ASSERT_TRUE(ParseTractDump(dump, specification.version, counts, tract, error)) << error;
        // k is the place in the reply and tracts[k] the place in the brain, so the first dump is
        // compared with tract 3.
        const StandinDumps::Tract& written = brain.tracts[static_cast<std::size_t>(tracts[k])];
        EXPECT_EQ(tract.tractId, written.id);
        EXPECT_EQ(tract.dendrites.size(), written.dendrites.size());
        EXPECT_EQ(tract.sourceStateMask, 4); // version 1.0 has no initialisation flag: the update rule only
    }
}

TEST(StateReply, FullSizesOfBothVersionsCutAndParse) {
    const StandinDumps::Brain brain = SampleBrain();
    for (DumpVersion version : {DumpVersion::V1_0, DumpVersion::V1_1}) {
        BrainSpecification specification =
            ParseSpecification(StandinDumps::WriteBrainSpecification(brain, version, SizeForm::Full));
        // Sizes that are full already must come through untouched, which the flag being false
        // confirms.
        NormaliseDumpSizes(specification, true);
        EXPECT_FALSE(specification.normalised);
        // No tracts are asked for, so the reply has no part for them, and Cut gets an empty list
        // to match.
        const std::string reply =
            StandinDumps::WriteStateReply(StandinDumps::CreatureState{}, brain, version);
        const std::optional<CutReply> cut = Cut(reply, specification, {});
        ASSERT_TRUE(cut.has_value());
        // Comparing the bytes shows that the cut from the end stopped exactly where the first lobe
        // begins.
        EXPECT_EQ(cut->state, StandinDumps::WriteStateCore(StandinDumps::CreatureState{}));
        BrainModel model;
        std::string error;
        FieldCursor batch(cut->batch);
        ASSERT_TRUE(ParseBrainLobeBatch(model, batch, specification, Catalogue(), error)) << error;
        ExpectBrainMatches(model, brain);
    }
}

TEST(BrainLobeBatch, NoLobesGiveAValidEmptyBrain) {
    BrainSpecification specification;
    BrainModel model;
    FieldCursor cursor(std::string_view{});
    // Text left from an earlier failure, which a successful reading must clear.
    std::string error = "old";
    ASSERT_TRUE(ParseBrainLobeBatch(model, cursor, specification, Catalogue(), error));
    EXPECT_TRUE(model.valid);
    EXPECT_TRUE(model.lobes.empty());
    EXPECT_TRUE(error.empty());
}

// One way to make a batch unreadable, with the message it must give. Either function may be null,
// and is then skipped.
struct BatchCase {
    const char* what;
    // Runs before the brain is written, so bytes and sizes still agree with each other.
    std::function<void(StandinDumps::Brain&)> change;
    // Runs on the finished bytes and sizes, so it can make the two disagree.
    std::function<void(std::string&, BrainSpecification&)> damage;
    const char* error;
};

class BatchFailure : public ::testing::TestWithParam<BatchCase> {};

TEST_P(BatchFailure, LeavesModelAndCursor) {
    const BatchCase& c = GetParam();
    StandinDumps::Brain brain = StandinDumps::MakeSampleBrain(3, 30, 0);
    if (c.change)
        c.change(brain);
    BrainSpecification specification;
    specification.version = 1;
    // Taken after the change to the brain, so that a case fails for its own fault and not for a
    // stale size.
    specification.lobeDumpSizes = StandinDumps::LobeDumpSizes(brain, DumpVersion::V1_1, SizeForm::Full);
    std::string bytes = StandinDumps::WriteLobeBatch(brain, DumpVersion::V1_1);
    if (c.damage)
        c.damage(bytes, specification);
    BrainModel model;
    // The model starts with a lobe of an earlier reading, so that a failed parse which clears or
    // half fills it differs from the copy.
    model.lobes.resize(1);
    model.lobes[0].token = "prev";
    const BrainModel before = model;
    FieldCursor cursor(bytes);
    std::string error;
    EXPECT_FALSE(ParseBrainLobeBatch(model, cursor, specification, Catalogue(), error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(model, before) << c.what;
    // The cursor must still stand at the start, with all the bytes ahead of it.
    EXPECT_EQ(cursor.Remaining(), bytes.size()) << c.what;
}

// The offsets below rest on the layout of a version 1.1 lobe dump: 560 bytes, then 40 for each
// neuron, then one flag byte, with a nine-byte trailer after the dump. A neuron is ten words of
// four bytes: input, id and eight states. A lobe of 10 neurons takes 560 + 400 + 1 = 961 bytes,
// and the next one begins 970 bytes after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchFailure,
    ::testing::Values(
        BatchCase{"last lobe lacks a byte of its trailer", nullptr,
                  [](std::string& b, BrainSpecification&) { b.pop_back(); }, "Incomplete brain lobe batch"},
        BatchCase{"fewer than 9 bytes left", nullptr,
                  [](std::string& b, BrainSpecification& s) {
                      // Announces a fourth lobe, without neurons, and leaves eight bytes for it.
                      // That is one less than the trailer alone, so a check that subtracts 9
                      // before comparing would wrap.
                      s.lobeDumpSizes.push_back(561);
                      b += "12345678";
                  },
                  "Incomplete brain lobe batch"},
        BatchCase{"size beyond the reply", nullptr,
                  [](std::string&, BrainSpecification& s) { s.lobeDumpSizes[2] = 2147483647; },
                  "Incomplete brain lobe batch"},
        BatchCase{"one byte after the last lobe", nullptr,
                  [](std::string& b, BrainSpecification&) { b += 'x'; },
                  "Unexpected data after the brain lobe batch"},
        BatchCase{"lobe 2 at position 1", [](StandinDumps::Brain& brain) { brain.lobes[1].id = 2; }, nullptr,
                  "Brain lobe order does not match its specification"},
        BatchCase{"broken trailer of lobe 1", nullptr,
                  [](std::string& b, BrainSpecification& s) {
                      // Lobe 0 and its trailer, then the dump of lobe 1, then eight more bytes:
                      // the last byte of the trailer of lobe 1.
                      b[static_cast<std::size_t>(s.lobeDumpSizes[0] + 9 + s.lobeDumpSizes[1] + 8)] = '!';
                  },
                  "Lobe 1: Lobe dump has an invalid trailer."},
        // Read in one pass: a fault in the last neuron or after it is found once the lobe's other
        // neurons were made, and the model is still left as it was.
        BatchCase{"non-finite state in the last neuron of the last lobe", nullptr,
                  [](std::string& b, BrainSpecification& s) {
                      // Gets the number of neurons back from the dump size: (961 - 561) / 40 = 10.
                      const std::size_t n = static_cast<std::size_t>((s.lobeDumpSizes[2] - 561) / 40);
                      // The 18 covers the trailers of lobes 0 and 1. Past the first 560 bytes and
                      // the other neurons, 8 skips the input and the id and 28 skips seven states,
                      // which leads to the eighth state of the last neuron.
                      const std::size_t at =
                          static_cast<std::size_t>(s.lobeDumpSizes[0] + s.lobeDumpSizes[1] + 18) + 560 +
                          40 * (n - 1) + 8 + 4 * 7;
                      // The little-endian bytes of 0x7F800000, positive infinity as a float.
                      const char infinity[4] = {0, 0, '\x80', '\x7F'};
                      b.replace(at, 4, infinity, 4);
                  },
                  "Lobe 2: Lobe dump contains a non-finite neuron state."},
        BatchCase{"initialization flag of lobe 1 after its neurons", nullptr,
                  [](std::string& b, BrainSpecification& s) {
                      // The flag is the last byte of the dump, just before the trailer.
                      b[static_cast<std::size_t>(s.lobeDumpSizes[0] + 9 + s.lobeDumpSizes[1] - 1)] = 2;
                  },
                  "Lobe 1: Lobe dump has an invalid initialization flag."},
        BatchCase{"a neuron fault comes before the initialization flag's", nullptr,
                  [](std::string& b, BrainSpecification& s) {
                      // Two faults in one lobe: the message must name the neuron's, although the
                      // flag was damaged too.
                      const std::size_t lobe1 = static_cast<std::size_t>(s.lobeDumpSizes[0] + 9);
                      b[lobe1 + static_cast<std::size_t>(s.lobeDumpSizes[1] - 1)] = 2;
                      // Past the first 560 bytes, neuron 0 and the input of neuron 1 lies the id
                      // of neuron 1, which becomes 7.
                      b[lobe1 + 560 + 40 + 4] = 7; // the id of neuron 1
                  },
                  "Lobe 1: Lobe dump neuron IDs do not match their positions."},
        BatchCase{"sizes of another version", nullptr,
                  [](std::string&, BrainSpecification& s) { s.version = 0; },
                  "Lobe 0: Lobe dump size does not match its dimensions and version."}));

// Every word of every neuron record is checked as the neurons are made: an infinity, a NaN or an id
// out of place in any word of the first, a middle or the last neuron of a lobe fails the batch with
// the message of that fault, in fresh storage or in a dropped reading's; the same batch unharmed reads.
TEST(BrainLobeBatch, AFaultInAnyWordOfAnyNeuronFailsTheBatch) {
    const StandinDumps::Brain brain = StandinDumps::MakeSampleBrain(3, 90, 0);
    BrainSpecification specification;
    specification.version = 1;
    specification.lobeDumpSizes = StandinDumps::LobeDumpSizes(brain, DumpVersion::V1_1, SizeForm::Full);
    const std::string sound = StandinDumps::WriteLobeBatch(brain, DumpVersion::V1_1);
    const std::size_t lobe1 = static_cast<std::size_t>(specification.lobeDumpSizes[0] + 9);
    // The same sum as in the cases above: 561 bytes are fixed and each neuron adds 40.
    const std::size_t neurons = static_cast<std::size_t>((specification.lobeDumpSizes[1] - 561) / 40);
    // With three neurons or more, the first, the middle and the last are different ones: 0, 1 and
    // 2 for three.
    ASSERT_GE(neurons, 3u);
    // One pool serves all the rounds, so a reading can get storage that an earlier, failed one has
    // used.
    const auto pool = std::make_shared<BrainStoragePool>();
    for (std::size_t neuron : {std::size_t{0}, neurons / 2, neurons - 1}) {
        for (std::size_t word = 0; word < 10; ++word) {
            // Little-endian words: 0x7F800000 is infinity, 0xFFC00001 a NaN and 7 an id. The 7 is
            // a fault only while none of the tested neurons stands at place 7.
            const char* const faults[][2] = {
                {"\x00\x00\x80\x7F", "infinity"}, {"\x01\x00\xC0\xFF", "NaN"}, {"\x07\x00\x00\x00", "id"}};
            for (const auto& [bytes, what] : faults) {
                // Word 1 is the id and the others are floats, so the id fault goes to word 1 alone
                // and the other two faults to the rest. That makes 9 * 2 + 1 = 19 damaged batches
                // for each tested neuron.
                if ((word == 1) != (std::string(what) == "id"))
                    continue;
                std::string batch = sound;
                // The length 4 is needed because the fault bytes contain NULs, at which a plain C
                // string would end.
                batch.replace(lobe1 + 560 + 40 * neuron + 4 * word, 4, bytes, 4);
                const char* expected = word == 0 ? "Lobe 1: Lobe dump contains a non-finite neuron input."
                                       : word == 1
                                           ? "Lobe 1: Lobe dump neuron IDs do not match their positions."
                                           : "Lobe 1: Lobe dump contains a non-finite neuron state.";
                for (BrainStoragePool* storage : {static_cast<BrainStoragePool*>(nullptr), pool.get()}) {
                    BrainModel model;
                    FieldCursor cursor(batch);
                    std::string error;
                    EXPECT_FALSE(
                        ParseBrainLobeBatch(model, cursor, specification, Catalogue(), error, storage))
                        << what << " in word " << word << " of neuron " << neuron;
                    EXPECT_EQ(error, expected) << what << " in word " << word << " of neuron " << neuron;
                    EXPECT_FALSE(model.valid);
                }
            }
        }
    }
    // After all the failures, the pool must still serve a sound batch.
    BrainModel model;
    FieldCursor cursor(sound);
    std::string error;
    EXPECT_TRUE(ParseBrainLobeBatch(model, cursor, specification, Catalogue(), error, pool.get())) << error;
}

TEST(BrainLobeBatch, NamesFromTheCatalogueOrFromTheToken) {
    StandinDumps::Brain brain = StandinDumps::MakeSampleBrain(2, 6, 0);
    brain.lobes[0].token = "driv";
    brain.lobes[1].token = "xtra";
    // No neuron has the index -1, so none in this lobe may be marked as the winner.
    brain.lobes[1].winner = -1;
    Catalogue::SectionMap sections;
    // The three lists go together by position: "driv" is second among the quads, so its lobe is
    // named "drive" and its neurons take their names from the section "driv neurons".
    sections["Brain Lobes"] = {"attention", "drive"};
    sections["Brain Lobe Quads"] = {"attn", "driv"};
    sections["Brain Lobe Neuron Names"] = {"attn neurons", "driv neurons"};
    sections["driv neurons"] = {"pain", "hunger"};
    const Catalogue catalogue(std::move(sections), "Docking Station");
    BrainSpecification specification;
    // The specification keeps its default version, which goes with the 1.0 dumps written here.
    specification.lobeDumpSizes = StandinDumps::LobeDumpSizes(brain, DumpVersion::V1_0, SizeForm::Full);
    const std::string bytes = StandinDumps::WriteLobeBatch(brain, DumpVersion::V1_0);
    FieldCursor cursor(bytes);
    BrainModel model;
    std::string error;
    ASSERT_TRUE(ParseBrainLobeBatch(model, cursor, specification, catalogue, error)) << error;
    ASSERT_EQ(model.lobes.size(), 2u);
    ASSERT_EQ(model.lobes[0].neurons.size(), 3u);
    // Catalogue names are shown with a capital, "drive" as "Drive", while a token that stands in
    // for a name is kept as it is.
    EXPECT_EQ(model.lobes[0].name, "Drive");
    EXPECT_EQ(NeuronEntryName(model.lobes[0], 1), "Hunger");
    EXPECT_EQ(NeuronEntryName(model.lobes[0], 2), ""); // past the catalogue's names
    EXPECT_EQ(model.lobes[1].name, "xtra");
    EXPECT_EQ(NeuronEntryName(model.lobes[1], 1), "");
    for (const BrainNeuron& neuron : model.lobes[1].neurons)
        EXPECT_FALSE(neuron.winner);
}

// Each neuron is its record's values bit for bit, whatever they are, and in every other member a plain
// neuron; a token the catalogue does not know names its lobe as UTF-8 decoding names it, padding
// and all.
TEST(BrainLobeBatch, NeuronsHoldTheirRecordsBitForBitAndTokensNameTheirLobesAsDecoded) {
    StandinDumps::Brain brain = StandinDumps::MakeSampleBrain(5, 60, 0);
    // Values that arithmetic, rounding or a flush to zero could alter, such as negative zero and
    // the smallest denormal. Infinity and NaN are left out because they make the reading fail.
    const float specials[] = {-0.0f,
                              std::numeric_limits<float>::denorm_min(),
                              -std::numeric_limits<float>::min(),
                              std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::lowest(),
                              0.1f,
                              -1.0f,
                              1e-30f,
                              3.0e30f};
    std::size_t next = 0;
    for (StandinDumps::Lobe& lobe : brain.lobes)
        for (StandinDumps::Neuron& neuron : lobe.neurons) {
            neuron.input = specials[next++ % std::size(specials)];
            for (float& state : neuron.states)
                state = specials[next++ % std::size(specials)];
        }
    brain.lobes[0].token = "ab";         // written as "ab" and two NUL bytes
    brain.lobes[1].token = "\xc3\xa9te"; // UTF-8 "ête" in four bytes
    brain.lobes[2].token = "\xff\xfe!!"; // not UTF-8
    // The explicit length keeps the NUL inside the token; without it the string would end after
    // "a".
    brain.lobes[3].token = std::string("a\0c", 3);
    brain.lobes[4].winner = -1;
    for (DumpVersion version : {DumpVersion::V1_0, DumpVersion::V1_1}) {
        BrainSpecification specification;
        // The enumerator's value doubles as the version number of the specification.
        specification.version = static_cast<std::int32_t>(version);
        specification.lobeDumpSizes = StandinDumps::LobeDumpSizes(brain, version, SizeForm::Full);
        const std::string bytes = StandinDumps::WriteLobeBatch(brain, version);
        FieldCursor cursor(bytes);
        BrainModel model;
        std::string error;
        ASSERT_TRUE(ParseBrainLobeBatch(model, cursor, specification, Catalogue(), error)) << error;
        ASSERT_EQ(model.lobes.size(), brain.lobes.size());
        for (std::size_t i = 0; i < brain.lobes.size(); ++i) {
            const BrainLobe& lobe = model.lobes[i];
            const StandinDumps::Lobe& written = brain.lobes[i];
            ASSERT_EQ(lobe.token.size(), 4u);
            // Decoding with an explicit length keeps NULs as part of the name. For the token that
            // is not UTF-8, the expected name is whatever the same decoding yields.
            EXPECT_EQ(lobe.name, wxString::FromUTF8(lobe.token.data(), lobe.token.size())) << i;
            ASSERT_EQ(lobe.neurons.size(), static_cast<std::size_t>(written.width * written.height));
            for (std::size_t h = 0; h < lobe.neurons.size(); ++h) {
                const StandinDumps::Neuron expected =
                    h < written.neurons.size() ? written.neurons[h] : StandinDumps::Neuron{};
                // A default neuron with four members filled in. Comparing whole neurons also
                // catches a value that strays into any other member.
                BrainNeuron plain;
                plain.index = static_cast<std::int32_t>(h);
                plain.input = expected.input;
                plain.values = expected.states;
                plain.winner = plain.index == written.winner;
                const BrainNeuron& neuron = lobe.neurons[h];
                EXPECT_EQ(neuron, plain) << i << " " << h;
                // Needed beside the comparison above, because -0.0f == 0.0f holds although their
                // bits differ.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(neuron.input),
                          std::bit_cast<std::uint32_t>(expected.input));
                for (std::size_t s = 0; s < 8; ++s)
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(neuron.values[s]),
                              std::bit_cast<std::uint32_t>(expected.states[s]));
                EXPECT_FALSE(neuron.state.has_value());
            }
        }
        // The two NULs of padding count as characters of the name, hence the length 4.
        EXPECT_EQ(model.lobes[0].name, wxString(L"ab\0\0", 4));
        EXPECT_EQ(model.lobes[3].name, wxString(L"a\0c\0", 4));
    }
}

// The names come from the catalogue once: every reading with it shares the catalogue's list of a lobe,
// and a view numbers the neurons it has no name for. Naming a neuron of one reading leaves the
// catalogue's list and the other readings as they were.
TEST(BrainLobeBatch, ReadingsOfOneCatalogueShareItsNames) {
    StandinDumps::Brain brain = StandinDumps::MakeSampleBrain(2, 6, 0);
    brain.lobes[0].token = "driv";
    brain.lobes[1].token = "xtra";
    Catalogue::SectionMap sections;
    sections["Brain Lobes"] = {"drive"};
    sections["Brain Lobe Quads"] = {"driv"};
    sections["Brain Lobe Neuron Names"] = {"driv neurons"};
    // The gap in the middle tells an empty entry from one past the end of the list.
    sections["driv neurons"] = {"pain", "", "hunger"};
    const Catalogue catalogue(std::move(sections), "Docking Station");
    BrainSpecification specification;
    specification.lobeDumpSizes = StandinDumps::LobeDumpSizes(brain, DumpVersion::V1_1, SizeForm::Full);
    const std::string bytes = StandinDumps::WriteLobeBatch(brain, DumpVersion::V1_1);
    specification.version = 1;
    BrainModel first;
    BrainModel second;
    // Both readings take the same bytes, each through its own cursor, as a reading uses its cursor
    // up.
    for (BrainModel* model : {&first, &second}) {
        FieldCursor cursor(bytes);
        std::string error;
        ASSERT_TRUE(ParseBrainLobeBatch(*model, cursor, specification, catalogue, error)) << error;
        ASSERT_EQ(model->lobes.size(), 2u);
    }
    // These compare pointers, not names: both readings must refer to the catalogue's own list and
    // not to equal copies of it.
    ASSERT_NE(first.lobes[0].neuronNames.list, nullptr);
    EXPECT_EQ(first.lobes[0].neuronNames.list, catalogue.NeuronNameTable(0));
    EXPECT_EQ(first.lobes[0].neuronNames.list, second.lobes[0].neuronNames.list);
    // A lobe the catalogue does not know has no list at all, so code that reads names must allow
    // for null.
    EXPECT_EQ(first.lobes[1].neuronNames.list, nullptr);
    EXPECT_EQ(ShownNeuronName(first.lobes[0], 0), "Pain");
    EXPECT_EQ(ShownNeuronName(first.lobes[0], 1), "Neuron 1"); // an empty entry
    EXPECT_EQ(ShownNeuronName(first.lobes[0], 2), "Hunger");
    EXPECT_EQ(ShownNeuronName(first.lobes[0], 3), "Neuron 3"); // past the catalogue's names
    EXPECT_EQ(ShownNeuronName(first.lobes[1], 0), "Neuron 0");
    // The number is shown as given, even when no neuron can have it.
    EXPECT_EQ(ShownNeuronName(first.lobes[1], -1), "Neuron -1");

    // The list is shared, so this must give the first reading a list of its own before it changes
    // the name. Written in place, "thirst" would turn up in the second reading and in the
    // catalogue.
    SetNeuronName(first.lobes[0], 1, "thirst");
    EXPECT_EQ(ShownNeuronName(first.lobes[0], 1), "thirst");
    EXPECT_EQ(ShownNeuronName(first.lobes[0], 2), "Hunger");
    EXPECT_EQ(ShownNeuronName(second.lobes[0], 1), "Neuron 1");
    // A default lobe has neither neurons nor names, and asking it for a name gives an empty one.
    EXPECT_EQ(NeuronEntryName(BrainLobe(), 0), "");
    // Lobes are compared by the names they hold, not by which list holds them, so one changed name
    // is enough to make them differ.
    EXPECT_NE(first.lobes[0], second.lobes[0]);
    SetNeuronName(first.lobes[0], 1, "");
    EXPECT_EQ(first.lobes[0], second.lobes[0]); // the same names, in another list
}

// A lobe the catalogue does not know leaves every neuron unnamed, however many there are.
TEST(BrainLobeBatch, UnknownLobesLeaveEveryNeuronUnnamed) {
    StandinDumps::Brain brain = StandinDumps::MakeSampleBrain(2, 2, 0);
    // The two extremes: a single neuron, and 101 * 100 = 10100 of them.
    brain.lobes[0].width = 1;
    brain.lobes[0].height = 1;
    brain.lobes[1].width = 101;
    brain.lobes[1].height = 100;
    // With the lists emptied, the number of neurons comes from width and height alone.
    for (StandinDumps::Lobe& lobe : brain.lobes)
        lobe.neurons.clear();
    BrainSpecification specification;
    specification.lobeDumpSizes = StandinDumps::LobeDumpSizes(brain, DumpVersion::V1_0, SizeForm::Full);
    const std::string bytes = StandinDumps::WriteLobeBatch(brain, DumpVersion::V1_0);
    FieldCursor cursor(bytes);
    BrainModel model;
    std::string error;
    ASSERT_TRUE(ParseBrainLobeBatch(model, cursor, specification, Catalogue(), error)) << error;
    ASSERT_EQ(model.lobes.size(), 2u);
    ASSERT_EQ(model.lobes[0].neurons.size(), 1u);
    EXPECT_EQ(NeuronEntryName(model.lobes[0], 0), "");
    ASSERT_EQ(model.lobes[1].neurons.size(), 10100u);
    for (const BrainNeuron& neuron : model.lobes[1].neurons) {
        // The distance from the first element is the neuron's place, which its index must equal.
        // Asserts stop at the first fault instead of reporting thousands.
        ASSERT_EQ(neuron.index, static_cast<std::int32_t>(&neuron - model.lobes[1].neurons.data()));
        ASSERT_TRUE(NeuronEntryName(model.lobes[1], neuron.index).empty()) << neuron.index;
    }
}

// Every neuron gets exactly the catalogue's own entry for it, in an action lobe through the action
// mapping; a neuron the catalogue has no entry for stays unnamed.
TEST(BrainLobeBatch, NeuronNamesAreTheCataloguesForEveryNeuron) {
    StandinDumps::Brain brain = StandinDumps::MakeSampleBrain(3, 3, 0);
    const char* tokens[] = {"decn", "driv", "noun"};
    for (std::size_t i = 0; i < brain.lobes.size(); ++i) {
        brain.lobes[i].token = tokens[i];
        // 20 * 2 = 40 neurons in each lobe, more than any list has names, so the end of every list
        // is passed.
        brain.lobes[i].width = 20;
        brain.lobes[i].height = 2;
        brain.lobes[i].neurons.clear();
    }
    Catalogue::SectionMap sections;
    sections["Brain Lobes"] = {"decision", "drive", "noun"};
    sections["Brain Lobe Quads"] = {"decn", "driv", "noun"};
    sections["Brain Lobe Neuron Names"] = {"decn neurons", "driv neurons", "noun neurons"};
    // Fewer decision names than mapped neurons: neuron 10 still takes a name through the mapping.
    sections["Action Script To Neuron Mappings"] = {"3", "0", "-1", "15", "1", "2", "0", "1",
                                                    "2", "3", "1",  "2",  "3", "0", "2", "3"};
    // Four names for the decision lobe and sixteen for the drives; the noun lobe names a section
    // that is left out.
    for (const auto& [section, count] : {std::pair{"decn neurons", 4}, std::pair{"driv neurons", 16}}) {
        std::vector<std::string>& names = sections[section];
        // The first four letters of the section become the prefix, which gives "decn name 0" to
        // "decn name 3".
        for (int n = 0; n < count; ++n)
            names.push_back(std::string(section, 4) + " name " + std::to_string(n));
    }
    sections["driv neurons"][5] = ""; // an empty entry stays empty
    const Catalogue catalogue(std::move(sections), "Docking Station");
    BrainSpecification specification;
    specification.lobeDumpSizes = StandinDumps::LobeDumpSizes(brain, DumpVersion::V1_0, SizeForm::Full);
    const std::string bytes = StandinDumps::WriteLobeBatch(brain, DumpVersion::V1_0);
    FieldCursor cursor(bytes);
    BrainModel model;
    std::string error;
    ASSERT_TRUE(ParseBrainLobeBatch(model, cursor, specification, catalogue, error)) << error;
    ASSERT_EQ(model.lobes.size(), 3u);
    // k serves as the place in the model and in the catalogue alike, which works because the
    // tokens were given to the lobes in the order of the quads.
    for (std::int32_t k = 0; k < 3; ++k) {
        const BrainLobe& lobe = model.lobes[static_cast<std::size_t>(k)];
        ASSERT_EQ(lobe.neurons.size(), 40u);
        for (const BrainNeuron& neuron : lobe.neurons)
            EXPECT_EQ(NeuronEntryName(lobe, neuron.index),
                      catalogue.NeuronEntry(k, neuron.index).value_or(wxString()))
                << lobe.token << " " << neuron.index;
    }
    // The mapping begins 3, 0, -1, 15, so neuron 0 takes decision name 3. Neuron 3 is sent to 15,
    // past the four names, and stays unnamed.
    EXPECT_EQ(NeuronEntryName(model.lobes[0], 0), "Decn name 3");
    EXPECT_EQ(NeuronEntryName(model.lobes[0], 3), "");
    // Entry 10 of the mapping is 1, so this neuron is named although its own number lies past the
    // four names.
    EXPECT_EQ(NeuronEntryName(model.lobes[0], 10), "Decn name 1");
    // A mapping of -1 leads to no name.
    EXPECT_EQ(NeuronEntryName(model.lobes[0], 2), "");
    // Stays unnamed although the mapping list has a 2 at this place.
    EXPECT_EQ(NeuronEntryName(model.lobes[0], 14), "");
    EXPECT_EQ(NeuronEntryName(model.lobes[1], 5), "");
    // A drive lobe takes its names straight by number: 15 is the last of the sixteen, and 16 has
    // none.
    EXPECT_EQ(NeuronEntryName(model.lobes[1], 15), "Driv name 15");
    EXPECT_EQ(NeuronEntryName(model.lobes[1], 16), "");
    // The catalogue knows this lobe but has no section with its neuron names, so its neurons stay
    // unnamed.
    EXPECT_EQ(NeuronEntryName(model.lobes[2], 0), "");
}

} // namespace
