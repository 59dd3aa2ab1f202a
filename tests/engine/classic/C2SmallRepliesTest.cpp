/*
 * Feeds short text replies to the parsers of C2Monitor and checks the values read, the error text
 * and what is left in the output after a refusal. Replies come from builders such as LayoutText
 * and Fields, from local helpers such as KnownRows, or are written out by hand where a form must
 * be broken. The parameterised suites hand one struct per case to a single test body, so a new
 * refusal needs only a new table entry. Several tests fill an output beforehand or reuse it
 * between calls, and there the order of calls matters, because later checks look at what an
 * earlier call left.
 */
#include "engine/classic/C2SmallReplies.h"

#include "engine/classic/ClassicReplyBuilder.h"

#include <gtest/gtest.h>

using namespace ClassicReply;

TEST(ParseLobeLayoutTest, ReadsLobesWithPerceptibleValues) {
    LayoutLobe first;
    first.x = 3;
    first.width = 1024;
    first.height = 64;
    first.flags = 1;
    first.dendrites = {1, 2, 3, 4, 5, 6};
    first.perceptible = -7;
    std::vector<C2Monitor::LobeGeometry> layout;
    std::string error;
    // The flag given to LayoutText and the one given to the parser must agree, since it decides
    // whether the perceptible value is part of the text. The last argument caps the lobe count.
    ASSERT_TRUE(C2Monitor::ParseLobeLayout(LayoutText({first}, true), true, layout, error, 256)) << error;
    ASSERT_EQ(layout.size(), 1U);
    EXPECT_EQ(layout[0].x, 3);
    EXPECT_EQ(layout[0].width, 1024);
    EXPECT_EQ(layout[0].height, 64);
    // The six dendrite numbers fill two rows of three, so row 1, column 2 is number 1 * 3 + 2 = 5
    // counted from zero, which holds 6.
    EXPECT_EQ(layout[0].dendriteGeometry[1][2], 6);
    EXPECT_EQ(layout[0].perceptible, -7);
}

// One refused layout text with the exact message it must give.
struct LayoutCase {
    std::string text;
    const char* message;
};

class LobeLayoutRejectTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LobeLayoutRejectTest, Fails) {
    // Two entries are put in first so that the size check at the end can tell an untouched output
    // from a cleared or partly filled one.
    std::vector<C2Monitor::LobeGeometry> layout(2);
    std::string error;
    // The cap is 4 here, which is why the text "5|" fails on its count before a lobe is read.
    EXPECT_FALSE(C2Monitor::ParseLobeLayout(GetParam().text, false, layout, error, 4));
    EXPECT_EQ(error, GetParam().message);
    EXPECT_EQ(layout.size(), 2U);
}

namespace {

// Writes a layout of a single lobe, without the perceptible value, so that a case can vary the
// size and leave the other fields at their defaults.
std::string OneLobe(int width, int height) {
    LayoutLobe lobe;
    lobe.width = width;
    lobe.height = height;
    return LayoutText({lobe}, false);
}

} // namespace

// The sizes 1025 and 65 lie one past the width of 1024 and the height of 64 that the first test
// reads. In "0|0|" the count of zero is already the whole layout, so the second field is surplus.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LobeLayoutRejectTest,
    testing::Values(LayoutCase{"-1|", "Invalid lobe layout count"},
                    LayoutCase{"5|", "Invalid lobe layout count"},
                    LayoutCase{"", "Invalid lobe layout count"},
                    LayoutCase{OneLobe(1025, 1), "Invalid lobe geometry"},
                    LayoutCase{OneLobe(1, 65), "Invalid lobe geometry"},
                    LayoutCase{"1|0|0|1|1|0|0|0|0|256|0|0|0|", "Invalid lobe dendrite geometry"},
                    LayoutCase{OneLobe(1, 1) + "x", "Unexpected data after the lobe layout"},
                    LayoutCase{"0|0|", "Unexpected data after the lobe layout"}));

TEST(ParseLobeLayoutTest, EmptyLayoutIsValid) {
    // The old entry must be gone after a success, so the parser replaces the contents and does not
    // append. A cap of 0 still admits a count of 0.
    std::vector<C2Monitor::LobeGeometry> layout(1);
    std::string error;
    ASSERT_TRUE(C2Monitor::ParseLobeLayout("0|", false, layout, error, 0));
    EXPECT_TRUE(layout.empty());
}

