/*
 * Checks the parsers that turn section replies into tables and records, with emphasis on the error
 * given and on results staying as they were after a refusal. Dendrite replies have two readers:
 * ParseDendriteReply with ParseDendriteRecords decides exactly, and ReadDendriteParts works in one
 * pass and may leave rare valid forms to them. Helpers run both on the same text and compare
 * records and part ends, first on listed cases and then on every one-byte change of a good reply.
 * The last tests do the same for a reply read in stretches between part starts.
 */
#include "engine/classic/DetailSections.h"

#include "engine/classic/C2SmallReplies.h"
#include "engine/classic/ClassicReplyBuilder.h"

#include <gtest/gtest.h>

using namespace ClassicReply;
using namespace C2Details;

namespace {

// All rows are copies of one line, so a test replaces single lines to vary them.
std::vector<std::string> GoalLines(std::size_t rows, std::size_t columns, const std::string& value = "1") {
    std::vector<std::string> fields(columns, value);
    return std::vector<std::string>(rows, Join(fields));
}

// What the dendrite reply splitter and the record parser make of a lobe's reply of `parts` parts: every
// part's records in order and where each part ends among them; false when either refuses it.
bool ExactParts(std::string_view text, std::size_t parts, std::vector<DendriteRecord>& records,
                std::vector<std::size_t>& ends) {
    std::vector<C2Monitor::DendriteReplyPart> split;
    std::string error;
    if (!C2Monitor::ParseDendriteReply(text, parts, split, error))
        return false;
    // Cleared only once the split has succeeded, and a later bad part leaves the records of the
    // parts before it, so the output counts only when the result is true.
    records.clear();
    ends.clear();
    for (const auto part : split) {
        std::vector<DendriteRecord> read;
        if (!ParseDendriteRecords(part, read, error))
            return false;
        records.insert(records.end(), read.begin(), read.end());
        // Ends are running totals: parts with 2, 0 and 1 records give 2, 2 and 3.
        ends.push_back(records.size());
    }
    return true;
}

// True when the one-pass reading takes the reply; then the exact readers must take it too, with the same
// records.
bool FastAgrees(std::string_view text, std::size_t parts, bool& fast) {
    // Both outputs start with junk, so a reader that appends to them instead of replacing them
    // fails the comparison.
    std::vector<DendriteRecord> records{DendriteRecord{}};
    std::vector<std::size_t> ends{7};
    fast = ReadDendriteParts(text, parts, records, ends);
    // A refusal is no disagreement, since the exact readers then decide. The caller has to look at
    // `fast` to know whether anything was compared.
    if (!fast)
        return true;
    std::vector<DendriteRecord> exactRecords;
    std::vector<std::size_t> exactEnds;
    return ExactParts(text, parts, exactRecords, exactEnds) && records == exactRecords && ends == exactEnds;
}

} // namespace

