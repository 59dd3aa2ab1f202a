// The dendrite read of a whole Creatures 1 brain on its own: the macro, its limits before anything is
// sent, and the reading of its reply lobe by lobe.

#include "engine/reader/c1/C1Connections.h"

#include "engine/reader/c1/C1Macros.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace {

using C2Details::LobeMetadata;

// Builds the macro that asks for each neuron's dendrites and parses replies written by hand,
// without a reader or a game. Both directions share one layout: for each lobe in order, each
// neuron gives a block of type 0 and then one of type 1, and a numbered marker closes the lobe.
// The neuron counts passed to the parser tell it how many blocks to expect, so they must fit the
// reply. This helper turns list positions into lobe numbers, so a shorter list leaves the later
// lobes without details.
std::map<std::int32_t, LobeMetadata> Details(const std::vector<std::int32_t>& dendrites) {
    std::map<std::int32_t, LobeMetadata> details;
    for (std::size_t i = 0; i < dendrites.size(); ++i) {
        LobeMetadata metadata;
        metadata.dendriteCount = dendrites[i];
        details[static_cast<std::int32_t>(i)] = metadata;
    }
    return details;
}

// Lobe 1 has no neurons, so it gets no loop, but its marker is still written to keep the lobes
// countable in the reply.
TEST(C1Connections, MacroAndItsCommandCount) {
    std::string macro;
    std::string error;
    ASSERT_TRUE(C1Connections::BuildMacro(7, {9, 0}, Details({10, 0}), macro, error)) << error;
    EXPECT_EQ(
        macro,
        C1Macros::BuildGateScript(
            C1Macros::C1TargetPreamble(7) +
            "dde: puts [QLC1LINKS1],setv var1 0,reps 9,dde: mden 0 var1 0,dde: mden 0 var1 1,addv var1 1,"
            "repe,dde: puts [~QL~LINKS:0],dde: puts [~QL~LINKS:1],dde: puts [ENDLINKS],"
            "else,dde: puts [QLC1GONE],endi"));
    // 19 fixed commands, 3 + 4 x 9 = 39 for lobe 0 (setup, marker and four per pass of the loop),
    // and 1 for the marker of lobe 1.
    EXPECT_EQ(C1Macros::CountCommands(macro), 59u);
}

TEST(C1Connections, RefusedBeforeSending) {
    std::string macro;
    std::string error;
    // Two lobes but details for only one. A missing entry is refused, whereas an entry with a
    // count of 0 is accepted above.
    EXPECT_FALSE(C1Connections::BuildMacro(7, {9, 0}, Details({10}), macro, error));
    EXPECT_EQ(error, "Connections load once this creature's lobe properties have been captured");
    EXPECT_TRUE(macro.empty());

    // 25,000 neurons: 19 + 3 + 4 x 25,000 commands.
    EXPECT_FALSE(C1Connections::BuildMacro(7, {25000}, Details({0}), macro, error));
    EXPECT_EQ(error,
              "Reading every dendrite of this brain needs more than the C1 engine's 100000 commands per "
              "macro");

    // 64 + 7 + 10 n + 37 d + 6 bytes: exactly 1,000,000 is sent, ten bytes more are not.
    ASSERT_EQ(64 + 7 + 10 * 22 + 37 * 27019 + 6, 1000000);
    // One lobe of 22 neurons needs only 19 + 3 + 4 x 22 = 110 commands, so the reply size alone
    // decides here. One more neuron adds ten bytes and crosses the limit.
    EXPECT_TRUE(C1Connections::BuildMacro(7, {22}, Details({27019}), macro, error)) << error;
    EXPECT_FALSE(C1Connections::BuildMacro(7, {23}, Details({27019}), macro, error));
    EXPECT_EQ(error, "This brain's dendrites could exceed the engine's 1000000-byte macro reply");
}