TEST(CheckLobeLayoutTest, MatchesTheSnapshotLobes) {
    LayoutLobe a;
    a.width = 2;
    a.height = 1;
    LayoutLobe b;
    // The first lobe has two cells, which fits the 2 by 1 size of a, and the second has one, which
    // fits the default size of b.
    const std::vector<C2Monitor::LobeBytes> lobes{{{1, 2}, {3, 4}}, {{1}, {1}}};
    std::vector<C2Monitor::LobeGeometry> layout;
    std::string error;
    EXPECT_TRUE(C2Monitor::CheckLobeLayout(LayoutText({a, b}, false), false, lobes, layout, error)) << error;
    EXPECT_FALSE(C2Monitor::CheckLobeLayout(LayoutText({a}, false), false, lobes, layout, error));
    EXPECT_EQ(error, "Lobe geometry count differs from the snapshot");
    // The number of lobes is right this time, but the first b covers one cell where the snapshot
    // holds two.
    EXPECT_FALSE(C2Monitor::CheckLobeLayout(LayoutText({b, b}, false), false, lobes, layout, error));
    EXPECT_EQ(error, "Lobe geometry does not match its cell count");
}

TEST(ParseC2CreatureContextTest, ReadsTwelveFieldsAndTheGamesExpressionRange) {
    const std::string context = Fields({3, 2, 1, -1, 2, 3, 65535, 57, 4, 5, 6, 99});
    C2Monitor::C2CreatureContext read;
    std::string error;
    ASSERT_TRUE(C2Monitor::ParseC2CreatureContext(context, read, error, GameKind::Creatures2)) << error;
    EXPECT_EQ(read.expression, 3);
    EXPECT_EQ(read.attentionCategory, -1);
    EXPECT_EQ(read.targetSpecies, 65535);
    EXPECT_EQ(read.targetId, 57U);
    EXPECT_EQ(read.carrierId, 99U);
    // Only the game differs from the call that passed, so the refusal comes from a bound that
    // depends on it.
    EXPECT_FALSE(C2Monitor::ParseC2CreatureContext(context, read, error, GameKind::Creatures1));
    EXPECT_EQ(error, "Invalid C2 creature context reply");
    // The number of fields must be exact: a thirteenth is refused here, and a reply of eleven in
    // the next check.
    EXPECT_FALSE(C2Monitor::ParseC2CreatureContext(context + "0|", read, error, GameKind::Creatures2));
    EXPECT_FALSE(C2Monitor::ParseC2CreatureContext(Fields({3, 2, 1, -1, 2, 3, 65535, 57, 4, 5, 6}), read,
                                                   error, GameKind::Creatures2));
}

namespace {

// Writes rows of seven fields with ids counting up from 1. Only the last row ends with
// lastSeparator, so KnownRows(2, "|") ends its first row with a newline and its second with a bar.
std::string KnownRows(std::size_t rows, const std::string& lastSeparator = "\n") {
    std::string text;
    for (std::size_t k = 0; k < rows; ++k)
        text += std::to_string(k + 1) + "|255|0|-1|-1|0|1" + (k + 1 == rows ? lastSeparator : "\n");
    return text;
}

} // namespace

TEST(ParseC2KnownObjectsTest, ReadsFortyRows) {
    C2Monitor::KnownObjects objects{};
    std::string error;
    // The added bar closes the list after the newline of the last row. The row at index 39 carries
    // id 40 because the ids start at 1.
    ASSERT_TRUE(C2Monitor::ParseC2KnownObjects(KnownRows(40) + "|", objects, error)) << error;
    EXPECT_EQ(objects[39].agentId, 40U);
    EXPECT_EQ(objects[0].seen, 1);
    EXPECT_EQ(objects[0].lastX, -1);
}

TEST(ParseC2KnownObjectsTest, RejectsWrongEndings) {
    C2Monitor::KnownObjects objects{};
    std::string error;
    // Forty rows are present, but the last ends with a bar where its newline belongs, which counts
    // as truncated just like the thirty-nine rows below.
    EXPECT_FALSE(C2Monitor::ParseC2KnownObjects(KnownRows(40, "|") + "|", objects, error));
    EXPECT_EQ(error, "Invalid or truncated C2 known-object memory reply");
    EXPECT_FALSE(C2Monitor::ParseC2KnownObjects(KnownRows(39) + "|", objects, error));
    EXPECT_EQ(error, "Invalid or truncated C2 known-object memory reply");
    EXPECT_FALSE(C2Monitor::ParseC2KnownObjects(KnownRows(40) + "||", objects, error));
    EXPECT_EQ(error, "Unexpected data after C2 known-object memory");
    // In the last call all forty rows were well formed and only the end was wrong, yet id 1 did
    // not reach the array. Results are stored only once the whole reply has passed.
    EXPECT_EQ(objects[0].agentId, 0U);
}

