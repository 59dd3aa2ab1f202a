/*
 * Runs the three section parsers (chemical ledger, instinct queue, dream knowledge) over
 * pipe-separated texts and checks the result, the error text and what is left unread. Each parser
 * has a table whose rows pass through one shared helper, and a row with an empty error expects
 * success. The table tests fill the output object beforehand, so that a failed parse can be seen
 * to leave it alone. Separate tests then compare parsed values field by field, two of them also
 * checking that the cursor stops right before the next section's marker.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/monitor/MonitorSections.h"

namespace {

using namespace C3Monitor;

// Each section parser, run on a text: ok, error, and what is left behind it.
struct Outcome {
    bool ok = false;
    std::string error;
    std::string rest;
};

// Any callable that takes a cursor, an output and an error string fits here, so one helper serves
// all three output types.
template <typename Out, typename Parser> Outcome RunParser(Parser parse, const std::string& text, Out& out) {
    FieldCursor cursor(text);
    Outcome outcome;
    // Success has to clear the error. With this text in place, a parser that succeeds but leaves
    // the string alone fails the comparison with the empty expected error.
    outcome.error = "untouched";
    outcome.ok = parse(cursor, out, outcome.error);
    // An owned copy, so the outcome stays usable after the cursor is gone.
    outcome.rest = std::string(cursor.Rest());
    return outcome;
}

// One table row. The name becomes the suffix of the gtest name, so it must be unique within its
// table and consist of letters, digits or underscores.
struct SectionCase {
    const char* name;
    std::string text;
    const char* error; // empty: parses
};

// gtest binds a table to a suite by the fixture name, so a fixture per parser keeps one parser's
// rows from running against another.
class LedgerCases : public testing::TestWithParam<SectionCase> {};
class QueueCases : public testing::TestWithParam<SectionCase> {};
class KnowledgeCases : public testing::TestWithParam<SectionCase> {};

// In order: chemical, cause, four source values, total, changes and a tick. These 26 characters
// are enough for a count of 1 but not for 2, which the CountBeyondText row expects to be refused
// in the header, not at the missing second entry.
const std::string kEntry = "35|1|12|2|15|3|0.75|4|880|"; // 9 fields, more than 18 characters

TEST_P(LedgerCases, Parse) {
    ChemicalLedger ledger;
    // No text in the table carries session 99, so a parser that writes the header into the output
    // before it fails is noticed.
    ledger.session = 99;
    const Outcome outcome = RunParser(ParseChemicalLedger, GetParam().text, ledger);
    // An empty string has its terminator as first character, which makes this side true exactly
    // for the rows that should parse.
    EXPECT_EQ(outcome.ok, *GetParam().error == '\0');
    EXPECT_EQ(outcome.error, GetParam().error);
    if (!outcome.ok) {
        EXPECT_EQ(ledger.session, 99u) << "a failed parse leaves the output";
    }
}

// The entry rows keep a valid header and change a single field of kEntry (cause 16, chemical 256,
// a signed change count), so the entry error can come only from that field. Session 0 is accepted
// by the parser.
INSTANTIATE_TEST_SUITE_P(
    Table, LedgerCases,
    testing::Values(SectionCase{"Empty", "MONCHEM1|3|10|20|0|", ""},
                    SectionCase{"SessionZeroParses", "MONCHEM1|0|10|20|1|" + kEntry, ""},
                    SectionCase{"ShortText", "MONCHEM1", "Invalid chemical ledger header"},
                    SectionCase{"WrongMarker", "MONCHEM2|3|10|20|0|", "Invalid chemical ledger header"},
                    SectionCase{"EndsAfterWorldTick", "MONCHEM1|3|10|", "Invalid chemical ledger header"},
                    SectionCase{"NegativeCount", "MONCHEM1|3|10|20|-1|", "Invalid chemical ledger header"},
                    SectionCase{"CountBeyondText", "MONCHEM1|3|10|20|2|" + kEntry,
                                "Invalid chemical ledger header"},
                    SectionCase{"CauseSixteen", "MONCHEM1|3|10|20|1|35|16|12|2|15|3|0.75|4|880|",
                                "Invalid chemical ledger entry"},
                    SectionCase{"ChemicalTwoFiftySix", "MONCHEM1|3|10|20|1|256|1|12|2|15|3|0.75|4|880|",
                                "Invalid chemical ledger entry"},
                    SectionCase{"ChangesSigned", "MONCHEM1|3|10|20|1|35|1|12|2|15|3|0.75|-4|880|",
                                "Invalid chemical ledger entry"}),
    [](const testing::TestParamInfo<SectionCase>& info) { return info.param.name; });

TEST(MonitorSections, LedgerReadsEveryFieldAndStopsBehindItsLastEntry) {
    ChemicalLedger ledger;
    // The second entry has its total in exponent form, and the text runs on into the marker of
    // another section, which must stay unread.
    const Outcome outcome = RunParser(
        ParseChemicalLedger, "MONCHEM1|3|10|20|2|" + kEntry + "35|10|0|0|0|0|-1e-3|7|900|MONINSQ1|", ledger);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_TRUE(outcome.error.empty());
    EXPECT_EQ(outcome.rest, "MONINSQ1|");
    EXPECT_EQ(ledger.session, 3u);
    EXPECT_EQ(ledger.worldTick, 10u);
    EXPECT_EQ(ledger.engineTick, 20u);
    ASSERT_EQ(ledger.entries.size(), 2u);
    EXPECT_EQ(ledger.entries[0], (LedgerEntry{35, 1, {12, 2, 15, 3}, 0.75, 4, 880}));
    EXPECT_DOUBLE_EQ(ledger.entries[1].total, -0.001);
    // Both entries are for chemical 35 but differ in cause and source values, so an equal chemical
    // alone must not make them the same source.
    EXPECT_FALSE(ledger.entries[0].SameSource(ledger.entries[1]));
}

// Three inputs of token and two numbers, then decision, drive and amount: 12 fields in all.
const std::string kInstinct = "visn|2|5|noun|3|-1|driv|7|0|4|2|0.5|"; // more than 30 characters

TEST_P(QueueCases, Parse) {
    InstinctQueue queue;
    queue.processing = true;
    const Outcome outcome = RunParser(ParseInstinctQueue, GetParam().text, queue);
    EXPECT_EQ(outcome.ok, *GetParam().error == '\0');
    EXPECT_EQ(outcome.error, GetParam().error);
    if (!outcome.ok) {
        EXPECT_TRUE(queue.processing);
    }
}

// Two rows add dots behind a shortened entry. The text then stays as long as a whole entry, and
// the fault is met in the entry, not in the header's check of the count against the text.
INSTANTIATE_TEST_SUITE_P(
    Table, QueueCases,
    testing::Values(SectionCase{"EmptyProcessingOff", "MONINSQ1|0|0|", ""},
                    SectionCase{"ProcessingTwo", "MONINSQ1|2|0|", "Invalid instinct queue header"},
                    SectionCase{"CountBeyondText", "MONINSQ1|1|2|" + kInstinct,
                                "Invalid instinct queue header"},
                    SectionCase{"OneEntry", "MONINSQ1|1|1|" + kInstinct, ""},
                    SectionCase{"FiveLetterToken", "MONINSQ1|1|1|visnx|2|5|noun|3|-1|driv|7|0|4|2|0.5|",
                                "Invalid instinct queue entry"},
                    SectionCase{"EmptyToken", "MONINSQ1|1|1||2|5|noun|3|-1|driv|7|0|4|2|0.5|....",
                                "Invalid instinct queue entry"},
                    SectionCase{"NeuronBelowMinusOne", "MONINSQ1|1|1|visn|2|-2|noun|3|-1|driv|7|0|4|2|0.5|",
                                "Invalid instinct queue entry"},
                    SectionCase{"AmountCut", "MONINSQ1|1|1|visn|2|5|noun|3|-1|driv|7|0|4|2|0.5.....",
                                "Invalid instinct queue entry"}),
    [](const testing::TestParamInfo<SectionCase>& info) { return info.param.name; });

TEST(MonitorSections, InstinctEntryKeepsAnUnusedInput) {
    InstinctQueue queue;
    const Outcome outcome = RunParser(ParseInstinctQueue, "MONINSQ1|0|1|" + kInstinct, queue);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_FALSE(queue.processing);
    ASSERT_EQ(queue.entries.size(), 1u);
    const InstinctEntry& entry = queue.entries[0];
    EXPECT_EQ(entry.inputs[0], (InstinctInput{"visn", 2, 5}));
    // A neuron of -1 is kept as it is and the input holds its place among the three, while -2 is
    // refused in the table above.
    EXPECT_EQ(entry.inputs[1], (InstinctInput{"noun", 3, -1}));
    EXPECT_EQ(entry.inputs[2], (InstinctInput{"driv", 7, 0}));
    EXPECT_EQ(entry.decision, 4);
    EXPECT_EQ(entry.drive, 2);
    EXPECT_FLOAT_EQ(entry.amount, 0.5f);
}

TEST_P(KnowledgeCases, Parse) {
    // One element to begin with, so a parser that clears or extends the vector before failing
    // changes the size checked below.
    std::vector<DreamKnowledge> knowledge(1);
    const Outcome outcome = RunParser(ParseDreamKnowledge, GetParam().text, knowledge);
    EXPECT_EQ(outcome.ok, *GetParam().error == '\0');
    EXPECT_EQ(outcome.error, GetParam().error);
    if (!outcome.ok) {
        EXPECT_EQ(knowledge.size(), 1u);
    }
}

// Entries have three fields each. ThreeAnnouncedTooLittleText offers six values where nine are
// needed and fails in the header, while EntryCut has enough text but lacks the separator that must
// close its last field.
INSTANTIATE_TEST_SUITE_P(
    Table, KnowledgeCases,
    testing::Values(SectionCase{"Empty", "MONKNOW1|0|", ""},
                    SectionCase{"ThreeAnnouncedTooLittleText", "MONKNOW1|3|1|-1|0.5|2|3|0.|",
                                "Invalid dream knowledge header"},
                    SectionCase{"EntryCut", "MONKNOW1|1|1|-1|0.5", "Invalid dream knowledge entry"},
                    SectionCase{"EntryLetter", "MONKNOW1|1|1|x|0.5|", "Invalid dream knowledge entry"},
                    SectionCase{"MarkerOnly", "MONKNOW1|", "Invalid dream knowledge header"}),
    [](const testing::TestParamInfo<SectionCase>& info) { return info.param.name; });

TEST(MonitorSections, KnowledgeEntriesTakeTheirPositionAsDrive) {
    std::vector<DreamKnowledge> knowledge;
    const Outcome outcome =
        RunParser(ParseDreamKnowledge, "MONKNOW1|2|1|-1|0.5|4|6|0.25|MONEVT1|", knowledge);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.rest, "MONEVT1|");
    ASSERT_EQ(knowledge.size(), 2u);
    // The leading 0 and 1 are not in the text: they come from the order of the entries, so a
    // dropped entry would shift the drive of each one behind it.
    EXPECT_EQ(knowledge[0], (DreamKnowledge{0, 1, -1, 0.5f}));
    EXPECT_EQ(knowledge[1], (DreamKnowledge{1, 4, 6, 0.25f}));
}

} // namespace