TEST(SplitSectionLinesTest, FramesLines) {
    // The old entry must be gone after a successful call, even when the section has no lines.
    std::vector<std::string_view> lines{"x"};
    EXPECT_TRUE(SplitSectionLines("|", lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(SplitSectionLines("a\nb\n|", lines));
    EXPECT_EQ(lines, (std::vector<std::string_view>{"a", "b"}));
    EXPECT_FALSE(SplitSectionLines("a\n\nb\n|", lines));
    EXPECT_EQ(lines.size(), 3U); // handed out also when an empty line fails the section
    // In turn: no closing bar, no line feed before the bar, a carriage return, and a line feed
    // with the bar missing.
    for (const char* bad : {"", "a|", "a\r\n|", "a\n"})
        EXPECT_FALSE(SplitSectionLines(bad, lines)) << bad;
    // This section is framed correctly and refused for the length of its line. The text is a
    // temporary, so views into it must not be used after the call.
    EXPECT_FALSE(SplitSectionLines(std::string(60000, 'a') + "\n|", lines));
}

TEST(SplitSectionFieldsTest, FramesOneLine) {
    std::vector<std::string_view> fields;
    EXPECT_TRUE(SplitSectionFields("|", fields));
    // A lone bar closes one empty field here, whereas in SplitSectionLines it means no lines.
    EXPECT_EQ(fields, (std::vector<std::string_view>{""}));
    EXPECT_TRUE(SplitSectionFields("1|2|", fields));
    // The closing bar ends the last field and does not open an empty third one.
    EXPECT_EQ(fields, (std::vector<std::string_view>{"1", "2"}));
    EXPECT_FALSE(SplitSectionFields("1\n|", fields));
    EXPECT_FALSE(SplitSectionFields("1\r|", fields));
    EXPECT_FALSE(SplitSectionFields("1", fields));
}

TEST(ParseGoalTableTest, ReadsFortyRowsOfTheGivenWidth) {
    std::vector<std::string> lines = GoalLines(40, 16);
    // Fifteen zeros and one value keep the row at 16 fields, with the largest unsigned 32-bit
    // value in the last.
    lines[39] = Join(std::vector<std::string>(15, "0")) + "|4294967295";
    GoalTable table{};
    std::string error;
    ASSERT_TRUE(ParseGoalTable(SectionLines(lines), table, error, 16)) << error;
    EXPECT_EQ(table[0][0], 1);
    // A row of 16 values leaves the 17th column at zero.
    EXPECT_EQ(table[0][16], 0);
    // Compared as unsigned, because this bit pattern reads as -1 in a signed cell.
    EXPECT_EQ(static_cast<std::uint32_t>(table[39][15]), 4294967295U);
}

struct GoalCase {
    std::string text;
    int columns;
    const char* message;
};

class GoalTableRejectTest : public testing::TestWithParam<GoalCase> {};

TEST_P(GoalTableRejectTest, Fails) {
    GoalTable table{};
    // The rows in these cases begin with 1 or 0, so a table written before the fault was found
    // would lose this 9.
    table[0][0] = 9;
    std::string error;
    EXPECT_FALSE(ParseGoalTable(GetParam().text, table, error, GetParam().columns));
    EXPECT_EQ(error, GetParam().message);
    EXPECT_EQ(table[0][0], 9);
}

namespace {

// Takes off the final "\n|" and puts the bar back, so "a\nb\n|" becomes "a\nb|". It needs at least
// one line, because the text of an empty section is shorter than the two characters taken off.
std::string WithoutLastFeed(std::vector<std::string> lines) {
    std::string text = SectionLines(lines);
    return text.substr(0, text.size() - 2) + "|";
}

// Row 5 keeps its 17 fields, so its value is the only fault and the width check cannot hide it.
std::string GoalWithValue(const std::string& value) {
    std::vector<std::string> lines = GoalLines(40, 17);
    lines[5] = Join(std::vector<std::string>(16, "0")) + "|" + value;
    return SectionLines(lines);
}

} // namespace

// Asking for 18 columns is reported in the same way as a wrong number of rows, while asking for 16
// against rows of 17 fields is a width fault. 4294967296 is one more than the largest value
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Tables, GoalTableRejectTest,
    testing::Values(GoalCase{WithoutLastFeed(GoalLines(40, 17)), 17, "Incomplete goal table"},
                    GoalCase{SectionLines(GoalLines(39, 17)), 17, "Incomplete goal table"},
                    GoalCase{SectionLines(GoalLines(41, 17)), 17, "Incomplete goal table"},
                    GoalCase{SectionLines(GoalLines(40, 17)), 18, "Incomplete goal table"},
                    GoalCase{SectionLines(GoalLines(40, 17)), 16, "Invalid goal row width"},
                    GoalCase{GoalWithValue("-1"), 17, "Invalid goal value"},
                    GoalCase{GoalWithValue("4294967296"), 17, "Invalid goal value"}));

TEST(ParseNeuronFieldsTest, ReadsEachGamesLayout) {
    NeuronFields fields;
    std::string error;
    // The values count up from 1, so each expected number below is also the position of its field:
    // chem[3] is the ninth.
    ASSERT_TRUE(ParseNeuronFields(Fields({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}), fields, error,
                                  GameKind::Creatures1))
        << error;
    EXPECT_EQ(fields.game, GameKind::Creatures1);
    EXPECT_EQ(fields.chem[3], 9);
    // Creatures 1 sends four chem values and no and-types, so the rest of the shared struct has to
    // stay zero.
    EXPECT_EQ(fields.chem[4], 0);
    EXPECT_EQ(fields.andType0, 0);
    EXPECT_EQ(fields.exclusiveGroup, 13);
    ASSERT_TRUE(ParseNeuronFields(Fields({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}),
                                  fields, error, GameKind::Creatures2));
    EXPECT_EQ(fields.andType1, 7);
    EXPECT_EQ(fields.chem[5], 13);
    EXPECT_EQ(fields.leakOut, 15);
    EXPECT_EQ(fields.exclusiveGroup, 19);
    // Each game's field count has to fail for the other game, or a reply read with the wrong
    // layout would pass.
    EXPECT_FALSE(ParseNeuronFields(Repeat(0, 19), fields, error, GameKind::Creatures1));
    EXPECT_EQ(error, "Invalid neuron field count");
    EXPECT_FALSE(ParseNeuronFields(Repeat(0, 13), fields, error, GameKind::Creatures2));
    EXPECT_EQ(error, "Invalid neuron field count");
    EXPECT_FALSE(ParseNeuronFields(Repeat(0, 12) + "256|", fields, error, GameKind::Creatures1));
    EXPECT_EQ(error, "Invalid neuron value");
    // Still the game of the last good read, so none of the three refusals touched the result.
    EXPECT_EQ(fields.game, GameKind::Creatures2);
}

TEST(ParseDendriteRecordsTest, ReadsRecordsAndLooseDendrites) {
    std::vector<DendriteRecord> records;
    std::string error;
    // A count of zero with no lines after it is a valid reply, not a truncated one.
    ASSERT_TRUE(ParseDendriteRecords("0\n|", records, error)) << error;
    EXPECT_TRUE(records.empty());
    ASSERT_TRUE(ParseDendriteRecords(SectionLines({"2", "3|4095|1|2|7|8|9|10|11", "-1|-1|0|0|0|0|0|0|0"}),
                                     records, error))
        << error;
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].sourceNeuron, 4095);
    EXPECT_EQ(records[0].proximity, 7);
    EXPECT_EQ(records[0].susceptibility, 11);
    // A loose dendrite has -1 for both source lobe and source neuron.
    EXPECT_EQ(records[1].sourceLobe, -1);
    // The count promises two records and one follows.
    EXPECT_FALSE(ParseDendriteRecords(SectionLines({"2", "3|4|1|2|7|8|9|10|11"}), records, error));
    EXPECT_EQ(error, "Invalid or truncated C2 dendrite count");
    // With only one of the two sources at -1 the record is neither attached nor loose, so this
    // case and the next are refused.
    EXPECT_FALSE(ParseDendriteRecords(SectionLines({"1", "-1|5|0|0|0|0|0|0|0"}), records, error));
    EXPECT_EQ(error, "Invalid C2 dendrite record");
    EXPECT_FALSE(ParseDendriteRecords(SectionLines({"1", "3|-1|0|0|0|0|0|0|0"}), records, error));
    EXPECT_FALSE(ParseDendriteRecords(SectionLines({"1", "3|4|0|0|0|0|0|0"}), records, error));
    // The two records of the last good read are still there after four refusals.
    EXPECT_EQ(records.size(), 2U);
}