// One dendrite block: the row count, one row per line, then a bar. No rows gives "0\n|", which
// must still be present for a neuron without dendrites of that type.
std::string Block(const std::vector<std::string>& rows) {
    std::string text = std::to_string(rows.size()) + "\n";
    for (const std::string& row : rows)
        text += row + "\n";
    return text + "|";
}

TEST(C1Connections, ReplyLobeByLobe) {
    std::string reply = "QLC1BUILD|6|QLC1LINKS1|";
    // Lobe 0: one neuron, a dendrite from lobe 1 of each type, one without source, one of no strength.
    reply += Block({"1|0|0|0|5|200|1|2|3", "-1|-1|0|0|0|9|9|9|9"}) +
             Block({"1|0|0|0|5|0|1|2|3", "1|0|0|0|5|7|6|5|4"});
    reply += "~QL~LINKS:0|";
    // The first block is the empty type 0 of lobe 1's neuron; without it the row after it would be
    // read as type 0.
    reply += Block({}) + Block({"0|0|0|0|1|1|1|1|1"}) + "~QL~LINKS:1|ENDLINKS";
    std::vector<BrainConnection> links;
    std::string error;
    // Zero bytes after the end marker are accepted, unlike other trailing text.
    ASSERT_TRUE(C1Connections::ParseReply(reply + std::string(2, '\0'), {1, 1}, links, error)) << error;
    // Five rows went in; the one without a source and the one of strength 0 leave no record.
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].sourceLobe, 1);
    EXPECT_EQ(links[0].destinationLobe, 0);
    EXPECT_EQ(links[0].group, 0);
    EXPECT_EQ(links[0].weights, (std::array<float, 8>{200, 1, 2, 3, 0, 0, 0, 0}));
    // Strength 7 shows that the row before it in the same block was skipped without ending the
    // block.
    EXPECT_EQ(links[1].group, 1);
    EXPECT_EQ(links[1].weights[0], 7);
    EXPECT_EQ(links[2].destinationLobe, 1);
    EXPECT_EQ(links[2].group, 1);
}

// One dendrite row of lobe 0's only neuron, read as its whole record: the source, the type, the four
// weights and a known, empty source-state mask, as the Creatures 2 reader gives them; or no record.
TEST(C1Connections, EachRowBecomesOneWholeRecord) {
    // The destination is fixed at lobe 0, neuron 0, since it comes from where the block stands in
    // the reply and not from the row. The type comes from the block's place too.
    const auto record = [](std::int32_t lobe, std::int32_t neuron, std::int32_t type,
                           std::array<float, 8> weights) {
        BrainConnection c;
        c.sourceLobe = lobe;
        c.sourceNeuron = neuron;
        c.destinationLobe = 0;
        c.destinationNeuron = 0;
        c.group = type;
        c.weights = weights;
        c.sourceStateMask = 0;
        c.hasSourceStateMask = true;
        return c;
    };
    struct Case {
        const char* row;
        int type;
        // Empty means that the row is accepted by the parser but yields no connection.
        std::optional<BrainConnection> read;
    };
    // Weights are the sixth to ninth fields of a row, and the other four slots stay 0. Only a zero
    // in the first weight drops the row: "255|0|255|17" keeps its zero in second place.
    const Case cases[] = {
        {"1|0|0|0|5|200|1|2|3", 0, record(1, 0, 0, {200, 1, 2, 3, 0, 0, 0, 0})},
        {"1|0|0|0|5|200|1|2|3", 1, record(1, 0, 1, {200, 1, 2, 3, 0, 0, 0, 0})},
        {"0|0|3|4|9|255|0|255|17", 0, record(0, 0, 0, {255, 0, 255, 17, 0, 0, 0, 0})},
        {"1|0|0|0|5|0|1|2|3", 0, std::nullopt},   // no strength
        {"-1|-1|0|0|0|9|9|9|9", 1, std::nullopt}, // no source
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " type " + std::to_string(c.type));
        const std::string none = Block({});
        const std::string mine = Block({c.row});
        // The row goes into the block of its type and the other block stays empty. Lobe 1 has one
        // neuron with two empty blocks, so that a source in lobe 1 lies inside the brain.
        const std::string reply = "QLC1BUILD|6|QLC1LINKS1|" + (c.type == 0 ? mine + none : none + mine) +
                                  "~QL~LINKS:0|" + none + none + "~QL~LINKS:1|ENDLINKS";
        std::vector<BrainConnection> links;
        std::string error;
        ASSERT_TRUE(C1Connections::ParseReply(reply, {1, 1}, links, error)) << error;
        if (c.read) {
            ASSERT_EQ(links.size(), 1u);
            EXPECT_EQ(links[0], *c.read);
            EXPECT_TRUE(links[0].hasSourceStateMask);
        } else {
            EXPECT_TRUE(links.empty());
        }
    }
}