TEST(ParseC2OrgansTest, ReadsOrgansAndEmptySlots) {
    std::vector<C2Monitor::C2Organ> organs;
    std::string error;
    ASSERT_TRUE(C2Monitor::ParseC2Organs("0\n|", organs, error)) << error;
    EXPECT_TRUE(organs.empty());
    // An organ class of -1 marks an empty slot. It keeps its place in the list, so the organ after
    // it stays at index 1.
    ASSERT_TRUE(C2Monitor::ParseC2Organs("2\n-1|0|0|0\n7|1|200|1\n|", organs, error)) << error;
    ASSERT_EQ(organs.size(), 2U);
    EXPECT_EQ(organs[0].organClass, -1);
    EXPECT_EQ(organs[1].lifeForce, 200);
    // The count is judged before the rows, so the message speaks of the count although the rows
    // are absent too.
    EXPECT_FALSE(C2Monitor::ParseC2Organs("129\n|", organs, error));
    EXPECT_EQ(error, "Invalid C2 organ count");
    EXPECT_FALSE(C2Monitor::ParseC2Organs("2\n7|1|200|1\n|", organs, error));
    EXPECT_EQ(error, "Invalid or truncated C2 organ reply");
    // The row is complete and only the closing bar is absent, which is reported as wrong data at
    // the end and not as truncation.
    EXPECT_FALSE(C2Monitor::ParseC2Organs("1\n7|1|200|1\n", organs, error));
    EXPECT_EQ(error, "Unexpected data after C2 organ reply");
    // Still the two organs of the last success, so none of the three refusals touched the list.
    EXPECT_EQ(organs.size(), 2U);
}

TEST(ParseDendriteReplyTest, CutsPartsWithoutCopying) {
    const std::string reply = "0\n|2\na\nb\n|";
    std::vector<C2Monitor::DendriteReplyPart> parts;
    std::string error;
    ASSERT_TRUE(C2Monitor::ParseDendriteReply(reply, 2, parts, error)) << error;
    ASSERT_EQ(parts.size(), 2U);
    EXPECT_EQ(parts[0], "0\n|");
    EXPECT_EQ(parts[1], "2\na\nb\n|");
    // The first part, "0\n|", is three characters long, so the second begins at offset 3 of the
    // reply itself. The parts point into the reply, which must therefore outlive them.
    EXPECT_EQ(parts[1].data(), reply.data() + 3);
}

// The field parts is the number of replies the parser is told to expect, which may differ from the
// number in the text.
struct DendriteReplyCase {
    std::string reply;
    std::size_t parts;
    const char* message;
};

class DendriteReplyRejectTest : public testing::TestWithParam<DendriteReplyCase> {};

TEST_P(DendriteReplyRejectTest, Fails) {
    std::vector<C2Monitor::DendriteReplyPart> parts;
    std::string error;
    EXPECT_FALSE(C2Monitor::ParseDendriteReply(GetParam().reply, GetParam().parts, parts, error));
    EXPECT_EQ(error, GetParam().message);
}

// A part is a count, a newline, that many rows and a bar. Too few rows, as in "2\na\n|", are
// truncation, while "1\na\nb\n|" has a row where the bar should be and gets the message about
// differing rows. "0\n" gets that message too, as its bar is missing.
INSTANTIATE_TEST_SUITE_P(
    Replies, DendriteReplyRejectTest,
    testing::Values(DendriteReplyCase{"0\n|0\n|", 3, "Truncated dendrite reply"},
                    DendriteReplyCase{"256\n|", 1, "Invalid dendrite reply count"},
                    DendriteReplyCase{"\n|", 1, "Invalid dendrite reply count"},
                    DendriteReplyCase{"2\na\n|", 1, "Truncated dendrite reply"},
                    DendriteReplyCase{"1\na\nb\n|", 1, "Dendrite reply rows differ from its count"},
                    DendriteReplyCase{"0\n", 1, "Dendrite reply rows differ from its count"},
                    DendriteReplyCase{"0\n|x", 1, "Unexpected data after the dendrite replies"}));