// Which of the two failures a section gets, and that a failure leaves the records as they were.
TEST(ParseDendriteRecordsTest, CountFaultsComeBeforeRecordFaults) {
    const std::string good = "3|4|1|2|7|8|9|10|11";
    // The rows with an "x" line show the order of the checks: with a count of 2 for two lines the
    // record is at fault, with a count of 3 the count is reported first. The fifth value may go up
    // to 2147483647, while the ninth stops at 255. The NUL byte is appended separately because a
    // literal passed to std::string would end there.
    const struct {
        std::string text;
        const char* error; // empty: read
        std::size_t records;
    } cases[] = {
        {"|", "Invalid or truncated C2 dendrite count", 0},
        {"0\n|", "", 0},
        {"0|", "Invalid or truncated C2 dendrite count", 0},
        {"1\n" + good + "\n|", "", 1},
        {"1\n" + good + "|", "Invalid or truncated C2 dendrite count", 0},
        {"1\n\n" + good + "\n|", "Invalid or truncated C2 dendrite count", 0},
        {"2\n" + good + "\nx\n|", "Invalid C2 dendrite record", 0},
        {"3\n" + good + "\nx\n|", "Invalid or truncated C2 dendrite count", 0},
        {"256\n" + good + "\n|", "Invalid or truncated C2 dendrite count", 0},
        {"-1\n|", "Invalid or truncated C2 dendrite count", 0},
        {"1\n" + good + "|1\n|", "Invalid C2 dendrite record", 0},
        {"1\n3|4|1|2|7|8|9|10|\n|", "Invalid C2 dendrite record", 0},
        {"1\n3|4|1|2|7|8|9|10|256\n|", "Invalid C2 dendrite record", 0},
        {"1\n3|4096|1|2|7|8|9|10|11\n|", "Invalid C2 dendrite record", 0},
        {"1\n256|4|1|2|7|8|9|10|11\n|", "Invalid C2 dendrite record", 0},
        {"1\n3|4|1|2|-1|8|9|10|11\n|", "Invalid C2 dendrite record", 0},
        {"1\n3|4|1|2|2147483647|8|9|10|11\n|", "", 1},
        {"1\n3|4|1|2|7|8|9|10|11\r\n|", "Invalid or truncated C2 dendrite count", 0},
        {std::string("1\n3|4|1|2|7|8|9|10|1") + '\0' + "\n|", "Invalid or truncated C2 dendrite count", 0},
    };
    for (const auto& c : cases) {
        // Five default records stand in for an earlier result, a number that no case produces.
        std::vector<DendriteRecord> records(5);
        std::string error = "old";
        const bool ok = ParseDendriteRecords(c.text, records, error);
        EXPECT_EQ(ok, *c.error == '\0') << c.text;
        // A successful read has to clear the old message as well.
        EXPECT_EQ(error, ok ? "" : c.error) << c.text;
        EXPECT_EQ(records.size(), ok ? c.records : 5U) << c.text;
    }
}