// Source lobe 3 is an error in a brain of one lobe even though that row has strength 0, so the
// source is checked before weak rows are dropped. Source neuron 1 fails likewise in a lobe of one
// neuron, and a row of eight fields is refused instead of being filled up.
TEST(C1Connections, ReplyFaults) {
    const std::string empty = "QLC1BUILD|6|QLC1LINKS1|~QL~LINKS:0|";
    const struct {
        std::string reply;
        std::vector<std::int32_t> lobes;
        const char* error;
    } cases[] = {
        {"QLC1BUILD|6|QLC1GONE", {0}, "C1 creature disappeared while reading connections"},
        {"QLC1BUILD|6|QLC1GONEx", {0}, "Invalid C1 connection reply"},
        {"QLC1BUILD|5|QLC1UNSUPPORTED", {0}, "This C1 engine is build 5, which has no monitor commands"},
        {empty + "ENDLINKS|", {0}, "Incomplete C1 connection reply"},
        {empty + "ENDLINKS", {0, 0}, "Incomplete C1 connection reply"},
        {"QLC1BUILD|6|QLC1LINKS1|x~QL~LINKS:0|ENDLINKS", {0}, "Unexpected data after the dendrite replies"},
        {"QLC1BUILD|6|QLC1LINKS1|" + Block({"3|0|0|0|0|0|0|0|0"}) + Block({}) + "~QL~LINKS:0|ENDLINKS",
         {1},
         "C1 dendrite source is outside the captured brain"},
        {"QLC1BUILD|6|QLC1LINKS1|" + Block({"0|1|0|0|0|5|0|0|0"}) + Block({}) + "~QL~LINKS:0|ENDLINKS",
         {1},
         "C1 dendrite source is outside the captured brain"},
        {"QLC1BUILD|6|QLC1LINKS1|" + Block({"0|0|0|0|0|5|0|0"}) + Block({}) + "~QL~LINKS:0|ENDLINKS",
         {1},
         "Invalid C2 dendrite record"},
    };
    for (const auto& c : cases) {
        // Starts with one record in the list, so the parser is also called with a vector that is
        // not empty.
        std::vector<BrainConnection> links{BrainConnection{}};
        std::string error;
        EXPECT_FALSE(C1Connections::ParseReply(c.reply, c.lobes, links, error)) << c.reply;
        EXPECT_EQ(error, c.error) << c.reply;
    }
}

// The bar after the number is what tells the markers apart: "~QL~LINKS:1" alone is also the
// beginning of "~QL~LINKS:10".
TEST(C1Connections, LobeTenIsNotTakenForLobeOne) {
    std::string reply = "QLC1BUILD|6|QLC1LINKS1|";
    // Lobes 0 to 10 make eleven markers, matching the eleven zero counts given to the parser; with
    // no neurons, no blocks stand between them.
    for (int lobe = 0; lobe <= 10; ++lobe)
        reply += "~QL~LINKS:" + std::to_string(lobe) + "|";
    std::vector<BrainConnection> links;
    std::string error;
    EXPECT_TRUE(C1Connections::ParseReply(reply + "ENDLINKS", std::vector<std::int32_t>(11, 0), links, error))
        << error;
}

} // namespace