TEST(EstimateDendriteProximityTest, FollowsTheDistanceToTheAnchor) {
    DendriteRecord record;
    record.sourceNeuron = 0;
    // Neuron 0 lies right at the default anchor, which gives the highest estimate.
    EXPECT_EQ(EstimateDendriteProximity(record, 10, 10), 255);
    record.anchorColumn = 9;
    record.anchorRow = 9;
    // An anchor in the last column and row of a 10 by 10 lobe is as far from neuron 0 as it can
    // be, and the estimate is still above 0.
    EXPECT_EQ(EstimateDendriteProximity(record, 10, 10), 25);
    // A lobe without columns has no place for the neuron, so the answer is 0, as it is for the
    // loose dendrite below.
    EXPECT_EQ(EstimateDendriteProximity(record, 0, 10), 0);
    record.sourceNeuron = -1;
    EXPECT_EQ(EstimateDendriteProximity(record, 10, 10), 0);
}

TEST(ParseLobeMetadataTest, ReadsEachGamesLayoutAndChecksActiveNeurons) {
    LobeMetadata metadata;
    std::string error;
    // Creatures 1 has 22 values: six, four receptors, four single values and two groups of four.
    // Creatures 2 has six in each group and so 28. The third value equals the first here, which is
    // still allowed.
    ASSERT_TRUE(ParseLobeMetadata(Fields({100, 2088960, 100, 4, 5, 6}) + Repeat(7, 4) +
                                      Fields({8, 9, 10, 1}) + Repeat(2, 4) + Repeat(3, 4),
                                  metadata, error, GameKind::Creatures1))
        << error;
    EXPECT_EQ(metadata.game, GameKind::Creatures1);
    EXPECT_EQ(metadata.dendriteCount, 2088960);
    EXPECT_EQ(metadata.chemicalReceptors[3], 7);
    EXPECT_EQ(metadata.chemicalReceptors[4], 0);
    EXPECT_EQ(metadata.flags, 1);
    EXPECT_EQ(metadata.type1[3], 3);
    EXPECT_EQ(metadata.type1[4], 0);
    ASSERT_TRUE(ParseLobeMetadata(Fields({100, 0, 0, 4, 5, 6}) + Repeat(7, 6) + Fields({8, 9, 10, 1}) +
                                      Repeat(2, 6) + Repeat(3, 6),
                                  metadata, error, GameKind::Creatures2));
    EXPECT_EQ(metadata.type1[5], 3);
    // 101 active neurons in a lobe of 100 is one too many.
    EXPECT_FALSE(ParseLobeMetadata(Fields({100, 0, 101, 4, 5, 6}) + Repeat(7, 6) + Fields({8, 9, 10, 1}) +
                                       Repeat(2, 6) + Repeat(3, 6),
                                   metadata, error, GameKind::Creatures2));
    EXPECT_EQ(error, "Invalid lobe metadata value");
    // 22 zeros would be the right length for Creatures 1, so the count has to be checked against
    // the game asked for.
    EXPECT_FALSE(ParseLobeMetadata(Repeat(0, 22), metadata, error, GameKind::Creatures2));
    EXPECT_EQ(error, "Invalid lobe metadata field count");
    EXPECT_EQ(metadata.game, GameKind::Creatures2);
}

// The fields are counted before any is read, so a section of the wrong length names its length even
// when a field of it is bad too; a field with anything but its number is a bad value.
TEST(ParseLobeMetadataTest, CountsItsFieldsFirst) {
    // The text begins with "100|". The cases use substr(4) to replace that field together with its
    // bar, and substr(3) to keep the bar and put a stray byte before it.
    const std::string good =
        Fields({100, 0, 0, 4, 5, 6}) + Repeat(7, 6) + Fields({8, 9, 10, 1}) + Repeat(2, 6) + Repeat(3, 6);
    const std::string count = "Invalid lobe metadata field count";
    const std::string value = "Invalid lobe metadata value";
    const struct {
        std::string text;
        std::string error; // empty: read
    } cases[] = {
        {good, ""},
        {good + "1|", count},
        {good.substr(0, good.size() - 2), count},
        {"x|" + good.substr(4), value},
        {"x|" + good, count},
        {good.substr(0, good.size() - 1), count},
        {"1\n" + good.substr(3), count},
        {"1\r" + good.substr(3), count},
        {std::string("1\0", 2) + good.substr(3), count},
        {"|" + good.substr(4), value},
        {"-0|" + good.substr(4), ""},
        {" 1|" + good.substr(4), value},
        {"4097|" + good.substr(4), value},
        {"", count},
    };
    for (const auto& c : cases) {
        LobeMetadata metadata;
        // The good cases expect an empty message, so success must clear this one.
        std::string error = "untouched";
        EXPECT_EQ(ParseLobeMetadata(c.text, metadata, error, GameKind::Creatures2), c.error.empty())
            << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(ParseC2InstinctQueueTest, ReadsHeaderAndEntries) {
    InstinctQueue queue;
    std::string error;
    // Three instincts are pending but only one is listed, so the pending number may exceed the
    // entries. The countdown and the phase can be negative.
    ASSERT_TRUE(ParseC2InstinctQueue(SectionLines({"3|-9", "1|2|3|4|5|6|7|8|9|-4"}), queue, error)) << error;
    EXPECT_EQ(queue.pending, 3);
    EXPECT_EQ(queue.dreamCountdown, -9);
    ASSERT_EQ(queue.entries.size(), 1U);
    EXPECT_EQ(queue.entries[0].phase, -4);
    EXPECT_EQ(queue.entries[0].amount, 9);
}

struct QueueCase {
    std::string text;
    const char* message;
};

class InstinctQueueRejectTest : public testing::TestWithParam<QueueCase> {};

TEST_P(InstinctQueueRejectTest, Fails) {
    InstinctQueue queue;
    // None of the refused headers carries a 5, so a header stored too early would show.
    queue.pending = 5;
    std::string error;
    EXPECT_FALSE(ParseC2InstinctQueue(GetParam().text, queue, error));
    EXPECT_EQ(error, GetParam().message);
    EXPECT_EQ(queue.pending, 5);
}

// A header of 0 with an entry after it is refused as a header fault, since there cannot be more
// entries than pending instincts. The last two cases have a valid header and fail in the entry:
// nine fields instead of ten, and a second value of 4096.
INSTANTIATE_TEST_SUITE_P(
    Queues, InstinctQueueRejectTest,
    testing::Values(
        QueueCase{"|", "Missing C2 instinct queue header"},
        QueueCase{SectionLines({"0|0", "1|2|3|4|5|6|7|8|9|-4"}), "Invalid C2 instinct queue header"},
        QueueCase{SectionLines({"257|0"}), "Invalid C2 instinct queue header"},
        QueueCase{SectionLines({"1|0|0"}), "Invalid C2 instinct queue header"},
        QueueCase{SectionLines({"1|0", "1|2|3|4|5|6|7|8|9"}), "Invalid C2 queued instinct"},
        QueueCase{SectionLines({"1|0", "1|4096|3|4|5|6|7|8|9|0"}), "Invalid C2 queued instinct"}));

TEST(ParseSleepStateTest, DerivesAndChecksTheRestScript) {
    SleepState state;
    std::string error;
    // Without a sixth field the script is derived from the state: 41 when asleep and 0 when awake.
    ASSERT_TRUE(ParseSleepState("1|-1|0|msg|code|", state, error)) << error;
    EXPECT_TRUE(state.asleep);
    EXPECT_EQ(state.restScript, 41);
    EXPECT_EQ(state.lastDbgmMessage, "msg");
    // A sixth field states the script itself and takes the place of the derived 41.
    ASSERT_TRUE(ParseSleepState("1|5|6|||69|", state, error));
    EXPECT_EQ(state.restScript, 69);
    ASSERT_TRUE(ParseSleepState("0|5|6|||", state, error));
    EXPECT_EQ(state.restScript, 0);
    // An awake creature cannot be running a sleep script, so the 41 contradicts the first field.
    EXPECT_FALSE(ParseSleepState("0|5|6|||41|", state, error));
    EXPECT_EQ(error, "Inconsistent C2 sleep script event");
    EXPECT_FALSE(ParseSleepState("1|5|6|||x|", state, error));
    EXPECT_EQ(error, "Invalid C2 sleep script event");
    // 96 characters are too long for the message, and 64 in the next case are too long for the
    // code.
    EXPECT_FALSE(ParseSleepState("1|5|6|" + std::string(96, 'm') + "||", state, error));
    EXPECT_EQ(error, "Invalid C2 sleep state");
    EXPECT_FALSE(ParseSleepState("1|5|6||" + std::string(64, 'c') + "|", state, error));
    EXPECT_FALSE(ParseSleepState("2|5|6|||", state, error));
    EXPECT_FALSE(ParseSleepState("1|-2|6|||", state, error));
    // Only four fields, one short of the shorter form.
    EXPECT_FALSE(ParseSleepState("1|5|6||", state, error));
    EXPECT_EQ(error, "Invalid C2 sleep state field count");
    // Left from the last good read, the awake one; the refusals since then have not changed it.
    EXPECT_EQ(state.restScript, 0);
}

namespace {

// Seven fields: tick, chemical, change and four values that stay the same in every line.
std::string TraceLine(std::uint32_t tick, int chemical = 37, int change = -5) {
    return Numbers({tick, chemical, change, 100, 2, 7, -8});
}

} // namespace

TEST(ParseChemicalTraceTest, ReadsNewestFirstAndStopsAtAnOlderPass) {
    std::vector<InjectionRecord> records;
    std::string error;
    bool complete = false;
    ASSERT_TRUE(
        ParseChemicalTrace(SectionLines({TraceLine(50), TraceLine(40)}), 37, 60, records, error, &complete))
        << error;
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].tick, 50U);
    EXPECT_EQ(records[1].sourceDetail2, -8);
    EXPECT_TRUE(complete);
    // Ticks have to fall from line to line. The 45 after 40 breaks the order, so it and everything
    // after it are dropped, and the read succeeds but is marked as not complete.
    ASSERT_TRUE(ParseChemicalTrace(SectionLines({TraceLine(50), TraceLine(40), TraceLine(45), TraceLine(1)}),
                                   37, 60, records, error, &complete));
    EXPECT_EQ(records.size(), 2U);
    EXPECT_FALSE(complete);
    // A tick of 61 lies after the current tick 60, so reading stops at the first line and returns
    // no records, without an error.
    ASSERT_TRUE(ParseChemicalTrace(SectionLines({TraceLine(61)}), 37, 60, records, error, &complete));
    EXPECT_TRUE(records.empty());
}

TEST(ParseChemicalTraceTest, LimitsLinesAndChecksRecords) {
    std::vector<std::string> lines;
    // Ticks 100 down to 69, all in falling order.
    for (std::uint32_t i = 0; i < 32; ++i)
        lines.push_back(TraceLine(100 - i));
    std::vector<InjectionRecord> records;
    std::string error;
    bool complete = true;
    ASSERT_TRUE(ParseChemicalTrace(SectionLines(lines), 37, 100, records, error, &complete));
    EXPECT_EQ(records.size(), 32U);
    // All 32 records are read, but a trace filled to the limit may have lost older ones, so it
    // does not count as complete.
    EXPECT_FALSE(complete);
    lines.push_back(TraceLine(1));
    EXPECT_FALSE(ParseChemicalTrace(SectionLines(lines), 37, 100, records, error, &complete));
    EXPECT_EQ(error, "Invalid C2 chemical trace");
    // The chemical is checked even when the section is empty, and 256 is one past the last one.
    EXPECT_FALSE(ParseChemicalTrace("|", 256, 100, records, error));
    EXPECT_EQ(error, "Invalid C2 chemical trace");
    // A record for chemical 36 does not belong in an answer about 37.
    EXPECT_FALSE(ParseChemicalTrace(SectionLines({TraceLine(5, 36)}), 37, 100, records, error));
    EXPECT_EQ(error, "Invalid C2 chemical injection record");
    // 32768 is one more than a signed 16-bit change can hold.
    EXPECT_FALSE(ParseChemicalTrace(SectionLines({TraceLine(5, 37, 32768)}), 37, 100, records, error));
    EXPECT_EQ(records.size(), 32U);
}

TEST(ClassifyUnidTest, ReadsAClassifier) {
    UnidClass result;
    std::string error;
    ASSERT_TRUE(ClassifyUnid("2|5|70|", result, error));
    EXPECT_TRUE(result.known);
    EXPECT_EQ(result.species, 70);
    // All zeros and empty text both mean that the class is not known, and neither is an error.
    ASSERT_TRUE(ClassifyUnid("0|0|0|", result, error));
    EXPECT_FALSE(result.known);
    ASSERT_TRUE(ClassifyUnid("", result, error));
    EXPECT_FALSE(result.known);
    EXPECT_FALSE(ClassifyUnid("2|0|70000|", result, error));
    EXPECT_EQ(error, "Invalid C2 UNID classifier");
    EXPECT_FALSE(ClassifyUnid("2|0|", result, error));
}

TEST(ReadDendritePartsTest, ReadsWhatTheExactReadersReadAndLeavesTheRestToThem) {
    const std::string good = "3|4|1|2|7|8|9|10|11";
    const std::string loose = "-1|-1|0|0|0|0|0|0|0";
    // The two flags may differ in one direction only: the one-pass reader may refuse what the
    // exact readers take, never the reverse. Seven digits still read in one pass and eight do not,
    // the limit ReadShortDecimal has too. Empty text is valid exactly when no parts are asked for.
    const struct {
        std::string text;
        std::size_t parts;
        bool fast;  // the one-pass reading takes it
        bool exact; // the exact readers take it
    } cases[] = {
        {"0\n|", 1, true, true},
        {"0\n|0\n|", 2, true, true},
        {"2\n" + good + "\n" + loose + "\n|0\n|", 2, true, true},
        {"1\n-0|0|000|0|0|0|0|0|0\n|", 1, true, true},
        {"1\n3|4|1|2|1234567|8|9|10|11\n|", 1, true, true},
        // Rare forms the one pass leaves to the exact readers.
        {"1\n3|4|1|2|12345678|8|9|10|11\n|", 1, false, true},
        {"00000001\n" + good + "\n|", 1, false, true},
        {"-0\n|", 1, false, true},
        // Faults.
        {"0\n|", 2, false, false},
        {"0\n|0\n|", 1, false, false},
        {"1\n" + good + "\n|x", 1, false, false},
        {"1\n" + good + "|", 1, false, false},
        {"2\n" + good + "\n|", 1, false, false},
        {"1\n3|-1|0|0|0|0|0|0|0\n|", 1, false, false},
        {"1\n3|4|1|2|7|8|9|10|256\n|", 1, false, false},
        {"1\n3|4096|1|2|7|8|9|10|11\n|", 1, false, false},
        {"1\n3|4|1|2|7|8|9|10|11\r\n|", 1, false, false},
        {"1\n3|4|1|2|7|8|9|10\n|", 1, false, false},
        {"1\n3|4|1|2|7|8|9|10|11|12\n|", 1, false, false},
        {"256\n|", 1, false, false},
        {"", 1, false, false},
        {"", 0, true, true},
    };
    for (const auto& c : cases) {
        bool fast = false;
        EXPECT_TRUE(FastAgrees(c.text, c.parts, fast)) << c.text;
        // FastAgrees is also true on a refusal, so this line keeps the one-pass reader from
        // passing by refusing everything.
        EXPECT_EQ(fast, c.fast) << c.text;
        std::vector<DendriteRecord> records;
        std::vector<std::size_t> ends;
        EXPECT_EQ(ExactParts(c.text, c.parts, records, ends), c.exact) << c.text;
    }
}

// Every one-byte change, removal and insertion of a good reply: what the one pass takes, the exact
// readers take alike.
TEST(ReadDendritePartsTest, NoChangedByteIsReadOtherwiseThanExactly) {
    // Long enough for lines read inside a window of the bytes and lines read near the end.
    const std::string reply =
        "2\n3|4|1|2|7|8|9|10|11\n-1|-1|0|0|65|0|0|0|0\n|1\n0|12|255|3|2|1|0|9|255\n|0\n|"
        "4\n8|4095|38|15|1234567|231|252|77|10\n8|144|24|3|80|140|225|128|158\n"
        "-1|-1|0|0|8|0|67|1|211\n0|0|0|0|0|0|0|0|0\n|";
    bool fast = false;
    ASSERT_TRUE(FastAgrees(reply, 4, fast));
    // Without this check a refused reply would count as agreement, and the loops below might
    // compare nothing.
    ASSERT_TRUE(fast);
    // Digits, the separators, a sign, a letter, a carriage return, a NUL byte and 0xb0, which is
    // '0' with the high bit set.
    const std::string replacements = std::string("0159|\n-x\r") + '\0' + "\xb0";
    // The loop includes the position after the last byte, where a byte can be inserted but none
    // changed or removed.
    for (std::size_t at = 0; at <= reply.size(); ++at) {
        for (const char c : replacements) {
            std::string inserted = reply;
            inserted.insert(inserted.begin() + static_cast<std::ptrdiff_t>(at), c);
            EXPECT_TRUE(FastAgrees(inserted, 4, fast)) << inserted;
            if (at == reply.size())
                continue;
            std::string changed = reply;
            changed[at] = c;
            EXPECT_TRUE(FastAgrees(changed, 4, fast)) << changed;
        }
        if (at < reply.size()) {
            std::string removed = reply;
            removed.erase(at, 1);
            EXPECT_TRUE(FastAgrees(removed, 4, fast)) << removed;
        }
    }
}

namespace {

// Reads `text` in the stretches between the given part starts; true with every stretch's records and
// part ends put together, as if read in one pass, when each stretch reads.
bool ReadInStretches(std::string_view text, const std::vector<std::size_t>& cuts,
                     std::vector<DendriteRecord>& records, std::vector<std::size_t>& ends) {
    records.clear();
    ends.clear();
    std::size_t begin = 0;
    // One stretch more than there are cuts; the last runs to the end of the text, and no cuts give
    // the whole text as one stretch.
    for (std::size_t i = 0; i <= cuts.size(); ++i) {
        const std::size_t end = i < cuts.size() ? cuts[i] : text.size();
        std::vector<DendriteRecord> read{DendriteRecord{}};
        std::vector<std::size_t> readEnds{3};
        if (!ReadDendritePartsBetween(text, begin, end, read, readEnds))
            return false;
        // Ends count from the start of their stretch, so the records gathered so far are added:
        // after 2 records, ends of 0 and 1 become 2 and 3. This must come before the insert, which
        // would raise that number.
        for (const std::size_t partEnd : readEnds)
            ends.push_back(records.size() + partEnd);
        records.insert(records.end(), read.begin(), read.end());
        begin = end;
    }
    return true;
}

// Where every stretch of a text between the part starts NextDendritePartStart finds reads, the
// whole text reads alike in one pass; and a text read in one pass reads alike in stretches.
void ExpectStretchesAgree(std::string_view text, std::size_t parts) {
    std::vector<DendriteRecord> whole;
    std::vector<std::size_t> wholeEnds;
    const bool oneRead = ReadDendriteParts(text, parts, whole, wholeEnds);
    // Starts the search at every byte, so cuts close to a changed byte are tried as well.
    for (std::size_t from = 0; from <= text.size(); ++from) {
        const std::size_t cut = NextDendritePartStart(text, from);
        if (cut == std::string_view::npos)
            break;
        // A failed ASSERT only returns from this function, which therefore has to be void; the
        // calling test goes on with its next text.
        ASSERT_GE(cut, from) << text;
        ASSERT_LT(cut, text.size()) << text;
        std::vector<std::size_t> cuts{cut};
        // A second cut adds a middle stretch, one that touches neither the start nor the end of
        // the text.
        const std::size_t second = NextDendritePartStart(text, cut + 1);
        if (second != std::string_view::npos)
            cuts.push_back(second);
        std::vector<DendriteRecord> records;
        std::vector<std::size_t> ends;
        const bool stretches = ReadInStretches(text, cuts, records, ends);
        // The stretch reader is not told how many parts to expect, so a change that adds or
        // removes a part can read well here and still be refused as a whole. Only a matching
        // number of parts can be compared.
        if (stretches && ends.size() == parts) {
            EXPECT_TRUE(oneRead) << text << " cut at " << cut;
            EXPECT_EQ(records, whole) << text << " cut at " << cut;
            EXPECT_EQ(ends, wholeEnds) << text << " cut at " << cut;
        }
        // The other direction: a cut may not spoil a reply that reads in one pass.
        if (oneRead) {
            EXPECT_TRUE(stretches && ends == wholeEnds && records == whole) << text << " cut at " << cut;
        }
    }
}

} // namespace

TEST(ReadDendritePartsBetweenTest, FindsPartStartsAndReadsOnlyWholeStretches) {
    const std::string line = "3|4|1|2|7|8|9|10|11";
    const std::string text = "1\n" + line + "\n|0\n|2\n" + line + "\n" + line + "\n|";
    // These searches hit the right place because no earlier line of the text ends in a 0 or a 2.
    const std::size_t second = text.find("0\n|");
    const std::size_t third = text.find("2\n");
    // The first part starts at 0 but is not reported; the search finds starts that follow a
    // finished part.
    EXPECT_EQ(NextDendritePartStart(text, 0), second);
    // A position that already is a part start is returned itself, so a search for the next one has
    // to begin one byte later.
    EXPECT_EQ(NextDendritePartStart(text, second), second);
    EXPECT_EQ(NextDendritePartStart(text, second + 1), third);
    EXPECT_EQ(NextDendritePartStart(text, third + 1), std::string_view::npos); // only the text's end
    std::vector<DendriteRecord> records;
    std::vector<std::size_t> ends;
    ASSERT_TRUE(ReadDendritePartsBetween(text, second, text.size(), records, ends));
    EXPECT_EQ(records.size(), 2u);
    // The stretch begins with the empty second part, so its first end is 0, and the ends count
    // only records of this stretch.
    EXPECT_EQ(ends, (std::vector<std::size_t>{0, 2}));
    // An empty stretch is valid and clears what the call before it left.
    ASSERT_TRUE(ReadDendritePartsBetween(text, second, second, records, ends));
    EXPECT_TRUE(records.empty() && ends.empty());
    // A stretch must end where a part does, and lie within the text.
    EXPECT_FALSE(ReadDendritePartsBetween(text, 0, second + 1, records, ends));
    EXPECT_FALSE(ReadDendritePartsBetween(text, 0, second - 1, records, ends));
    EXPECT_FALSE(ReadDendritePartsBetween(text, third, text.size() + 1, records, ends));
    // Here the end lies before the beginning.
    EXPECT_FALSE(ReadDendritePartsBetween(text, third, second, records, ends));
}

// Every one-byte change, removal and insertion of a good reply, read in stretches at every place a
// part could start: never other than in one pass.
TEST(ReadDendritePartsBetweenTest, StretchesOfAChangedReplyReadAsTheWholeDoes) {
    const std::string reply =
        "2\n3|4|1|2|7|8|9|10|11\n-1|-1|0|0|65|0|0|0|0\n|1\n0|12|255|3|2|1|0|9|255\n|0\n|"
        "4\n8|4095|38|15|1234567|231|252|77|10\n8|144|24|3|80|140|225|128|158\n"
        "-1|-1|0|0|8|0|67|1|211\n0|0|0|0|0|0|0|0|0\n|";
    // The unchanged reply has four parts, with 2, 1, 0 and 4 records, and is checked before any
    // byte is altered.
    ExpectStretchesAgree(reply, 4);
    // Every altered text is read again for each place it can be cut, so one more character here
    // costs far more time than in the one-pass test.
    const std::string replacements = std::string("0|\n-x") + '\0';
    for (std::size_t at = 0; at <= reply.size(); ++at) {
        for (const char c : replacements) {
            std::string inserted = reply;
            inserted.insert(inserted.begin() + static_cast<std::ptrdiff_t>(at), c);
            ExpectStretchesAgree(inserted, 4);
            if (at == reply.size())
                continue;
            std::string changed = reply;
            changed[at] = c;
            ExpectStretchesAgree(changed, 4);
        }
        if (at < reply.size()) {
            std::string removed = reply;
            removed.erase(at, 1);
            ExpectStretchesAgree(removed, 4);
        }
    }
}
